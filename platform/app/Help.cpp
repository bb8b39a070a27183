/*
 * Joins the version, key and save texts from strings; the functions that take a language answer in
 * English for anything but Japanese.
 */
#include "platform/app/Help.h"

namespace eng {

std::string versionText(const GameInfo& game) {
    return game.installName + " " + game.version;
}

std::string keysHelp(const GameInfo& game, Language language) {
    // A non-empty keys text must end in its own newline, or F11 runs on from it.
    if (language == Language::Japanese) return game.keysHelpJapanese + "F11     全画面表示の切り替え\n";
    return game.keysHelpEnglish + "F11     fullscreen and back\n";
}

std::string saveHelp(const std::string& storePath, Language language) {
    if (language == Language::Japanese)
        return "セーブデータ: " + storePath + "（起動ごとのバックアップ " + storePath + ".bak1〜.bak3）\n";
    return "The save is kept in " + storePath + ", with a backup from each of the last three starts beside it (" +
           storePath + ".bak1 to .bak3).\n";
}

}  // namespace eng
