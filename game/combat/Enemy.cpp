/*
 * Runs an enemy from its placing to its removal: awake and start read its pose and table values,
 * update and onTap turn presses into exchanges, and fixedUpdate plays the shake or the death
 * flicker. Attack resolves one exchange, in which one side strikes, through static formulas that
 * take their random draw as an argument. Death begins in ExecDead, which takes effect once and
 * restarts timer; fixedUpdate then counts that timer up to EnemyFinish and the object's removal.
 * The right panel holds a separate Enemy as a copy, which SetImitation marks with a false isClick.
 */
#include "game/combat/Enemy.h"

#include <algorithm>

#include "game/audio/Sound.h"
#include "game/combat/HitShake.h"
#include "game/combat/Player.h"
#include "game/data/Items.h"
#include "game/data/PEnemy.h"
#include "game/data/Wrap.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"

namespace game {

TT_BEHAVIOUR(Enemy);

namespace {

// Without a hub every item counts as not held, so the bonuses that depend on items drop out.
int itemCount(const Hub* m, int id) {
    return m ? m->itemCount(id) : 0;
}

// A single-precision product truncated to an integer the way the runtime converts it.
int64_t truncFloat(float f) {
    return truncToInt64(static_cast<double>(f));
}

void placeEffect(const char* templatePath, const eng::Object* at) {
    if (!at) return;
    if (eng::Object* fx = eng::engine().templates().instantiate(templatePath, nullptr)) {
        // The template's own depth keeps the effect in front of what it marks.
        eng::Vec3 p = at->worldPosition();
        p.z = fx->worldPosition().z;
        fx->setWorldPosition(p);
    }
}

}  // namespace

void Enemy::describe(eng::Describe<Enemy>& d) {
    d.field("mainCamera", &Enemy::mainCamera)
        .field("main", &Enemy::main)
        .field("mousePos", &Enemy::mousePos)
        .field("touch_timer", &Enemy::touch_timer)
        .field("isOshippa", &Enemy::isOshippa)
        .field("hp", &Enemy::hp)
        .field("hp_max", &Enemy::hp_max)
        .field("str", &Enemy::str)
        .field("def", &Enemy::def)
        .field("speed", &Enemy::speed)
        .field("gold", &Enemy::gold)
        .field("exp", &Enemy::exp)
        .field("luck", &Enemy::luck)
        .field("clear_cnt", &Enemy::clear_cnt)
        .field("treasure_str", &Enemy::treasure_str)
        .field("enemyName", &Enemy::enemyName)
        .field("enemyNameJ", &Enemy::enemyNameJ)
        .field("enemyMessage", &Enemy::enemyMessage)
        .field("enemyMessageJ", &Enemy::enemyMessageJ)
        .field("enemy_id", &Enemy::enemy_id)
        .field("enemy_code", &Enemy::enemy_code)
        .field("enemy_template", &Enemy::enemy_template)
        .field("isClick", &Enemy::isClick)
        .field("isDead", &Enemy::isDead)
        .field("isDamage", &Enemy::isDamage)
        .field("isClitical", &Enemy::isClitical)
        .field("position_org", &Enemy::position_org)
        .field("z", &Enemy::z)
        .field("flipX", &Enemy::flipX)
        .field("flipY", &Enemy::flipY)
        .field("isAnimator", &Enemy::isAnimator)
        .field("timer", &Enemy::timer)
        .field("mainMgr", &Enemy::mainMgr)
        .field("player", &Enemy::player);
}

// An empty reference is looked up again on each call. Subclasses read mainMgr and player directly,
// so they rely on awake having filled them.
Hub* Enemy::hub() {
    if (!mainMgr) mainMgr = Hub::Find();
    return mainMgr.get();
}

Player* Enemy::thePlayer() {
    if (!player) player = eng::engine().world().findOfType<Player>();
    return player.get();
}

// ---- steps ------------------------------------------------------------------------------------

void Enemy::awake() {
    auto& world = eng::engine().world();
    mainMgr = Hub::Find();
    player = world.findOfType<Player>();
    mainCamera = world.find("Main Camera");
    main = mainCamera;
    eng::Object* o = gameObject();
    // ShowHeadRight hands on the pose read here, not the object's current one, so a later SetFlipX
    // does not reach the panel through it.
    z = o->rotation;
    if (o->sprite) {
        flipX = o->sprite->flipX;
        flipY = o->sprite->flipY;
    }
    if (!o->anim) isAnimator = false;
}

void Enemy::start() {
    eng::Object* o = gameObject();
    position_org = o->position;
    PEnemy::GetLong(enemy_code, "hp", hp);
    PEnemy::GetLong(enemy_code, "hp", hp_max);
    PEnemy::GetLong(enemy_code, "str", str);
    PEnemy::GetLong(enemy_code, "def", def);
    PEnemy::GetLong(enemy_code, "speed", speed);
    PEnemy::GetLong(enemy_code, "luck", luck);
    PEnemy::GetLong(enemy_code, "gold", gold);
    PEnemy::GetLong(enemy_code, "exp", exp);
    PEnemy::GetText(enemy_code, "en", enemyName);
    PEnemy::GetText(enemy_code, "enj", enemyNameJ);
    // A message that is already present is kept and the table fills only an empty one, whereas the
    // names above are read every time.
    if (enemyMessage.empty()) PEnemy::GetText(enemy_code, "em", enemyMessage);
    if (enemyMessageJ.empty()) PEnemy::GetText(enemy_code, "emj", enemyMessageJ);
    if (eng::engine().device().isJapanese()) {
        enemyName = enemyNameJ;
        enemyMessage = enemyMessageJ;
    }
    timer = 0;
    const std::string& n = o->name();
    // Picks the input path: a name containing "Block" or "Floor" is struck once per tap through
    // onTap, any other while held through update. The two paths exclude each other, so one press
    // is not counted by both.
    isOshippa = n.find("Block") == std::string::npos && n.find("Floor") == std::string::npos;
}

void Enemy::update() {
    // Stands before the active check, so an enemy whose hp has reached 0 dies even while the hub
    // is inactive.
    if (!isDead && hp <= 0) ExecDead(false);
    Hub* m = hub();
    if (!m || !m->isActive) return;

    auto& eng = eng::engine();
    auto& input = eng.input();
    // The makers' keys, as their shortcuts: a player's game never has them.
    if (eng.options().developer) {
        if (input.keyHeld(eng::Key::Return) && isClick && !isOshippa) Attack();
        if (input.keyHeld(eng::Key::RightShift))
            if (Player* p = thePlayer()) p->EnemyBuster(exp, gold, def, enemy_code);
    }

    if (!(isClick && isOshippa)) return;
    const float dt = static_cast<float>(eng.clock().deltaTime());
    if (input.pointerHeld()) {
        const eng::Vec2 screen = input.pointerScreen();
        mousePos = eng.view().screenToWorld(screen);
        if (input.heldTarget(eng.world(), eng.view()) == gameObject()) {
            // The timer runs down only while the pointer stays on this enemy. With no gloves a
            // strike sets it to 0.5, and the next strike comes once frame times adding up to 0.5
            // seconds have been taken off.
            if (touch_timer <= 0) {
                Attack();
                touch_timer = HoldPeriod(itemCount(hub(), item::Globe));
            }
            touch_timer -= dt;
            return;
        }
    }
    // Released, or moved off: the next press on this enemy strikes at once.
    touch_timer = 0 - dt;
}

void Enemy::onTap() {
    if (isClick && !isOshippa) Attack();
}

void Enemy::fixedUpdate() {
    eng::Object* o = gameObject();
    if (isDead) {
        // ExecDead set timer to 0, so the sequence starts at tick 0: back to rest, then a
        // visibility toggle every third tick. At tick 27 the subclass hook runs while the object
        // still exists; the return keeps the rest of the tick off a destroyed object.
        const int t = timer;
        if (t == 0) o->position = position_org;
        if (t % 3 == 0 && o->sprite) o->sprite->enabled = !o->sprite->enabled;
        if (t >= 27) {
            EnemyFinish();
            eng::engine().world().destroy(o);
            return;
        }
    } else {
        // The draw can reach exactly 1; that edge counts as the last direction.
        HitShakeTick(isDamage, isClitical, *o, position_org,
                     [] { return std::min(3, static_cast<int>(eng::engine().random().value() * 4)); });
    }
    timer += 1;
}

// ---- the exchange -----------------------------------------------------------------------------

int64_t Enemy::BlowDamage(int64_t attacker_str, int64_t defender_def) {
    // Each tenth is truncated on its own before the sum. For str 25 against def 13: 25 - 13 + 2 -
    // 1 = 13.
    const int64_t bonus = truncToInt64(static_cast<double>(attacker_str) * 0.1);
    const int64_t guard = truncToInt64(static_cast<double>(defender_def) * 0.1);
    return wrapSub(wrapAdd(wrapSub(attacker_str, defender_def), bonus), guard);
}

int64_t Enemy::ApplyFloor(int64_t d, int64_t target_hp_max) {
    // With target_hp_max 100, a d of -5 or of exactly -100 deals 1, while -101 deals 0.
    if (d > 0) return d;
    return d < wrapNeg(target_hp_max) ? 0 : 1;
}

int64_t Enemy::CriticalDamage(int64_t d, int clovers) {
    // The tenth is an integer division taken before the multiplication: d 37 with 2 clovers gives
    // 74 + 3 * 2 = 80, and a d below 10 gains nothing from clovers.
    return wrapAdd(wrapMul(2, d), wrapMul(d / 10, clovers));
}

bool Enemy::EnemyStrikes(float u, int64_t player_speed, int64_t enemy_speed) {
    // The draw picks a point on the summed speeds, and the enemy strikes when it lands past the
    // player's share. With player 30 and enemy 10, u 0.9 gives 36 and the enemy strikes; u 0.5
    // gives 20 and the player does. The sum goes through single precision, so totals above
    // 16777216 may be rounded.
    const float total = static_cast<float>(wrapAdd(player_speed, enemy_speed));
    return truncFloat(u * total) > player_speed;
}

bool Enemy::IsCritical(float u, int64_t player_luck, int64_t enemy_luck) {
    // The roll runs from 1 to about the player's luck. With player luck 10 and enemy luck 8, u
    // 0.75 gives 7 + 1 = 8, which is critical; u 0.6 gives 7, which is not.
    const int64_t c = wrapAdd(truncFloat(u * static_cast<float>(player_luck)), 1);
    return c >= enemy_luck;
}

float Enemy::HoldPeriod(int gloves) {
    // Three gloves give 0.38 seconds. From 13 gloves the period is negative, so a held press
    // strikes on every frame.
    return 0.5f - 0.04f * static_cast<float>(gloves);
}

void Enemy::ShowHeadRight(int damage, int clitical) {
    if (Hub* m = hub())
        m->ShowHeadRightEnemy(
            {enemy_id, enemy_template, enemyName, enemyMessage, hp, hp_max, {z, flipX, flipY, isAnimator}}, damage,
            clitical);
}

void Enemy::Attack() {
    Hub* m = hub();
    Player* p = thePlayer();
    // The panel's copy stops here through isClick, and a dead side or an inactive hub ends the
    // exchange before any random draw is used.
    if (!isClick || isDead || !p || p->isDead || !m || !m->isActive) return;
    auto& random = eng::engine().random();

    if (EnemyStrikes(random.value(), p->speed, speed)) {
        const int64_t d = ApplyFloor(BlowDamage(str, p->def), p->hp_max);
        if (d >= 1) {
            p->SetDamage(3);
            placeEffect("Prefabs/Common/Slash", p->gameObject());
        }
        p->hp = wrapSub(p->hp, d);
        // ExecDead sets the player's hp to 0 first, so the refresh below shows 0 and not a
        // negative number.
        if (p->hp <= 0)
            p->ExecDead();
        else
            Sound::PlaySe("se_damage", 6);
        p->RefreshTextParams();
        ShowHeadRight(0, 0);
    } else {
        int64_t d = BlowDamage(p->str, def);
        const bool critical = IsCritical(random.value(), p->luck, luck);
        if (critical) d = CriticalDamage(d, itemCount(m, item::Clover));
        // The floor comes after the critical, so it judges the final value: a blow of 0 stays 0
        // when doubled and still deals 1.
        d = ApplyFloor(d, hp_max);
        if (d >= 1) placeEffect(critical ? "Prefabs/Common/SlashB" : "Prefabs/Common/Slash", gameObject());
        hp = wrapSub(hp, d);
        if (hp > 0) {
            int damageNum = 0, cliticalNum = 0;
            if (d >= 1) {
                // HitShakeTick counts down before it moves the object, so 7 gives six jittering
                // ticks and 3 gives two; the last tick puts it back.
                if (critical)
                    cliticalNum = isClitical = 7;
                else
                    damageNum = isDamage = 3;
            }
            Sound::PlaySe("se_attack", 1);
            ShowHeadRight(damageNum, cliticalNum);
        } else {
            // A clear or a chest saves; that save must hold the rewards of the blow too.
            m->HoldSaves();
            ExecDead(false);
            // ExecDead is virtual and a subclass may blow up the stage in it, so the player is
            // looked up again.
            if (Player* pl = thePlayer()) pl->EnemyBuster(exp, gold, def, enemy_code);
            m->ReleaseSaves();
            Sound::PlaySe("se_attack_dead", 2);
            ShowHeadRight(0, 0);
        }
    }

    if (hp <= 0) {
        // The panel's copy has its own isDead and must be told to die as well. SetImitation
        // empties clear_cnt and treasure_str, so a copy treated that way adds nothing to the clear
        // count or the chest.
        if (eng::Object* panel = eng::engine().world().find("HeadRightEnemy"))
            if (eng::Object* copy = panel->child("Enemy"); copy && !copy->removed())
                if (Enemy* e = copy->get<Enemy>(); e && e != this) e->ExecDead(false);
    }
    // Marks an exchange as fought, whoever struck. EnemyJigenbakudan counts down on this flag and
    // clears it.
    if (Hub* hubNow = hub()) hubNow->isEnemyAttack = true;
}

// ---- death and the right panel's copy ------------------------------------------------------

void Enemy::ExecDead(bool isBomb) {
    // Attack, update and the stage's bombs can all end up here; this guard keeps the clear count
    // and the chest from being credited twice.
    if (isDead) return;
    hp = 0;
    timer = 0;
    isDead = true;
    isDamage = isClitical = 0;
    // A bomb's victim still flickers and is removed, but counts for nothing towards clearing or
    // the chest.
    if (isBomb) return;
    Hub* m = hub();
    if (!m) return;
    if (clear_cnt > 0) m->DelClearCnt(clear_cnt);
    if (!treasure_str.empty()) m->AddTreasureStr(treasure_str);
    m->SetTimerHeadRightHide(30);
}

// Hook for subclasses, run when the death flicker ends and just before the object is destroyed.
// The panel's copy gets here too, so an override has to check isClick.
void Enemy::EnemyFinish() {}

// Pays the rewards of a defeat and leaves the enemy alive, so it can pay again; Player::onTap uses
// it.
void Enemy::ImitationDead() {
    if (Player* p = thePlayer()) p->EnemyBuster(exp, gold, def, enemy_code);
}

// Turns this enemy into a display copy: a false isClick shuts out taps, holds and Attack, and the
// emptied rewards keep its death from counting.
void Enemy::SetImitation() {
    isClick = false;
    clear_cnt = 0;
    treasure_str = "";
}

void Enemy::SetDamage(int v) {
    isDamage = v;
}
void Enemy::SetClitical(int v) {
    isClitical = v;
}

void Enemy::SetFlipX(bool flag) {
    if (gameObject()->sprite) gameObject()->sprite->flipX = flag;
}

void Enemy::SetFlipY(bool flag) {
    if (gameObject()->sprite) gameObject()->sprite->flipY = flag;
}

void Enemy::DestroyAnimator() {
    if (gameObject()->anim) gameObject()->anim.reset();
}

}  // namespace game
