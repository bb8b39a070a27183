// The content linter run as authors run it, on a small clean world with one fault planted.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// One run of the linter. The code stays -1 when the command could not be started or did not exit
// by itself, so it can match neither the 0 nor the 1 that the tests expect.
struct LintRun {
    int code = -1;
    std::string out;
};

// Runs the linter executable on a content folder through the shell and waits for it. Tests judge a
// run by the exit code together with fragments of the printed text: 0 for a world with at most
// warnings, 1 once there is an error.
LintRun lint(const fs::path& dir) {
    LintRun r;
    // Single quotes keep paths with spaces in one piece, and 2>&1 folds the error stream into the
    // same pipe, so a message is found whichever stream it was printed to.
    std::string cmd = std::string("'") + TT_CONTENT_LINT_EXE + "' '" + dir.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // The pipe has been read to its end by now. Waiting for the process first could hang, since a
    // linter with more to say than the pipe holds would block on its write.
    int status = pclose(p);
    // The status from pclose is packed: only a normal exit carries an exit code. A linter killed
    // by a signal gives -1 here, so a crash cannot pass for the ordinary 1 of a faulty world.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Gives each test a private copy of the clean world to damage, so the fixture on disk is never
// written to and a planted fault cannot reach another test.
class LintTest : public ::testing::Test {
protected:
    // Also called by hand between the cases of EachRuleFindsItsFault. The copy has no overwrite
    // option and throws on a file that is already there, so the old world must be removed before a
    // second call.
    void SetUp() override {
        fs::copy(fs::path(TT_TESTS_DIR) / "fixtures/lint/clean", world(), fs::copy_options::recursive);
    }
    fs::path world() const { return dir.path() / "content"; }
    // Takes a path relative to the content folder. The tests count on it replacing a file of the
    // clean world whole, not adding to it.
    void write(const std::string& rel, const std::string& text) const { dir.write("content/" + rel, text); }

    testing_support::TempDir dir;
};

// Relative to the content folder, as write() wants it. Most tests plant their faults by replacing
// this one stage.
const char* const kTower01 = "Prefabs/Stage/Tower/Tower01.json";

// Tower01 with its root values replaced.
std::string tower(const std::string& stageValues,
                  const std::string& children = R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot" })") {
    return "{\n  \"name\": \"StageA\",\n  \"behaviours\": [ { \"class\": \"StageA\", " + stageValues +
           " } ],\n  \"children\": [ " + children + " ]\n}\n";
}

// The base for the other tests: they can blame a message on what they planted only while the
// untouched fixture passes.
TEST_F(LintTest, TheCleanWorldIsClean) {
    LintRun r = lint(world());
    EXPECT_EQ(r.code, 0) << r.out;
    // These totals belong to the fixture and change with it. The single enemy record matters
    // elsewhere too: it leaves 0 as the one valid enemy_code until a test writes more records.
    EXPECT_NE(r.out.find("content is clean: 1 pictures, 7 templates, 2 stages, 1 scenes, 1 enemy records"),
              std::string::npos)
        << r.out;
}

// Each case plants one fault in a fresh world, then wants exit code 1 and a fragment of the
// message. The linter may print more than that; only the fragment is looked for.
TEST_F(LintTest, EachRuleFindsItsFault) {
    // Faultless root values for the cases whose fault sits in the children. The clear_cnt of 1 is
    // met by a single Enemy001.
    const std::string ok = R"("stage_id": 1, "stage_code": "Tower/Tower01", "clear_cnt": 1)";
    // The plant functions hold references to the locals and run later, in the loop below, once the
    // clean world is back in place. Where a fragment begins with a file and a number, the reported
    // line is under test as well.
    struct Case {
        const char* rule;
        std::function<void()> plant;
        const char* says;
    } cases[] = {
        {"stairs lead to stages that exist",
         [&] {
             // The bad target is in the shared template itself, not in a stage's "set" for it.
             write("Prefabs/Common/StairUp.json",
                   R"({ "name": "StairUp", "behaviours": [ { "class": "StairUp", "nextStage": "Tower/Tower99" } ] })");
         },
         "StairUp.nextStage leads to \"Tower/Tower99\", which is no stage"},
        {"the root carries its own code",
         [&] { write(kTower01, tower(R"("stage_id": 1, "stage_code": "Tower/Tower02", "clear_cnt": 1)")); },
         "stage_code is \"Tower/Tower02\", must be \"Tower/Tower01\""},
        {"stage ids are unique",
         [&] { write(kTower01, tower(R"("stage_id": 0, "stage_code": "Tower/Tower01", "clear_cnt": 1)")); },
         "Tower/Tower01.json:3: stage_id 0 is also used by House/House01"},
        {"stage ids fit the save",
         [&] { write(kTower01, tower(R"("stage_id": 601, "stage_code": "Tower/Tower01", "clear_cnt": 1)")); },
         "stage_id 601 is outside 0 to 600"},
        {"a stage can be cleared",
         [&] { write(kTower01, tower(R"("stage_id": 1, "stage_code": "Tower/Tower01", "clear_cnt": 2)")); },
         "clear_cnt is 2 but its objects only count 1"},
        {"every enemy has a record",
         [&] {
             write(kTower01, tower(ok, R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot",
                                         "set": { "Enemy": { "enemy_code": 5 } } })"));
         },
         "Tower01.json:5: enemy_code 5 has no record in PEnemy"},
        {"records are complete",
         [&] {
             // Every field but "exp" is present, so the missing one is all there is to report
             // about this record.
             write("PEnemy.json", R"([{ "hp": 1, "str": 1, "def": 1, "speed": 1, "luck": 1, "gold": 1,
                                          "en": "A", "enj": "A", "em": "A", "emj": "A" }])");
         },
         "lacks \"exp\""},
        {"record integers follow the game's rule",
         [&] {
             // The blank before the 5 is the fault: the text must be refused, not trimmed and read
             // as 5.
             write("PEnemy.json", R"([{ "hp": " 5", "str": 1, "def": 1, "speed": 1, "luck": 1, "gold": 1,
                                          "exp": 1, "en": "A", "enj": "A", "em": "A", "emj": "A" }])");
         },
         "\"hp\" is not an integer (\" 5\")"},
        {"every enemy has a panel copy",
         [&] {
             // The name is looked up under Prefabs/Enemy. The enemy's own template, Dot, does
             // exist, so only the panel copy is at fault.
             write(kTower01, tower(ok, R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot",
                                         "set": { "Enemy": { "enemy_template": "Ghost" } } })"));
         },
         "enemy_template \"Ghost\": no panel copy Prefabs/Enemy/Ghost"},
        {"named templates exist",
         [&] { write(kTower01, tower(ok, R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Nobody" })")); },
         "Tower01.json:4: template \"Prefabs/Enemy/Nobody\" does not exist"},
        {"templates the game copies exist", [&] { fs::remove(world() / "Prefabs/Common/Slash.json"); },
         "Prefabs/Common/Slash: the game copies this template"},
        {"named pictures exist",
         [&] {
             // The behaviour is written out again because the whole template is replaced; without
             // it the stages would lose their enemy as well as the picture.
             write("Prefabs/Enemy/Dot.json", R"({ "name": "Dot", "sprite": { "image": "Sprites/Nope" },
             "behaviours": [ { "class": "Enemy", "enemy_code": 0, "enemy_template": "Dot" } ] })");
         },
         "picture \"Sprites/Nope\" does not exist"},
        {"pictures parse", [&] { write("Sprites/Dot.json", R"({ "palette": { "k": "#000" }, "rows": ["kq"] })"); },
         "Sprites/Dot.json: row 1, column 2: 'q' is not in the palette"},
        // The value stands on line 4; its key name first appears on line 2.
        {"a value too large for its field, at its own line",
         [&] {
             // 4294967297 is 2^32 + 1. Cut down to 32 bits it would read as 1, a perfectly good
             // clear_cnt, so the range has to be checked before the value is narrowed.
             write(kTower01,
                   "{\n  \"comment\": \"clear_cnt counts what must fall\",\n  \"behaviours\": [ { \"class\": "
                   "\"StageA\",\n"
                   "    \"clear_cnt\": 4294967297 } ]\n}\n");
         },
         "Tower01.json:4: StageA.clear_cnt: 4294967297 is outside -2147483648 to 2147483647"},
        {"a number past a double", [&] { write(kTower01, "{\n  \"rot\":\n   1e400\n}\n"); },
         "Tower01.json:3: the number 1e400 is too large to read"},
        {"a hazard reads a story flag",
         [&] {
             // 100 is the first number past the story flags: the special enemies' test below has
             // 99 accepted and 100 refused for on_flag.
             write(kTower01, tower(ok, R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot" },
                                         { "name": "Fire", "behaviours": [ { "class": "StageFire", "flag": 100 } ] })"));
         },
         "StageFire.flag 100 is not a story flag"},
        {"a building's conditions read story flags",
         [&] {
             // The flag is nested in a list of conditions, so checking only the behaviour's own
             // fields would miss it.
             write(kTower01, tower(ok, R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot" },
                                         { "name": "Inn", "behaviours": [ { "class": "Build", "nextStage": "House/House01",
                                           "conditions": [ { "kind": "flag_show", "flag": 120 } ] } ] })"));
         },
         "flag 120 is not a story flag"},
        {"a link that loops", [&] { fs::create_symlink("Loop.json", world() / "Prefabs/Loop.json"); },
         "Prefabs/Loop.json: cannot be read"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The order matters: remove the last case's world, copy the clean one, then plant. A
        // leftover fault could supply the expected exit code for a rule that no longer works, and
        // the case that deletes Slash.json needs the file to be there.
        fs::remove_all(world());
        SetUp();
        c.plant();
        LintRun r = lint(world());
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST_F(LintTest, ARepeatedEnemyNameIsAWarningAndKeepsEveryCode) {
    // Record 1 is the second "dot", so the Tower's enemy_code 1 has a record of its own.
    const std::string rec = R"({ "hp": 1, "str": 1, "def": 1, "speed": 1, "luck": 1, "gold": 1, "exp": 1,
                                 "en": "A", "enj": "A", "em": "A", "emj": "A" })";
    write("PEnemy.json", "{\n \"dot\": " + rec + ",\n \"dot\": " + rec + "\n}\n");
    // Code 1 is valid only if both records were kept; with one record lost, this enemy would have
    // none and the run would fail.
    write(kTower01,
          tower(R"("stage_id": 1, "stage_code": "Tower/Tower01", "clear_cnt": 1)",
                R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot", "set": { "Enemy": { "enemy_code": 1 } } })"));
    LintRun r = lint(world());
    // A warning is printed but leaves the exit code at 0.
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("PEnemy.json:4: record 1: warning: the name \"dot\" is also record 0's"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("2 enemy records"), std::string::npos) << r.out;
}

TEST_F(LintTest, SpecialEnemiesNameRealItemsFlagsRanksAndCountdownPictures) {
    // Valid values shared by all four special enemies below, so that complaints come only from the
    // fields that follow them.
    const std::string boss = R"("enemy_code": 0, "enemy_template": "Dot")";
    // BossGood holds the last accepted values and BossBad the first refused ones: on_flag9 14
    // against 15, on_flag 99 against 100. In the item lists 99999 is allowed beside real ids,
    // while 81 and 99998 are not. ClockBad's id of 3 needs pictures up to index 3, but its list
    // has an empty entry at 1 and ends at 2.
    write(kTower01, tower(R"("stage_id": 1, "stage_code": "Tower/Tower01", "clear_cnt": 1)",
                          R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot" },
                   { "name": "BossGood", "behaviours": [ { "class": "EnemyBoss", )" +
                              boss +
                              R"(, "weak_item_id": [26, 99999], "on_flag9": 14, "on_flag": 99 } ] },
                   { "name": "BossBad", "behaviours": [ { "class": "EnemyBoss", )" +
                              boss +
                              R"(, "weak_item_id": [26, 81], "on_flag9": 15, "on_flag": 100 } ] },
                   { "name": "FlameBad", "behaviours": [ { "class": "EnemyFire", )" +
                              boss +
                              R"(, "weak_item_id": 99998 } ] },
                   { "name": "ClockBad", "behaviours": [ { "class": "EnemyJigenbakudan", )" +
                              boss + R"(, "id": 3, "Spr": ["Sprites/Dot", "", "Sprites/Dot"] } ] })"));
    LintRun r = lint(world());
    EXPECT_EQ(r.code, 1) << r.out;
    // All the faults are in one stage file, so this also shows that the linter goes on after its
    // first finding.
    for (const char* says : {"EnemyBoss.weak_item_id 81 is no item", "EnemyBoss.on_flag 100 is not a story flag",
                             "EnemyBoss.on_flag9 15 is no rank", "EnemyFire.weak_item_id 99998 is no item",
                             "EnemyJigenbakudan.Spr[1] has no picture for that count",
                             "EnemyJigenbakudan.Spr[3] has no picture for that count"})
        EXPECT_NE(r.out.find(says), std::string::npos) << says << "\n" << r.out;
    // Guards the other side of the limits: a rule that became too strict by one would name this
    // object.
    EXPECT_EQ(r.out.find("BossGood"), std::string::npos) << r.out;
}

TEST_F(LintTest, WeakItemsAndPendantsLieOnTheWayToTheirEnemies) {
    // Tower01's boss needs item 26 and its hazard item 41, which only Tower02 beyond it holds; its
    // flame needs item 10, which lies in Tower01 itself and so is no help on the way in.
    const std::string special = R"("enemy_code": 0, "enemy_template": "Dot", "clear_cnt": 0)";
    // The special enemies have a clear_cnt of 0 of their own, which leaves the stage's count of 1
    // to Enemy001. The stair at the end is what puts Tower02 beyond this stage.
    write(kTower01, tower(R"("stage_id": 1, "stage_code": "Tower/Tower01", "clear_cnt": 1)",
                          R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot" },
                   { "name": "EnemyBoss", "behaviours": [ { "class": "EnemyBoss", )" +
                              special +
                              R"(, "weak_item_id": [26, 99999] } ] },
                   { "name": "EnemyFlame", "behaviours": [ { "class": "EnemyFire", )" +
                              special +
                              R"(, "weak_item_id": 10 } ] },
                   { "name": "Item", "behaviours": [ { "class": "Item", "item_id": 10 } ] },
                   { "name": "StageFire", "behaviours": [ { "class": "StageFire", "item_id": 41 } ] },
                   { "name": "StairUp", "template": "Prefabs/Common/StairUp",
                     "set": { "StairUp": { "nextStage": "Tower/Tower02" } } })"));
    // Item 26 is in a chest and item 41 lies loose, so both kinds of holder must be found.
    write("Prefabs/Stage/Tower/Tower02.json", tower(R"("stage_id": 2, "stage_code": "Tower/Tower02", "clear_cnt": 1)",
                                                    R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot" },
                   { "name": "Chest", "behaviours": [ { "class": "Treasure", "item_id": 26 } ] },
                   { "name": "Item", "behaviours": [ { "class": "Item", "item_id": 41 } ] })"));
    LintRun r = lint(world());
    EXPECT_EQ(r.code, 1) << r.out;
    // Kept in variables because the same messages are looked for again after the house is changed,
    // where two of them must be gone.
    const char* boss = "Prefabs/Stage/Tower/Tower01 (EnemyBoss): needs item 26, which lies only in Tower/Tower02";
    const char* flame = "Prefabs/Stage/Tower/Tower01 (EnemyFlame): needs item 10, which lies only in Tower/Tower01";
    EXPECT_NE(r.out.find(boss), std::string::npos) << r.out;
    const char* gear = "Prefabs/Stage/Tower/Tower01 (StageFire): needs item 41, which lies only in Tower/Tower02";
    EXPECT_NE(r.out.find(flame), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(gear), std::string::npos) << r.out;

    // A door from the house straight to Tower02 puts the boss's item and the gear first; the flame's stays refused.
    write("Prefabs/Stage/House/House01.json", R"({ "name": "StageA",
        "behaviours": [ { "class": "StageA", "stage_id": 0, "stage_code": "House/House01", "clear_cnt": 1 } ],
        "children": [ { "name": "StairUp", "template": "Prefabs/Common/StairUp",
                        "set": { "StairUp": { "nextStage": "Tower/Tower01" } } },
                      { "name": "Door", "behaviours": [ { "class": "PartsMove", "nextStage": "Tower/Tower02" } ] },
                      { "name": "Enemy001", "template": "Prefabs/Enemy/Dot" } ] })");
    // The tower files are the same as in the first run; only the house differs, so any message
    // that vanishes does so because of the new way to Tower02.
    r = lint(world());
    EXPECT_EQ(r.out.find(boss), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(gear), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(flame), std::string::npos) << r.out;
}

// A flag that Tower01 raises by itself (its fire on entry, its vase) must not show Tower02's item,
// which would be handed over without its puzzle, even where Tower02 has a vase of that flag too;
// its own light may come into view by it.
TEST_F(LintTest, FlagsAStageRaisesShowOnlyItsOwnThings) {
    // Two kinds of raiser with a flag each: the fire raises 64 and the vase 65. Light waits for 64
    // in the same stage, which is allowed.
    write(kTower01, tower(R"("stage_id": 1, "stage_code": "Tower/Tower01", "clear_cnt": 1)",
                          R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot" },
                             { "name": "StageFire", "behaviours": [ { "class": "StageFire", "flag_on": 64 } ] },
                             { "name": "Light", "behaviours": [ { "class": "Item", "item_id": 55, "flag": 64 } ] },
                             { "name": "Vase", "behaviours": [ { "class": "Vase", "flag": 65 } ] },
                             { "name": "StairUp", "template": "Prefabs/Common/StairUp",
                               "set": { "StairUp": { "nextStage": "Tower/Tower02" } } })"));
    // Writes Tower02 with a vase and an amulet that share one flag. Within Tower02 that pairing is
    // proper; whether it is a fault depends on Tower01 raising the same flag.
    auto tower02 = [&](int flag) {
        write("Prefabs/Stage/Tower/Tower02.json",
              tower(R"("stage_id": 2, "stage_code": "Tower/Tower02", "clear_cnt": 1)",
                    R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot" },
                       { "name": "Vase", "behaviours": [ { "class": "Vase", "flag": )" +
                        std::to_string(flag) + R"( } ] },
                       { "name": "Amulet", "behaviours": [ { "class": "Item", "item_id": 63, "flag": )" +
                        std::to_string(flag) + " } ] }"));
    };
    for (int flag : {64, 65}) {
        tower02(flag);
        LintRun r = lint(world());
        EXPECT_EQ(r.code, 1) << r.out;
        // The message must blame the object that raises the flag: StageFire for 64, Vase for 65.
        const std::string raiser = flag == 64 ? "StageFire" : "Vase";
        EXPECT_NE(r.out.find("Prefabs/Stage/Tower/Tower01 (" + raiser + "): raises story flag " + std::to_string(flag) +
                             ", which also shows Amulet in Tower/Tower02"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("Tower01 (StageFire): raises story flag 64, which also shows Light"), std::string::npos)
            << r.out;
    }

    // Flag 70 is raised by nothing in Tower01, only by Tower02's own vase, so the same pair of
    // objects now passes. This shows that the errors above came from the shared flag alone.
    tower02(70);
    LintRun r = lint(world());
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(LintTest, TheWorldIsWalkedFromTheHouseAndEachAmuletLiesOnce) {
    // Tower02 has no way in; the amulet 70 lies in both towers; only items 5 and 70 lie anywhere.
    auto amulet = [](int id) {
        // Builds a loose item with the given id; the id decides whether the rule for amulets
        // applies to it.
        return R"({ "name": "Item", "behaviours": [ { "class": "Item", "item_id": )" + std::to_string(id) + " } ] }";
    };
    const std::string dot = R"({ "name": "Enemy001", "template": "Prefabs/Enemy/Dot" })";
    write(kTower01, tower(R"("stage_id": 1, "stage_code": "Tower/Tower01", "clear_cnt": 1)",
                          dot + ", " + amulet(70) +
                              R"(, { "name": "Chest", "behaviours": [ { "class": "Treasure", "item_id": 5 } ] })"));
    write("Prefabs/Stage/Tower/Tower02.json",
          tower(R"("stage_id": 2, "stage_code": "Tower/Tower02", "clear_cnt": 1)", dot + ", " + amulet(70)));
    LintRun r = lint(world());
    // The error is the amulet lying twice. The unreachable stage and the items found nowhere are
    // warnings and would not give a 1 by themselves.
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("item 70: a cat amulet must lie in one place only; it lies in Tower/Tower01, Tower/Tower02"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Prefabs/Stage/Tower/Tower02: warning: no stair or door leads here from the house"),
              std::string::npos)
        << r.out;
    // The clean world's house already leads to Tower01, so only Tower02 may be called unreachable.
    EXPECT_EQ(r.out.find("Tower/Tower01: warning: no stair"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("item 0: warning: no chest or stage holds it"), std::string::npos) << r.out;
    // Items 5 and 70 are placed by this test. Item 51 is in neither tower, yet must not be
    // reported as missing.
    for (const char* placedOrGiven : {"item 5: warning", "item 70: warning", "item 51: warning"})
        EXPECT_EQ(r.out.find(placedOrGiven), std::string::npos) << placedOrGiven << "\n" << r.out;

    // Once the second amulet is gone and a stair leads on, what is left are warnings only.
    write("Prefabs/Stage/Tower/Tower02.json",
          tower(R"("stage_id": 2, "stage_code": "Tower/Tower02", "clear_cnt": 1)", dot));
    // The new Tower01 drops the chest with item 5 and gains the stair to Tower02. The exit code
    // below must be 0 all the same, as an item that lies nowhere is only a warning.
    write(kTower01, tower(R"("stage_id": 1, "stage_code": "Tower/Tower01", "clear_cnt": 1)",
                          dot + ", " + amulet(70) +
                              R"(, { "name": "StairUp", "template": "Prefabs/Common/StairUp",
                                 "set": { "StairUp": { "nextStage": "Tower/Tower02" } } })"));
    r = lint(world());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("no stair or door leads here"), std::string::npos) << r.out;
}

}  // namespace

// Tries four versions of Tower01 against one house and looks for the word of a trap in each, so
// the rule is tested both for speaking up and for keeping quiet.
TEST_F(LintTest, NoStageCanOnlyBeLeftByFalling) {
    // Tower01's stair waits for its flame, and the flame for item 10, which lies in the house:
    // a player who walks past it comes up to a stage he can leave only by falling.
    const std::string stage = R"("stage_id": 1, "stage_code": "Tower/Tower01", "clear_cnt": 1)";
    // The flame sets no clear_cnt of its own and so counts towards the stage's 1. With no other
    // enemy present, the stair opens only after it is put out.
    const std::string flame = R"({ "name": "EnemyFlame", "behaviours": [ { "class": "EnemyFire", "enemy_code": 0,
                                   "enemy_template": "Dot", "weak_item_id": 10 } ] },
                                 { "name": "StairUp", "template": "Prefabs/Common/StairUp",
                                   "set": { "StairUp": { "nextStage": "House/House01" } } })";
    // The item lies before the tower, so the flame's need is met on the way in and the rule about
    // items beyond their enemies has nothing to say. The trap is that nothing makes the player
    // pick it up.
    write("Prefabs/Stage/House/House01.json", R"({
      "name": "StageA",
      "behaviours": [ { "class": "StageA", "stage_id": 0, "stage_code": "House/House01", "clear_cnt": 1 } ],
      "children": [
        { "name": "StairUp", "template": "Prefabs/Common/StairUp", "set": { "StairUp": { "nextStage": "Tower/Tower01" } } },
        { "name": "Enemy001", "template": "Prefabs/Enemy/Dot" },
        { "name": "Pendant", "behaviours": [ { "class": "Item", "item_id": 10 } ] }
      ]
    })");
    // The second case adds an unconditional door. The third adds Enemy001, which meets the
    // clear_cnt of 1 alone, so the stair opens with the flame still burning. The fourth has the
    // door again, but behind flag 7, which cannot be counted on.
    struct Case {
        const char* world;
        std::string tower01;
        bool trap;
    } cases[] = {
        {"the flame bars the only way on", tower(stage, flame), true},
        {"a door leads back out", tower(stage, flame + R"(, { "name": "Door", "behaviours": [
                                           { "class": "PartsMove", "nextStage": "House/House01" } ] })"),
         false},
        {"the stair does not wait for the flame",
         tower(stage, flame + R"(, { "name": "Enemy001", "template": "Prefabs/Enemy/Dot" })"), false},
        {"a door that shows only on a flag the player may lack is no way out",
         tower(stage,
               flame + R"(, { "name": "Door", "behaviours": [ { "class": "PartsMove", "nextStage": "House/House01",
                                       "conditions": [ { "kind": "flag_show", "flag": 7 } ] } ] })"),
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.world);
        // No fresh world is needed between cases: each one replaces this same file whole, and the
        // house stays as written above.
        write(kTower01, c.tower01);
        LintRun r = lint(world());
        const bool told = r.out.find("Prefabs/Stage/Tower/Tower01: a trap") != std::string::npos;
        // Compared in both directions, so a false alarm fails the test just as a missed trap does.
        // The exit code is left out; only the message is judged.
        EXPECT_EQ(told, c.trap) << r.out;
        if (c.trap) {
            // The message must also name the item whose lack shuts the player in.
            EXPECT_NE(r.out.find("wants item 10"), std::string::npos) << r.out;
        }
    }
}
