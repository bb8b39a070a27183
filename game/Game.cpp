#include "game/Game.h"

#include "game/progress/Progress.h"

namespace game {

eng::GameInfo info() {
    eng::GameInfo g;
    g.name = "Tap Tower";
    g.windowTitle = "Tap Tower";
    g.installName = "taptower";
    g.version = TT_VERSION;
    // Where every player's progress already lives: keep it.
    g.dataOrg = "taptower";
    g.dataApp = "TapTower";
    g.firstScene = "Title";
    g.savedGameKey = "stage_code";
    g.houseInterstitialEnglish = "The tower is waiting. Keep climbing!";
    g.houseRewardedEnglish = "Watch to the end to keep climbing.";
    g.houseInterstitialJapanese = "塔が待っています。登り続けよう！";
    g.houseRewardedJapanese = "最後まで見て、登り続けよう。";
    g.adLabelJapanese = "広告";
    g.adCloseInJapanese = "あと{n}秒で閉じられます";
    // Space retries the stage and Escape opens the menu; Return and RightShift are the makers'
    // shortcuts (attack, take every enemy's reward), read only in runs with --developer.
    g.keys = {eng::Key::Space, eng::Key::Escape, eng::Key::Return, eng::Key::RightShift};
    g.developerScene = "Main";
    g.developerLayout = "Prefabs/Developer";
    g.textStoreKeys = Progress::TextKeys();
    g.keysHelpEnglish =
        "Escape  back (the phone's back key): leaves a menu, answers a dialog\n"
        "Space   reloads the current stage (not after a fall)\n";
    g.keysHelpJapanese =
        "Escape  戻る（スマートフォンの戻るキー）: メニューを閉じる、ダイアログに答える\n"
        "Space   今のステージを読み込み直す（倒れている間は不可）\n";
    return g;
}

}  // namespace game
