#pragma once
// The slow fade to black after a death in the sky, before the bad ending.
#include "game/ui/ScreenFade.h"

namespace game {

class AllBlack : public ScreenFade {
public:
    static void describe(eng::Describe<AllBlack>&) {}

    void start() override { slowStart(); }
    void fixedUpdate() override;

    void FadeIn() { beginFadeIn(); }
};

}  // namespace game
