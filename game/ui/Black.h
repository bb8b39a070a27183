#pragma once
// The fade through black of a stage move: in to opaque, the hub builds the new stage behind
// it, back out, and play is live again.
#include "game/ui/ScreenFade.h"

namespace game {

class Black : public ScreenFade {
public:
    static void describe(eng::Describe<Black>&) {}

    void start() override;
    void fixedUpdate() override;

    void FadeIn();
    void FadeOut();
};

}  // namespace game
