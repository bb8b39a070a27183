#pragma once
// The stage host: removes the current stage and copies the next stage template under the
// scene object "Stage".
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class Hub;

class Stage : public eng::Behaviour {
public:
    static void describe(eng::Describe<Stage>& d);

    std::string treasure_str = "AAAAA";
    int have_item_id = 0;

    void awake() override;
    void SetStage(const std::string& code);

private:
    eng::ObjRef objStage;
    eng::Ref<Hub> mainMgr;
};

}  // namespace game
