#pragma once
// The bad ending: nine captions in turn while copies of one enemy rain down, then the title.
#include <memory>
#include <string>

#include "platform/content/Registry.h"
#include "platform/content/Templates.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace game {

class EndingbadMgr : public eng::Behaviour {
public:
    static void describe(eng::Describe<EndingbadMgr>& d);

    // "FallEnemy" and the number with at least three digits.
    static std::string TemplateCode(int enemy_master_id);

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    eng::ObjRef ObjText001, ObjText002, ObjText003, ObjText004, ObjText005, ObjText006, ObjText007, ObjText008,
        ObjText009;

private:
    int enemy_master_id = 1;
    std::string template_code = "FallEnemy001";
    std::shared_ptr<const eng::NodeSpec> templateFall;
    int tAnim = 60;

    void Kamishibai();
};

}  // namespace game
