/*
 * Hands the policy address held by Tool to the device to open.
 */
#include "game/ui/btnMSettingWebsite.h"

#include "game/data/Tool.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(btnMSettingWebsite);

void btnMSettingWebsite::onTap() {
    eng::engine().device().openUrl(Tool::policy_url);
}

}  // namespace game
