#pragma once
// The settings screen's reminder for a player who forgets: the keys of a window and where the
// save lives, in the display language; the same words as --help.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class MSettingHelp : public eng::Behaviour {
public:
    static void describe(eng::Describe<MSettingHelp>&) {}

    void awake() override;
};

}  // namespace game
