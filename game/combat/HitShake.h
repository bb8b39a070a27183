#pragma once
// The hit shake shared by the player and the enemies: counters set to 3 for a hit and 7 for a
// critical hit run down one per fixed tick; while one runs, the object jitters 0.08 (hit) or
// 0.15 (critical) units from its resting position in a random one of four directions, and it
// is put back when the counter ends.
#include "game/combat/Position.h"
#include "platform/scene/Object.h"

namespace game {

// One fixed tick of the shake. drawDirection() gives 0 (down), 1 (left), 2 (right) or 3 (up);
// it is asked only when the object moves.
template <class DrawDirection>
void HitShakeTick(int& isDamage, int& isClitical, eng::Object& o, const Position3& org, DrawDirection drawDirection) {
    float a = 0;
    if (isDamage > 0) {
        --isDamage;
        if (isDamage > 0)
            a = 0.08f;
        else
            o.position = org;
    }
    if (isClitical > 0) {
        --isClitical;
        if (isClitical > 0)
            a = 0.15f;
        else
            o.position = org;
    }
    if (a <= 0) return;
    eng::Vec3 p{org.x, org.y, 0};
    switch (drawDirection()) {
        case 0:
            p.y -= a;
            break;
        case 1:
            p.x -= a;
            break;
        case 2:
            p.x += a;
            break;
        default:
            p.y += a;
            break;
    }
    o.position = p;
}

}  // namespace game
