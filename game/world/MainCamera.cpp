/*
 * Enlarges the camera's vertical half-size once at awake on screens narrower than 9:16.
 */
#include "game/world/MainCamera.h"

#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(MainCamera);

float MainCamera::FitFactor(int screenW, int screenH) {
    const float aspect = static_cast<float>(screenW) / static_cast<float>(screenH);
    if (aspect > 0.5625f) return 1.0f;
    // A 1080 by 2400 screen has aspect 0.45, which is 0.8 of 0.5625, so the factor is 1.25.
    return 1.0f / (aspect / 0.5625f);
}

void MainCamera::awake() {
    auto& view = eng::engine().view();
    if (view.screenH <= 0) return;
    const float aspect = static_cast<float>(view.screenW) / static_cast<float>(view.screenH);
    if (aspect > 0.5625f) return;
    view.halfSize *= FitFactor(view.screenW, view.screenH);
}

}  // namespace game
