#pragma once
// The whole game on its own content, headless, with the real store in a scratch folder: a
// stage is opened through the store as a saved game would be, and driven with script lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/hub/MainMgr.h"
#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "support/RunScript.h"
#include "support/TempDir.h"

namespace testing_support {

class ContentGame : public ::testing::Test {
protected:
    void open(const std::string& stage, int id, eng::Language lang = eng::Language::English) {
        eng::AppOptions o;
        o.engine.contentDir = TT_CONTENT_DIR;
        o.engine.storePath = (dir_.path() / "store.db").string();
        o.engine.headless = true;
        o.engine.language = lang;
        o.engine.seed = 1;
        o.engine.ads = "scripted";
        // One game process at a time: the old one ends before the next begins.
        app_.reset();
        app_ = std::make_unique<eng::App>(o);
        run("set store:stage_code " + stage + "\nset store:stage_id " + std::to_string(id) +
            "\nscene Main\nframes 2\n");
    }
    // Runs script lines; every expect in them must hold and every line must run.
    void run(const std::string& script) { testing_support::runScript(*app_, script); }
    template <class T>
    T* at(const std::string& path) {
        eng::Object* o = app_->engine().world().findPath(path, true);
        return o ? o->get<T>() : nullptr;
    }
    eng::Object* object(const std::string& path) { return app_->engine().world().findPath(path, true); }
    game::MainMgr* hub() { return app_->engine().world().findOfType<game::MainMgr>(); }

    testing_support::TempDir dir_;
    std::unique_ptr<eng::App> app_;
};

}  // namespace testing_support
