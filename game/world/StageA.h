#pragma once
// The root of every stage template: announces the stage to the hub at creation, evaluates
// its story conditions and numbers its enemies on its first frame.
#include <string>
#include <vector>

#include "game/world/Condition.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class Hub;
class Stage;

class StageA : public eng::Behaviour {
public:
    static void describe(eng::Describe<StageA>& d);

    int stage_id = 0;
    std::string stage_code = "Map";
    std::string stageName;
    std::string stageNameJ;
    std::string stageMessage;
    std::string stageMessageJ;
    std::string treasure_str = "AAAAA";
    int have_item_id = 0;
    int clear_cnt = 99999;
    std::vector<Condition> conditions;

    void awake() override;
    void start() override;

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Stage> stage;
};

}  // namespace game
