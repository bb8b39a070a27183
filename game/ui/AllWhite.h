#pragma once
// The slow fade to white after the cat is tapped, before a true ending.
#include "game/ui/ScreenFade.h"

namespace game {

class AllWhite : public ScreenFade {
public:
    static void describe(eng::Describe<AllWhite>&) {}

    void start() override { slowStart(); }
    void fixedUpdate() override;

    void FadeIn() { beginFadeIn(); }
};

}  // namespace game
