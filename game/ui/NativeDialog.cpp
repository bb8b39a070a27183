/*
 * Gives the game's one- and two-button messages and its outside links one route to the device's
 * dialogs. Both Show methods go through labelled, so the labels are set anew right before the
 * dialog, and OpenPage falls back on ShowOne.
 */
#include "game/ui/NativeDialog.h"

#include "platform/app/Engine.h"

namespace game {

namespace {
eng::Dialogs& labelled() {
    eng::Dialogs& d = eng::engine().dialogs();
    d.setLabels("Yes", "No", "Close");
    return d;
}
}  // namespace

bool NativeDialog::Japanese() {
    return eng::engine().device().isJapanese();
}

void NativeDialog::ShowOne(eng::Owner owner, const std::string& english, const std::string& japanese,
                           std::function<void()> onClose) {
    labelled().showOneButton(owner, "", Japanese() ? japanese : english, std::move(onClose));
}

void NativeDialog::ShowTwo(eng::Owner owner, const std::string& english, const std::string& japanese,
                           std::function<void(bool)> onAnswer) {
    labelled().showTwoButton(owner, "", Japanese() ? japanese : english, std::move(onAnswer));
}

void NativeDialog::OpenPage(eng::Owner owner, const std::string& url) {
    // A page that opened needs no dialog; on failure the message carries the address, so the
    // player can still read it.
    if (eng::engine().device().openUrl(url)) return;
    ShowOne(owner, "The page could not be opened:\n" + url, "ページを開けませんでした：\n" + url, nullptr);
}

}  // namespace game
