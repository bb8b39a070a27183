#pragma once
// The title scene: the caption blinks after the start tap, then the main scene loads.
#include <cstdint>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class TitleMgr : public eng::Behaviour {
public:
    static void describe(eng::Describe<TitleMgr>& d);

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    void LogoMoveFinish();
    void GoMain();

private:
    int32_t timer = 0;
    int32_t state = 0;
    eng::ObjRef ObjCPTitle;
    bool cptRenderer = true;
};

}  // namespace game
