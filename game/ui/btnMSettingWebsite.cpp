#include "game/ui/btnMSettingWebsite.h"

#include "game/data/Tool.h"
#include "game/ui/NativeDialog.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(btnMSettingWebsite);

void btnMSettingWebsite::onTap() {
    // Without a page of its own the game says what it keeps, which is the whole policy.
    if (Tool::policy_url.empty()) {
        NativeDialog::ShowOne(this,
                              "Privacy: this game collects nothing. There is no account and no tracking, and "
                              "nothing is sent anywhere. Your progress is saved only on this device.",
                              "プライバシー：このゲームは何も集めません。アカウントも追跡もなく、どこにも何も"
                              "送りません。進行データはこの端末の中だけに保存されます。",
                              nullptr);
        return;
    }
    NativeDialog::OpenPage(this, Tool::policy_url);
}

}  // namespace game
