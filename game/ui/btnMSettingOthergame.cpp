#include "game/ui/btnMSettingOthergame.h"

#include "game/data/Tool.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(btnMSettingOthergame);

void btnMSettingOthergame::onTap() {
    auto& device = eng::engine().device();
    // Any platform but iOS gets the Android store's page.
    device.openUrl(device.platform() == eng::PlatformKind::IOS ? Tool::author_url_ios : Tool::author_url_android);
}

}  // namespace game
