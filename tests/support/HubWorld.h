/*
 * Fills a scratch content folder with a scene, templates, a few sounds and an enemy table, then
 * starts an engine over it while std::cerr and std::clog are collected in a buffer. Construction
 * stops once the engine exists; a test calls enterMain to load the scene, then steps time and
 * reads the hub, the labels and the play log. Reopening puts a new engine over the same folder, so
 * the store file carries over, but pointers and references into the old world do not. Closing ends
 * the engine first and then gives the streams their buffers back.
 */
#pragma once
// A small main scene for the hub's tests: the stage host, the player, the panels with their
// labels and the hub, plus a few stage and panel-copy templates, on a real engine with the
// real settings store in a scratch folder.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "game/Game.h"
#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "platform/app/Engine.h"

namespace testing_support {

// MainMgr's label fields are paths from the root of the scene, so renaming or moving an object
// under Canvas means changing the matching path at the bottom as well.
inline const char* kHubScene = R"({
  "objects": [
    {"name": "Stage", "behaviours": [{"class": "Stage"}]},
    {"name": "Player", "pos": [-2, 4, 0], "sprite": {"image": ""}, "behaviours": [{"class": "Player"}]},
    {"name": "HeadLeft", "children": [{"name": "HpBar", "sprite": {"image": ""}}]},
    {"name": "HeadRightBase"},
    {"name": "HeadRightItem"},
    {"name": "HeadRightParts", "pos": [2, 5, 0]},
    {"name": "HeadRightBuild"},
    {"name": "HeadRightEnemy", "pos": [2, 5, 0], "children": [{"name": "HpBar", "sprite": {"image": ""}}]},
    {"name": "Canvas", "canvas": true, "children": [{"name": "Panel", "children": [
      {"name": "CPHeadLeft", "children": [
        {"name": "Level", "label": {}}, {"name": "Gold", "label": {}}, {"name": "Exp", "label": {}},
        {"name": "Hp", "label": {}}, {"name": "Str", "label": {}}, {"name": "Def", "label": {}},
        {"name": "Speed", "label": {}}, {"name": "Luck", "label": {}}, {"name": "Rank", "label": {}},
        {"name": "Message", "label": {}}]},
      {"name": "CPHeadRightBase", "children": [{"name": "Title", "label": {}}, {"name": "Message", "label": {}}]},
      {"name": "CPHeadRightItem", "children": [{"name": "Name", "label": {}}, {"name": "Message", "label": {}}]},
      {"name": "CPHeadRightParts", "children": [{"name": "Name", "label": {}}, {"name": "Message", "label": {}}]},
      {"name": "CPHeadRightBuild", "children": [{"name": "Title", "label": {}}, {"name": "Message", "label": {}},
                                                {"name": "Message2", "label": {}}]},
      {"name": "CPHeadRightEnemy", "children": [{"name": "Hp", "label": {}}, {"name": "Name", "label": {}},
                                                {"name": "Message", "label": {}}]},
      {"name": "CPMShop"}]}]},
    {"name": "MainMgr", "behaviours": [{"class": "MainMgr",
      "HeadLeftLevel": "Canvas/Panel/CPHeadLeft/Level", "HeadLeftGold": "Canvas/Panel/CPHeadLeft/Gold",
      "HeadLeftExp": "Canvas/Panel/CPHeadLeft/Exp", "HeadLeftHp": "Canvas/Panel/CPHeadLeft/Hp",
      "HeadLeftStr": "Canvas/Panel/CPHeadLeft/Str", "HeadLeftDef": "Canvas/Panel/CPHeadLeft/Def",
      "HeadLeftSpeed": "Canvas/Panel/CPHeadLeft/Speed", "HeadLeftLuck": "Canvas/Panel/CPHeadLeft/Luck",
      "HeadLeftRank": "Canvas/Panel/CPHeadLeft/Rank", "HeadLeftMessage": "Canvas/Panel/CPHeadLeft/Message",
      "HeadRightBaseTitle": "Canvas/Panel/CPHeadRightBase/Title",
      "HeadRightBaseMessage": "Canvas/Panel/CPHeadRightBase/Message",
      "HeadRightItemName": "Canvas/Panel/CPHeadRightItem/Name",
      "HeadRightItemMessage": "Canvas/Panel/CPHeadRightItem/Message",
      "HeadRightPartsName": "Canvas/Panel/CPHeadRightParts/Name",
      "HeadRightPartsMessage": "Canvas/Panel/CPHeadRightParts/Message",
      "HeadRightBuildTitle": "Canvas/Panel/CPHeadRightBuild/Title",
      "HeadRightBuildMessage": "Canvas/Panel/CPHeadRightBuild/Message",
      "HeadRightBuildMessage2": "Canvas/Panel/CPHeadRightBuild/Message2",
      "HeadRightEnemyHp": "Canvas/Panel/CPHeadRightEnemy/Hp",
      "HeadRightEnemyName": "Canvas/Panel/CPHeadRightEnemy/Name",
      "HeadRightEnemyMessage": "Canvas/Panel/CPHeadRightEnemy/Message"}]}
  ]})";

// The home stage: two enemies to clear, a stair, and children named to test the numbering.
inline const char* kHouseStage = R"({
  "name": "House01",
  "behaviours": [{"class": "StageA", "stage_id": 0, "stage_code": "House/House01",
                  "stageName": "MY HOUSE", "stageNameJ": "わが家", "stageMessage": "HOME SWEET HOME",
                  "stageMessageJ": "自宅です", "clear_cnt": 2, "treasure_str": "ABC"}],
  "children": [
    {"name": "Enemy001", "behaviours": [{"class": "Enemy", "enemy_id": 50}]},
    {"name": "Chara01"},
    {"name": "Enemy002", "behaviours": [{"class": "Enemy", "enemy_id": 50}]},
    {"name": "Boss01", "behaviours": [{"class": "Enemy", "enemy_id": 50}]},
    {"name": "EnemyBoss", "behaviours": [{"class": "Enemy", "enemy_id": 50}]},
    {"name": "Stair", "pos": [1, 2, 0], "behaviours": [{"class": "StairUp", "nextStage": "Field/Field01"}]}
  ]})";

// The flag_on numbers 40, 42 and 45 are not used as the flag of any condition, so no condition
// here feeds another. Flag 0 is shared by a flag_on and a flag_message entry. One message has a
// Japanese text and the other has none.
inline const char* kFieldStage = R"({
  "name": "Field01",
  "behaviours": [{"class": "StageA", "stage_id": 7, "stage_code": "Field/Field01",
                  "stageName": "FIELD", "stageMessage": "GRASS", "clear_cnt": 5, "have_item_id": 9,
                  "treasure_str": "XY",
                  "conditions": [
                    {"kind": "flag_on", "flag": 0, "flag_on": 40},
                    {"kind": "flag_on", "flag": 41, "flag_on": 42},
                    {"kind": "flag_message", "flag": 0, "message": "FLAG ZERO"},
                    {"kind": "flag_message", "flag": 43, "message": "FLAG 43", "messageJ": "フラグ43"},
                    {"kind": "flag_show", "flag": 44, "flag_on": 45}
                  ]}]
  })";

inline const char* kSkyStage = R"({
  "name": "Sky01",
  "behaviours": [{"class": "StageA", "stage_id": 30, "stage_code": "Sky/Sky01", "stageName": "SKY",
                  "clear_cnt": 1}]
  })";

inline const char* kEnemyCopy = R"({
  "name": "Slime", "sprite": {"image": ""}, "anim": {"frames": ["a", "b"]},
  "behaviours": [{"class": "Enemy"}]})";

inline const char* kPartsCopy = R"({"name": "Cat", "sprite": {"image": ""}, "anim": {"frames": ["a", "b"]}})";

// The stream redirection is process-wide. If two of these are alive together, the later one saves
// the earlier one's buffer as the old one, so they must end in reverse order of construction.
class HubWorld {
public:
    explicit HubWorld(eng::Language lang = eng::Language::English) { open(lang); }
    // The body runs before the members are destroyed, so the streams leave the errors buffer while
    // it still exists. dir is declared first and therefore goes last, when the engine is already
    // gone and the folder can be removed.
    ~HubWorld() { close(); }

    // A fresh process on the same store and content, as after closing the game.
    void reopen(eng::Language lang = eng::Language::English) {
        // Must come before open, which would otherwise save the errors buffer as the original one
        // and leave std::cerr pointing at it after this object is gone.
        close();
        // Writes the fixed files again: a test's own version of Scenes/Main.json is replaced,
        // while files under other names stay.
        open(lang);
    }

    void write(const std::string& rel, const std::string& text) const { dir.write("content/" + rel, text); }

    // Loads the main scene and runs its first frame.
    void enterMain() {
        engine->loadSceneNow("Main");
        frame();
    }
    void frame(double dt = 1.0 / 60) { engine->frame(dt); }
    // Advances n times the clock's fixed step, where frame defaults to a sixtieth of a second.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) engine->frame(eng::Clock::kFixedStep);
    }

    // Dereferences the search result directly, so the world must already hold a MainMgr, as it
    // does after enterMain. The same goes for player and its Player.
    game::MainMgr& hub() const { return *engine->world().findOfType<game::MainMgr>(); }
    game::Player& player() const { return *engine->world().findOfType<game::Player>(); }
    eng::Store& store() const { return engine->store(); }
    eng::Object* at(const std::string& path) const { return engine->world().findPath(path); }
    std::string label(const std::string& path) const {
        eng::Object* o = engine->world().findPath(path, true);
        return o && o->label ? o->label->text : "<none>";
    }
    int countSounds(const std::string& key, int channel) const {
        int n = 0;
        for (auto& r : engine->audio().playLog())
            if (r.key == key && r.channel == channel) ++n;
        return n;
    }

    TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    // Gathers both streams and is not cleared by reopen, so text from an earlier engine is still
    // in it.
    std::ostringstream errors;

private:
    void open(eng::Language lang) {
        write("Scenes/Main.json", kHubScene);
        write("Prefabs/Stage/House/House01.json", kHouseStage);
        write("Prefabs/Stage/Field/Field01.json", kFieldStage);
        write("Prefabs/Stage/Sky/Sky01.json", kSkyStage);
        write("Prefabs/Enemy/Slime.json", kEnemyCopy);
        write("Prefabs/Cat.json", kPartsCopy);
        // The sounds the hub's checks listen for, from the game's own content.
        for (const char* s : {"se_clear", "se_treasure", "se_refresh", "bgm_main", "bgm_boss"}) {
            // Copied as raw bytes. A source that cannot be opened gives an empty copy rather than
            // an error at this point.
            std::ifstream in(std::string(TT_CONTENT_DIR) + "/Sounds/" + s + ".json", std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            write(std::string("Sounds/") + s + ".json", text.str());
        }
        // The two rows share an English name, and the second has no Japanese one.
        write("PEnemy.json", R"([{"hp": "5", "en": "SLIME", "enj": "スライム"}, {"hp": "5", "en": "SLIME"}])");
        // Redirected before the engine is built, so that messages from its start-up are caught
        // too.
        oldErr_ = std::cerr.rdbuf(errors.rdbuf());
        oldLog_ = std::clog.rdbuf(errors.rdbuf());
        eng::EngineOptions options = dir.engineOptions(lang);
        options.game.savedGameKey = game::info().savedGameKey;  // what tells a save from none
        engine = std::make_unique<eng::Engine>(options);
    }
    void close() {
        // Ends the engine while the streams are still redirected, so what it prints on the way out
        // also lands in errors.
        engine.reset();
        // Null means nothing was redirected; passing null to rdbuf would put the stream in a bad
        // state.
        if (oldErr_) std::cerr.rdbuf(oldErr_);
        if (oldLog_) std::clog.rdbuf(oldLog_);
        // Forgetting the saved buffers makes a second close in a row do nothing.
        oldErr_ = oldLog_ = nullptr;
    }
    std::streambuf* oldErr_ = nullptr;
    std::streambuf* oldLog_ = nullptr;
};

}  // namespace testing_support
