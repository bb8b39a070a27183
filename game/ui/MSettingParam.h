#pragma once
// An on/off button of the settings: each option has one button that switches it on and one
// that switches it off; the one matching the current value shows its first picture.
#include <array>
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class Hub;

class MSettingParam : public eng::Behaviour {
public:
    static void describe(eng::Describe<MSettingParam>& d);

    std::string kind;                 // "move_fade", "flash" or "sound"
    bool isFlag = true;               // the value this button stands for
    bool isBool = false;              // the value when the picture last changed
    std::array<std::string, 2> Spr;   // matching, not matching
    std::array<std::string, 2> SprJ;  // the same in Japanese; Spr where empty

    void start() override;
    void update() override;
    void onTap() override;

private:
    eng::Ref<Hub> mainMgr;
    void ShowState(bool first);
};

}  // namespace game
