// The save data: defaults of a new game, what survives a restart, the sky rule, damaged
// values, and the clear and treasure-code records.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/world/Stage.h"
#include "support/HubWorld.h"

namespace {

using testing_support::HubWorld;

// The wall clock is fixed before the hub is entered because loading reads it: with no stored
// target time, the target becomes the present moment, and the exact comparison further down
// depends on that.
TEST(SaveData, EmptyStoreIsANewGame) {
    HubWorld w;
    w.engine->clock().setWallTicks(638000000000000000LL);
    w.enterMain();
    auto& m = w.hub();
    auto& p = w.player();
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.gold, 0);
    EXPECT_EQ(p.exp, 10);
    EXPECT_EQ(p.hp, 10);
    EXPECT_EQ(p.hp_max, 10);
    for (int64_t v : {p.str, p.def, p.speed, p.luck}) EXPECT_EQ(v, 5);
    for (int64_t v : {p.hp_price, p.str_price, p.def_price, p.speed_price, p.luck_price}) EXPECT_EQ(v, 100);
    EXPECT_EQ(p.hp_up, 10);
    for (int64_t v : {p.str_up, p.def_up, p.speed_up, p.luck_up}) EXPECT_EQ(v, 1);
    EXPECT_EQ(m.stage_code, "House/House01");
    EXPECT_EQ(m.stage_id, 0);
    EXPECT_EQ(m.settingSound, 10);
    EXPECT_FALSE(m.isMoveFade);
    EXPECT_FALSE(m.isFlash);
    EXPECT_EQ(m.is_deadProcess, 0);
    // Checks the length as well as the contents, so a vector that is empty or too short fails
    // instead of passing for want of a nonzero entry.
    auto allZero = [](const std::vector<int>& v, size_t n) {
        if (v.size() != n) return false;
        for (int x : v)
            if (x != 0) return false;
        return true;
    };
    // The lengths fix the highest usable index: 600 for the three stage records, 80 for items and
    // 99 for flags. The restart test writes to some of these last slots.
    EXPECT_TRUE(allZero(m.is_clear, 601));
    EXPECT_TRUE(allZero(m.is_treasure, 601));
    EXPECT_TRUE(allZero(m.is_treasure_get, 601));
    EXPECT_TRUE(allZero(m.num_item, 81));
    EXPECT_TRUE(allZero(m.flag, 100));
    // Nothing is owed to a new game: the clock starts at the moment of loading.
    EXPECT_EQ(m.targetTicksNow(), 638000000000000000LL);
    EXPECT_TRUE(m.isActive);
    EXPECT_EQ(w.store().size(), 0u);  // the first frame reads, it does not write
}

// The values are picked to expose narrowing. 4294967296 is 2^32 and would become 0 in 32 bits,
// 999999999999999999 is too long for a double to hold exactly, and INT64_MIN is the lowest value
// the type has.
TEST(SaveData, EveryKeySurvivesARestartIncludingLargeValues) {
    HubWorld w;
    w.enterMain();
    {
        auto& m = w.hub();
        auto& p = w.player();
        p.gold = 10000000000LL;
        p.level = 999999999999999999LL;
        p.exp = -5;
        p.hp_up = 4294967296LL;
        p.luck_price = INT64_MIN;
        m.is_clear[600] = 1;
        m.is_treasure[3] = 1;
        m.is_treasure_get[599] = 1;
        m.num_item[80] = 2;
        m.flag[99] = 14;
        m.settingSound = 3;
        m.isMoveFade = true;
        m.isFlash = true;
        m.stage_id = 7;
        m.stage_code = "Field/Field01";
        m.setTargetTicks(638123456789012345LL);
        m.SavePlayerPrefs();
    }
    // The total is 3 x 601 stage records + 81 items + 100 flags = 1984, plus 26 single values: 19
    // for the player, 6 for the hub's stage, settings and death mark, and the target time. Adding
    // or dropping a saved field changes this number.
    EXPECT_EQ(w.store().size(), 2010u);
    EXPECT_EQ(w.store().text("player_gold"), "10000000000");
    EXPECT_EQ(w.store().text("player_luck_price"), "-9223372036854775808");
    EXPECT_EQ(w.store().getInt("is_move_fade", -1), 1);
    EXPECT_EQ(w.store().getInt("is_clear_600", -1), 1);
    EXPECT_EQ(w.store().text("target_ticks"), "638123456789012345");

    w.reopen();
    // Must come before entering: the clock then equals the saved target, so no elapsed time can
    // alter the gold that is compared exactly below.
    w.engine->clock().setWallTicks(638123456789012345LL);  // nothing owed, nothing paid
    w.enterMain();
    auto& m = w.hub();
    auto& p = w.player();
    EXPECT_EQ(p.gold, 10000000000LL);
    EXPECT_EQ(p.level, 999999999999999999LL);
    EXPECT_EQ(p.exp, -5);
    EXPECT_EQ(p.hp_up, 4294967296LL);
    EXPECT_EQ(p.luck_price, INT64_MIN);
    EXPECT_EQ(m.is_clear[600], 1);
    EXPECT_EQ(m.is_treasure[3], 1);
    EXPECT_EQ(m.is_treasure_get[599], 1);
    EXPECT_EQ(m.num_item[80], 2);
    EXPECT_EQ(m.flag[99], 14);
    EXPECT_EQ(m.settingSound, 3);
    EXPECT_TRUE(m.isMoveFade);
    EXPECT_TRUE(m.isFlash);
    EXPECT_EQ(m.stage_code, "Field/Field01");
    EXPECT_EQ(m.stage_id, 7);
    EXPECT_EQ(m.targetTicksNow(), 638123456789012345LL);
    ASSERT_NE(w.at("Stage/StageA"), nullptr);  // the saved stage was built
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Title"), "FIELD");
}

TEST(SaveData, NothingIsWrittenInASkyStage) {
    HubWorld w;
    w.enterMain();
    // A save from the home stage comes first, so the store holds a known "0". Without it, the
    // later checks could not tell a skipped save from a key that was never there.
    w.hub().SavePlayerPrefs();
    const std::string before = w.store().text("player_gold");
    ASSERT_EQ(before, "0");

    // Changed in memory only. Any save that got through would turn the stored "0" into "77".
    w.player().gold = 77;
    // The rule looks for "Sky" anywhere in the code, not just as a leading folder: here it stands
    // at the start, at the end and inside a longer word.
    for (const char* code : {"Sky/Sky01", "XSky", "MySkyland/2"}) {
        w.hub().stage_code = code;
        w.hub().SavePlayerPrefs();
        EXPECT_EQ(w.store().text("player_gold"), "0") << code;
        EXPECT_EQ(w.store().text("stage_code"), "House/House01") << code;
    }
    // A completed move into a sky stage saves nothing either, and a restart resumes before it.
    w.hub().stage_code = "House/House01";
    w.hub().StageMove("Sky/Sky01");
    // Shows that the move really took place, so the unchanged store is due to the sky rule and not
    // to a refused move.
    EXPECT_EQ(w.hub().stage_id, 30);
    EXPECT_EQ(w.store().text("stage_code"), "House/House01");
    w.reopen();
    w.enterMain();
    EXPECT_EQ(w.hub().stage_code, "House/House01");
    // The 77 lived only in memory, so the restart brings back the baseline.
    EXPECT_EQ(w.player().gold, 0);
}

TEST(SaveData, ADamagedNumberFallsBackToItsDefaultAndIsReportedOnce) {
    HubWorld w;
    // The whole text has to be a number: the leading 12 is not salvaged, and the gold loads as 0.
    w.store().setString("player_gold", "12abc");
    w.store().setString("player_hp_max", "");
    w.store().setString("player_level", "99999999999999999999999");  // beyond 64 bits
    w.store().setString("player_str", "42");
    w.store().setString("target_ticks", "soon");
    w.store().flush();
    w.engine->clock().setWallTicks(638000000000000000LL);
    w.enterMain();
    EXPECT_EQ(w.player().gold, 0);
    EXPECT_EQ(w.player().hp_max, 10);
    EXPECT_EQ(w.player().level, 1);
    EXPECT_EQ(w.player().str, 42);
    // A damaged target time falls back to the present moment, just as a missing one does, so no
    // time is owed for it.
    EXPECT_EQ(w.hub().targetTicksNow(), 638000000000000000LL);
    w.hub().LoadPlayerPrefs();  // a second load of the same damage says nothing new
    const std::string log = w.errors.str();
    // The keys are searched with their quotes, so a key that is merely the beginning of a longer
    // one is not counted by mistake.
    auto count = [&](const std::string& s) {
        size_t n = 0;
        for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"player_gold\""), 1u) << log;
    EXPECT_EQ(count("\"target_ticks\""), 1u) << log;
    // The control case: a sound value next to damaged ones is loaded and not reported.
    EXPECT_EQ(count("\"player_str\""), 0u) << log;
}

TEST(SaveData, AStageClearsOnceWhenItsCountRunsOut) {
    HubWorld w;
    w.enterMain();
    w.frame();  // the stage's objects take their first frames
    auto& m = w.hub();
    ASSERT_EQ(m.clear_cnt, 2);
    eng::Object* stair = w.at("Stage/StageA/Stair");
    ASSERT_NE(stair, nullptr);
    EXPECT_EQ(stair->position.y, 999);

    m.DelClearCnt(1);
    // 2 - 1 leaves 1, so the stage is not cleared and no record is written yet.
    EXPECT_EQ(m.is_clear[0], 0);
    EXPECT_FALSE(w.store().hasKey("is_clear_0"));
    m.DelClearCnt(5);  // more than is left still clears
    // 1 - 5 = -4: the count is not held at zero, so the clear has to trigger on zero or less, not
    // on zero alone.
    EXPECT_EQ(m.clear_cnt, -4);
    EXPECT_EQ(m.is_clear[0], 1);
    // The clear saves by itself; the test makes no save call here.
    EXPECT_EQ(w.store().getInt("is_clear_0", -1), 1);
    EXPECT_EQ(w.countSounds("se_clear", 4), 1);
    EXPECT_EQ(stair->position.y, 2);  // the stair came down from its hiding height
    m.DelClearCnt(1);
    EXPECT_EQ(m.clear_cnt, -5);
    EXPECT_EQ(w.countSounds("se_clear", 4), 1);
    // Signed overflow is undefined in C++, so the countdown cannot rely on a plain int subtraction
    // to get from INT32_MIN to INT32_MAX.
    m.clear_cnt = INT32_MIN;  // a count wraps as a 32-bit integer does
    m.DelClearCnt(1);
    EXPECT_EQ(m.clear_cnt, INT32_MAX);

    // Entered again, the cleared stage counts down to nothing without a second clear.
    m.StageMove("House/House01");
    w.frame();
    // Planted in the store behind the hub's back, and only after the move, which may save. Any
    // later save would replace it with the gold held in memory.
    w.store().setString("player_gold", "sentinel");
    m.DelClearCnt(2);
    // Entering the stage again restored the count to 2, so 2 - 2 = 0 reaches the clearing point,
    // yet the existing record prevents a second sound and save.
    EXPECT_EQ(m.clear_cnt, 0);
    EXPECT_EQ(w.countSounds("se_clear", 4), 1);
    EXPECT_EQ(w.store().text("player_gold"), "sentinel");  // no save
}

TEST(SaveData, TheTreasureCodeIsFoundAnywhereInWhatWasEntered) {
    struct Case {
        std::vector<std::string> pieces;
        int revealedAt;  // index of the piece that reveals the chest, -1 for never
    };
    // Pieces are joined in order and the code must appear unbroken. "XABC" matches at piece 3,
    // "ACBC" never does, and "AB" + "CA" matches at piece 1 across the join. In the last case the
    // code is completed twice but revealed once.
    const Case cases[] = {
        {{"X", "A", "B", "C"}, 3},
        {{"A", "C", "B", "C"}, -1},
        {{"AB", "CA"}, 1},
        {{"A", "B", "C", "A", "B", "C"}, 2},
    };
    HubWorld w;
    w.enterMain();  // the home stage's code is "ABC"
    auto& m = w.hub();
    for (const Case& c : cases) {
        // Moving empties the entered text. Otherwise the "XABC" left by the first case would still
        // contain the code when the second case adds its first piece.
        m.StageMove("House/House01");
        m.is_treasure[0] = 0;
        // The sound count runs on through all the cases, so each one compares against its own
        // starting value.
        const int before = w.countSounds("se_treasure", 12);
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            m.AddTreasureStr(c.pieces[i]);
            const bool shouldBeOpen = c.revealedAt >= 0 && static_cast<int>(i) >= c.revealedAt;
            EXPECT_EQ(m.is_treasure[0], shouldBeOpen ? 1 : 0) << "piece " << i << " of case " << c.revealedAt;
        }
        EXPECT_EQ(w.countSounds("se_treasure", 12) - before, c.revealedAt >= 0 ? 1 : 0);
        if (c.revealedAt >= 0) {
            EXPECT_EQ(w.store().getInt("is_treasure_0", -1), 1);
        }
    }
}

TEST(SaveData, AKeyedTreasureCodeNeedsItsItem) {
    HubWorld w;
    w.enterMain();
    auto& m = w.hub();
    m.StageMove("Field/Field01");  // code "XY", unlocked by item 9
    ASSERT_EQ(m.stage_id, 7);
    m.AddTreasureStr("X");
    m.AddTreasureStr("Y");
    // Without the item the pieces are dropped, not held back, so getting the item later does not
    // complete a code entered earlier.
    EXPECT_EQ(m.treasureStrNow(), "");
    EXPECT_EQ(m.is_treasure[7], 0);

    m.num_item[9] = 1;
    m.AddTreasureStr("X");
    m.AddTreasureStr("Y");
    EXPECT_EQ(m.is_treasure[7], 1);
    EXPECT_EQ(w.countSounds("se_treasure", 12), 1);
    m.AddTreasureStr("XY");  // still accepted once revealed, but no second reveal
    EXPECT_EQ(m.treasureStrNow(), "XYXY");
    EXPECT_EQ(w.countSounds("se_treasure", 12), 1);

    // Without an unlocking item a revealed chest takes no more pieces.
    m.StageMove("House/House01");
    // Set after the move, so the chest counts as revealed while the entered text is still empty.
    m.is_treasure[0] = 1;
    m.AddTreasureStr("A");
    EXPECT_EQ(m.treasureStrNow(), "");
}

// Settling an old death on load resets the stage, the hit points and the clear records, while
// gold, treasures, items and flags stay.
TEST(SaveData, ADeathLeftUnsettledSendsThePlayerHomeKeepingHisBelongings) {
    HubWorld w;
    auto& s = w.store();
    s.setInt("is_deadProcess", 1);
    s.setInt("stage_id", 7);
    s.setString("stage_code", "Field/Field01");
    s.setString("player_hp", "0");
    // Differs from the default of 10, so the check for 250 hit points proves a refill to the saved
    // maximum rather than a new game's value.
    s.setString("player_hp_max", "250");
    s.setString("player_gold", "1234");
    // Records for both the stage of the death and the home stage, to show that the wipe is not
    // limited to the one where the player died.
    s.setInt("is_clear_7", 1);
    s.setInt("is_clear_0", 1);
    s.setInt("is_treasure_7", 1);
    s.setInt("is_treasure_get_7", 1);
    s.setInt("num_item_5", 2);
    s.setInt("flag_7", 1);
    s.flush();
    w.enterMain();
    auto& m = w.hub();
    EXPECT_EQ(m.is_deadProcess, 0);
    EXPECT_EQ(m.stage_code, "House/House01");
    EXPECT_EQ(m.stage_id, 0);
    EXPECT_EQ(w.player().hp, 250);
    EXPECT_EQ(w.player().gold, 1234);
    EXPECT_EQ(m.is_clear[7], 0);
    EXPECT_EQ(m.is_clear[0], 0);
    EXPECT_EQ(m.is_treasure[7], 1);
    EXPECT_EQ(m.is_treasure_get[7], 1);
    EXPECT_EQ(m.num_item[5], 2);
    EXPECT_EQ(m.flag[7], 1);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Title"), "MY HOUSE");
    // The reset is kept only from the next save on.
    EXPECT_EQ(w.store().getInt("is_deadProcess", -1), 1);
}

// Unlike an unsettled death, an unknown stage replaces only the stage code and id: the clear
// record of stage 3 survives here.
TEST(SaveData, ASavedStageTheContentLacksGoesHomeKeepingTheRest) {
    HubWorld w;
    auto& s = w.store();
    s.setInt("stage_id", 99);
    s.setString("stage_code", "Tower/Tower99");
    s.setString("player_level", "7");
    s.setInt("is_clear_3", 1);
    s.setInt("num_item_2", 4);
    s.setInt("flag_9", 1);
    s.flush();
    w.enterMain();
    auto& m = w.hub();
    EXPECT_EQ(m.stage_code, "House/House01");
    EXPECT_EQ(m.stage_id, 0);
    ASSERT_NE(w.at("Stage/StageA"), nullptr);  // something to play on
    EXPECT_EQ(w.player().level, 7);
    EXPECT_EQ(m.is_clear[3], 1);
    EXPECT_EQ(m.num_item[2], 4);
    EXPECT_EQ(m.flag[9], 1);
    EXPECT_NE(w.errors.str().find("Tower/Tower99"), std::string::npos) << w.errors.str();
    // The next save writes the home stage, not the missing one.
    m.SavePlayerPrefs();
    EXPECT_EQ(w.store().getString("stage_code", ""), "House/House01");
}

// The game's saves are what its backups keep, and a store lost between two starts (or emptied,
// or damaged) comes back from the last one with the player's progress, never as a new game.
TEST(SaveData, AStoreLostBetweenStartsComesBackFromItsBackup) {
    const std::vector<std::pair<const char*, std::string>> losses = {
        {"deleted", ""}, {"emptied", "-"}, {"overwritten", std::string(5000, '\x33')}};
    for (const auto& [name, bytes] : losses) {
        SCOPED_TRACE(name);
        HubWorld w;
        w.enterMain();
        w.player().level = 7;
        w.hub().flag[9] = 1;
        w.hub().SavePlayerPrefs();
        w.reopen();  // this start keeps the save as its backup
        const std::filesystem::path store = w.store().path();
        w.engine.reset();
        std::filesystem::remove(store);
        if (bytes == "-")
            w.dir.write(store.filename().string(), "");
        else if (!bytes.empty())
            w.dir.write(store.filename().string(), bytes);
        w.errors.str("");
        w.reopen();
        EXPECT_NE(w.errors.str().find("restored from its backup " + store.string() + ".bak1"), std::string::npos)
            << w.errors.str();
        w.enterMain();
        EXPECT_EQ(w.player().level, 7);
        EXPECT_EQ(w.hub().flag[9], 1);
    }
}

}  // namespace
