#pragma once
// The hub of the main scene: state of play that outlives a stage, the main loop, the idle
// clock, stage moves, the save data and the status panels.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Records.h"
#include "game/data/Tool.h"
#include "game/hub/HeadRightPanel.h"
#include "game/hub/SaveNotice.h"
#include "game/progress/Progress.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class Player;
class Stage;
class StairUp;

class MainMgr : public eng::Behaviour {
    // The session's state of play; the saved fields below are its values under the hub's names.
    Progress& progress_;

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

    // ---- state of play --------------------------------------------------------------------
    bool isActive = false;
    int64_t max = Tool::max;
    int64_t max_up = 99999999999999LL;
    int clear_cnt = 0;
    std::vector<int>& is_clear;
    std::vector<int>& is_treasure;
    std::vector<int>& is_treasure_get;
    int& num_item_max;
    std::vector<int>& num_item;
    int& flag_max;
    std::vector<int>& flag;
    bool isBomberAll = false;
    int& stage_id;
    int& stage_id_max;
    std::string& stage_code;
    std::string base_title;
    std::string base_message;
    bool isEnemyAttack = false;
    bool isDialog = false;
    bool isContinue = false;
    int& is_deadProcess;
    std::string bgmKind;
    int& settingSound;
    bool& isMoveFade;
    bool& isFlash;
    bool isAdInterstitial = false;

    // The state of play this hub shows, for the classes that work on it by name.
    Progress& progress() { return progress_; }
    const Progress& progress() const { return progress_; }

    // ---- scene steps ----------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    // Closing the game or leaving it in the background keeps what was won since the last save.
    void onPause() override;

    // ---- main loop and stage moves ----------------------------------------------------------
    void StageMove(const std::string& code);
    void EndBlackFadeIn();
    void EndBlackFadeOut();
    void StartMap();
    void EndWhiteFlash();
    void StartAllBlackFadeIn();
    void EndAllBlackFadeIn();
    void StartAllWhiteFadeIn();
    void EndAllWhiteFadeIn();
    // The scene a true ending loads, by the cat amulets held.
    std::string TrueEndingScene() const;

    // ---- idle clock -------------------------------------------------------------------------
    // The scene's player paid what it is owed up to `now` (IdleClock), on this hub's target.
    uint64_t IdleCatchUp(int64_t now);
    uint64_t IdleCatchUpStepwise(int64_t now);

    // ---- menus -------------------------------------------------------------------------------
    void MenuSelected(const std::string& menu);
    void ClearMenu();
    void ShowMMain();
    void ShowMItem();
    void ShowMShop();
    void ShowMSetting();
    void MItemSelect(int item_id, eng::Vec3 position);
    void MItemSelectClear();
    void RefreshMShop();
    const std::string& selectedMenuNow() const { return selectedMenu; }

    // ---- continue after death -------------------------------------------------------------
    void ContinueOffer();
    void ContinueYes();
    void ContinueNo();
    void ContinueComplete();
    // The offer takes a choice again after a try that came to nothing (no video, a video
    // closed early or one that failed to show); otherwise the dead player would be stuck.
    void ContinueReopen();

    // ---- save data --------------------------------------------------------------------------
    void LoadPlayerPrefs();
    void SavePlayerPrefs();
    // Between these, saves wait: the one asked for is made at the release, once.
    void HoldSaves();
    void ReleaseSaves();
    void InitParamsPlayerDead();
    void DelClearCnt(int cnt);
    void AddTreasureStr(const std::string& s);

    // ---- the stage blast of a bomb ----------------------------------------------------------
    void EnemyDestroyAll();

    // ---- status panels ----------------------------------------------------------------------
    // -1 for a number means the player's current value; no message keeps the last one.
    void RefreshHeadLeft(int64_t level, int64_t gold, int64_t exp, int64_t hp, int64_t str, int64_t def, int64_t speed,
                         int64_t luck, int64_t hp_max, const std::optional<std::string>& message = std::nullopt);
    void RefreshHeadLeftMessage(const std::optional<std::string>& message);
    void HideHeadLeft();
    void ShowHeadLeft();
    void HideHeadRight();
    void SetTimerHeadRightHide(int t);
    void ShowHeadRightBase(const std::string& title, const std::string& message);
    void ShowHeadRightItem(int item_id, const std::string& item_name, const std::string& item_message, bool isNumber);
    void ShowHeadRightParts(const std::string& parts_code, const std::string& parts_name,
                            const std::string& parts_message, float z, bool flipX, bool flipY, bool isAnimator);
    void ShowHeadRightBuild(const std::string& build_title, const std::string& build_message,
                            const std::string& build_message2);
    // Deselects the other buildings of the stage, puts the selector on the building(s)
    // numbered `id` and names it in the building view.
    void SelectBuild(int id, const std::string& buildName, const std::string& buildMessage,
                     const std::string& buildMessage2);
    void ShowHeadRightEnemy(int enemy_id, const std::string& enemy_template, const std::string& enemy_name,
                            const std::string& enemy_message, int64_t hp, int64_t hp_max, int damage_num,
                            int clitical_num, float z, bool flipX, bool flipY, bool isAnimator);

    // How many of item `id` the player holds; 0 for an id outside the record.
    int itemCount(int id) const;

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
    // Kept as the objects that carry them: the menu, fade, item-picture and advertising
    // classes are reached through their objects so the hub links without them.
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
