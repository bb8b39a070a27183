// Every class of the game that content, saves or the driver can name. A new class is one line
// here; its source file says how it registers (TT_BEHAVIOUR, TT_BEHAVIOUR_DERIVED, TT_TABLE).
#include "game/Classes.h"

#include "platform/content/Registry.h"

namespace game {

// Nothing here runs by itself before main(): a program has to call this. HubBench, for one, loads
// its scene without calling it and relies on the benchmarks' main() having done so.
void registerClasses() {
    // The flag lasts for the process, not for one engine. Programs that build several engines in
    // turn, as the benchmarks do, keep working from the first call's registrations.
    static bool done = false;
    if (done) return;
    // Set before the list runs, so a call made while it is being filled returns at once. The flag
    // is a plain bool, so the first call must finish before another thread can make one.
    done = true;
    eng::Registry& r = eng::Registry::instance();

    // hub
    TT_REGISTER(r, MainMgr);
    TT_REGISTER(r, ContinueBtn);
    TT_REGISTER(r, ContinueBtnYes);
    TT_REGISTER(r, ContinueBtnNo);
    // combat
    TT_REGISTER(r, Player);
    TT_REGISTER(r, Enemy);
    TT_REGISTER(r, EnemyBakudan);
    TT_REGISTER(r, EnemyBoss);
    TT_REGISTER(r, EnemyFire);
    TT_REGISTER(r, EnemyJigenbakudan);
    TT_REGISTER(r, Slash);
    TT_REGISTER(r, Levelup);
    // world
    TT_REGISTER(r, MainCamera);
    TT_REGISTER(r, Stage);
    TT_REGISTER(r, StageA);
    TT_REGISTER(r, StairUp);
    TT_REGISTER(r, Treasure);
    TT_REGISTER(r, Item);
    TT_REGISTER(r, MagicSquare);
    TT_REGISTER(r, HeadRightItemDisp);
    TT_REGISTER(r, Parts);
    TT_REGISTER(r, PartsDaiza);
    TT_REGISTER(r, PartsSwitch);
    TT_REGISTER(r, Vase);
    TT_REGISTER(r, PartsRouya);
    TT_REGISTER(r, PartsMove);
    TT_REGISTER(r, PillarBrake);
    TT_REGISTER(r, Build);
    TT_REGISTER(r, BuildAirplain);
    TT_REGISTER(r, BuildRainbow);
    TT_REGISTER(r, BuildRock);
    TT_REGISTER(r, StageFire);
    TT_REGISTER(r, CharaCat);
    TT_REGISTER(r, PartsMimi);
    TT_REGISTER(r, PartsMimi2);
    TT_REGISTER(r, PartsSakenomono);
    // menus and screen effects
    TT_REGISTER(r, ScreenFade);
    TT_REGISTER(r, Black);
    TT_REGISTER(r, White);
    TT_REGISTER(r, AllBlack);
    TT_REGISTER(r, AllWhite);
    TT_REGISTER(r, MenuBtn);
    TT_REGISTER(r, MenuBtnMain);
    TT_REGISTER(r, MenuBtnItem);
    TT_REGISTER(r, MenuBtnShop);
    TT_REGISTER(r, MenuBtnSetting);
    TT_REGISTER(r, MenuBtnRefresh);
    TT_REGISTER(r, MItemItem);
    TT_REGISTER(r, BtnMShopBuy);
    TT_REGISTER(r, MSettingParam);
    TT_REGISTER(r, MSettingSound);
    TT_REGISTER(r, MSettingHelp);
    // The lower-case first letter is part of the class's name, here and in the three lines below;
    // the entry has to match the C++ spelling exactly.
    TT_REGISTER(r, btnMSettingReset);
    TT_REGISTER(r, btnMSettingUra);
    TT_REGISTER(r, btnMSettingWebsite);
    TT_REGISTER(r, btnMSettingOthergame);
    // title, captions and the developer shortcuts
    TT_REGISTER(r, TitleMgr);
    TT_REGISTER(r, TitleStart);
    TT_REGISTER(r, LangText);
    TT_REGISTER(r, LangSprite);
    TT_REGISTER(r, DevBtn);
    TT_REGISTER(r, BtnClear);
    TT_REGISTER(r, BtnExp);
    TT_REGISTER(r, BtnMove);
    TT_REGISTER(r, BtnParam);
    TT_REGISTER(r, BtnParam2);
    // endings
    TT_REGISTER(r, EndingbadMgr);
    TT_REGISTER(r, FallEnemy);
    TT_REGISTER(r, EndingPictures);
    TT_REGISTER(r, EndingtrueMgr);
    TT_REGISTER(r, Endingtrue2Mgr);
    TT_REGISTER(r, EndingPicture);
    TT_REGISTER(r, EndingtrueImage);
    TT_REGISTER(r, Endingtrue2Image);
    // advertising
    TT_REGISTER(r, AdBottom);
    TT_REGISTER(r, AdInterstitial);
    TT_REGISTER(r, AdReward);
    // class-wide tables
    TT_REGISTER(r, Tool);
    TT_REGISTER(r, PEnemy);
}

}  // namespace game
