// The game in a web page: the browser owns the loop, the store's file lives in the browser's
// database (IndexedDB, through emscripten's IDBFS), and the page asks the game what a test or
// a finger needs to know through two read-only calls.
#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "platform/app/App.h"
#include "platform/app/Paths.h"
#include "platform/app/ScriptPaths.h"
#include "platform/app/ScriptRefs.h"
#include "platform/input/Input.h"

namespace eng {

namespace {

struct Page {
    AppOptions options;
    std::unique_ptr<App> app;
    std::string storeDir;
    bool loaded = false;      // the browser's copy of the store is in place (or cannot be had)
    bool lasting = true;      // the last copy to the browser's database went through
    bool noDatabase = false;  // the browser gave none: nothing this session lasts
    bool syncing = false;     // a copy is on its way
    bool again = false;       // and the files changed since it started
    std::map<std::string, std::pair<int64_t, int64_t>> seen;  // file -> (modified ns, size)
    std::string answer;                                       // what the last call from the page returns
};

Page* g_page = nullptr;

// Mounts the browser's database over the store's folder and reads it in; tt_store_loaded
// answers. A browser without IndexedDB (or one that refuses it) plays on without a lasting
// store.
EM_JS(void, tt_mount_store, (const char* dir), {
    var d = UTF8ToString(dir);
    try {
        FS.mkdirTree(d);
        FS.mount(IDBFS, {}, d);
        FS.syncfs(
            true, function(err) {
                if (err) console.warn('save: the browser keeps no files here (' + err + ')');
                _tt_store_loaded(err ? 0 : 1);
            });
    } catch (e) {
        console.warn('save: the browser keeps no files here (' + e + ')');
        _tt_store_loaded(0);
    }
});

EM_JS(void, tt_sync_store, (), {
    try {
        FS.syncfs(
            false, function(err) {
                if (err) console.warn('save: the browser did not keep it (' + err + ')');
                _tt_store_synced(err ? 0 : 1);
            });
    } catch (e) {
        _tt_store_synced(0);
    }
});

EM_JS(void, tt_page_ready, (), {
    if (Module.ttReady) Module.ttReady();
});

void applyLasting() {
    if (g_page->app) g_page->app->engine().store().setLasting(g_page->lasting);
}

// True when a file of the store's folder changed (or came, or went) since the last look.
bool storeChanged() {
    namespace fs = std::filesystem;
    std::map<std::string, std::pair<int64_t, int64_t>> now;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(g_page->storeDir, ec)) {
        struct stat st;
        if (stat(entry.path().c_str(), &st) != 0) continue;
        now[entry.path().string()] = {int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_size};
    }
    if (now == g_page->seen) return false;
    g_page->seen = std::move(now);
    return true;
}

// One copy at a time; a change during a copy is copied when it ends. The copy is one
// transaction of the browser's database, so a tab closed during it keeps the one before.
void requestSync() {
    // Without a database a copy would "succeed" at copying nowhere.
    if (g_page->noDatabase) return;
    if (g_page->syncing) {
        g_page->again = true;
        return;
    }
    g_page->syncing = true;
    g_page->again = false;
    tt_sync_store();
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!g_page->app) return EM_FALSE;
    if (e->hidden) {
        // The tab may never come back: the game's own steps for leaving sight (its save among
        // them) run now, as SDL's hidden-window event would only reach the game on return, and
        // what is saved goes to the browser's database.
        g_page->app->engine().pause();
    }
    g_page->app->setPaused(e->hidden);
    if (e->hidden) {
        g_page->app->engine().store().flush();
        if (storeChanged() || !g_page->lasting) requestSync();
    }
    return EM_FALSE;
}

void turn() {
    Page& p = *g_page;
    if (!p.app) {
        if (!p.loaded) return;  // the store is still on its way from the browser's database
        p.app = std::make_unique<App>(p.options);
        applyLasting();
        p.app->startWindow();
        // The start keeps a backup of the store: that goes to the database as well.
        if (storeChanged()) requestSync();
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
        tt_page_ready();
        return;
    }
    if (p.app->paused()) return;
    p.app->windowFrame();
    if (storeChanged()) requestSync();
}

}  // namespace

int runWebPage(const AppOptions& options) {
    static Page page;
    g_page = &page;
    page.options = options;
    EngineOptions& e = page.options.engine;
    // The page's files: the content preloaded at /content, rendered sounds kept in memory only.
    if (e.contentDir.empty()) e.contentDir = "/content";
    if (e.cacheDir.empty()) e.cacheDir = "none";
    const std::string store = e.storePath.empty() ? defaultStorePath(e.game) : e.storePath;
    page.storeDir = std::filesystem::path(store).parent_path().string();
    tt_mount_store(page.storeDir.c_str());
    // Never returns: the browser calls turn() before each repaint.
    emscripten_set_main_loop(turn, 0, 1);
    return 0;
}

}  // namespace eng

extern "C" {

EMSCRIPTEN_KEEPALIVE void tt_store_loaded(int ok) {
    eng::g_page->loaded = true;
    eng::g_page->lasting = ok != 0;
    eng::g_page->noDatabase = ok == 0;
    eng::applyLasting();
}

EMSCRIPTEN_KEEPALIVE void tt_store_synced(int ok) {
    eng::Page& p = *eng::g_page;
    p.syncing = false;
    p.lasting = ok != 0;
    eng::applyLasting();
    if (p.again) eng::requestSync();
}

// What the driver's `print REF` prints ("REF = value"); empty when the REF reads nothing.
// Read-only: nothing of the game changes.
EMSCRIPTEN_KEEPALIVE const char* tt_print(const char* ref) {
    eng::Page& p = *eng::g_page;
    p.answer.clear();
    if (!p.app || !ref) return p.answer.c_str();
    eng::RefValue v;
    std::string err;
    if (eng::readRef(p.app->engine(), ref, v, err))
        p.answer = std::string(ref) + " = " + v.text;
    else
        std::cerr << "print " << ref << ": " << err << "\n";
    return p.answer.c_str();
}

// The text of the open dialog (its title and message), empty when none is open; as the driver's
// `expect dialog` sees it.
EMSCRIPTEN_KEEPALIVE const char* tt_dialog() {
    eng::Page& p = *eng::g_page;
    p.answer.clear();
    if (p.app && p.app->engine().dialogs().isOpen()) p.answer = p.app->engine().dialogs().text();
    return p.answer.c_str();
}

// "x y": the centre of the hit area of the object at PATH, in CSS pixels from the canvas's top
// left; empty when no active object there has a hit area on screen.
EMSCRIPTEN_KEEPALIVE const char* tt_where(const char* path) {
    eng::Page& p = *eng::g_page;
    p.answer.clear();
    if (!p.app || !path) return p.answer.c_str();
    eng::Engine& e = p.app->engine();
    eng::Object* o = nullptr;
    std::string err;
    float r[4];
    if (!eng::findScriptObject(e, path, false, o, err) || !o || !o->activeInHierarchy() ||
        !eng::hitRect(*o, e.view(), r) || !eng::pressableRect(*o, e.view(), r))
        return p.answer.c_str();
    int pw = 0, ph = 0;
    double cw = 0, ch = 0;
    emscripten_get_canvas_element_size("#canvas", &pw, &ph);
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    if (pw <= 0 || ph <= 0) return p.answer.c_str();
    const int* vp = p.app->viewport();
    const double x = (vp[0] + r[0] + r[2] / 2) * cw / pw, y = (vp[1] + r[1] + r[3] / 2) * ch / ph;
    p.answer = std::to_string(x) + " " + std::to_string(y);
    return p.answer.c_str();
}
}
#endif
