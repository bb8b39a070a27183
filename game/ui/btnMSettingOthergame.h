#pragma once
// Opens the maker's page of other games in the device's app store.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class btnMSettingOthergame : public eng::Behaviour {
public:
    static void describe(eng::Describe<btnMSettingOthergame>&) {}
    void onTap() override;
};

}  // namespace game
