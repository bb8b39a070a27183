#pragma once
// What the developer shortcuts share: the hub and the player they act on. They test nothing
// before acting (not whether play is live, not whether the player lives) and ask nothing.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class DevBtn : public eng::Behaviour {
public:
    static void describe(eng::Describe<DevBtn>& d);

protected:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;

    // Finds the hub and the player (every shortcut but BtnExp, on its first frame).
    void FindHubAndPlayer();
};

}  // namespace game
