#pragma once
// A full-screen sprite that darkens or lights the playfield at the seams of play. The four
// effects share this layout; each counts fixed ticks and animates only its sprite's alpha,
// leaving what happens at the end to the hub, which it calls back.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;

class ScreenFade : public eng::Behaviour {
public:
    static void describe(eng::Describe<ScreenFade>& d);

    // True while the effect runs (fading or flashing).
    bool running() const { return state != 0; }
    float alphaNow() const { return alpha; }
    int stateNow() const { return state; }

protected:
    float x = 0, y = 0;
    float x_hide = 0, y_hide = 0;
    int timer = 0;
    int state = 0;
    float alpha = 0;
    eng::Ref<Hub> mainMgr;

    // The first-frame values of the fades that show at the playfield and are put away after.
    void startAtPlayfield();
    void writeAlpha();
    // Every move of the sprite puts it at depth 0.
    void place(float px, float py);

    // Shows the sprite transparent where the effect stands and starts fading it in.
    void beginFadeIn();

    // The slow fades over the whole scene before an ending: transparent from the first frame,
    // they never fade back, since their end leaves the scene.
    void slowStart();
    // One fixed tick; true on the tick the sprite turns opaque.
    bool slowTick();
};

}  // namespace game
