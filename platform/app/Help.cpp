#include "platform/app/Help.h"

namespace eng {

std::string versionText() { return std::string("taptower ") + TT_VERSION; }

std::string keysHelp(Language language) {
    if (language == Language::Japanese)
        return "Escape  戻る（スマートフォンの戻るキー）: メニューやダイアログを閉じる\n"
               "Space   今のステージを読み込み直す\n"
               "F11     全画面表示の切り替え\n";
    return "Escape  back (the phone's back key): leaves a menu or a dialog\n"
           "Space   reloads the current stage\n"
           "F11     fullscreen and back\n";
}

std::string saveHelp(const std::string& storePath, Language language) {
    if (language == Language::Japanese)
        return "セーブデータ: " + storePath + "（起動ごとのバックアップ " + storePath + ".bak1〜.bak3）\n";
    return "The save is kept in " + storePath + ", with a backup from each of the last three starts beside it (" +
           storePath + ".bak1 to .bak3).\n";
}

}  // namespace eng
