/*
 * Moves and fades one picture by its status: 0 rises and fades in over about twenty fixed steps,
 * 100 rests, any other value drifts on and fades out. writeAlpha copies the opacity to the sprite,
 * if there is one.
 */
#include "game/endings/EndingPicture.h"

#include <algorithm>

#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(EndingPicture);

void EndingPicture::describe(eng::Describe<EndingPicture>& d) {
    d.field("aliveTimer", &EndingPicture::aliveTimer)
        .field("status", &EndingPicture::status)
        .field("alpha", &EndingPicture::alpha);
}

void EndingPicture::awake() {
    status = 0;
    gameObject()->position.y = -0.2f;
    alpha = 0;
    writeAlpha();
}

void EndingPicture::writeAlpha() {
    if (eng::Sprite* s = gameObject()->sprite.get()) s->color.a = alpha;
}

void EndingPicture::fixedUpdate() {
    eng::Object* o = gameObject();
    if (status == 100) return;
    if (status == 0) {
        alpha = std::min(alpha + 0.05f, 1.0f);
        writeAlpha();
        o->position.y += 0.01f;
        if (o->position.y >= 0) status = 100;
        return;
    }
    o->position.y += 0.01f;
    // Fading starts from the current alpha, so a picture sent away early is gone sooner.
    alpha -= 0.05f;
    if (alpha < 0)
        eng::engine().world().destroy(o);
    else
        writeAlpha();
}

}  // namespace game
