#include "game/ui/BtnExp.h"

#include "game/combat/Enemy.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BtnExp, DevBtn);

void BtnExp::onTap() {
    eng::Object* stage = eng::engine().world().findPath("Stage/StageA");
    if (!stage) return;
    // A copy: paying may level the player up and change the stage's children.
    const auto children = stage->children();
    for (const auto& c : children) {
        if (c->name().rfind("Enemy", 0) != 0) continue;
        if (Enemy* e = c->get<Enemy>(); e && e->isClick) e->ImitationDead();
    }
}

}  // namespace game
