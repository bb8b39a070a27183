// The menu bar's menus over the stage: the item menu, the shop and the settings, each a fresh
// copy of its screen while it is open, and the way back to the stage.
#include <string>

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Tool.h"
#include "game/hub/MainMgr.h"
#include "game/ui/AllBlack.h"
#include "game/ui/AllWhite.h"
#include "game/ui/Black.h"
#include "game/ui/MenuBtn.h"
#include "game/ui/White.h"
#include "game/world/HeadRightItemDisp.h"
#include "platform/app/Engine.h"

namespace game {

namespace {

void destroyNamed(const char* name) {
    auto& world = eng::engine().world();
    if (eng::Object* o = world.find(name)) world.destroy(o);
}

}  // namespace

// True while at least one of the four effects runs; one that is not carried counts as not running.
bool MainMgr::seamRunning() const {
    const auto runs = [](const ScreenFade* f) { return f && f->running(); };
    return runs(carried<Black>(black)) || runs(carried<White>(white)) || runs(carried<AllBlack>(allBlack)) ||
           runs(carried<AllWhite>(allWhite));
}

// Under an open menu play stays stopped; ShowMMain starts it when that menu closes.
void MainMgr::makePlayLive() {
    if (selectedMenu == "main") isActive = true;
}

// The name is stored even when it is none of the four kinds, but then the buttons stay as they
// are.
void MainMgr::MenuSelected(const std::string& menu) {
    selectedMenu = menu;
    static const char* const kKinds[] = {"main", "item", "shop", "setting"};
    // Same order as kKinds: the loop below pairs button i with kind i.
    const eng::ObjRef* buttons[] = {&menuBtnMain, &menuBtnItem, &menuBtnShop, &menuBtnSetting};
    bool known = false;
    for (const char* k : kKinds) known = known || menu == k;
    if (!known) return;
    for (int i = 0; i < 4; ++i)
        if (MenuBtn* b = carried<MenuBtn>(*buttons[i])) {
            b->isSelected = menu == kKinds[i];
            b->SpriteChange();
        }
    if (menu == "shop")
        if (eng::Object* o = ObjCPMShop.get()) o->setActive(true);
}

// Names that are not found are skipped, so this can be called with no menu open. The shop's own
// object is only switched off, because the next opening of the shop switches the same one on
// again.
void MainMgr::ClearMenu() {
    destroyNamed("MItem");
    destroyNamed("MShop");
    if (eng::Object* o = ObjCPMShop.get()) o->setActive(false);
    destroyNamed("MSetting");
    MItemSelectClear();
}

void MainMgr::ShowMMain() {
    Player* p = playerNow();
    if (isActive || (p && p->isDead)) return;
    // During a stage move or a flash, going live here would let the stage be tapped half-built
    // or behind the flash: the back key then only closes an open menu and the fade's end
    // makes play live.
    const bool seam = seamRunning();
    // With "main" already selected there is no menu to close, so the running fade is left to
    // finish.
    if (seam && selectedMenu == "main") return;
    ClearMenu();
    Sound::PlaySe("se_decision", 8);
    ShowHeadRightBase("", "");
    MenuSelected("main");
    // During a fade isActive is not raised here; the "main" selected above is what lets
    // makePlayLive raise it later.
    if (!seam) isActive = true;
}

// Returns false, changing nothing, when this kind is already selected and play is stopped or the
// player is dead. A second tap on the item menu while it is open does nothing, for example, while
// a tap on the shop swaps the screens. True means the menu was selected, even if its template gave
// no screen.
bool MainMgr::openMenu(const std::string& kind, const std::string& templatePath, const std::string& copyName,
                       const std::string& title) {
    Player* p = playerNow();
    if (selectedMenu == kind && (!isActive || (p && p->isDead))) return false;
    ClearMenu();
    isActive = false;
    auto& eng = eng::engine();
    if (eng.templates().load(templatePath))
        if (eng::Object* screen = eng.templates().instantiate(templatePath)) {
            screen->setName(copyName);
            screen->position = eng::Vec3{0, 0, 0};
        }
    if (kind == "shop")
        if (eng::Object* o = ObjCPMShop.get()) o->setActive(true);
    // A single space, since ShowHeadRightBase replaces an empty message with base_message.
    ShowHeadRightBase(title, " ");
    MenuSelected(kind);
    Sound::PlaySe("se_decision", 8);
    return true;
}

void MainMgr::ShowMItem() {
    // The selector is parked once more because openMenu did so before this copy of the screen
    // existed.
    if (openMenu("item", "Prefabs/MItem", "MItem", "ITEM")) MItemSelectClear();
}

void MainMgr::ShowMShop() {
    if (openMenu("shop", "Prefabs/MShop", "MShop", "SHOP")) RefreshMShop();
}

void MainMgr::ShowMSetting() {
    openMenu("setting", "Prefabs/MSetting", "MSetting", "SETTING");
}

void MainMgr::MItemSelect(int item_id, eng::Vec3 position) {
    auto& world = eng::engine().world();
    if (eng::Object* sel = world.findPath("MItem/MItemSelector")) sel->setWorldPosition(position);
    // An id outside the table counts as none held.
    const int held = item_id >= 0 && item_id < static_cast<int>(num_item.size()) ? num_item[item_id] : 0;
    ShowHeadRightItem(item_id, Tool::GetItemName(item_id), Tool::GetItemMessage(item_id, held, true), true);
    HeadRightItemDisp* icon = world.findOfType<HeadRightItemDisp>();
    headRightItemDisp = icon ? icon->gameObject() : nullptr;
    if (icon) icon->SetSprite(item_id);
    Sound::PlaySe("se_select", 10);
}

// The selector is moved far up to y 999, not destroyed, so the next MItemSelect can find it and
// bring it back.
void MainMgr::MItemSelectClear() {
    if (eng::Object* sel = eng::engine().world().findPath("MItem/MItemSelector"))
        sel->setWorldPosition(eng::Vec3{0, 999, 0});
}

void MainMgr::RefreshMShop() {
    Player* p = playerNow();
    if (!p) return;
    // A stat that has reached its limit shows "-" in place of a price.
    const auto priceOr = [](bool open, int64_t price) {
        return open ? Tool::GetLongToDispString(price) : std::string("-");
    };
    setLabel(MShopHp, Tool::GetLongToDispString(p->hp_up));
    // Hp is closed by comparing hp_up with max_up, the other four by comparing the stat's value
    // with max.
    setLabel(MShopHpPrice, priceOr(p->hp_up < max_up, p->hp_price));
    setLabel(MShopStr, Tool::GetLongToDispString(p->str_up));
    setLabel(MShopStrPrice, priceOr(p->str < max, p->str_price));
    setLabel(MShopDef, Tool::GetLongToDispString(p->def_up));
    setLabel(MShopDefPrice, priceOr(p->def < max, p->def_price));
    setLabel(MShopSpeed, Tool::GetLongToDispString(p->speed_up));
    setLabel(MShopSpeedPrice, priceOr(p->speed < max, p->speed_price));
    setLabel(MShopLuck, Tool::GetLongToDispString(p->luck_up));
    setLabel(MShopLuckPrice, priceOr(p->luck < max, p->luck_price));
    p->RefreshTextParams();
}

}  // namespace game
