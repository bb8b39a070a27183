// A headless frame at 360x640 through SDL's software renderer: 200 sprites and 40 labels.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "../tests/support/FakeAds.h"
#include "../tests/support/TempDir.h"
#include "platform/ads/Ads.h"
#include "platform/app/Engine.h"
#include "platform/content/Resources.h"
#include "platform/content/Templates.h"
#include "platform/device/Dialogs.h"
#include "platform/render/Renderer.h"
#include "platform/render/View.h"
#include "platform/scene/World.h"

namespace {

namespace fs = std::filesystem;

using testing_support::FakeAds;

// A 16x16 picture: a ring of one colour round a filled core, transparent corners, so blending
// does real work on every copy.
std::string ringPicture(const char* edge, const char* core) {
    std::string rows;
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x) {
            float dx = x - 7.5f, dy = y - 7.5f, d = dx * dx + dy * dy;
            row += d > 64 ? '.' : d > 36 ? 'e' : 'c';
        }
        rows += std::string(y ? "," : "") + "\"" + row + "\"";
    }
    return std::string(R"({"ppu": 16, "palette": {"e": ")") + edge + R"(", "c": ")" + core + R"("}, "rows": [)" + rows +
           "]}";
}

// A prefix and a number. Built by appending: GCC 12 reports a false -Wrestrict overlap for
// a one-letter literal + std::to_string at -O3.
std::string numbered(std::string prefix, int i) {
    prefix += std::to_string(i);
    return prefix;
}

class Scene {
public:
    eng::World world;
    eng::View view;
    eng::Dialogs dialogs;
    FakeAds ads;
    std::vector<eng::Object*> numbers;

    Scene() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string tmpl = "/tmp/tt-bench-render-XXXXXX";
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        const char* colours[][2] = {{"#1b1b2f", "#e43f5a"},
                                    {"#162447", "#f9d342"},
                                    {"#1f4068", "#9bdeac"},
                                    {"#3a0ca3", "#4cc9f0"},
                                    {"#6a040f", "#ffba08"}};
        fs::create_directories(dir_ / "Sprites");
        for (int i = 0; i < 5; ++i)
            std::ofstream(dir_ / "Sprites" / (numbered("P", i) + ".json")) << ringPicture(colours[i][0], colours[i][1]);
        resources_ = std::make_unique<eng::Resources>(dir_);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        renderer_ = std::make_unique<eng::Renderer>(sdl_, *resources_);

        // View defaults: 360x640, 40 px per unit, so a picture unit is 40x40 on screen.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-4.5f, 4.5f), y(-8, 8);
        for (int i = 0; i < 200; ++i) {
            eng::Object* o = world.create(numbered("S", i));
            o->position = {x(rng), y(rng), float(i % 3)};
            float s = i % 4 == 0 ? 1.5f : 1.0f;
            o->scale = {i % 5 == 0 ? -s : s, s, 1};
            o->sprite = std::make_unique<eng::Sprite>();
            o->sprite->image = "Sprites/P" + std::to_string(i % 5);
            o->sprite->order = i % 2;
        }
        eng::Object* canvas = world.create("Canvas");
        canvas->setCanvasRoot(true);
        const char* texts[] = {"HP 120/120",    "GOLD 4520", "勇者のレベルが上がった", "STAGE 3-2", "攻撃力 +12",
                               "Tap to attack", "EXP 88%",   "宝箱を手に入れた"};
        for (int i = 0; i < 40; ++i) {
            eng::Object* l = world.create(numbered("L", i), canvas);
            l->position = {-160.0f + (i % 2) * 170, 300.0f - i * 15, 0};
            l->label = std::make_unique<eng::Label>();
            l->label->text = texts[i % 8];
            l->label->size = 14 + i % 3 * 2;
            if (i % 5 == 0) numbers.push_back(l);
        }
    }
    ~Scene() {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
        fs::remove_all(dir_);
    }
    void frame() {
        renderer_->draw(world, view, dialogs, ads);
        SDL_RenderFlush(sdl_);
    }
    const eng::RenderStats& stats() const { return renderer_->lastFrame(); }

private:
    fs::path dir_;
    std::unique_ptr<eng::Resources> resources_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<eng::Renderer> renderer_;
};

void report(benchmark::State& state, const Scene& s) {
    state.counters["sprites"] = s.stats().sprites;
    state.counters["labels"] = s.stats().labels;
    state.counters["scaled"] = s.stats().scaledCopies;
}

// Nothing changes between frames: every copy is from a cached texture at its drawn size.
void BM_FrameSteady(benchmark::State& state) {
    Scene s;
    s.frame();
    for (auto _ : state) s.frame();
    report(state, s);
}
BENCHMARK(BM_FrameSteady)->Unit(benchmark::kMillisecond);

// Eight labels show a number that changes every frame (a counter), so eight texts are
// rendered each frame.
void BM_FrameChangingNumbers(benchmark::State& state) {
    Scene s;
    s.frame();
    int n = 0;
    for (auto _ : state) {
        for (eng::Object* l : s.numbers) l->label->text = "GOLD " + std::to_string(++n);
        s.frame();
    }
    report(state, s);
}
BENCHMARK(BM_FrameChangingNumbers)->Unit(benchmark::kMillisecond);

// The banner and an open dialog over the steady scene.
void BM_FrameWithOverlays(benchmark::State& state) {
    Scene s;
    s.ads.banner = true;
    s.dialogs.showTwoButton(eng::Owner::engine(), "",
                            "ゲームデータをリセットして、最初からやり直しますか？（オールクリア後の特典は残ります）",
                            [](bool) {});
    s.frame();
    for (auto _ : state) s.frame();
    report(state, s);
}
BENCHMARK(BM_FrameWithOverlays)->Unit(benchmark::kMillisecond);

// A template whose label holds a long text, copied into the scene and drawn once: the way a
// label goes from the content to the screen (parse, copy, line breaks, one texture). Each
// round has a text of its own, so nothing comes from a cache. The time must grow with the
// text, not its square.
void BM_LongTemplateLabel(benchmark::State& state) {
    testing_support::TempDir dir;
    const std::string words = "The hero climbs the tower and strikes again. ";
    const std::string kana = "勇者は塔を登り、ふたたび攻撃した。";
    std::string text;
    const auto n = static_cast<size_t>(state.range(0));
    size_t chars = 0;
    while (chars < n) {
        const std::string& piece = chars / 1000 % 2 ? kana : words;
        text += piece;
        chars += chars / 1000 % 2 ? 17 : piece.size();
    }
    dir.write("content/Prefabs/Long.json", R"({"name": "Long", "canvas": true, "children": [{"name": "Text",
                  "pos": [-150, 0], "label": {"text": ")" +
                                               text + R"(", "size": 10, "width": 300}}]})");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    eng::Engine engine(dir.engineOptions());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        eng::Renderer renderer(sdl, engine.resources());
        eng::Dialogs dialogs;
        FakeAds ads;
        int round = 0;
        for (auto _ : state) {
            eng::Object* root = engine.templates().instantiate("Prefabs/Long");
            eng::Object* label = root ? root->child("Text") : nullptr;
            if (!label || !label->label) return state.SkipWithError("template did not load");
            // A text of its own each round, as a label whose words change.
            label->label->text.replace(0, 8, std::to_string(10000000 + round++));
            renderer.draw(engine.world(), engine.view(), dialogs, ads);
            SDL_RenderFlush(sdl);
            engine.world().destroy(root);
            engine.world().collect();
            // The template cache keeps the parsed text; drop it so the parse is timed too.
            engine.templates().clearCache();
        }
        state.counters["texts"] = renderer.lastFrame().textsMade;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongTemplateLabel)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
