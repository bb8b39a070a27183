/*
 * Destroys its object once the jail flag is set, checking at creation for earlier visits and on
 * every fixed update for a flag set during this one.
 */
#include "game/world/PartsRouya.h"

#include "game/data/Flags.h"
#include "game/world/StageRules.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(PartsRouya, Parts);

void PartsRouya::awake() {
    Parts::awake();
    RemoveIfOpen();
}

void PartsRouya::fixedUpdate() {
    Parts::fixedUpdate();
    RemoveIfOpen();
}

void PartsRouya::RemoveIfOpen() {
    if (!Gone() && FlagSet(mainMgr.get(), flag::JailOpen)) eng::engine().world().destroy(gameObject());
}

}  // namespace game
