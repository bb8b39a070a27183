/*
 * Runs the main scene: it pays the idle time owed to the player, moves between stages behind a
 * black fade, and starts the endings. awake links the scene's objects, start loads the save and
 * sets the saved stage, and update then works frame by frame while isActive is true. A stage move
 * clears isActive, and play goes live again only at the end of the chain StageMove,
 * EndBlackFadeIn, EndBlackFadeOut. The state of play is held in the session's Progress, which the
 * hub's reference members name, so writing one of them changes what is saved.
 */
#include "game/hub/MainMgr.h"

#include "game/Session.h"
#include "game/ads/AdInterstitial.h"
#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Items.h"
#include "game/data/PEnemy.h"
#include "game/data/Tool.h"
#include "game/hub/IdleClock.h"
#include "game/ui/AllBlack.h"
#include "game/ui/AllWhite.h"
#include "game/ui/Black.h"
#include "game/world/Stage.h"
#include "game/world/StairUp.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(MainMgr);

namespace {

// An object by name or path, whether shown or not: panels start hidden in the scene.
eng::Object* findAnyObject(const std::string& nameOrPath) {
    // A text with a slash is taken as a full path, any other as a bare name. The plain find goes
    // first, and the walk over the whole world is made only when it comes back empty.
    auto& world = eng::engine().world();
    if (nameOrPath.find('/') != std::string::npos) return world.findPath(nameOrPath, true);
    if (eng::Object* o = world.find(nameOrPath)) return o;
    eng::Object* found = nullptr;
    world.forEach(
        [&](eng::Object& o) {
            // The walk runs on after a hit, so the test on found keeps the first match instead of
            // the last.
            if (!found && o.name() == nameOrPath) found = &o;
        },
        true);
    return found;
}

// The object carrying the one instance of a class that the hub reaches only through it.
eng::ObjRef objectOfClass(const char* className) {
    // With no instance in the scene the reference stays empty, and carried() later turns it into
    // null, which the callers take as "do without it".
    eng::Behaviour* b = eng::engine().world().findOfClass(className);
    return b ? eng::ObjRef(b->gameObject()) : eng::ObjRef();
}

}  // namespace

// The references are bound to the fields of progress_, a member of the base class that is
// therefore built before them. headRight_ is given the hub's own panel fields and a callback
// holding this, so it works on this very hub and cannot outlive it.
MainMgr::MainMgr()
    : is_clear(progress_.is_clear),
      is_treasure(progress_.is_treasure),
      is_treasure_get(progress_.is_treasure_get),
      num_item_max(progress_.num_item_max),
      num_item(progress_.num_item),
      flag_max(progress_.flag_max),
      flag(progress_.flag),
      stage_id(progress_.stage_id),
      stage_id_max(progress_.stage_id_max),
      stage_code(progress_.stage_code),
      is_deadProcess(progress_.is_deadProcess),
      settingSound(progress_.settingSound),
      isMoveFade(progress_.isMoveFade),
      isFlash(progress_.isFlash),
      targetTicks(progress_.targetTicks),
      headRight_(kind_headRight, timerHeadRightHide, now_enemy_id,
                 [this](const std::string& view, bool on) { showHeadRightView(view, on); }) {
    // A new hub starts the state of play afresh; its first frame loads the save over it.
    progress_.ResetHub();
}

namespace {

// A saved field of the hub, described where it lives: in the session's progress.
template <class M>
auto kept(M Progress::*member) {
    // Only the member pointer is captured. The hub is passed in at each access, so one description
    // serves whichever hub is asked about.
    return [member](MainMgr& m) -> M& { return m.progress().*member; };
}

}  // namespace

// Builds the table through which fields are reached by name. Ordinary members are given as member
// pointers; those declared as references go through at() and kept(), because C++ has no pointer to
// a reference member. A new field of Progress shown by the hub needs the second form. The strings
// are the lookup names, so changing one cuts off whoever uses the old name.
void MainMgr::describe(eng::Describe<MainMgr>& d) {
    d.field("HeadLeftLevel", &MainMgr::HeadLeftLevel)
        .field("HeadLeftGold", &MainMgr::HeadLeftGold)
        .field("HeadLeftExp", &MainMgr::HeadLeftExp)
        .field("HeadLeftHp", &MainMgr::HeadLeftHp)
        .field("HeadLeftStr", &MainMgr::HeadLeftStr)
        .field("HeadLeftDef", &MainMgr::HeadLeftDef)
        .field("HeadLeftSpeed", &MainMgr::HeadLeftSpeed)
        .field("HeadLeftLuck", &MainMgr::HeadLeftLuck)
        .field("HeadLeftRank", &MainMgr::HeadLeftRank)
        .field("HeadLeftMessage", &MainMgr::HeadLeftMessage)
        .field("HeadRightEnemyHp", &MainMgr::HeadRightEnemyHp)
        .field("HeadRightEnemyName", &MainMgr::HeadRightEnemyName)
        .field("HeadRightEnemyMessage", &MainMgr::HeadRightEnemyMessage)
        .field("HeadRightBaseTitle", &MainMgr::HeadRightBaseTitle)
        .field("HeadRightBaseMessage", &MainMgr::HeadRightBaseMessage)
        .field("HeadRightItemName", &MainMgr::HeadRightItemName)
        .field("HeadRightItemMessage", &MainMgr::HeadRightItemMessage)
        .field("HeadRightPartsName", &MainMgr::HeadRightPartsName)
        .field("HeadRightPartsMessage", &MainMgr::HeadRightPartsMessage)
        .field("HeadRightBuildTitle", &MainMgr::HeadRightBuildTitle)
        .field("HeadRightBuildMessage", &MainMgr::HeadRightBuildMessage)
        .field("HeadRightBuildMessage2", &MainMgr::HeadRightBuildMessage2)
        .field("MItemName", &MainMgr::MItemName)
        .field("MItemMessage", &MainMgr::MItemMessage)
        .field("MItemNum", &MainMgr::MItemNum)
        .field("MShopHp", &MainMgr::MShopHp)
        .field("MShopStr", &MainMgr::MShopStr)
        .field("MShopDef", &MainMgr::MShopDef)
        .field("MShopSpeed", &MainMgr::MShopSpeed)
        .field("MShopLuck", &MainMgr::MShopLuck)
        .field("MShopHpPrice", &MainMgr::MShopHpPrice)
        .field("MShopStrPrice", &MainMgr::MShopStrPrice)
        .field("MShopDefPrice", &MainMgr::MShopDefPrice)
        .field("MShopSpeedPrice", &MainMgr::MShopSpeedPrice)
        .field("MShopLuckPrice", &MainMgr::MShopLuckPrice)
        .field("ObjHeadLeft", &MainMgr::ObjHeadLeft)
        .field("ObjCPHeadLeft", &MainMgr::ObjCPHeadLeft)
        .field("ObjHeadRightEnemy", &MainMgr::ObjHeadRightEnemy)
        .field("ObjCPHeadRightEnemy", &MainMgr::ObjCPHeadRightEnemy)
        .field("ObjHeadRightBase", &MainMgr::ObjHeadRightBase)
        .field("ObjCPHeadRightBase", &MainMgr::ObjCPHeadRightBase)
        .field("ObjHeadRightItem", &MainMgr::ObjHeadRightItem)
        .field("ObjCPHeadRightItem", &MainMgr::ObjCPHeadRightItem)
        .field("ObjHeadRightParts", &MainMgr::ObjHeadRightParts)
        .field("ObjCPHeadRightParts", &MainMgr::ObjCPHeadRightParts)
        .field("ObjHeadRightBuild", &MainMgr::ObjHeadRightBuild)
        .field("ObjCPHeadRightBuild", &MainMgr::ObjCPHeadRightBuild)
        .field("ObjCPMShop", &MainMgr::ObjCPMShop)
        .field("menuBtnMain", &MainMgr::menuBtnMain)
        .field("menuBtnItem", &MainMgr::menuBtnItem)
        .field("menuBtnShop", &MainMgr::menuBtnShop)
        .field("menuBtnRefresh", &MainMgr::menuBtnRefresh)
        .field("menuBtnSetting", &MainMgr::menuBtnSetting)
        .field("black", &MainMgr::black)
        .field("white", &MainMgr::white)
        .field("allBlack", &MainMgr::allBlack)
        .field("allWhite", &MainMgr::allWhite)
        .field("stage", &MainMgr::stage)
        .field("player", &MainMgr::player)
        .field("headRightItemDisp", &MainMgr::headRightItemDisp)
        .field("adInterstitial", &MainMgr::adInterstitial)
        .field("adReward", &MainMgr::adReward)
        .field("stairUp", &MainMgr::stairUp)
        .field("treasure", &MainMgr::treasure)
        .field("kind_headRight", &MainMgr::kind_headRight)
        .field("selectedMenu", &MainMgr::selectedMenu)
        .field("now_enemy_id", &MainMgr::now_enemy_id)
        .field("timerHeadRightHide", &MainMgr::timerHeadRightHide)
        .field("isActive", &MainMgr::isActive)
        .field("max", &MainMgr::max)
        .field("max_up", &MainMgr::max_up)
        .field("clear_cnt", &MainMgr::clear_cnt)
        .at("is_clear", kept(&Progress::is_clear))
        .at("is_treasure", kept(&Progress::is_treasure))
        .at("is_treasure_get", kept(&Progress::is_treasure_get))
        .field("head_left_message", &MainMgr::head_left_message)
        .at("num_item_max", kept(&Progress::num_item_max))
        .at("num_item", kept(&Progress::num_item))
        .at("flag_max", kept(&Progress::flag_max))
        .at("flag", kept(&Progress::flag))
        .field("isBomberAll", &MainMgr::isBomberAll)
        .field("treasure_str", &MainMgr::treasure_str)
        .at("stage_id", kept(&Progress::stage_id))
        .at("stage_id_max", kept(&Progress::stage_id_max))
        .at("stage_code", kept(&Progress::stage_code))
        .field("stage_code_init", &MainMgr::stage_code_init)
        .field("base_title", &MainMgr::base_title)
        .field("base_message", &MainMgr::base_message)
        .field("isEnemyAttack", &MainMgr::isEnemyAttack)
        .at("targetTicks", kept(&Progress::targetTicks))
        .field("isDialog", &MainMgr::isDialog)
        .field("isContinue", &MainMgr::isContinue)
        .at("is_deadProcess", kept(&Progress::is_deadProcess))
        .field("bgmKind", &MainMgr::bgmKind)
        .at("settingSound", kept(&Progress::settingSound))
        .at("isMoveFade", kept(&Progress::isMoveFade))
        .at("isFlash", kept(&Progress::isFlash))
        .field("isAdInterstitial", &MainMgr::isAdInterstitial);
}

// Lets code that knows only the Hub interface reach the running hub without including this class.
Hub* Hub::Find() {
    return MainMgr::Find();
}

// The session remembers the hub, so the world is searched only when that reference is empty or its
// object is being removed. Without a session, or with no hub in the scene, the result is null and
// callers must test it.
MainMgr* MainMgr::Find() {
    Session* s = Session::current();
    if (!s) return nullptr;
    // A hub on its way out (a scene change at the end of this frame) is not the one to find.
    if (!s->hub || s->hub->gameObject()->removed()) s->hub = eng::engine().world().findOfType<MainMgr>();
    return s->hub.get();
}

// Looks the player up again when the kept reference has gone empty, so it also finds one created
// after linkScene ran. It can still return null, which is why its users here test the result.
Player* MainMgr::playerNow() {
    if (!player) player = eng::engine().world().findOfType<Player>();
    return player.get();
}

// Runs before start, so the volume is read straight from the store and is in force before the rest
// of the save is loaded. The scene's objects are linked here too, since start already uses the
// stage and the panels.
void MainMgr::awake() {
    settingSound = Progress::StoredVolume(eng::engine().store());
    Tool::ChangeVolume(settingSound);
    linkScene();

    static const char* const kEffects[] = {
        "se_attack", "se_attack_dead", "se_buy",          "se_clear",   "se_continue",
        "se_damage", "se_damage_dead", "se_decision",     "se_levelup", "se_select",
        "se_stair",  "se_treasure",    "se_treasure_get", "se_refresh", "se_cat",
    };
    // PlaySe is called with these same keys, such as "se_refresh" in update, so a new effect has
    // to be added to the list as well.
    for (const char* key : kEffects) Sound::LoadSe(key, key);
    Sound::LoadBgm("bgm_main", "bgm_main");
    Sound::LoadBgm("bgm_boss", "bgm_boss");
}

// Fills the references from names fixed in the scene; renaming an object there means changing the
// text here. Most panels come in two halves, one found by name and one by its path under the
// canvas, and both are shown and hidden together. A name that is not found leaves an empty
// reference, and the panel code skips it.
void MainMgr::linkScene() {
    ObjHeadLeft = findAnyObject("HeadLeft");
    ObjCPHeadLeft = findAnyObject("Canvas/Panel/CPHeadLeft");
    ObjHeadRightEnemy = findAnyObject("HeadRightEnemy");
    ObjCPHeadRightEnemy = findAnyObject("Canvas/Panel/CPHeadRightEnemy");
    ObjHeadRightBase = findAnyObject("HeadRightBase");
    ObjCPHeadRightBase = findAnyObject("Canvas/Panel/CPHeadRightBase");
    ObjHeadRightItem = findAnyObject("HeadRightItem");
    ObjCPHeadRightItem = findAnyObject("Canvas/Panel/CPHeadRightItem");
    ObjHeadRightParts = findAnyObject("HeadRightParts");
    ObjCPHeadRightParts = findAnyObject("Canvas/Panel/CPHeadRightParts");
    ObjHeadRightBuild = findAnyObject("HeadRightBuild");
    ObjCPHeadRightBuild = findAnyObject("Canvas/Panel/CPHeadRightBuild");
    ObjCPMShop = findAnyObject("Canvas/Panel/CPMShop");

    auto& world = eng::engine().world();
    menuBtnMain = objectOfClass("MenuBtnMain");
    menuBtnItem = objectOfClass("MenuBtnItem");
    menuBtnShop = objectOfClass("MenuBtnShop");
    menuBtnRefresh = objectOfClass("MenuBtnRefresh");
    menuBtnSetting = objectOfClass("MenuBtnSetting");
    black = objectOfClass("Black");
    white = objectOfClass("White");
    allBlack = objectOfClass("AllBlack");
    allWhite = objectOfClass("AllWhite");
    // Stage and Player are held by type, as the hub calls their methods directly.
    stage = world.findOfType<Stage>();
    player = world.findOfType<Player>();
    headRightItemDisp = objectOfClass("HeadRightItemDisp");
    adInterstitial = objectOfClass("AdInterstitial");
    adReward = objectOfClass("AdReward");
}

// Must run after each SetStage, as start and EndBlackFadeIn do: these two are looked up afresh for
// the new stage, and references taken earlier would still point to the old one.
void MainMgr::findStageObjects() {
    stairUp = eng::engine().world().findOfType<StairUp>();
    treasure = objectOfClass("Treasure");
}

// The order matters: the save is loaded first because the death flag and the stage code come from
// it, the code is checked before SetStage receives it, and the stage's objects are looked up once
// the stage is set.
void MainMgr::start() {
    LoadPlayerPrefs();
    // A death left unfinished in the save is settled now. The flag is cleared afterwards so that
    // the same death is not settled twice.
    if (is_deadProcess == 1) {
        InitParamsPlayerDead();
        is_deadProcess = 0;
    }
    isActive = true;
    MenuSelected("main");
    keepStagePlayable(true);
    if (stage) stage->SetStage(stage_code);
    treasure_str = "";
    findStageObjects();
    ShowHeadRightBase("", "");
    Tool::SetCommonParams();
    PEnemy::init();
}

// Idle pay and the refresh key wait while play is stopped. Nothing is lost by that, because
// targetTicks stands still meanwhile and the first live frame pays the whole gap.
void MainMgr::update() {
    auto& eng = eng::engine();
    if (isActive) {
        const int64_t now = eng.clock().wallTicks();
        // One step is 10000001 ticks of 100 ns, just over a second, so at a normal frame rate this
        // test usually fails and the frame costs nothing more.
        if (targetTicks < now) {
            // Without a player the target is not moved, so the time stays owed until there is one
            // to pay.
            if (Player* p = playerNow()) {
                IdleCatchUp(now);
                p->RefreshTextParams();
            }
        }
        // As the refresh button: a reload would revive a dead player for free while his death
        // (and its offer) stood.
        const Player* p = playerNow();
        // The key is read as held, not as newly pressed. StageMove clears isActive, so holding it
        // down does not start another move while the fade is running.
        if (eng.input().keyHeld(eng::Key::Space) && !(p && p->isDead)) {
            Sound::PlaySe("se_refresh", 14);
            StageMove(stage_code);
        }
    }
    // Stands outside the isActive block so that it also works while an open menu keeps play
    // stopped.
    if (eng.input().keyHeld(eng::Key::Escape)) ShowMMain();
    saveNotice.Check();
}

void MainMgr::onPause() {
    SavePlayerPrefs();
}

// Tick tells when the right panel's time has run out; the two empty texts then bring back the
// stage's own title and message.
void MainMgr::fixedUpdate() {
    if (headRight_.Tick()) ShowHeadRightBase("", "");
}

// The clock is built for this one call and works through references, so the payment lands on the
// player and on targetTicks themselves. With no player it returns 0 and leaves the target alone.
uint64_t MainMgr::IdleCatchUp(int64_t now) {
    Player* p = playerNow();
    return p ? IdleClock(*p, *this, targetTicks).CatchUp(now) : 0;
}

// Moves the same target as IdleCatchUp. To compare the two, the player and the target must be put
// back between the runs, or the second finds nothing owed.
uint64_t MainMgr::IdleCatchUpStepwise(int64_t now) {
    Player* p = playerNow();
    return p ? IdleClock(*p, *this, targetTicks).CatchUpStepwise(now) : 0;
}

// ---- stage moves ----------------------------------------------------------------------------

void MainMgr::StageMove(const std::string& code) {
    // The old stage's message is emptied before the player's texts are refreshed, so that it does
    // not follow the player into the next stage.
    head_left_message = "";
    if (Player* p = playerNow()) p->RefreshTextParams();
    // The code may be stage_code itself, as when update reloads the stage; assigning a string to
    // itself is harmless. The new stage is not built yet: EndBlackFadeIn does that once the screen
    // is covered.
    stage_code = code;
    isActive = false;
    // A scene without the black fade moves at once, as with moving fades off.
    if (Black* b = isMoveFade ? carried<Black>(black) : nullptr)
        b->FadeIn();
    else
        EndBlackFadeIn();
}

// The middle of a stage move, called by the fade when the screen is covered or straight from
// StageMove when there is no fade. Everything the player should not see change happens here, and
// the save comes after it, so it holds the new stage.
void MainMgr::EndBlackFadeIn() {
    if (isAdInterstitial) {
        // Shown or not, the request is spent: an advertisement not ready yet is skipped.
        if (AdInterstitial* ad = carried<AdInterstitial>(adInterstitial)) ad->ShowInterstitial();
        isAdInterstitial = false;
    }
    // Has to come before SetStage, which would otherwise be given a code that has no template.
    keepStagePlayable(false);
    if (stage) stage->SetStage(stage_code);
    treasure_str = "";
    findStageObjects();
    ShowHeadRightBase("", "");
    // A move brings a dead player back with full health. This is done before the save below, so
    // the stored player is alive.
    if (Player* p = playerNow(); p && p->isDead) {
        p->isDead = false;
        p->hp = p->hp_max;
        p->rendererEnable(true);
        p->RefreshTextParams();
    }
    SavePlayerPrefs();
    // A screen that went black fades back even if moving fades were turned off meanwhile
    // (the settings can be opened during the fade), or it would stay black.
    Black* b = carried<Black>(black);
    // With a fade out, play stays stopped until EndBlackFadeOut; without one nothing would call
    // back, so play goes live here.
    if (b && (isMoveFade || b->alphaNow() >= 1))
        b->FadeOut();
    else
        makePlayLive();
}

// A stage the content does not have (an old save, a pasted progress text) would leave nothing
// to tap, and every save would write its code back: such a move goes home, the rest kept.
void MainMgr::keepStagePlayable(bool saved) {
    // Home is the fallback itself, so it is accepted without a check.
    if (stage_code == stage_code_init) return;
    auto& eng = eng::engine();
    if (eng.templates().load("Prefabs/Stage/" + stage_code)) return;
    const std::string home = "; going home to \"" + stage_code_init + "\"";
    if (saved)
        eng.resources().reportOnce("save data",
                                   "the saved stage \"" + stage_code + "\" is not in the game any more" + home);
    else
        eng.resources().reportOnce("stage move", "there is no stage \"" + stage_code + "\" to move to" + home);
    // Code and number are changed together, so the next save names the home stage with id 0 and
    // not a mix of two stages. The saved argument affects only the wording of the report.
    stage_code = stage_code_init;
    stage_id = 0;
}

void MainMgr::EndBlackFadeOut() {
    makePlayLive();
}

// The death reset comes first, so that the texts StageMove refreshes and the save made in
// EndBlackFadeIn both show the values after it.
void MainMgr::StartMap() {
    InitParamsPlayerDead();
    StageMove(stage_code_init);
}

void MainMgr::EndWhiteFlash() {
    makePlayLive();
}

// Nothing on this path makes play live again, since the ending scene replaces this one.
void MainMgr::StartAllBlackFadeIn() {
    isActive = false;
    // Without the full-screen fade the ending follows at once.
    if (AllBlack* f = carried<AllBlack>(allBlack))
        f->FadeIn();
    else
        EndAllBlackFadeIn();
}

// This only asks for the scene. The hub lives on until the change is made, which is why Find
// passes over a hub already being removed.
void MainMgr::EndAllBlackFadeIn() {
    eng::engine().requestScene("Endingbad");
}

void MainMgr::StartAllWhiteFadeIn() {
    isActive = false;
    if (AllWhite* f = carried<AllWhite>(allWhite))
        f->FadeIn();
    else
        EndAllWhiteFadeIn();
}

// The ending is chosen when the fade is over, by the amulets held at that moment, not at its
// start.
void MainMgr::EndAllWhiteFadeIn() {
    eng::engine().requestScene(TrueEndingScene());
}

std::string MainMgr::TrueEndingScene() const {
    return progress_.amuletsComplete() ? "Endingtrue2" : "Endingtrue";
}

}  // namespace game
