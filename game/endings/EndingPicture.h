#pragma once
// One picture of a true ending: it rises into place while fading in, waits, and drifts on
// upward while fading out once sent away.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class EndingPicture : public eng::Behaviour {
public:
    static void describe(eng::Describe<EndingPicture>& d);

    float aliveTimer = 5;
    int status = 0;

    void awake() override;
    void fixedUpdate() override;

    // Starts the way out; the picture removes itself once transparent.
    void SendAway() { status = 999; }

private:
    float alpha = 0;
    void writeAlpha();
};

}  // namespace game
