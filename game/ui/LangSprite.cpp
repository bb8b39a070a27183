/*
 * Swaps the sprite's picture for imageJ once, on awake, when the device is Japanese.
 */
#include "game/ui/LangSprite.h"

#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(LangSprite);

void LangSprite::describe(eng::Describe<LangSprite>& d) {
    d.field("imageJ", &LangSprite::imageJ);
}

// With an empty imageJ or no sprite, the object stays as it was.
void LangSprite::awake() {
    eng::Object* o = gameObject();
    if (o->sprite && !imageJ.empty() && eng::engine().device().isJapanese()) o->sprite->image = imageJ;
}

}  // namespace game
