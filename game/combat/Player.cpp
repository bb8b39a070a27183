/*
 * Keeps the player's numbers and turns defeats into experience, gold and levels. The numbers are
 * references into the session's progress, so each write changes what that progress holds.
 * EnemyBuster is the centre: exp counts down to the next level, and reaching 0 or less raises the
 * stats. fixedUpdate drives the shake while alive and, after ExecDead restarts timer, the death
 * sequence that leads to the continue offer or the fall from the sky.
 */
#include "game/combat/Player.h"

#include <algorithm>

#include "game/audio/Sound.h"
#include "game/combat/Enemy.h"
#include "game/combat/HitShake.h"
#include "game/data/Records.h"
#include "game/data/Tool.h"
#include "game/data/Wrap.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(Player);

namespace {

int itemCount(const Hub* m, int id) {
    return m ? m->progress().item(id) : 0;
}

int64_t capOf(const Hub* m) {
    return m ? m->max : Tool::max;
}

// Levels past this would make level x 10 overflow the cap, so the need stops growing.
constexpr int64_t kNeedGrowthLimit = 900000000000000000LL;

// Defeats of the enemies 121 to 136 shorten the need by their own divisor.
int64_t needDivisor(int enemy_code) {
    if (enemy_code >= 121 && enemy_code <= 126) return 100;
    switch (enemy_code) {
        case 127:
        case 128:
            return 1000;
        case 129:
        case 130:
            return 10000;
        case 131:
            return 100000;
        case 132:
            return 500000;
        case 133:
            return 1000000;
        case 134:
            return 5000000;
        case 135:
            return 30000000;
        default:
            return 1;
    }
}

// Truncating division that never traps: the one overflowing quotient wraps.
int64_t divTrunc(int64_t a, int64_t b) {
    // A need of 0 can reach this division, and the quotient 0 then leaves a gain of one level.
    if (b == 0) return 0;
    if (b == -1) return wrapNeg(a);
    return a / b;
}

}  // namespace

// The references bind into progress_, and C++ initialises members in declaration order, so
// progress_ must stay declared before them.
Player::Player()
    : progress_(Progress::Current()),
      level(progress_.stats.level),
      gold(progress_.stats.gold),
      exp(progress_.stats.exp),
      hp(progress_.stats.hp),
      str(progress_.stats.str),
      def(progress_.stats.def),
      speed(progress_.stats.speed),
      luck(progress_.stats.luck),
      hp_max(progress_.stats.hp_max),
      hp_price(progress_.stats.hp_price),
      str_price(progress_.stats.str_price),
      def_price(progress_.stats.def_price),
      speed_price(progress_.stats.speed_price),
      luck_price(progress_.stats.luck_price),
      hp_up(progress_.stats.hp_up),
      str_up(progress_.stats.str_up),
      def_up(progress_.stats.def_up),
      speed_up(progress_.stats.speed_up),
      luck_up(progress_.stats.luck_up) {
    // Resets the shared progress, so constructing a Player changes the session's numbers at once.
    progress_.ResetStats();
    if (eng::hasEngine()) rnd = eng::engine().random().makeGenerator();
}

void Player::describe(eng::Describe<Player>& d) {
    // Described where they live, in the session's progress, under the player's names.
    for (const PlayerStats::Stat& s : PlayerStats::Table())
        d.at(s.name, [field = s.field](Player& p) -> int64_t& { return p.progress_.stats.*field; });
    d.field("isDamage", &Player::isDamage)
        .field("isClitical", &Player::isClitical)
        .field("gold_max", &Player::gold_max)
        .field("position_org", &Player::position_org)
        .field("timer", &Player::timer)
        .field("levelupTimer", &Player::levelupTimer)
        .field("params_export", &Player::params_export)
        .field("params_import", &Player::params_import)
        .field("isDead", &Player::isDead)
        .field("mainMgr", &Player::mainMgr);
}

Hub* Player::hub() {
    if (!mainMgr) mainMgr = Hub::Find();
    return mainMgr.get();
}

void Player::start() {
    mainMgr = Hub::Find();
    position_org = gameObject()->position;
    timer = 0;
    levelupTimer = 0;
    RefreshTextParams();
}

void Player::RefreshTextParams() {
    Hub* m = hub();
    // Only the upper end is cut here, before the panel is refreshed, so it shows capped values.
    const int64_t cap = capOf(m);
    for (int64_t* v : {&level, &gold, &exp, &hp, &hp_max, &str, &def, &speed, &luck})
        if (*v > cap) *v = cap;
    if (m) m->RefreshHeadLeft();
}

void Player::rendererEnable(bool r) {
    if (gameObject() && gameObject()->sprite) gameObject()->sprite->enabled = r;
}

void Player::SetDamage(int v) {
    isDamage = v;
}
void Player::SetClitical(int v) {
    isClitical = v;
}

void Player::AddHp(int64_t v) {
    hp = std::min(wrapAdd(hp, v), hp_max);
}

int64_t Player::AddGoldStep(int64_t gold, int64_t v, int n_wallet, int64_t& cap) {
    cap = 0;
    gold = wrapAdd(gold, v);
    // Without a wallet the cap stays 0 and any positive total is cut to 0. The cap goes back
    // through the reference, and AddGold keeps it in gold_max.
    if (n_wallet >= 1) cap = Tool::GetMaxWallet(n_wallet);
    if (gold > cap) gold = cap;
    return gold;
}

void Player::AddGold(int64_t v) {
    gold = AddGoldStep(gold, v, itemCount(hub(), item::Wallet), gold_max);
}

int64_t Player::EnergyCrystalStep(int64_t hp, int64_t hp_max, int n) {
    if (n < 1) return hp;
    int64_t h = Tool::GetParamEnergyCrystal(n, hp_max);
    // A crystal restores at least 1, however small hp_max is.
    if (h < 2) h = 1;
    return std::min(wrapAdd(hp, h), hp_max);
}

void Player::EnergyCrystal() {
    if (isDead) return;
    hp = EnergyCrystalStep(hp, hp_max, itemCount(hub(), item::EnergyCrystal));
}

void Player::GoldPod() {
    if (isDead) return;
    const int n = itemCount(hub(), item::GoldPod);
    if (n >= 1) AddGold(n);
}

void Player::EnemyBuster(int64_t enemy_exp, int64_t enemy_gold, int64_t enemy_def, int enemy_code) {
    Hub* m = hub();
    const int64_t cap = capOf(m);

    // exp holds what is still missing, so earning subtracts. At the cap it is set to a positive
    // value, which takes the early return below and ends levelling.
    if (level < cap) {
        const int e = itemCount(m, item::ExpMagnet);
        exp = wrapSub(exp, e >= 1 ? wrapMul(enemy_exp, Tool::GetMagExpMagnet(e)) : enemy_exp);
    } else {
        exp = cap;
    }

    const int g = itemCount(m, item::GoldMagnet);
    AddGold(g >= 1 ? wrapMul(enemy_gold, Tool::GetMagGoldMagnet(g)) : enemy_gold);

    if (exp > 0) {
        RefreshTextParams();
        return;
    }

    int64_t need = level < kNeedGrowthLimit ? wrapMul(level, 10) : level;
    if (enemy_def >= 1) {
        // The enemy's defence shortens the need, but not below the level itself: at level 5, def
        // 10 gives 50 - 10 = 40, and def 60 gives 5.
        need = std::max(level, wrapSub(need, enemy_def));
        // With need equal to a negative exp, n becomes 1 - 1 = 0, so the capped numbers are not
        // raised again, and exp ends at the cap further down.
        if (enemy_code == 136) {
            // The last enemy tops out the character whatever it had.
            need = exp;
            level = hp = hp_max = str = def = speed = luck = cap;
        } else {
            need /= needDivisor(enemy_code);
        }
    }

    int64_t n = 1;
    int64_t c = 0;
    if (exp < 0) {
        // One defeat can give several levels, all priced at the need of the starting level. At
        // level 5 with need 40 and exp -117, the quotient is -2 and n is 3: level 8, and exp
        // becomes -117 + 120 = 3.
        n = wrapSub(1, divTrunc(exp, need));
        c = exp;
    }

    level = wrapAdd(level, n);
    hp = wrapAdd(hp, wrapMul(hp_up, n));
    str = wrapAdd(str, wrapMul(str_up, n));
    def = wrapAdd(def, wrapMul(def_up, n));
    speed = wrapAdd(speed, wrapMul(speed_up, n));
    luck = wrapAdd(luck, wrapMul(luck_up, n));
    hp_max = wrapAdd(hp_max, wrapMul(hp_up, n));
    exp = wrapAdd(c, wrapMul(n, need));
    // A need of 0 leaves the shortfall as it was: that surplus was really earned, and the next
    // defeat turns it into levels. Only a sum that wrapped reads as the top.
    if (exp < 0 && need != 0) exp = cap;

    // A wrapped sum shows up as a negative value: the character is simply at the top.
    if (level < 0 || level > cap) level = hp = hp_max = str = def = speed = luck = cap;
    // Each stat can pass the cap or wrap even when the level did not, so each is checked by
    // itself.
    for (int64_t* v : {&hp_max, &hp, &str, &def, &speed, &luck})
        if (*v > cap || *v < 0) *v = cap;

    const int b = itemCount(m, item::EnergyBottle);
    // Heals b percent of hp_max, after the raise and the clamps so that it uses the final maximum:
    // 25 bottles with hp_max 300 restore 75.
    if (b >= 1) hp = std::min(hp_max, wrapAdd(hp, truncToInt64((b / 100.0) * static_cast<double>(hp_max))));

    // fixedUpdate advances this timer, so several level-ups within one tick share one sound and
    // one effect.
    if (levelupTimer >= 1) {
        levelupTimer = 0;
        Sound::PlaySe("se_levelup", 9);
        eng::engine().templates().instantiate("Prefabs/Common/Levelup", nullptr);
    }

    RefreshTextParams();
}

void Player::ExecDead() {
    Sound::PlaySe("se_damage_dead", 7);
    hp = 0;
    // deadTick counts from this 0. The death mark is set before the save, so the save carries it.
    timer = 0;
    isDead = true;
    isDamage = isClitical = 0;
    if (Hub* m = hub()) {
        progress_.is_deadProcess = 1;
        m->SavePlayerPrefs();
    }
}

void Player::fixedUpdate() {
    if (isDead)
        deadTick();
    else
        shakeTick();
    if (timer % 60 == 0) paramsCheck();
    timer += 1;
    levelupTimer += 1;
}

void Player::deadTick() {
    eng::Object* o = gameObject();
    const int t = timer;
    if (t == 0) o->position = position_org;
    // Nine toggles, at ticks 0 to 24; tick 26 then hides the sprite whatever state they left it
    // in.
    if (t <= 25 && t % 3 == 0 && o->sprite) o->sprite->enabled = !o->sprite->enabled;
    Hub* m = hub();
    if (t == 26) {
        rendererEnable(false);
        if (m && progress_.inSky()) {
            // Falling from the sky ends the climb: home with full health, then the bad ending.
            progress_.is_deadProcess = 0;
            hp = hp_max;
            progress_.stage_id = 0;
            progress_.stage_code = kHomeStage;
            progress_.setFlag(flag::FellFromSky, 1);
            progress_.setItem(item::CatSilhouette, 1);
            m->SavePlayerPrefs();
            m->StartAllBlackFadeIn();
            // Jumps over tick 116, so the continue is not offered after a fall from the sky.
            timer += 1000;
        } else if (m) {
            m->ShowHeadRightBase("", eng::engine().device().isJapanese()
                                         ? "志半ばで倒れてしまいました・・・・・ 自宅に戻ります。"
                                         : "PLAYER IS DEAD. RETURN TO MY HOME .....?");
        }
    }
    // Ninety ticks after the message of tick 26.
    if (t == 116 && m) m->ContinueOffer();
}

void Player::shakeTick() {
    HitShakeTick(isDamage, isClitical, *gameObject(), position_org, [this] { return eng::uniformInt(rnd, 0, 3); });
}

void Player::onTap() {
    if (isDead) return;
    Hub* m = hub();
    // Works only once the ClearReward flag is 1: a tap on the player then pays for every clickable
    // enemy in the stage without defeating it.
    if (!m || !m->isActive || progress_.flagValue(flag::ClearReward) != 1) return;
    eng::Object* root = eng::engine().world().find("Stage/StageA");
    if (!root) return;
    // Copy the list: paying rewards can build panels but never reorders the stage.
    auto children = root->children();
    for (auto& child : children) {
        // Removed children and names that do not begin with "Enemy" are passed over.
        if (child->removed() || child->name().rfind("Enemy", 0) != 0) continue;
        if (Enemy* e = child->get<Enemy>(); e && e->isClick) e->ImitationDead();
    }
}

}  // namespace game
