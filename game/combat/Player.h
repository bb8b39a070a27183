#pragma once
// The player character: statistics, gold, experience, shop prices and per-level increments;
// growth from defeated enemies, idle income, the hit shake and the death sequence.
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "game/combat/Position.h"
#include "game/progress/Progress.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;

class Player : public eng::Behaviour {
    // The session's state of play; the nineteen values below are its statistics.
    Progress& progress_;

public:
    // The statistics, the shop's prices and its increments under the player's names (see
    // PlayerStats); a new player holds a new game's until the hub loads the save.
    int64_t& level;
    int64_t& gold;
    int64_t& exp;  // experience still needed for the next level; counts down
    int64_t& hp;
    int64_t& str;
    int64_t& def;
    int64_t& speed;
    int64_t& luck;
    int64_t& hp_max;
    int64_t& hp_price;
    int64_t& str_price;
    int64_t& def_price;
    int64_t& speed_price;
    int64_t& luck_price;
    int64_t& hp_up;
    int64_t& str_up;
    int64_t& def_up;
    int64_t& speed_up;
    int64_t& luck_up;

private:
    int isDamage = 0;
    int isClitical = 0;

public:
    int64_t gold_max = 0;

private:
    Position3 position_org;
    int timer = 0;
    int levelupTimer = 0;
    std::mt19937 rnd;

public:
    std::string params_export;
    std::string params_import;
    bool isDead = false;

private:
    eng::Ref<Hub> mainMgr;

public:
    Player();
    static void describe(eng::Describe<Player>& d);

    void start() override;
    void fixedUpdate() override;
    void onTap() override;

    void RefreshTextParams();
    void rendererEnable(bool r);
    void SetDamage(int v);
    void SetClitical(int v);
    void EnergyCrystal();
    void GoldPod();
    void ExecDead();
    void EnemyBuster(int64_t enemy_exp, int64_t enemy_gold, int64_t enemy_def, int enemy_code);

    // The per-step arithmetic of the idle income without an object, for the hub's catch-up.
    // Health after one crystal step (n = count of item 0; n < 1 leaves hp as it is).
    static int64_t EnergyCrystalStep(int64_t hp, int64_t hp_max, int n);
    // Gold after adding v under the wallet cap of n_wallet wallets; cap receives the cap used.
    static int64_t AddGoldStep(int64_t gold, int64_t v, int n_wallet, int64_t& cap);

    // Read access for tests and panels.
    int damageShake() const { return isDamage; }
    int cliticalShake() const { return isClitical; }
    int deathTimer() const { return timer; }
    int levelupTicks() const { return levelupTimer; }
    const Position3& restingPosition() const { return position_org; }

private:
    void AddHp(int64_t v);
    void AddGold(int64_t v);
    void paramsCheck();
    void deadTick();
    void shakeTick();
    Hub* hub();
};

}  // namespace game
