/*
 * Picks the store page for the platform and hands it to NativeDialog, which reports a page that
 * fails to open.
 */
#include "game/ui/btnMSettingOthergame.h"

#include "game/data/Tool.h"
#include "game/ui/NativeDialog.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(btnMSettingOthergame);

void btnMSettingOthergame::onTap() {
    auto& device = eng::engine().device();
    // Any platform but iOS gets the Android store's page.
    const std::string& url =
        device.platform() == eng::PlatformKind::IOS ? Tool::author_url_ios : Tool::author_url_android;
    // An unset address is answered here with a message, and OpenPage is not reached.
    if (url.empty()) {
        NativeDialog::ShowOne(this, "There is no page of other games yet.", "ほかのゲームのページはまだありません。",
                              nullptr);
        return;
    }
    NativeDialog::OpenPage(this, url);
}

}  // namespace game
