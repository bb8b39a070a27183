#pragma once
// The cat the player has been looking for: its first tap ends the game with a true ending.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;

class CharaCat : public eng::Behaviour {
protected:
    eng::Ref<Hub> mainMgr;

private:
    bool isClick = true;

public:
    static void describe(eng::Describe<CharaCat>& d);

    void start() override;
    void onTap() override;
};

}  // namespace game
