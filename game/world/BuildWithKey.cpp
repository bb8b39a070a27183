/*
 * Hands the key given at construction to Build's message and tap helpers.
 */
#include "game/world/BuildWithKey.h"

namespace game {

void BuildWithKey::start() {
    Build::start();
    SecondMessageWithoutKey(key_.item_id, key_.missing, key_.missingJ);
}

void BuildWithKey::onTap() {
    TapWithKey(key_.item_id);
}

}  // namespace game
