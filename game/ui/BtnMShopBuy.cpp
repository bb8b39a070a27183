#include "game/ui/BtnMShopBuy.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Items.h"
#include "game/data/Tool.h"
#include "game/data/Wrap.h"
#include "game/progress/Hub.h"
#include "game/ui/NativeDialog.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(BtnMShopBuy);

void BtnMShopBuy::describe(eng::Describe<BtnMShopBuy>& d) {
    d.field("kind", &BtnMShopBuy::kind)
        .field("is_all", &BtnMShopBuy::is_all)
        .field("mainMgr", &BtnMShopBuy::mainMgr)
        .field("player", &BtnMShopBuy::player)
        .field("all_timer", &BtnMShopBuy::all_timer);
}

void BtnMShopBuy::start() {
    auto& world = eng::engine().world();
    mainMgr = world.findOfType<Hub>();
    player = world.findOfType<Player>();
    all_timer = 0;
}

// The pointers reach into the live Player, so each use fetches them anew and none are kept. With
// the player gone both are null, as for an unknown kind.
BtnMShopBuy::Stat BtnMShopBuy::stat() const {
    Player* p = player.get();
    if (!p) return {};
    if (kind == "hp") return {&p->hp_price, &p->hp_up};
    if (kind == "str") return {&p->str_price, &p->str_up};
    if (kind == "def") return {&p->def_price, &p->def_up};
    if (kind == "speed") return {&p->speed_price, &p->speed_up};
    if (kind == "luck") return {&p->luck_price, &p->luck_up};
    return {};
}

int64_t BtnMShopBuy::GetPrice(const Hub& m) const {
    const int64_t* v = stat().price;
    return v ? *v : m.max;
}

int64_t BtnMShopBuy::GetParam(const Hub& m) const {
    const int64_t* v = stat().param;
    return v ? *v : m.max_up;
}

void BtnMShopBuy::update() {
    const Hub* m = mainMgr.get();
    const Player* p = player.get();
    eng::Object* o = gameObject();
    if (!m || !p || !o->sprite) return;
    o->sprite->enabled = p->gold >= GetPrice(*m) && GetParam(*m) < m->max;
    if (eng::Object* r = o->child("Reason"); r && r->label)
        r->label->text = WhyNot(p->gold, GetPrice(*m), m->itemCount(item::Wallet), NativeDialog::Japanese());
}

// Without this a price simply has no button: a new player, who holds no wallet, sees a shop
// that will not sell and no reason why.
std::string BtnMShopBuy::WhyNot(int64_t gold, int64_t price, int wallets, bool japanese) {
    if (gold >= price) return "";
    if (wallets < 1) return japanese ? "ウォレットがない" : "NO WALLET TO KEEP GOLD";
    if (const int64_t cap = Tool::GetMaxWallet(wallets); cap < price) {
        const std::string n = Tool::GetLongToDispString(cap);
        return japanese ? "ウォレットが小さい（上限" + n + "）" : "WALLET TOO SMALL (MAX " + n + ")";
    }
    return japanese ? "ゴールドが足りない" : "NOT ENOUGH GOLD";
}

void BtnMShopBuy::onTap() {
    const Hub* m = mainMgr.get();
    const Player* p = player.get();
    if (!m || !p) return;
    if (p->gold < GetPrice(*m) || GetParam(*m) >= m->max) return;
    Sound::PlaySe("se_buy", 3);
    if (!is_all) {
        SetBuyParam();
        return;
    }
    moveWaitSign(0);
    // The buy-all waits one fixed tick, so the sign is on screen while it runs.
    all_timer = 1;
}

void BtnMShopBuy::fixedUpdate() {
    if (all_timer <= 0) return;
    const int was = all_timer;
    all_timer = all_timer - 1;
    if (was != 1) return;
    SetBuyParam();
    // Put away on every way out of the purchase, whatever was bought: the tap tests the growth
    // value against another ceiling than the purchase does, so a buy-all at the cap gets here
    // with its sign up and buys nothing.
    moveWaitSign(100);
}

void BtnMShopBuy::moveWaitSign(float x) {
    if (eng::Object* sign = eng::engine().world().findPath("MShop/waitplease")) {
        eng::Vec3 at = sign->worldPosition();
        at.x = x;
        sign->setWorldPosition(at);
    }
}

void BtnMShopBuy::SetBuyParam() {
    Hub* m = mainMgr.get();
    Player* p = player.get();
    if (!m || !p) return;
    const Stat st = stat();
    int64_t* price = st.price;
    int64_t* param = st.param;
    if (!price || !param) {
        // An unknown kind buys nothing, but a buy-all still puts its sign away.
        if (is_all) {
            moveWaitSign(100);
            m->RefreshMShop();
        }
        return;
    }
    if (p->gold < *price || *param >= m->max_up) return;
    const int64_t step = kind == "hp" ? 10 : 1;
    if (!is_all) {
        p->gold = wrapSub(p->gold, *price);
        *param = wrapAdd(*param, step);
        *price = wrapAdd(*price, *price);
        if (*param > m->max_up) *param = m->max_up;
        m->RefreshMShop();
        return;
    }
    while (p->gold >= *price) {
        if (*param >= m->max_up) break;
        if (*price == 0) {
            // A price of nothing (only a hand-edited save gives one) stays nothing when
            // doubled: the loop would buy step by step up to the cap, so jump to where it ends.
            const uint64_t gap = static_cast<uint64_t>(m->max_up) - static_cast<uint64_t>(*param);
            const uint64_t steps = (gap + static_cast<uint64_t>(step) - 1) / static_cast<uint64_t>(step);
            *param = wrapAdd(*param, static_cast<int64_t>(steps * static_cast<uint64_t>(step)));
            break;
        }
        p->gold = wrapSub(p->gold, *price);
        *param = wrapAdd(*param, step);
        *price = wrapAdd(*price, *price);
    }
    moveWaitSign(100);
    m->RefreshMShop();
}

}  // namespace game
