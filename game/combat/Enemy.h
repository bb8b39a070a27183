#pragma once
// Every enemy placed in a stage, and the base of the special enemies. A fight is a series of
// exchanges started by the player's press: each one a speed roll decides who strikes.
#include <cstdint>
#include <string>

#include "game/combat/Position.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class Enemy : public eng::Behaviour {
private:
    eng::ObjRef mainCamera;
    eng::ObjRef main;  // the camera part of "Main Camera"; the view itself is the platform's
    Position3 mousePos;
    float touch_timer = 0;
    bool isOshippa = true;

public:
    int64_t hp = 5;

protected:
    int64_t hp_max = 5;

public:
    int64_t str = 1;
    int64_t def = 1;
    int64_t speed = 1;
    int64_t gold = 1;
    int64_t exp = 1;
    int64_t luck = 1;
    int clear_cnt = 1;
    std::string treasure_str = "A";
    std::string enemyName = "ENEMY NAME";
    std::string enemyNameJ = "敵の名前";
    std::string enemyMessage = "ENEMY MESSAGE HERE";
    std::string enemyMessageJ = "メッセージ欄です。";
    int enemy_id = 1;
    int enemy_code = 1;
    std::string enemy_template = "Enemy001";
    bool isClick = true;

protected:
    bool isDead = false;
    int isDamage = 0;
    int isClitical = 0;
    Position3 position_org;
    float z = 0;
    bool flipX = false;
    bool flipY = false;
    bool isAnimator = true;
    int timer = 0;
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;

public:
    static void describe(eng::Describe<Enemy>& d);

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTap() override;

    virtual void EnemyFinish();
    virtual void SetImitation();
    virtual void ExecDead(bool isBomb);

    void ImitationDead();
    void SetDamage(int v);
    void SetClitical(int v);
    void SetFlipX(bool flag);
    void SetFlipY(bool flag);
    void DestroyAnimator();

    // Read access for the right panel, tests and subclasses' callers.
    int64_t GetHpMax() const { return hp_max; }
    bool IsDead() const { return isDead; }
    int damageShake() const { return isDamage; }
    int cliticalShake() const { return isClitical; }
    float rotationZ() const { return z; }
    bool spriteFlipX() const { return flipX; }
    bool spriteFlipY() const { return flipY; }
    bool hasAnimator() const { return isAnimator; }
    float touchTimer() const { return touch_timer; }
    bool holdToAttack() const { return isOshippa; }

    // The damage of one blow before the zero rule: str − def + trunc(str × 0.1) − trunc(def × 0.1).
    static int64_t BlowDamage(int64_t attacker_str, int64_t defender_def);
    // The zero rule: a blow at or below 0 deals 1, or 0 when more negative than −target_hp_max.
    static int64_t ApplyFloor(int64_t d, int64_t target_hp_max);
    // A critical blow: twice the damage plus a tenth per clover.
    static int64_t CriticalDamage(int64_t d, int clovers);
    // True when the enemy strikes, for a uniform draw u in [0, 1].
    static bool EnemyStrikes(float u, int64_t player_speed, int64_t enemy_speed);
    // True when the player's blow is critical, for a uniform draw u in [0, 1].
    static bool IsCritical(float u, int64_t player_luck, int64_t enemy_luck);
    // The hold-to-attack period with n gloves, in seconds.
    static float HoldPeriod(int gloves);

private:
    void Attack();
    void ShowHeadRight(int damage, int clitical);
    Hub* hub();
    Player* thePlayer();
};

}  // namespace game
