#pragma once
// A buy button of the shop: one purchase of a growth value per tap, or as many as the gold
// pays for. Every purchase doubles that value's price.
#include <cstdint>
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class BtnMShopBuy : public eng::Behaviour {
public:
    static void describe(eng::Describe<BtnMShopBuy>& d);

    std::string kind;  // "hp", "str", "def", "speed" or "luck"
    bool is_all = false;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTap() override;

    // Why a purchase at this price cannot be made, for the label "Reason" under a button: no
    // wallet to keep gold in, a wallet whose cap is below the price, or simply too little gold;
    // empty when it can be made.
    static std::string WhyNot(int64_t gold, int64_t price, int wallets, bool japanese);

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;
    int all_timer = 0;

    // The price and growth value of this button's statistic; both null for an unknown kind.
    struct Stat {
        int64_t* price = nullptr;
        int64_t* param = nullptr;
    };
    Stat stat() const;
    int64_t GetPrice(const Hub& m) const;
    int64_t GetParam(const Hub& m) const;
    void SetBuyParam();
    // Brings the please-wait sign into view (x 0) or out of it (x 100).
    static void moveWaitSign(float x);
};

}  // namespace game
