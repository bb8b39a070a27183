/*
 * Lifts its object at a steady pace and destroys it at a fixed height.
 */
#include "game/combat/Levelup.h"

#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(Levelup);

void Levelup::fixedUpdate() {
    eng::Object* o = gameObject();
    o->position.y += 0.02f;
    if (o->position.y >= 5.0f) eng::engine().world().destroy(o);
}

}  // namespace game
