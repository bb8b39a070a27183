// The fight: the exchange and its damage rules, holding and tapping, the defeat with its
// rewards and blinking, the hit shake, the master data, and the stair a cleared stage shows.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/StairUp.h"
#include "support/CombatWorld.h"

namespace {

using game::Enemy;
using testing_support::CombatWorld;

// ---- the formulas on the worked examples ---------------------------------------------------

TEST(EnemyFormulas, DamageExamples) {
    // The last number is the health lost after all the steps. In the first case 50 against 20
    // leaves 30, and a tenth more makes 33; a critical doubles that to 66, and three clovers bring
    // it to 75. The two cases with 8 against 30 stand on both sides of the limit: a target with 25
    // maximum health loses 1, one with 24 loses nothing.
    struct Case {
        const char* what;
        int64_t str, def;
        int clovers;
        bool critical;
        int64_t target_hp_max, want;
    } cases[] = {
        {"player 50 vs def 20", 50, 20, 0, false, 100, 33},
        {"critical without clovers doubles", 50, 20, 0, true, 100, 66},
        {"critical with 3 clovers", 50, 20, 3, true, 100, 75},
        {"a blow at 0 still deals 1", 10, 10, 0, false, 100, 1},
        {"8 vs def 30 with 25 health: 1", 8, 30, 0, false, 25, 1},
        {"8 vs def 30 with 24 health: 0", 8, 30, 0, false, 24, 0},
        {"a negative critical stays a blow of 1", 0, 30, 0, true, 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order of the steps matters: a critical works on what defence has left, and the floor
        // comes last. With 0 against 30 the critical works on a negative blow, and only the floor
        // then turns it into 1.
        int64_t d = Enemy::BlowDamage(c.str, c.def);
        if (c.critical) d = Enemy::CriticalDamage(d, c.clovers);
        EXPECT_EQ(Enemy::ApplyFloor(d, c.target_hp_max), c.want);
    }
    // The tenths are taken in double precision: 0.1 x (10^18 - 1) is 10^17 there.
    EXPECT_EQ(Enemy::BlowDamage(999999999999999999LL, 0), 1099999999999999999LL);
}

TEST(EnemyFormulas, RollsAreSinglePrecision) {
    // 16777216 is 2^24, beyond which a float no longer holds every whole number. This roll lies
    // just below 1, so a product computed in double precision would stay under the whole number
    // that single precision rounds up to.
    const float u = 1.0f - 2.0f / 16777216.0f;
    // 0.99999988 x 16777218 is 16777215.99... exactly, 16777216 in single precision.
    EXPECT_TRUE(Enemy::EnemyStrikes(u, 16777215, 3));
    EXPECT_TRUE(Enemy::IsCritical(u, 16777218, 16777217));
    // Speed 0 never strikes; luck 1 or less is always critical; luck above the player's + 1 never.
    for (float v : {0.0f, 0.25f, 0.5f, 0.999f, 1.0f}) {
        // The player's figure comes before the enemy's in both rolls. Both ends of the range are
        // tried because a comparison off by one shows there first: a roll of 1.0 must still not
        // let speed 0 strike, and a roll of 0.0 must still be critical against luck 1.
        EXPECT_FALSE(Enemy::EnemyStrikes(v, 5, 0));
        EXPECT_TRUE(Enemy::IsCritical(v, 5, 1));
        EXPECT_FALSE(Enemy::IsCritical(v, 5, 7));
    }
    // With equal speeds of 5 the middle roll belongs to the player; the enemy needs a higher one.
    EXPECT_TRUE(Enemy::EnemyStrikes(1.0f, 5, 5));
    EXPECT_FALSE(Enemy::EnemyStrikes(0.5f, 5, 5));
}

// ---- exchanges in a running scene ----------------------------------------------------------

struct FightTest : ::testing::Test {
    CombatWorld w;
    // Must stay declared after w: members are initialised in the order of their declaration, and
    // this reference is bound through w.player.
    game::Player& p = *w.player;
    // Counts must go by the whole name. The critical test expects no Slash while a SlashB exists,
    // which a search by prefix would get wrong.
    int slashes() const { return w.countNamed("Slash"); }
    int criticalSlashes() const { return w.countNamed("SlashB"); }
};

TEST_F(FightTest, PlayerBlowDamagesShakesAndShowsTheEnemy) {
    Enemy* e = w.addEnemy("Enemy001", 0);  // never strikes, never critical
    // The enemy takes its figures from the master data in this first frame, so a test that wants
    // another defence sets it afterwards.
    w.frames(1);
    EXPECT_EQ(e->hp, 1000);
    p.str = 50;
    e->def = 20;
    w.engine->audio().clearLog();
    w.tap(e->gameObject());
    // 50 against 20 costs 33, and 1000 - 33 is 967. Only the ordinary shake may start; the
    // critical one has a counter of its own.
    EXPECT_EQ(e->hp, 967);
    EXPECT_GT(e->damageShake(), 0);
    EXPECT_EQ(e->cliticalShake(), 0);
    EXPECT_EQ(slashes(), 1);
    EXPECT_EQ(w.plays("se_attack", 1), 1);
    EXPECT_EQ(w.mainMgr->kindHeadRight(), "enemy");
    EXPECT_TRUE(w.mainMgr->isEnemyAttack);
    ASSERT_NE(w.panel->child("Enemy"), nullptr);
    // The panel shows a second Enemy object, not the one that was tapped, and that one has isClick
    // off.
    EXPECT_FALSE(w.panel->child("Enemy")->get<Enemy>()->isClick);
}

TEST_F(FightTest, CriticalBlowsAddATenthPerClover) {
    Enemy* e = w.addEnemy("EnemyBlock01", 1);  // luck 0: every blow critical; tapped, not held
    w.frames(1);
    p.str = 50;
    // Item 5 is the clover. With strength 50 the loss of 75 is the three-clover example of the
    // formulas, so this checks that the scene passes the item count on to them.
    w.item(5) = 3;
    w.tap(e->gameObject());
    EXPECT_EQ(e->hp, 1000 - 75);
    EXPECT_EQ(criticalSlashes(), 1);
    EXPECT_EQ(slashes(), 0);
    EXPECT_GT(e->cliticalShake(), 0);
}

TEST_F(FightTest, EnemyBlowOfZeroShowsNothingButSounds) {
    Enemy* e = w.addEnemy("EnemyBlock01", 2);  // speed 1,000,000, str 8
    w.frames(1);
    // Speed 0 against 1,000,000 hands the exchange to the enemy; the untouched 1000 health at the
    // end confirms it.
    p.speed = 0;
    p.def = 30;
    p.hp = 24;
    p.hp_max = 24;
    w.engine->audio().clearLog();
    w.tap(e->gameObject());
    // The blow of 8 against 30 comes to 0 for a maximum health of 24. The exchange still took
    // place, so its sound plays, but there is neither a slash nor a shake.
    EXPECT_EQ(p.hp, 24);
    EXPECT_EQ(p.damageShake(), 0);
    EXPECT_EQ(slashes(), 0);
    EXPECT_EQ(w.plays("se_damage", 6), 1);

    // Only the maximum moves, from 24 to 25, which is enough for the floor to apply: the same blow
    // now costs 1 and health goes from 24 to 23.
    p.hp_max = 25;
    w.tap(e->gameObject());
    EXPECT_EQ(p.hp, 23);
    EXPECT_EQ(slashes(), 1);
    EXPECT_GT(p.damageShake(), 0);
    EXPECT_EQ(e->hp, 1000);  // the player never struck
}

TEST_F(FightTest, EnemyBlowCanKillThePlayer) {
    Enemy* e = w.addEnemy("EnemyBlock01", 2);
    w.frames(1);
    p.speed = 0;
    p.def = 0;
    // A blow of 8 against no defence takes more than the 5 health left. Health must stop at 0 and
    // not go negative, and the death sound replaces the ordinary one.
    p.hp = 5;
    w.engine->audio().clearLog();
    w.tap(e->gameObject());
    EXPECT_TRUE(p.isDead);
    EXPECT_EQ(p.hp, 0);
    EXPECT_EQ(w.plays("se_damage_dead", 7), 1);
    EXPECT_EQ(w.plays("se_damage", 6), 0);
    // A dead player fights no more.
    w.tap(e->gameObject());
    EXPECT_EQ(p.hp, 0);
}

TEST_F(FightTest, HoldingAttacksAtOnceThenEveryPeriod) {
    Enemy* e = w.addEnemy("Enemy001", 0);
    w.frames(1);
    p.str = 1;
    e->def = 0;     // one point a blow
    w.item(2) = 2;  // 0.42 seconds
    w.press(e->gameObject());
    std::vector<int> hitFrames;
    // Read after the press, and the first frame of the loop still counts as a hit: the press
    // itself deals nothing, the blow lands in the frame that follows.
    int64_t last = e->hp;
    for (int f = 0; f < 60; ++f) {
        w.frames(1);
        if (e->hp != last) hitFrames.push_back(f);
        last = e->hp;
    }
    // 0.42 s at 60 frames a second: the 26th frame after a blow is the first with the
    // countdown at or below 0.
    EXPECT_EQ(hitFrames, (std::vector<int>{0, 26, 52}));

    // Moving off the enemy stops the repeat; coming back strikes at once.
    w.engine->input().move({1, 1});
    // Longer than the 26 frames between two blows, so a repeat that was still running would show.
    w.frames(40);
    EXPECT_EQ(e->hp, last);
    w.engine->input().move(w.screenOf(e->gameObject()));
    w.frames(1);
    EXPECT_EQ(e->hp, last - 1);
    w.engine->input().release();
    w.frames(1);
    // Letting go leaves the countdown below 0, so that no rest of the old period delays the next
    // press.
    EXPECT_LT(e->touchTimer(), 0.0f);
}

TEST_F(FightTest, ThirteenGlovesAttackEveryFrame) {
    Enemy* e = w.addEnemy("Enemy001", 0);
    w.frames(1);
    p.str = 1;
    e->def = 0;
    w.item(2) = 13;
    w.press(e->gameObject());
    w.frames(10);
    // Ten frames at one point a blow take exactly ten, so no frame is skipped and none strikes
    // twice.
    EXPECT_EQ(e->hp, 990);
}

TEST_F(FightTest, BlockAndFloorEnemiesIgnoreHolding) {
    // The last two arguments are the position. The enemies stand apart so that a press on one does
    // not reach the other.
    Enemy* block = w.addEnemy("EnemyBlock01", 0, 1, 0);
    Enemy* floor = w.addEnemy("EnemyFloor01", 0, 3, 0);
    w.frames(1);
    EXPECT_FALSE(block->holdToAttack());
    EXPECT_FALSE(floor->holdToAttack());
    p.str = 1;
    block->def = floor->def = 0;
    w.press(block->gameObject());
    w.frames(90);
    EXPECT_EQ(block->hp, 999);  // the press was one tap
    // The held press must end first, or the taps on the floor enemy would not begin as new ones.
    w.engine->input().release();
    w.frames(1);
    for (int i = 0; i < 3; ++i) w.tap(floor->gameObject());
    EXPECT_EQ(floor->hp, 997);
}

// The developer key (in runs with --developer): one exchange a frame while held.
TEST(FightDeveloper, ReturnExchangesOnceAFrameWithTappedEnemies) {
    CombatWorld w(eng::Language::English, true);
    Enemy* block = w.addEnemy("EnemyBlock01", 0, 1, 0);
    Enemy* floor = w.addEnemy("EnemyFloor01", 0, 3, 0);
    w.frames(1);
    w.player->str = 1;
    block->def = floor->def = 0;
    w.engine->input().setKey(eng::Key::Return, true);
    // Nothing is pressed on either enemy: the key alone reaches both, and five frames at one point
    // a blow leave 995 each.
    w.frames(5);
    w.engine->input().setKey(eng::Key::Return, false);
    EXPECT_EQ(block->hp, 995);
    EXPECT_EQ(floor->hp, 995);
}

TEST_F(FightTest, NoExchangeWhilePlayIsNotLive) {
    Enemy* e = w.addEnemy("EnemyBlock01", 0);
    w.frames(1);
    w.mainMgr->isActive = false;
    w.tap(e->gameObject());
    EXPECT_EQ(e->hp, 1000);
    // The refusal comes before the exchange has any effect, so the hub is not told of an attack
    // either.
    EXPECT_FALSE(w.mainMgr->isEnemyAttack);
}

TEST_F(FightTest, DefeatPaysCountsBlinksAndRemoves) {
    game::Enemy* e = w.addEnemy("Enemy001", 0);
    eng::Object* stairObj = w.engine->world().create("StairUp", w.stageA);
    stairObj->position = {0, -3, 0};
    // The stair needs a hit area because the end of this test taps it.
    stairObj->hit = std::make_unique<eng::HitArea>();
    auto* stair = static_cast<game::StairUp*>(stairObj->addBehaviour(std::make_unique<game::StairUp>()));
    stair->nextStage = "Tower/Tower01";
    w.engine->world().awakeTree(stairObj);
    w.mainMgr->StageMove("House/House01");  // the hub finds the stage's stair
    w.frames(1);
    // A stair that is not yet open is parked at y 999, and its own place, -3, has to be remembered
    // for the moment it shows.
    EXPECT_EQ(stairObj->position.y, 999);  // not cleared yet

    // One defeat is left to clear the stage. It takes the count to 0, which marks stage 0 as
    // cleared, gives the treasure letter and brings the stair back.
    w.mainMgr->clear_cnt = 1;
    w.item(7) = 2;
    p.gold = 0;
    // Experience counts down, here from 10 to 7, while the enemy's 7 gold is added.
    p.exp = 10;
    // Far more than the enemy's 1000 health, so the first blow is the last and the ordinary attack
    // sound is not heard.
    p.str = 2000;
    e->def = 0;
    w.engine->audio().clearLog();
    w.press(e->gameObject());
    w.frames(1);
    w.engine->input().release();

    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(e->hp, 0);
    EXPECT_EQ(p.gold, 7);
    EXPECT_EQ(p.exp, 7);
    EXPECT_EQ(w.plays("se_attack_dead", 2), 1);
    EXPECT_EQ(w.plays("se_attack", 1), 0);
    EXPECT_EQ(w.mainMgr->clear_cnt, 0);
    EXPECT_EQ(w.mainMgr->is_clear[0], 1);
    EXPECT_EQ(w.mainMgr->treasureStrNow(), "A");
    EXPECT_EQ(stairObj->position.y, -3);  // the cleared stage shows its stair
    Enemy* copy = w.panel->child("Enemy") ? w.panel->child("Enemy")->get<Enemy>() : nullptr;
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsDead());

    // Time is taken from the engine's clock and not from the rounds of the loop below, because the
    // tap in between may run ticks of its own.
    const uint64_t diedAt = w.engine->clock().fixedTicks();

    // A second tap during the blinking does nothing.
    w.tap(e->gameObject());
    EXPECT_EQ(p.gold, 7);

    // The reference turns false once the object is removed; a plain pointer would be left dangling
    // and could not tell the loop to end.
    eng::ObjRef ref = e->gameObject();
    int toggles = 0;
    bool shown = ref->sprite->enabled;
    // The limit of 40 ticks ends the loop even if the enemy is not removed.
    while (ref && w.engine->clock().fixedTicks() - diedAt < 40) {
        w.ticks(1);
        // The tick just run may have removed the enemy, so the reference is tested again before
        // its sprite is read.
        if (ref) {
            toggles += ref->sprite->enabled != shown;
            shown = ref->sprite->enabled;
        }
    }
    EXPECT_FALSE(ref);
    // Blinking on ticks 0 to 26, removed on tick 27 of the death.
    EXPECT_EQ(w.engine->clock().fixedTicks() - diedAt, 28u);
    EXPECT_GE(toggles, 5);

    // The stair then leads on.
    w.engine->audio().clearLog();
    w.tap(stairObj);
    EXPECT_EQ(w.plays("se_stair", 11), 1);
    EXPECT_EQ(w.mainMgr->stage_code, "Tower/Tower01");
}

TEST_F(FightTest, StairOfAClearedStageShowsFromTheFirstFrame) {
    w.mainMgr->is_clear[0] = 1;
    eng::Object* stairObj = w.engine->world().create("StairUp", w.stageA);
    stairObj->position = {0, -3, 0};
    auto* stair = static_cast<game::StairUp*>(stairObj->addBehaviour(std::make_unique<game::StairUp>()));
    w.engine->world().awakeTree(stairObj);
    w.frames(1);
    EXPECT_EQ(stairObj->position.y, -3);
    w.mainMgr->is_clear[0] = 0;
    p.isDead = true;  // a dead player's tap on the stair is ignored
    stairObj->hit = std::make_unique<eng::HitArea>();
    w.tap(stairObj);
    EXPECT_EQ(w.mainMgr->stage_code, "House/House01");
    (void)stair;
}

TEST_F(FightTest, BombBlastCountsForNothing) {
    Enemy* e = w.addEnemy("Enemy001", 0);
    w.frames(1);
    w.mainMgr->clear_cnt = 1;
    // True stands for the bomb. The enemy dies, but the count stays at 1 and no treasure is given.
    e->ExecDead(true);
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(w.mainMgr->clear_cnt, 1);
    EXPECT_EQ(w.mainMgr->treasureStrNow(), "");
    // On a living enemy this call would count as a defeat. The unchanged count shows that the
    // first death settles it.
    e->ExecDead(false);  // already dead: nothing
    EXPECT_EQ(w.mainMgr->clear_cnt, 1);
}

TEST_F(FightTest, HitShakeRunsItsCountAndReturns) {
    Enemy* e = w.addEnemy("Enemy001", 0, 1, 2);
    w.frames(1);
    // A count of 3 shakes for 2 ticks and a count of 7 for 6: the last tick of the count puts the
    // enemy back in its place.
    struct Case {
        bool critical;
        int shaken;
        float amplitude;
    } cases[] = {{false, 2, 0.08f}, {true, 6, 0.15f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.critical);
        if (c.critical)
            e->SetClitical(7);
        else
            e->SetDamage(3);
        for (int t = 0; t < c.shaken; ++t) {
            w.ticks(1);
            const eng::Vec3 at = e->gameObject()->position;
            const float dx = at.x - 1, dy = at.y - 2;
            // One axis moves at a time, by the full amplitude in either direction, so the sum of
            // both distances is the amplitude itself.
            EXPECT_NEAR(std::abs(dx) + std::abs(dy), c.amplitude, 1e-5f);
            EXPECT_TRUE(dx == 0 || dy == 0);
            EXPECT_EQ(at.z, 0);
        }
        w.ticks(1);
        // Compared exactly: the resting place must be restored and not reached by adding offsets
        // back, or rounding would let the enemy drift with repeated hits.
        EXPECT_EQ(e->gameObject()->position.x, 1);
        EXPECT_EQ(e->gameObject()->position.y, 2);
    }
}

// ---- master data -----------------------------------------------------------------------------

TEST(EnemyMasterData, TemplateMessagesStayAndTheLanguageChoosesTheTexts) {
    struct Case {
        eng::Language lang;
        const char* templateMessage;
        const char* want_name;
        const char* want_message;
    } cases[] = {
        {eng::Language::English, "", "DUMMY", "A dummy."},
        {eng::Language::English, "Mine.", "DUMMY", "Mine."},
        {eng::Language::Japanese, "", "ダミー", "ダミーです。"},
    };
    for (const auto& c : cases) {
        CombatWorld w(c.lang);
        Enemy* e = w.addEnemy("Enemy001", 0);
        // Set before the first frame, which fills in the texts. A message already there is kept,
        // while the name comes from the master data in the chosen language.
        e->enemyMessage = c.templateMessage;
        e->enemyMessageJ = "";
        w.frames(1);
        EXPECT_EQ(e->enemyName, c.want_name);
        EXPECT_EQ(e->enemyMessage, c.want_message);
        EXPECT_EQ(e->hp, 1000);
        EXPECT_EQ(e->GetHpMax(), 1000);
        EXPECT_EQ(e->gold, 7);
    }
}

}  // namespace
