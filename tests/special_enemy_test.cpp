// The bomb and its blast, the boss with its weak items, music and flags, the flame and its
// pendant, and the time bomb's count, in a small fight scene.
#include <gtest/gtest.h>

#include "game/audio/Sound.h"
#include "game/combat/EnemyBakudan.h"
#include "game/combat/EnemyBoss.h"
#include "game/combat/EnemyFire.h"
#include "game/combat/EnemyJigenbakudan.h"
#include "game/world/Parts.h"
#include "support/CombatWorld.h"

namespace {

using game::Enemy;
using game::EnemyBakudan;
using game::EnemyBoss;
using game::EnemyFire;
using game::EnemyJigenbakudan;
using testing_support::CombatWorld;

// Index into w.item(). Held at 1 when a bomb falls, this item keeps the death an ordinary one; at
// its starting value the same blow sets off the stage-wide blast.
constexpr int kRoundCrystal = 18;
// Eighteen nines, which still fits int64_t (its limit is about 9.22e18). The enemies use it as
// "cannot be beaten", so tests compare with it exactly, and a blow must leave an hp of this size
// unchanged.
constexpr int64_t kMax = 999999999999999999LL;

// p refers into the player owned by w, so w has to stay declared before it: members are
// initialised in declaration order.
struct SpecialTest : ::testing::Test {
    CombatWorld w;
    game::Player& p = *w.player;

    SpecialTest() {
        // Panel copies of each kind, so the right panel makes a copy of the class it shows.
        const char* copy = R"({"name": "%s", "sprite": {"image": "Sprites/X"}, "hit": {"w": 1, "h": 1},
            "behaviours": [{"class": "%s", "enemy_code": 0, "enemy_template": "%s"%s}]})";
        writeCopy(copy, "Bomb", "EnemyBakudan", "");
        // The boss takes a list of weak items, while the flame below takes a single number. Each
        // extra text starts with a comma because it is pasted directly after the enemy_template
        // value.
        writeCopy(copy, "Boss", "EnemyBoss", R"(, "weak_item_id": [26])");
        writeCopy(copy, "Flame", "EnemyFire", R"(, "weak_item_id": 10)");
        writeCopy(copy, "TimeBomb", "EnemyJigenbakudan",
                  R"(, "Spr": ["T0","T1","T2","T3","T4","T5","T6","T7","T8","T9"])");
        p.str = 5000;  // every ordinary dummy falls to one blow
        p.hp = p.hp_max = 100;
    }

    // Fills the four %s of the pattern from left to right, searching from the start each time, so
    // a value must not itself contain %s. For "Bomb" they become the name Bomb, the class
    // EnemyBakudan, the enemy_template Bomb and an empty extra. A pattern with fewer than four
    // would make replace throw, since find returns npos.
    void writeCopy(const char* pattern, const std::string& name, const std::string& cls, const std::string& extra) {
        std::string s = pattern;
        for (const std::string& v : {name, cls, name, extra}) s.replace(s.find("%s"), 2, v);
        w.dir.write("content/Prefabs/Enemy/" + name + ".json", s);
    }

    EnemyBakudan* addBomb(const std::string& name, float x) {
        return w.addEnemyOf<EnemyBakudan>(name, 0, x, 0, [](EnemyBakudan& e) { e.enemy_template = "Bomb"; });
    }
    // Puts a Parts object that is no Enemy on the stage, to see whether the blast reaches it. The
    // behaviour is added before awakeTree so that it is there when the tree wakes.
    game::Parts* addChara(const std::string& name) {
        eng::Object* o = w.engine->world().create(name, w.stageA);
        o->position = {-3, -3, 0};
        auto* pa = static_cast<game::Parts*>(o->addBehaviour(std::make_unique<game::Parts>()));
        w.engine->world().awakeTree(o);
        return pa;
    }
    // The copy the panel shows of the enemy last fought, or null while the panel has no child
    // named "Enemy". Callers assert on it before use.
    Enemy* panelCopy() const {
        eng::Object* o = w.panel->child("Enemy");
        return o ? o->get<Enemy>() : nullptr;
    }
    // Music is logged on channel -1, effects on the channel they were asked for.
    int plays(const char* key, int channel) const { return w.plays(key, channel); }
    // False both when there is no music player yet and when it has stopped.
    bool musicPlaying() const {
        eng::AudioPlayer* bgm = game::Sound::GetInstance().bgmPlayer();
        return bgm && bgm->isPlaying();
    }
};

// ---- the bomb and the blast ---------------------------------------------------------------

TEST_F(SpecialTest, BombWithoutTheCrystalBlowsUpTheStage) {
    EnemyBakudan* bomb = addBomb("EnemyBomb", 1);
    Enemy* other = w.addEnemy("Enemy002", 0, 3, 0);
    game::Parts* chara = addChara("Chara01");
    Enemy* bystander = w.addEnemy("Decoration", 0, -3, 0);  // not named like an enemy
    w.frames(1);
    // Above zero, so that a count towards clearing would show: the same blow with the crystal held
    // takes it from 2 to 1.
    w.mainMgr->clear_cnt = 2;
    w.item(7) = 2;  // a wallet holds the gold
    p.gold = 0;
    w.engine->audio().clearLog();
    w.tap(bomb->gameObject());

    EXPECT_TRUE(bomb->IsDead());
    EXPECT_TRUE(other->IsDead());
    EXPECT_TRUE(chara->isDead);
    EXPECT_FALSE(bystander->IsDead());
    // The bomb's own rewards are paid; nothing counts towards clearing or the chest.
    EXPECT_EQ(p.gold, 7);
    EXPECT_EQ(w.mainMgr->clear_cnt, 2);
    EXPECT_EQ(w.mainMgr->treasureStrNow(), "");
    EXPECT_EQ(w.mainMgr->is_clear[0], 0);
    // The player dies with the stage, and the save says so.
    EXPECT_TRUE(p.isDead);
    EXPECT_TRUE(w.mainMgr->isBomberAll);
    EXPECT_EQ(w.mainMgr->is_deadProcess, 1);
    EXPECT_EQ(w.engine->store().getInt("is_deadProcess", 0), 1);
    EXPECT_EQ(plays("se_damage_dead", 7), 1);
    EXPECT_EQ(plays("se_attack_dead", 2), 2);  // the blast and the defeating blow
    // The panel's copy died with the bomb without a second blast.
    ASSERT_NE(panelCopy(), nullptr);
    // panelCopy() returns a plain Enemy, so the cast also proves that the copy was built from the
    // Bomb template with the bomb's own class.
    auto* copy = dynamic_cast<EnemyBakudan*>(panelCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsImitation());
    EXPECT_TRUE(copy->IsDead());
}

TEST_F(SpecialTest, BombWithTheCrystalIsAnOrdinaryEnemy) {
    EnemyBakudan* bomb = addBomb("EnemyBomb", 1);
    Enemy* other = w.addEnemy("Enemy002", 0, 3, 0);
    w.frames(1);
    // Given after the bomb's first frame and still effective: what matters is that the crystal is
    // held when the blow lands.
    w.item(kRoundCrystal) = 1;
    w.mainMgr->clear_cnt = 2;
    w.tap(bomb->gameObject());
    EXPECT_TRUE(bomb->IsDead());
    EXPECT_FALSE(other->IsDead());
    EXPECT_FALSE(p.isDead);
    EXPECT_FALSE(w.mainMgr->isBomberAll);
    EXPECT_EQ(w.mainMgr->clear_cnt, 1);
    EXPECT_EQ(w.mainMgr->treasureStrNow(), "A");
}

TEST_F(SpecialTest, TwoBombsWithoutTheCrystalBlowUpTwice) {
    EnemyBakudan* first = addBomb("EnemyBomb1", 1);
    EnemyBakudan* second = addBomb("EnemyBomb2", 3);
    w.frames(1);
    w.engine->audio().clearLog();
    w.tap(first->gameObject());
    EXPECT_TRUE(first->IsDead());
    EXPECT_TRUE(second->IsDead());
    // One death sound for each blast. The attack sound comes three times: once for the blow that
    // felled the first bomb and once for each of the two blasts.
    EXPECT_EQ(plays("se_damage_dead", 7), 2);
    EXPECT_EQ(plays("se_attack_dead", 2), 3);
    EXPECT_TRUE(w.mainMgr->isBomberAll);

    // A later blast kills the dead player again: the continue offer waits 116 ticks from it.
    w.ticks(100);
    // At the next check 200 ticks have passed since the first blast but only 100 since this one,
    // so an offer still timed from the first would already be up. Thirty more make 130, past the
    // 116.
    w.mainMgr->EnemyDestroyAll();
    w.ticks(100);
    EXPECT_FALSE(w.mainMgr->isContinue);
    w.ticks(30);
    EXPECT_TRUE(w.mainMgr->isContinue);
}

TEST_F(SpecialTest, BlastWithoutAStageRootStillKillsThePlayer) {
    w.engine->world().destroy(w.stageA);
    w.frames(1);
    w.engine->audio().clearLog();
    w.mainMgr->EnemyDestroyAll();
    EXPECT_TRUE(p.isDead);
    EXPECT_TRUE(w.mainMgr->isBomberAll);
    // The blast's sound goes with the stage it sweeps and is absent here, while the player's death
    // and isBomberAll must not depend on a stage being there.
    EXPECT_EQ(plays("se_attack_dead", 2), 0);
}

// ---- the boss ---------------------------------------------------------------------------------

TEST(SpecialEnemies, BossIsOverwhelmingUnlessEveryWeakItemIsHeld) {
    // Master data of code 1: str 0, def 20, speed 0.
    struct Case {
        const char* what;
        // One id that is not held is enough to make the boss overwhelming. 99999 stands for no
        // item and is passed over, so a list holding nothing else behaves like an empty one.
        std::vector<int> weak;
        std::vector<int> held;
        int64_t p_hp_max, p_def, p_str;
        // The overwhelming numbers follow the player: 95 matches hp_max 100 less def 5, 100
        // matches twice the strength of 50, and the speed is the player's 7. In the last row twice
        // 5 is 10, below the table's 20, so the defence becomes kMax instead.
        int64_t want_str, want_def, want_speed;
    } cases[] = {
        {"held: the table's numbers", {26}, {26}, 100, 5, 50, 0, 20, 0},
        {"missing", {26}, {}, 100, 5, 50, 95, 100, 7},
        {"one of two missing", {26, 27}, {27}, 100, 5, 50, 95, 100, 7},
        {"missing beside a none", {26, 99999}, {}, 100, 5, 50, 95, 100, 7},
        {"only a none", {99999}, {}, 100, 5, 50, 0, 20, 0},
        {"an empty list", {}, {}, 100, 5, 50, 0, 20, 0},
        {"defence below the table's becomes max", {26}, {}, 100, 5, 5, 95, kMax, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so that items and player stats do not carry over to the
        // next.
        CombatWorld w;
        w.player->hp_max = c.p_hp_max;
        w.player->def = c.p_def;
        w.player->str = c.p_str;
        w.player->speed = 7;
        for (int id : c.held) w.item(id) = 1;
        auto* boss = w.addEnemyOf<EnemyBoss>("EnemyBoss", 1, 1, 0, [&](EnemyBoss& b) { b.weak_item_id = c.weak; });
        w.frames(1);
        EXPECT_EQ(boss->str, c.want_str);
        EXPECT_EQ(boss->def, c.want_def);
        EXPECT_EQ(boss->speed, c.want_speed);
    }
    // A blow below the table's strength becomes max: code 2 strikes for 8.
    CombatWorld w2;
    // With hp_max 1 and def 0 the derived strength would be 1, below the table's 8.
    w2.player->hp_max = 1;
    w2.player->def = 0;
    auto* boss = w2.addEnemyOf<EnemyBoss>("EnemyBoss", 2, 1, 0, [](EnemyBoss& b) { b.weak_item_id = {26}; });
    w2.frames(1);
    EXPECT_EQ(boss->str, kMax);
}

TEST_F(SpecialTest, BossWithoutItsWeakItemTakesNoDamage) {
    auto* boss = w.addEnemyOf<EnemyBoss>("EnemyBoss", 0, 1, 0, [](EnemyBoss& b) { b.weak_item_id = {26}; });
    w.frames(1);
    // Raised only after the frame in which the boss took its numbers, since an overwhelming boss
    // takes over the player's speed.
    p.speed = 1000000;  // the player strikes every exchange
    for (int i = 0; i < 3; ++i) {
        w.tap(boss->gameObject());
    }
    EXPECT_EQ(boss->hp, 1000);
    w.item(26) = 1;
    // A new boss, created once the item is held, gets the table's 1000 hp and falls to one blow of
    // 5000.
    auto* fair = w.addEnemyOf<EnemyBoss>("EnemyBoss2", 0, 3, 0, [](EnemyBoss& b) { b.weak_item_id = {26}; });
    w.frames(1);
    w.tap(fair->gameObject());
    EXPECT_TRUE(fair->IsDead());
}

TEST_F(SpecialTest, BossMusicAndFlagsComeAtTheEndOfItsDeath) {
    w.mainMgr->bgmKind = "main";
    w.mainMgr->flag[32] = 0;
    auto* boss = w.addEnemyOf<EnemyBoss>("EnemyBoss", 0, 1, 0, [](EnemyBoss& b) {
        b.enemy_template = "Boss";
        b.weak_item_id = {26};
        b.on_flag9 = 3;
        b.on_flag = 70;
    });
    w.item(26) = 1;
    // Cleared before the first frame because that is when the boss starts its music.
    w.engine->audio().clearLog();
    w.frames(1);
    EXPECT_EQ(w.mainMgr->bgmKind, "boss");
    EXPECT_EQ(plays("bgm_boss", -1), 1);
    EXPECT_TRUE(musicPlaying());

    // A blow that leaves it standing makes the panel copy; the copy brings no music of its own.
    p.str = 10;
    w.tap(boss->gameObject());
    w.frames(2);
    ASSERT_NE(dynamic_cast<EnemyBoss*>(panelCopy()), nullptr);
    EXPECT_EQ(plays("bgm_boss", -1), 1);

    p.str = 5000;
    w.tap(boss->gameObject());
    ASSERT_TRUE(boss->IsDead());
    // Death comes in two steps: the music stops with the blow, but the main music and both flags
    // wait until the object is gone.
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(w.mainMgr->flag[32], 0);
    EXPECT_EQ(w.mainMgr->flag[70], 0);
    // The reference turns false once the object is destroyed, which ends the loop below. The limit
    // of 40 ticks keeps a boss that stays from hanging the test.
    eng::ObjRef ref = boss->gameObject();
    int ticks = 0;
    while (ref && ticks < 40) {
        EXPECT_EQ(plays("bgm_main", -1), 0);
        w.ticks(1);
        ++ticks;
    }
    EXPECT_FALSE(ref);
    w.ticks(3);
    EXPECT_EQ(plays("bgm_main", -1), 1);  // the copy's finish plays nothing
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(w.mainMgr->bgmKind, "main");
    // on_flag9 is the value written to flag 32, whereas on_flag is the number of the flag that is
    // set to 1.
    EXPECT_EQ(w.mainMgr->flag[32], 3);
    EXPECT_EQ(w.mainMgr->flag[70], 1);
}

TEST(SpecialEnemies, RankNeverGoesDown) {
    for (int before : {1, 3, 5}) {
        SCOPED_TRACE(before);
        CombatWorld w;
        w.player->str = 5000;
        w.mainMgr->flag[32] = before;
        auto* boss = w.addEnemyOf<EnemyBoss>("EnemyBoss", 0, 1, 0, [](EnemyBoss& b) { b.on_flag9 = 3; });
        w.frames(1);
        w.tap(boss->gameObject());
        w.ticks(30);
        // on_flag9 is 3, so a rank of 1 rises to 3, while 3 and 5 stay as they are.
        EXPECT_EQ(w.mainMgr->flag[32], std::max(before, 3));
    }
}

// ---- the flame --------------------------------------------------------------------------------

TEST_F(SpecialTest, FlameFallsToTenBlowsWithItsPendantAndNoneWithout) {
    p.str = 5000;
    p.luck = 50;
    p.def = 100;
    p.speed = 1;
    w.item(10) = 1;
    auto* flame = w.addEnemyOf<EnemyFire>("EnemyFlame", 2, 1, 0, [](EnemyFire& f) { f.weak_item_id = 10; });
    auto* wild = w.addEnemyOf<EnemyFire>("EnemyFlame2", 0, 3, 0, [](EnemyFire& f) { f.weak_item_id = 11; });
    auto* plain = w.addEnemyOf<EnemyFire>("EnemyFlame3", 0, 5, 0);
    w.frames(1);

    EXPECT_EQ(flame->hp, 10);
    EXPECT_EQ(flame->GetHpMax(), 10);
    // With its pendant held the flame's defence equals the player's strength, and each blow takes
    // exactly one of its 10 hp: 9 after the first, 1 after the ninth. Its luck is five times the
    // player's 50.
    EXPECT_EQ(flame->def, 5000);
    EXPECT_EQ(flame->speed, 0);
    EXPECT_EQ(flame->luck, 250);
    for (int i = 0; i < 9; ++i) {
        w.tap(flame->gameObject());
        EXPECT_EQ(flame->hp, 9 - i);
    }
    EXPECT_FALSE(flame->IsDead());
    w.tap(flame->gameObject());
    EXPECT_TRUE(flame->IsDead());
    EXPECT_EQ(p.hp, 100);  // it never struck

    EXPECT_EQ(wild->hp, kMax);
    // Above the player's defence of 100, so its blow gets through.
    EXPECT_EQ(wild->str, 134);
    EXPECT_EQ(wild->def, kMax);
    EXPECT_EQ(wild->luck, 50);
    w.tap(wild->gameObject());
    EXPECT_EQ(wild->hp, kMax);
    EXPECT_LT(p.hp, 100);  // it struck back

    EXPECT_EQ(plain->hp, 1000);  // no pendant named: the table's numbers
    EXPECT_EQ(plain->def, 0);
}

// ---- the time bomb ----------------------------------------------------------------------------

TEST_F(SpecialTest, TimeBombCountsEveryExchangeAndBlowsUpAtZero) {
    // id is both the count and the index of the digit shown. It starts at 9 and drops by one per
    // exchange: three blows on the clock leave 6, five on the brute leave 1, and the ninth brings
    // 0 and the blast.
    auto* clock = w.addEnemyOf<EnemyJigenbakudan>("EnemyClock", 0, 1, 0, [](EnemyJigenbakudan& t) {
        t.enemy_template = "TimeBomb";
        for (size_t i = 0; i < t.Spr.size(); ++i) t.Spr[i] = "T" + std::to_string(i);
    });
    Enemy* brute = w.addEnemy("EnemyBrute", 0, 3, 0);
    EXPECT_EQ(clock->gameObject()->sprite->image, "T9");  // shown at creation
    w.frames(1);
    EXPECT_EQ(clock->hp, kMax);
    EXPECT_EQ(clock->def, kMax);
    // Only the current hp is raised to kMax; the maximum stays at the table's value.
    EXPECT_EQ(clock->GetHpMax(), 1000);

    p.str = 1;  // the dummy stands up to many blows
    // Blows on the bomb itself count too, and its panel copy does not count along.
    for (int i = 0; i < 3; ++i) w.tap(clock->gameObject());
    EXPECT_EQ(clock->hp, kMax);
    EXPECT_EQ(clock->id, 6);
    EXPECT_EQ(clock->gameObject()->sprite->image, "T6");
    auto* copy = dynamic_cast<EnemyJigenbakudan*>(panelCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, 9);

    for (int i = 0; i < 5; ++i) w.tap(brute->gameObject());
    EXPECT_EQ(clock->id, 1);
    // Still alive after eight exchanges, so the death below comes with the count reaching zero.
    EXPECT_FALSE(p.isDead);
    // No exchange, no count.
    w.frames(10);
    EXPECT_EQ(clock->id, 1);
    w.tap(brute->gameObject());
    EXPECT_EQ(clock->id, 0);
    EXPECT_EQ(clock->gameObject()->sprite->image, "T0");
    EXPECT_TRUE(p.isDead);
    EXPECT_TRUE(clock->IsDead());
    EXPECT_TRUE(brute->IsDead());
    EXPECT_TRUE(w.mainMgr->isBomberAll);
}

}  // namespace
