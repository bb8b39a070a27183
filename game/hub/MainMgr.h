#pragma once
// The hub of the main scene: the main loop, the idle clock, stage moves, the moments of the
// save, the status panels and the menus. The state of play it shows under its own names is
// the session's Progress; the rest of the game reaches the hub through Hub.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Records.h"
#include "game/data/Tool.h"
#include "game/hub/HeadRightPanel.h"
#include "game/hub/SaveNotice.h"
#include "game/progress/Hub.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class Player;
class Stage;
class StairUp;

class MainMgr : public Hub {
public:
    MainMgr();
    static void describe(eng::Describe<MainMgr>& d);

    // The hub of the running scene, or null when it has none. Every class finds it here.
    static MainMgr* Find();

    // One idle step is due every this many wall-clock ticks (100 ns each).
    static constexpr int64_t kIdleStepTicks = 10000001;

    // ---- text labels of the canvas, bound in the scene ----------------------------------
    eng::ObjRef HeadLeftLevel, HeadLeftGold, HeadLeftExp, HeadLeftHp, HeadLeftStr, HeadLeftDef, HeadLeftSpeed,
        HeadLeftLuck, HeadLeftRank, HeadLeftMessage;
    eng::ObjRef HeadRightEnemyHp, HeadRightEnemyName, HeadRightEnemyMessage;
    eng::ObjRef HeadRightBaseTitle, HeadRightBaseMessage;
    eng::ObjRef HeadRightItemName, HeadRightItemMessage;
    eng::ObjRef HeadRightPartsName, HeadRightPartsMessage;
    eng::ObjRef HeadRightBuildTitle, HeadRightBuildMessage, HeadRightBuildMessage2;
    eng::ObjRef MItemName, MItemMessage, MItemNum;
    eng::ObjRef MShopHp, MShopStr, MShopDef, MShopSpeed, MShopLuck, MShopHpPrice, MShopStrPrice, MShopDefPrice,
        MShopSpeedPrice, MShopLuckPrice;

    // ---- state of play: the session's progress under the hub's names -----------------------
    std::vector<int>& is_clear;
    std::vector<int>& is_treasure;
    std::vector<int>& is_treasure_get;
    int& num_item_max;
    std::vector<int>& num_item;
    int& flag_max;
    std::vector<int>& flag;
    int& stage_id;
    int& stage_id_max;
    std::string& stage_code;
    int& is_deadProcess;
    int& settingSound;
    bool& isMoveFade;
    bool& isFlash;

    // ---- scene steps ----------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    // Closing the game or leaving it in the background keeps what was won since the last save.
    void onPause() override;

    // ---- main loop and stage moves ----------------------------------------------------------
    void StageMove(const std::string& code) override;
    void EndBlackFadeIn() override;
    void EndBlackFadeOut() override;
    void StartMap();
    void EndWhiteFlash() override;
    void StartAllBlackFadeIn() override;
    void EndAllBlackFadeIn() override;
    void StartAllWhiteFadeIn() override;
    void EndAllWhiteFadeIn() override;
    // The scene a true ending loads, by the cat amulets held.
    std::string TrueEndingScene() const;

    // ---- idle clock -------------------------------------------------------------------------
    // The scene's player paid what it is owed up to `now` (IdleClock), on this hub's target.
    uint64_t IdleCatchUp(int64_t now);
    uint64_t IdleCatchUpStepwise(int64_t now);

    // ---- menus -------------------------------------------------------------------------------
    void MenuSelected(const std::string& menu);
    void ClearMenu();
    void ShowMMain() override;
    void ShowMItem() override;
    void ShowMShop() override;
    void ShowMSetting() override;
    void MItemSelect(int item_id, eng::Vec3 position) override;
    void MItemSelectClear();
    void RefreshMShop() override;
    const std::string& selectedMenuNow() const { return selectedMenu; }

    // ---- continue after death -------------------------------------------------------------
    void ContinueOffer() override;
    void ContinueYes();
    void ContinueNo();
    void ContinueComplete() override;
    // The offer takes a choice again after a try that came to nothing (no video, a video
    // closed early or one that failed to show); otherwise the dead player would be stuck.
    void ContinueReopen() override;

    // ---- save data --------------------------------------------------------------------------
    void LoadPlayerPrefs() override;
    void SavePlayerPrefs() override;
    void InitParamsPlayerDead();
    void DelClearCnt(int cnt) override;
    void AddTreasureStr(const std::string& s) override;

    // ---- the stage blast of a bomb ----------------------------------------------------------
    void EnemyDestroyAll() override;

    // ---- status panels ----------------------------------------------------------------------
    // The player's values, or those given in their place; no message keeps the last one.
    void RefreshHeadLeft(const HeadLeftValues& shown = {},
                         const std::optional<std::string>& message = std::nullopt) override;
    void RefreshHeadLeftMessage(const std::optional<std::string>& message) override;
    void HideHeadLeft();
    void ShowHeadLeft();
    void HideHeadRight();
    void SetTimerHeadRightHide(int t) override;
    void ShowHeadRightBase(const std::string& title, const std::string& message) override;
    void ShowHeadRightItem(int item_id, const std::string& item_name, const std::string& item_message,
                           bool isNumber) override;
    void ShowHeadRightParts(const std::string& parts_code, const std::string& parts_name,
                            const std::string& parts_message, const CopyLook& look) override;
    void ShowHeadRightBuild(const std::string& build_title, const std::string& build_message,
                            const std::string& build_message2);
    // Deselects the other buildings of the stage, puts the selector on the building(s)
    // numbered `id` and names it in the building view.
    void SelectBuild(int id, const std::string& buildName, const std::string& buildMessage,
                     const std::string& buildMessage2) override;
    void ShowHeadRightEnemy(const EnemyView& enemy, int damage_num, int clitical_num) override;

    // Read-only views of private state, for the game's own checks and tools.
    const std::string& kindHeadRight() const { return kind_headRight; }
    int timerHeadRight() const { return timerHeadRightHide; }
    int nowEnemyId() const { return now_enemy_id; }
    int64_t targetTicksNow() const { return progress_.targetTicks; }
    void setTargetTicks(int64_t t) { progress_.targetTicks = t; }
    const std::string& treasureStrNow() const { return treasure_str; }

private:
    // ---- panels (found at creation) ---------------------------------------------------------
    eng::ObjRef ObjHeadLeft, ObjCPHeadLeft, ObjHeadRightEnemy, ObjCPHeadRightEnemy, ObjHeadRightBase,
        ObjCPHeadRightBase, ObjHeadRightItem, ObjCPHeadRightItem, ObjHeadRightParts, ObjCPHeadRightParts,
        ObjHeadRightBuild, ObjCPHeadRightBuild, ObjCPMShop;

    // ---- singletons of the scene ------------------------------------------------------------
    // The menu, fade, item-picture and advertising singletons are kept as the objects that
    // carry them; carried<T>() finds the behaviour when the hub calls on one, and nothing once
    // its object is gone.
    eng::ObjRef menuBtnMain, menuBtnItem, menuBtnShop, menuBtnRefresh, menuBtnSetting;
    eng::ObjRef black, white, allBlack, allWhite;
    eng::Ref<Stage> stage;
    eng::Ref<Player> player;
    eng::ObjRef headRightItemDisp;
    eng::ObjRef adInterstitial, adReward;
    eng::Ref<StairUp> stairUp;
    eng::ObjRef treasure;

    // ---- private state ----------------------------------------------------------------------
    SaveNotice saveNotice;
    std::string kind_headRight;
    std::string selectedMenu = "main";
    int now_enemy_id = 0;
    int timerHeadRightHide = 0;
    std::string head_left_message;
    std::string treasure_str;
    std::string stage_code_init = kHomeStage;
    int64_t& targetTicks;
    // After the fields it works on.
    HeadRightPanel headRight_;

    Player* playerNow();
    // The behaviour of class T on an object the hub keeps, or null.
    template <class T>
    static T* carried(const eng::ObjRef& r) {
        eng::Object* o = r.get();
        return o ? o->get<T>() : nullptr;
    }
    // A fade or flash is under way; its end decides when play goes live.
    bool seamRunning() const;
    // The end of a move or flash: play goes live, unless a menu was opened meanwhile, which
    // keeps play stopped until the menu closes.
    void makePlayLive();
    // The common steps of opening a menu; false when the menu is already open.
    bool openMenu(const std::string& kind, const std::string& templatePath, const std::string& copyName,
                  const std::string& title);
    void linkScene();
    void findStageObjects();
    // saved: the code came from the save data at start; otherwise a stage move asked for it.
    void keepStagePlayable(bool saved);
    void switchHeadRight(const std::string& kind);
    void showHeadRightView(const std::string& view, bool on);
    eng::Object* placePanelCopy(const std::string& templatePath, const std::string& name, eng::Object* panel);
    static void setLabel(const eng::ObjRef& label, const std::string& text);
    static void setBar(eng::Object* bar, int64_t value, int64_t full);
};

}  // namespace game
