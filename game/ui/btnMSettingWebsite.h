#pragma once
// Opens the privacy policy in the browser.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class btnMSettingWebsite : public eng::Behaviour {
public:
    static void describe(eng::Describe<btnMSettingWebsite>&) {}
    void onTap() override;
};

}  // namespace game
