#include "platform/input/Input.h"

#include <cmath>
#include <tuple>

#include "platform/render/View.h"
#include "platform/scene/World.h"

namespace eng {

bool hitRect(const Object& o, const View& view, float out[4]) {
    if (!o.hit || !o.hit->enabled) return false;
    Vec2 s = o.worldScale();
    float k = view.unitPixels(o);
    float w = std::fabs(o.hit->w * s.x) * k, h = std::fabs(o.hit->h * s.y) * k;
    Vec2 c = view.toScreen(o);
    c.x += o.hit->x * s.x * k;
    c.y -= o.hit->y * s.y * k;
    out[0] = c.x - w / 2;
    out[1] = c.y - h / 2;
    out[2] = w;
    out[3] = h;
    return true;
}

Object* hitAt(const World& world, const View& view, Vec2 p) {
    Object* best = nullptr;
    std::tuple<int, int, float> bestKey{};
    world.forEach([&](Object& o) {
        float r[4];
        if (!hitRect(o, view, r)) return;
        if (p.x < r[0] || p.x > r[0] + r[2] || p.y < r[1] || p.y > r[1] + r[3]) return;
        int order = o.sprite ? o.sprite->order : (o.label ? o.label->order : 0);
        std::tuple<int, int, float> key{o.onCanvas() ? 1 : 0, order, -o.worldPosition().z};
        if (!best || key >= bestKey) {
            best = &o;
            bestKey = key;
        }
    });
    return best;
}

}  // namespace eng
