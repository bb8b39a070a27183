// The player character: growth from defeated enemies, the wallet cap, idle income, the
// death sequence, the progress texts and the all-enemy reward.
#include <gtest/gtest.h>

#include <climits>

#include "support/CombatWorld.h"

namespace {

using testing_support::CombatWorld;
// Eighteen nines, the cap for the level and the statistics. It is roughly a ninth of INT64_MAX, so
// a sum can pass it without wrapping; the two situations are tested separately below.
constexpr int64_t kMax = 999999999999999999LL;

// The member p is bound through w, so w has to stay declared first: members are initialised in
// order of declaration.
struct PlayerTest : ::testing::Test {
    CombatWorld w;
    game::Player& p = *w.player;
};

// ---- EnemyBuster -------------------------------------------------------------------------------

struct BusterCase {
    // One defeat: the level and exp before it, the enemy's values, and the state wanted
    // afterwards. The name goes into the trace, so a failing row can be found.
    const char* what;
    int64_t level, exp;  // before
    int64_t enemy_exp, enemy_def;
    int enemy_code;
    int64_t want_level, want_exp, want_hp_max, want_str;
};

TEST_F(PlayerTest, EnemyBusterLevelsByTheTable) {
    // Exp counts down, and a level is gained when it reaches 0 or less. The ordinary rows fit a
    // full need of 10 times the level. In the worked example 10 - 12 leaves -2, the need is 10 - 1
    // = 9, and the new exp is 9 - 2 = 7. A shortfall of 25 with need 10 gives 25 / 10 + 1 = 3
    // levels and leaves 30 - 25 = 5. For code 127 at level 5000, (50000 - 1) / 1000 is 49 in whole
    // numbers.
    const BusterCase cases[] = {
        {"no level-up while exp stays above 0", 1, 10, 9, 0, 5, 1, 1, 10, 5},
        {"worked example: def 1 shortens the need to 9", 1, 10, 12, 1, 5, 2, 7, 20, 6},
        {"a shortfall of exactly 0 levels once to the full need", 1, 10, 10, 0, 5, 2, 10, 20, 6},
        {"a shortfall of 25 with need 10 gives three levels", 1, 10, 35, 0, 5, 4, 5, 40, 8},
        {"def never shortens the need below the level", 3, 10, 10, 500, 5, 4, 3, 20, 6},
        {"enemy def 0: neither reduction nor divisor", 1, 10, 10, 0, 121, 2, 10, 20, 6},
        {"code 121 at level 1: need 0, one level, exp stays 0", 1, 10, 10, 1, 121, 2, 0, 20, 6},
        {"code 121 with a shortfall: need 0, one level, exp keeps its -5", 1, 10, 15, 1, 121, 2, -5, 20, 6},
        {"code 135 at level 1 keeps a large surplus too", 1, 10, 1000, 1, 135, 2, -990, 20, 6},
        {"a surplus kept from a need of 0 levels on the next defeat", 1, -5, 0, 0, 5, 2, 5, 20, 6},
        {"code 127 divides by 1,000", 5000, 10, 10, 1, 127, 5001, 49, 20, 6},
        {"code 135 divides by 30,000,000", 90000000, 10, 10, 1, 135, 90000001, 29, 20, 6},
        {"above 9e17 the need is the level itself", 900000000000000000LL, 1, 1, 0, 5, 900000000000000001LL,
         900000000000000000LL, 20, 6},
        {"at level max exp is set to max, no level-up", kMax, 10, 50, 0, 5, kMax, kMax, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.level = c.level;
        p.exp = c.exp;
        // Set again for each row because the player is shared by all rows. Health starts full, and
        // each level adds 10 to its maximum and 1 to str.
        p.hp = p.hp_max = 10;
        p.str = 5;
        // The second argument is the enemy's gold, kept at 0 here so that only the growth is
        // tested.
        p.EnemyBuster(c.enemy_exp, 0, c.enemy_def, c.enemy_code);
        EXPECT_EQ(p.level, c.want_level);
        EXPECT_EQ(p.exp, c.want_exp);
        EXPECT_EQ(p.hp_max, c.want_hp_max);
        // Health was full before the defeat, so it has to equal the new maximum after it.
        EXPECT_EQ(p.hp, c.want_hp_max);
        EXPECT_EQ(p.str, c.want_str);
    }
}

TEST_F(PlayerTest, Code136TopsOutEverything) {
    // Defeating an enemy worth 10 exp leaves exactly 0 in the first round and -5 in the second.
    // Only the second ends with exp at the maximum.
    for (int64_t startExp : {10, 5}) {  // a shortfall of 0, then of 5
        SCOPED_TRACE(startExp);
        p.level = 3;
        p.exp = startExp;
        p.hp = p.hp_max = 30;
        p.str = p.def = p.speed = p.luck = 7;
        p.EnemyBuster(10, 0, 1, 136);
        for (int64_t v : {p.level, p.hp, p.hp_max, p.str, p.def, p.speed, p.luck}) EXPECT_EQ(v, kMax);
        EXPECT_EQ(p.exp, startExp == 10 ? 0 : kMax);
    }
}

TEST_F(PlayerTest, WrappedSumsAreClampedToMax) {
    // A wrapped (negative) level after a gigantic shortfall: everything goes to max.
    p.level = 1;
    p.exp = 10;
    // 10 - (INT64_MIN + 10) is 2^63, one more than INT64_MAX. A def of 5000 pushes the need down
    // to its floor, the level, which is 1, so the number of levels to add is gigantic too.
    p.EnemyBuster(INT64_MIN + 10, 0, 5000, 5);  // exp wraps to INT64_MIN, need is 1
    for (int64_t v : {p.level, p.hp, p.hp_max, p.str, p.def, p.speed, p.luck}) EXPECT_EQ(v, kMax);

    // Increments that wrap the health negative: health and maximum go to max, the level
    // and the other statistics keep their honest values.
    p.level = 1;
    p.exp = 10;
    p.hp = p.hp_max = 10;
    p.str = 5;
    // Two levels add 10^19 to the health, more than the 9.2 x 10^18 an int64_t can hold, so the
    // sum turns negative while level and str stay small.
    p.hp_up = 5000000000000000000LL;
    p.EnemyBuster(20, 0, 0, 5);  // need 10, shortfall 10: two levels
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.hp_max, kMax);
    EXPECT_EQ(p.hp, kMax);
    EXPECT_EQ(p.str, 7);

    // A level above max (not wrapped) resets every statistic to max as well.
    p.level = kMax - 1;
    // 1 - kMax leaves a shortfall of kMax - 1, which is exactly one need at this level, so two
    // levels are added. The result, kMax + 1, is still far from wrapping.
    p.exp = 1;
    p.hp_up = 10;
    p.hp = p.hp_max = 10;
    p.EnemyBuster(kMax, 0, 0, 5);  // need = level, n = 2: level max + 1
    EXPECT_EQ(p.level, kMax);
    EXPECT_EQ(p.hp, kMax);
}

TEST_F(PlayerTest, MagnetsMultiplyAndTheWalletCapsGold) {
    // Each gold or exp magnet doubles its gain, and the wallets set the cap to a power of ten. In
    // the last row gold is 3 x 2 x 2 = 12 under a cap of 100, and exp falls by 3 x 2 from 10 to 4.
    struct Case {
        int wallets, goldMagnets, expMagnets;
        int64_t want_gold, want_exp;
    } cases[] = {
        {0, 0, 0, 0, 7},   // no wallet: every gain falls back to 0
        {1, 0, 0, 3, 7},   // cap 10
        {1, 2, 0, 10, 7},  // 3 x 4 = 12, capped at 10
        {2, 2, 1, 12, 4},  // cap 100; exp 3 x 2
    };
    for (const auto& c : cases) {
        // Packs the three counts into one number for the trace: 221 is two wallets, two gold
        // magnets and one exp magnet.
        SCOPED_TRACE(c.wallets * 100 + c.goldMagnets * 10 + c.expMagnets);
        w.item(7) = c.wallets;
        w.item(3) = c.goldMagnets;
        w.item(4) = c.expMagnets;
        // Reset for each row, since the defeat adds to gold and takes from exp. With 10 exp and at
        // most 6 taken, no row levels up.
        p.gold = 0;
        p.exp = 10;
        p.EnemyBuster(3, 3, 0, 5);
        EXPECT_EQ(p.gold, c.want_gold);
        EXPECT_EQ(p.exp, c.want_exp);
        EXPECT_EQ(p.gold_max, c.wallets == 0 ? 0 : (c.wallets == 1 ? 10 : 100));
    }
}

TEST_F(PlayerTest, EnergyBottlesHealAtLevelUp) {
    w.item(1) = 50;
    // Without health growth the maximum stays at 100 through both levels, so the bottles alone
    // explain the change in hp.
    p.hp_up = 0;
    p.hp_max = 100;
    p.hp = 1;
    // 1 - 1 reaches 0 exactly, the smallest defeat that levels up. The same trick is used again
    // below.
    p.exp = 1;
    p.EnemyBuster(1, 0, 0, 5);
    EXPECT_EQ(p.hp, 51);  // 1 + 50 % of 100
    w.item(1) = 300;
    p.exp = 1;
    p.EnemyBuster(1, 0, 0, 5);
    EXPECT_EQ(p.hp, 100);  // never beyond the maximum
}

TEST_F(PlayerTest, OneLevelUpEffectPerFixedTick) {
    // Lets a tick pass and empties the log, so that only the sounds of the two defeats are
    // counted.
    w.ticks(1);
    w.engine->audio().clearLog();
    // Two level-ups inside the same tick: both levels count, but sound and effect may appear once.
    for (int i = 0; i < 2; ++i) {
        p.exp = 1;
        p.EnemyBuster(1, 0, 0, 5);
    }
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(w.plays("se_levelup", 9), 1);
    ASSERT_EQ(w.countNamed("Levelup"), 1);
    // The effect climbs 0.02 a tick from 4.9 and is gone once it reaches 5.
    eng::ObjRef fx = w.engine->world().find("Levelup");
    float last = fx->position.y;
    int moves = 0;
    for (int t = 0; t < 20 && fx; ++t) {
        w.ticks(1);
        if (!fx) break;
        if (fx->position.y != last) ++moves;
        // A tick may leave the effect where it is, but if it moves, the step must be 0.02. The
        // tolerance is for float rounding.
        EXPECT_NEAR(fx->position.y - last, fx->position.y == last ? 0.0f : 0.02f, 1e-4f);
        EXPECT_LT(fx->position.y, 5.0f);
        last = fx->position.y;
    }
    EXPECT_FALSE(fx);
    // From 4.9 the heights are 4.92, 4.94, 4.96 and 4.98 before 5 is reached. Three moves and a
    // last height above 4.95 are asked for, which leaves room for a tick without a move.
    EXPECT_GE(moves, 3);
    EXPECT_GT(last, 4.95f);
    // The next tick allows the next effect.
    p.exp = 1;
    p.EnemyBuster(1, 0, 0, 5);
    EXPECT_EQ(w.plays("se_levelup", 9), 2);
}

// ---- idle income -------------------------------------------------------------------------------

TEST_F(PlayerTest, IdleStepsHealAndEarnUnderTheirCaps) {
    // Healing doubles with each further crystal. Ten crystals would heal 2^9 = 512, but from 995
    // the maximum of 1000 cuts that to 5.
    struct Case {
        int crystals;
        int64_t hp, hp_max, want_hp;
    } heal[] = {
        {0, 5, 50, 5},        // no crystal, no healing
        {1, 5, 50, 6},        // recovery 0 still heals 1
        {3, 100, 1000, 104},  // 2^(3-1)
        {10, 995, 1000, 1000},
    };
    for (const auto& c : heal) {
        SCOPED_TRACE(c.crystals);
        w.item(0) = c.crystals;
        p.hp = c.hp;
        p.hp_max = c.hp_max;
        p.EnergyCrystal();
        EXPECT_EQ(p.hp, c.want_hp);
        // The static step must agree with the member function, which starts from the same hp,
        // maximum and crystal count.
        EXPECT_EQ(game::Player::EnergyCrystalStep(c.hp, c.hp_max, c.crystals), c.want_hp);
    }

    w.item(6) = 3;
    w.item(7) = 1;
    p.gold = 0;
    // Three pods earn 3 a call and one wallet caps gold at 10: the fourth call would give 12, and
    // the fifth finds the wallet full.
    for (int64_t want : {3, 6, 9, 10, 10}) {
        p.GoldPod();
        EXPECT_EQ(p.gold, want);
    }
    // Starts at a value no wallet count gives, so the checks prove that the step writes the cap:
    // 100 for two wallets, 0 for none. Without a wallet even the 95 already held becomes 0.
    int64_t cap = -1;
    EXPECT_EQ(game::Player::AddGoldStep(95, 3, 2, cap), 98);
    EXPECT_EQ(cap, 100);
    EXPECT_EQ(game::Player::AddGoldStep(95, 3, 0, cap), 0);
    EXPECT_EQ(cap, 0);

    // Nothing at all while dead.
    p.isDead = true;
    w.item(0) = 3;
    p.hp = 1;
    p.gold = 0;
    p.EnergyCrystal();
    p.GoldPod();
    EXPECT_EQ(p.hp, 1);
    EXPECT_EQ(p.gold, 0);
}

// ---- death ---------------------------------------------------------------------------------

TEST_F(PlayerTest, DeathBlinksThenShowsTheMessageThenTheContinueOffer) {
    w.ticks(5);
    // The hit starts a shake, which dying has to cancel; damageShake() is expected to be 0 right
    // after ExecDead.
    p.SetDamage(3);
    p.ExecDead();
    EXPECT_EQ(p.hp, 0);
    EXPECT_TRUE(p.isDead);
    EXPECT_EQ(p.damageShake(), 0);
    EXPECT_EQ(w.mainMgr->is_deadProcess, 1);
    EXPECT_EQ(w.engine->store().getInt("is_deadProcess", 0), 1);
    EXPECT_EQ(w.plays("se_damage_dead", 7), 1);

    // Counts changes of visibility, not frames hidden, by comparing the sprite with its state one
    // tick earlier.
    int toggles = 0;
    bool shown = w.playerObj->sprite->enabled;
    for (int t = 0; t < 26; ++t) {
        w.ticks(1);
        toggles += w.playerObj->sprite->enabled != shown;
        shown = w.playerObj->sprite->enabled;
    }
    // One change every third tick from 0 to 24 makes nine. The 26 ticks run so far are numbers 0
    // to 25, and the message must not be there yet.
    EXPECT_EQ(toggles, 9);  // ticks 0, 3, ..., 24
    EXPECT_EQ(w.baseMessage->label->text, "");
    w.ticks(1);  // tick 26
    EXPECT_FALSE(w.playerObj->sprite->enabled);
    EXPECT_EQ(w.baseMessage->label->text, "PLAYER IS DEAD. RETURN TO MY HOME .....?");
    EXPECT_EQ(w.mainMgr->kindHeadRight(), "base");

    // Stops one tick short of the offer, so that both its absence at 115 and its presence at 116
    // are pinned down.
    w.ticks(89);  // ticks 27 to 115
    EXPECT_EQ(w.engine->world().find("Continue"), nullptr);
    w.ticks(1);  // tick 116
    EXPECT_NE(w.engine->world().find("Continue"), nullptr);
    EXPECT_TRUE(w.mainMgr->isContinue);
    EXPECT_TRUE(p.isDead);  // only the continue or a stage move revives
}

TEST(PlayerDeath, JapaneseMessage) {
    CombatWorld w(eng::Language::Japanese);
    w.player->ExecDead();
    // Runs ticks 0 to 26; the message comes with the last of them.
    w.ticks(27);
    EXPECT_EQ(w.baseMessage->label->text, "志半ばで倒れてしまいました・・・・・ 自宅に戻ります。");
}

TEST(PlayerDeath, InTheSkyGoesHomeToTheBadEnding) {
    CombatWorld w;
    w.mainMgr->stage_id = 250;
    w.mainMgr->stage_code = "Sky/Sky01";
    // Differs from the starting health, so the 40 found in the store at the end must come from
    // this maximum.
    w.player->hp_max = 40;
    w.player->ExecDead();
    EXPECT_EQ(w.engine->store().getInt("is_deadProcess", 0), 0);  // nothing is saved in the sky
    // Ticks 0 to 25, after which the scene has not changed and health is still 0.
    w.ticks(26);
    EXPECT_EQ(w.engine->sceneName(), "");
    EXPECT_EQ(w.player->hp, 0);
    w.ticks(1);  // tick 26: the hub asks for the bad ending, loaded at the end of the frame
    EXPECT_EQ(w.engine->sceneName(), "Endingbad");
    auto& store = w.engine->store();
    EXPECT_EQ(store.getString("stage_code", ""), "House/House01");
    EXPECT_EQ(store.getInt("stage_id", -1), 0);
    EXPECT_EQ(store.getInt("is_deadProcess", -1), 0);
    EXPECT_EQ(store.getInt("flag_30", 0), 1);
    EXPECT_EQ(store.getInt("num_item_51", 0), 1);
    // The store keeps this amount as text. It is the full maximum, although the player died with
    // 0.
    EXPECT_EQ(store.getString("player_hp", ""), "40");
}

// ---- the hit shake -----------------------------------------------------------------------------

TEST_F(PlayerTest, HitShakeJittersAroundTheRestingPositionThenReturns) {
    const eng::Vec3 org = p.restingPosition();
    p.SetDamage(3);
    for (int t = 0; t < 2; ++t) {
        w.ticks(1);
        const eng::Vec3 at = w.playerObj->position;
        const float dx = at.x - org.x, dy = at.y - org.y;
        // One of the two offsets is 0 and the other is 0.08 either way, so their absolute sum is
        // the same whichever direction was picked.
        EXPECT_NEAR(std::abs(dx) + std::abs(dy), 0.08f, 1e-5f);
        EXPECT_TRUE(dx == 0 || dy == 0);
        EXPECT_EQ(at.z, 0);
    }
    // The third tick puts the player back exactly, which is why the comparison has no tolerance.
    w.ticks(1);
    EXPECT_EQ(w.playerObj->position.x, org.x);
    EXPECT_EQ(w.playerObj->position.y, org.y);
}

// ---- progress texts -------------------------------------------------------------------------

TEST_F(PlayerTest, ExportListsTheWholeProgressAndAFittingImportLoadsIt) {
    p.level = 12;
    p.gold = 345;
    w.mainMgr->num_item[7] = 2;
    w.mainMgr->flag[52] = 1;
    w.mainMgr->is_clear[3] = 1;
    // Any 60 ticks in a row contain exactly one multiple of 60, so one check is certain to run,
    // wherever the timer stands.
    w.ticks(60);  // the check runs at timer 0, 60, ...
    const std::string exported = p.params_export;
    ASSERT_FALSE(exported.empty());
    // With a start position of 0, rfind tests whether the text begins with this prefix. Level 12
    // and gold 345 are its third and fourth pieces.
    EXPECT_EQ(exported.rfind("0:House/House01:12:345:10:", 0), 0u);
    EXPECT_EQ(exported.back(), ':');
    // Each piece ends with a colon, the last one too, so the colons give the number of pieces: 21
    // + 1803 + 81 + 100 = 2005. A value added to the progress changes this sum.
    EXPECT_EQ(std::count(exported.begin(), exported.end(), ':'), 21 + 3 * 601 + 81 + 100);

    // Change everything, then bring the exported state back.
    p.level = 1;
    p.gold = 0;
    w.mainMgr->num_item[7] = 0;
    w.mainMgr->flag[52] = 0;
    w.mainMgr->is_clear[3] = 0;
    p.params_import = exported;
    w.ticks(60);
    // An import that was taken empties its field, so the next check does not load it again.
    EXPECT_EQ(p.params_import, "");
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.gold, 345);
    EXPECT_EQ(w.mainMgr->num_item[7], 2);
    EXPECT_EQ(w.mainMgr->flag[52], 1);
    EXPECT_EQ(w.mainMgr->is_clear[3], 1);
    EXPECT_EQ(w.mainMgr->stage_code, "House/House01");
    EXPECT_TRUE(w.mainMgr->isActive);  // the stage move has run
}

TEST_F(PlayerTest, ImportThatDoesNotFitChangesNothing) {
    // The first tick is timer 0, when the check runs, so one tick is enough to get an export to
    // damage.
    w.ticks(1);
    std::string good = p.params_export;
    // Replace the piece for flag 99 (the last one) and, separately, drop the flags.
    std::string badLast = good.substr(0, good.size() - 2) + "x:";
    std::string badLevel = good;
    badLevel.replace(badLevel.find(":1:0:10:"), 3, ":1e5");
    std::string tooShort = good.substr(0, good.size() / 2);
    for (const std::string& text : {badLast, badLevel, tooShort, std::string("1, 2, 3")}) {
        SCOPED_TRACE(text.substr(0, 40));
        // These values differ from the ones in the export, so an import that was applied only in
        // part would be noticed.
        p.level = 7;
        p.gold = 0;
        w.mainMgr->stage_code = "Tower/Tower03";
        w.mainMgr->stage_id = 3;
        w.mainMgr->flag[10] = 4;
        p.params_import = text;
        // Captures the messages of these 60 ticks alone, so each refused text must cause its own.
        testing::internal::CaptureStderr();
        w.ticks(60);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("params_import"), std::string::npos) << log;
        EXPECT_EQ(p.level, 7);
        EXPECT_EQ(w.mainMgr->stage_code, "Tower/Tower03");
        EXPECT_EQ(w.mainMgr->stage_id, 3);
        EXPECT_EQ(w.mainMgr->flag[10], 4);
        EXPECT_EQ(p.params_import, text);  // left for the developer to correct
    }
}

TEST_F(PlayerTest, FourteenNumbersSetTheStatisticsFromLevelToTheLastPrice) {
    p.str_up = 9;
    w.mainMgr->num_item[7] = 2;
    w.mainMgr->stage_code = "Tower/Tower03";
    w.ticks(1);
    // The fourth number (health) is above the fifth (its maximum): it stops at the maximum.
    p.params_import = "20:3000:40:900:500:60:70:80:90:100:110:120:130:140";
    w.ticks(60);
    EXPECT_EQ(p.params_import, "");
    const std::array<int64_t, 14> got{p.level,     p.gold,      p.exp,         p.hp,        p.hp_max,
                                      p.str,       p.def,       p.speed,       p.luck,      p.hp_price,
                                      p.str_price, p.def_price, p.speed_price, p.luck_price};
    EXPECT_EQ(got, (std::array<int64_t, 14>{20, 3000, 40, 500, 500, 60, 70, 80, 90, 100, 110, 120, 130, 140}));
    // Growth, items and the stage are not part of it.
    EXPECT_EQ(p.str_up, 9);
    EXPECT_EQ(w.mainMgr->num_item[7], 2);
    EXPECT_EQ(w.mainMgr->stage_code, "Tower/Tower03");

    // One number short or over, or one that is not a statistic, is refused and changes nothing.
    for (const char* text :
         {"20:3000:40:900:500:60:70:80:90:100:110:120:130", "20:3000:40:900:500:60:70:80:90:100:110:120:130:140:150",
          "20:3000:40:900:500:60:70:80:90:100:110:120:130:x", "20:3000:40:900:500:60:70:80:90:100:110:120:130:-1"}) {
        SCOPED_TRACE(text);
        p.level = 7;
        p.luck_price = 100;
        p.params_import = text;
        testing::internal::CaptureStderr();
        w.ticks(60);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(p.level, 7);
        EXPECT_EQ(p.luck_price, 100);
        EXPECT_EQ(p.params_import, text);
    }
}

// ---- the all-enemy reward ------------------------------------------------------------------

TEST_F(PlayerTest, TapCollectsEveryTappableEnemyOnlyWithTheClearReward) {
    w.addEnemy("Enemy001", 0, 1, 0);
    w.addEnemy("Enemy002", 0, 2, 0);
    game::Enemy* copy = w.addEnemy("Enemy003", 0, 3, 0);
    // Makes the third enemy an imitation, which must not pay when the player is tapped.
    copy->SetImitation();
    w.frames(1);
    // The cap has to lie above the 28 gold earned in the end, or it would hide a missing or an
    // extra payment.
    w.item(7) = 3;  // cap 1,000
    p.gold = 0;
    p.exp = 100;

    // Only the value 1 turns the reward on; 2 is tried first to show that a flag merely different
    // from 0 is not enough.
    w.mainMgr->flag[52] = 2;
    w.tap(w.playerObj);
    EXPECT_EQ(p.gold, 0);

    w.mainMgr->flag[52] = 1;
    w.tap(w.playerObj);
    EXPECT_EQ(p.gold, 14);  // two enemies of 7 gold; the copy pays nothing
    // Two enemies take 3 exp each from 100. The result stays well above 0, so no level-up
    // interferes.
    EXPECT_EQ(p.exp, 94);
    w.tap(w.playerObj);
    EXPECT_EQ(p.gold, 28);  // the enemies stay and pay again
    EXPECT_NE(w.stageA->child("Enemy001"), nullptr);

    // The flag still grants the reward, but with the hub inactive the tap must pay nothing.
    w.mainMgr->isActive = false;
    w.tap(w.playerObj);
    EXPECT_EQ(p.gold, 28);
}

}  // namespace
