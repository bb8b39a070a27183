#pragma once
// A small main scene for the fight: hub, player, stage root with enemies, the right panel,
// and the effect templates, in a scratch content folder with the game's own sounds.
#include <filesystem>
#include <memory>
#include <string>

#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/data/PEnemy.h"
#include "game/hub/MainMgr.h"
#include "platform/app/Engine.h"
#include "support/TempDir.h"

namespace testing_support {

// Enemy codes of the scratch table.
//   0: a dummy that never strikes (speed 0), luck 100 so the player's blow is never critical
//   1: a sturdy dummy, luck 0: every blow critical
//   2: a fast brute (speed 1,000,000)
inline const char* kCombatEnemyTable = R"([
 {"hp": "1000", "str": "0", "def": "0", "speed": "0", "luck": "100", "gold": "7", "exp": "3",
  "en": "DUMMY", "enj": "ダミー", "em": "A dummy.", "emj": "ダミーです。"},
 {"hp": "1000", "str": "0", "def": "20", "speed": "0", "luck": "0", "gold": "1", "exp": "1",
  "en": "LUCKLESS", "enj": "運なし", "em": "Always hit hard.", "emj": "いつも会心。"},
 {"hp": "1000", "str": "8", "def": "0", "speed": "1000000", "luck": "100", "gold": "1", "exp": "1",
  "en": "BRUTE", "enj": "乱暴者", "em": "Strikes first.", "emj": "先に打つ。"}
])";

class CombatWorld {
public:
    TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    game::MainMgr* mainMgr = nullptr;
    game::Player* player = nullptr;
    eng::Object* playerObj = nullptr;
    eng::Object* stageA = nullptr;
    eng::Object* panel = nullptr;
    eng::Object* baseMessage = nullptr;

    // developer: as if started with --developer (the makers' keys work).
    explicit CombatWorld(eng::Language lang = eng::Language::English, bool developer = false) {
        dir.write("content/PEnemy.json", kCombatEnemyTable);
        const char* slash = R"({"name": "%s", "pos": [0, 0, -1], "sprite": {"image": "Sprites/X"},
            "anim": {"frames": ["Sprites/A", "Sprites/B"], "fps": 20, "loop": false, "end": "OnAnimationFinish"},
            "behaviours": [{"class": "Slash"}]})";
        dir.write("content/Prefabs/Common/Slash.json", format(slash, "Slash"));
        dir.write("content/Prefabs/Common/SlashB.json", format(slash, "SlashB"));
        dir.write("content/Prefabs/Common/Levelup.json",
                  R"({"name": "Levelup", "pos": [0, 4.9, 0], "behaviours": [{"class": "Levelup"}]})");
        dir.write("content/Prefabs/Continue.json", R"({"name": "Continue"})");
        dir.write("content/Scenes/Endingbad.json", R"({"objects": []})");
        // Where the home stair leads: a stage with nothing on it.
        dir.write("content/Prefabs/Stage/Tower/Tower01.json", R"({"name": "Tower01"})");
        dir.write("content/Prefabs/Enemy/Dummy.json",
                  R"({"name": "Dummy", "sprite": {"image": "Sprites/X"}, "hit": {"w": 1, "h": 1},
                      "behaviours": [{"class": "Enemy", "enemy_code": 0, "enemy_template": "Dummy"}]})");
        std::filesystem::create_directories(dir.path() / "content/Sounds");
        for (auto& f : std::filesystem::directory_iterator(std::filesystem::path(TT_CONTENT_DIR) / "Sounds"))
            std::filesystem::copy_file(f.path(), dir.path() / "content/Sounds" / f.path().filename());

        eng::EngineOptions options = dir.engineOptions(lang);
        options.developer = developer;
        engine = std::make_unique<eng::Engine>(options);
        auto& world = engine->world();

        eng::Object* hub = world.create("MainMgr");
        mainMgr = static_cast<game::MainMgr*>(hub->addBehaviour(std::make_unique<game::MainMgr>()));

        playerObj = world.create("Player");
        playerObj->position = {-2, 3, 0};
        playerObj->sprite = std::make_unique<eng::Sprite>();
        playerObj->hit = std::make_unique<eng::HitArea>();
        player = static_cast<game::Player*>(playerObj->addBehaviour(std::make_unique<game::Player>()));

        eng::Object* stage = world.create("Stage");
        stageA = world.create("StageA", stage);
        panel = world.create("HeadRightEnemy");
        panel->position = {5, 5, 0};
        baseMessage = world.create("BaseMessage");
        baseMessage->label = std::make_unique<eng::Label>();

        for (eng::Object* root : {hub, playerObj, stage, panel}) world.awakeTree(root);
        game::PEnemy::init();
        engine->frame(0.02);  // first frames: the hub loads the (empty) save and makes play live
        mainMgr->HeadRightBaseMessage = baseMessage;
    }

    // An enemy of the stage at (x, y) with a unit hit area; its first frame is the next frame.
    game::Enemy* addEnemy(const std::string& name, int code, float x = 1, float y = 0) {
        return addEnemyOf<game::Enemy>(name, code, x, y);
    }
    // The same for a special enemy; `setUp` fills its template fields before its creation step.
    template <class E, class SetUp>
    E* addEnemyOf(const std::string& name, int code, float x, float y, SetUp setUp) {
        eng::Object* o = engine->world().create(name, stageA);
        o->position = {x, y, 0};
        o->sprite = std::make_unique<eng::Sprite>();
        o->hit = std::make_unique<eng::HitArea>();
        auto* e = static_cast<E*>(o->addBehaviour(std::make_unique<E>()));
        e->enemy_code = code;
        e->enemy_template = "Dummy";
        setUp(*e);
        engine->world().awakeTree(o);
        return e;
    }
    template <class E>
    E* addEnemyOf(const std::string& name, int code, float x = 1, float y = 0) {
        return addEnemyOf<E>(name, code, x, y, [](E&) {});
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
    void ticks(int n) { frames(n, 0.02); }

    eng::Vec2 screenOf(const eng::Object* o) const { return engine->view().toScreen(*o); }
    // Press on the object, hold for one frame; the caller releases.
    void press(const eng::Object* o) { engine->input().press(screenOf(o)); }
    void tap(const eng::Object* o, double dt = 1.0 / 60) {
        press(o);
        engine->frame(dt);
        engine->input().release();
        engine->frame(dt);
    }

    int plays(const std::string& key, int channel) const {
        int n = 0;
        for (auto& r : engine->audio().playLog())
            if (r.key == key && r.channel == channel) ++n;
        return n;
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        engine->world().forEach([&](eng::Object& o) { n += o.name() == name; });
        return n;
    }
    int& item(int id) { return mainMgr->num_item[id]; }

private:
    static std::string format(const char* pattern, const char* name) {
        std::string s = pattern;
        s.replace(s.find("%s"), 2, name);
        return s;
    }
};

}  // namespace testing_support
