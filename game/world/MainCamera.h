#pragma once
// Fits the 9:16 portrait playfield to the screen: a taller screen shows more above and below,
// never less at the sides.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class MainCamera : public eng::Behaviour {
public:
    static void describe(eng::Describe<MainCamera>&) {}
    void awake() override;
    // The factor the view's vertical half-size is multiplied by for a screen of w x h pixels.
    static float FitFactor(int screenW, int screenH);
};

}  // namespace game
