/*
 * Moves one figure by its velocity my, which drops by 0.002 each fixed step. Reaching height 0
 * sets my to 0.05 whatever the fall speed was, and mode 1 keeps that from happening twice.
 */
#include "game/endings/FallEnemy.h"

#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(FallEnemy);

void FallEnemy::describe(eng::Describe<FallEnemy>& d) {
    d.field("mode", &FallEnemy::mode).field("my", &FallEnemy::my);
}

void FallEnemy::start() {
    eng::Object* o = gameObject();
    // A random value of 0.25 gives -1.5, and 0.5 the middle.
    o->position.x = eng::engine().random().value() * 6 - 3;
    o->position.y = 7;
}

void FallEnemy::fixedUpdate() {
    eng::Object* o = gameObject();
    my -= 0.002f;
    if (mode == 1 && o->position.y > 8) {
        eng::engine().world().destroy(o);
        return;
    }
    if (mode == 0 && o->position.y <= 0) {
        mode = 1;
        my = 0.05f;
    }
    o->position.y += my;
}

}  // namespace game
