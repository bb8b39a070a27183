#pragma once
// The white flash of a cleared stage: two white ticks, two dark ticks, as many times as asked,
// then play is live again.
#include "game/ui/ScreenFade.h"

namespace game {

class White : public ScreenFade {
public:
    static void describe(eng::Describe<White>& d);

    void start() override;
    void fixedUpdate() override;

    // cnt: flashes after the first.
    void SetFlash(int cnt);

private:
    int flash_cnt = 0;
};

}  // namespace game
