#pragma once
// The title's start area: a tap anywhere on it starts the game.
#include "game/ui/TitleMgr.h"

namespace game {

class TitleStart : public eng::Behaviour {
public:
    static void describe(eng::Describe<TitleStart>& d);

    void start() override;
    void onTap() override;

private:
    eng::Ref<TitleMgr> titleMgr;
};

}  // namespace game
