#pragma once
// A button of the continue offer. A tap is taken only while the offer accepts a choice; the
// chosen button blinks and makes its choice on the 42nd fixed tick after the tap.
#include <array>
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class MainMgr;

class ContinueBtn : public eng::Behaviour {
public:
    static void describe(eng::Describe<ContinueBtn>& d);

    int timer = 0;
    int state = 0;  // 0 waiting for a tap, 100 chosen and blinking
    // Element 1 is the Japanese picture; the template's own picture is the English one.
    std::array<std::string, 2> Spr;

    void awake() override;
    void start() override;
    void onTap() override;
    void fixedUpdate() override;

protected:
    eng::Ref<MainMgr> mainMgr;
    virtual void Choose(MainMgr&) {}
};

}  // namespace game
