#pragma once
// What the stage objects, the fights, the menus, the fades and the advertising ask of the main
// scene's hub. They reach it through this face, and the state of play through progress(), so
// the hub may use them without their using it back.
#include <cstdint>
#include <optional>
#include <string>

#include "game/data/Tool.h"
#include "game/progress/Progress.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

// How a panel copy of a stage object stands: its rotation, its flips and whether it moves.
struct CopyLook {
    float z = 0;
    bool flipX = false;
    bool flipY = false;
    bool isAnimator = true;
};

// An enemy as the right panel shows it.
struct EnemyView {
    int enemy_id = 0;
    std::string enemy_template;
    std::string enemy_name;
    std::string enemy_message;
    int64_t hp = 0;
    int64_t hp_max = 0;
    CopyLook look;
};

// Values the left panel shows in place of the player's own; a value left unset is the player's.
struct HeadLeftValues {
    std::optional<int64_t> level{}, gold{}, exp{}, hp{}, str{}, def{}, speed{}, luck{}, hp_max{};
};

class Hub : public eng::Behaviour {
public:
    Hub() : progress_(Progress::Current()) {}

    // The hub of the running scene, or null when it has none.
    static Hub* Find();

    Progress& progress() { return progress_; }
    const Progress& progress() const { return progress_; }
    // How many of item `id` the player holds; 0 for an id outside the record.
    int itemCount(int id) const { return progress_.item(id); }

    // ---- the play of the scene, outliving none of it ------------------------------------------
    bool isActive = false;  // play is live: taps on the stage, the idle clock and the keys act
    int64_t max = Tool::max;
    int64_t max_up = 99999999999999LL;
    int clear_cnt = 0;
    bool isBomberAll = false;
    std::string base_title;
    std::string base_message;
    bool isEnemyAttack = false;
    bool isDialog = false;
    bool isContinue = false;
    std::string bgmKind;
    bool isAdInterstitial = false;

    // ---- stage moves and the endings --------------------------------------------------------
    virtual void StageMove(const std::string& code) = 0;
    virtual void EndBlackFadeIn() = 0;
    virtual void EndBlackFadeOut() = 0;
    virtual void EndWhiteFlash() = 0;
    virtual void StartAllBlackFadeIn() = 0;
    virtual void EndAllBlackFadeIn() = 0;
    virtual void StartAllWhiteFadeIn() = 0;
    virtual void EndAllWhiteFadeIn() = 0;

    // ---- the save and the progress of a stage -----------------------------------------------
    virtual void LoadPlayerPrefs() = 0;
    virtual void SavePlayerPrefs() = 0;
    void HoldSaves() { progress_.HoldSaves(); }
    void ReleaseSaves() { progress_.ReleaseSaves(); }
    virtual void DelClearCnt(int cnt) = 0;
    virtual void AddTreasureStr(const std::string& s) = 0;
    virtual void EnemyDestroyAll() = 0;

    // ---- panels and menus -------------------------------------------------------------------
    virtual void RefreshHeadLeft(const HeadLeftValues& shown = {},
                                 const std::optional<std::string>& message = std::nullopt) = 0;
    virtual void RefreshHeadLeftMessage(const std::optional<std::string>& message) = 0;
    virtual void SetTimerHeadRightHide(int t) = 0;
    virtual void ShowHeadRightBase(const std::string& title, const std::string& message) = 0;
    virtual void ShowHeadRightParts(const std::string& parts_code, const std::string& parts_name,
                                    const std::string& parts_message, const CopyLook& look) = 0;
    // The enemy in the right panel; a hit of `damage_num` or `clitical_num` shakes its copy.
    virtual void ShowHeadRightEnemy(const EnemyView& enemy, int damage_num, int clitical_num) = 0;
    virtual void SelectBuild(int id, const std::string& buildName, const std::string& buildMessage,
                             const std::string& buildMessage2) = 0;
    virtual void ShowHeadRightItem(int item_id, const std::string& item_name, const std::string& item_message,
                                   bool isNumber) = 0;
    virtual void ShowMMain() = 0;
    virtual void ShowMItem() = 0;
    virtual void ShowMShop() = 0;
    virtual void ShowMSetting() = 0;
    virtual void MItemSelect(int item_id, eng::Vec3 position) = 0;
    virtual void RefreshMShop() = 0;

    // ---- continue after death ---------------------------------------------------------------
    virtual void ContinueOffer() = 0;
    virtual void ContinueComplete() = 0;
    virtual void ContinueReopen() = 0;

protected:
    Progress& progress_;
};

}  // namespace game
