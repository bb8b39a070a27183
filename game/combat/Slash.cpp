#include "game/combat/Slash.h"

#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(Slash);

void Slash::OnAnimationFinish() {
    eng::engine().world().destroy(gameObject());
}

// The effect's only animation event is the end of its one run.
void Slash::onAnimationEvent(const std::string& /*event*/) {
    OnAnimationFinish();
}

}  // namespace game
