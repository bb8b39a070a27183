#pragma once
// A volume button of the settings: a step up or down, in tenths, kept between 0 and 10.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class Hub;

class MSettingSound : public eng::Behaviour {
public:
    static void describe(eng::Describe<MSettingSound>& d);

    int param = 1;  // the step added to the volume

    void awake() override;
    void onTap() override;
    void ChangeParam(int v);

private:
    eng::Ref<Hub> mainMgr;
};

}  // namespace game
