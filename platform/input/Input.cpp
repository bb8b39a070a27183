/*
 * Turns hit areas into screen rectangles, clips them to where a finger can reach, and picks the
 * topmost object under a point. hitAt tests the objects the world visits through pressableRect,
 * which builds on hitRect; heldTarget keeps the result for the frame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/render/View.h"
#include "platform/scene/World.h"

namespace eng {

namespace {

// Where a finger can press for objects in o's space: the playfield for the world, the
// letterboxed canvas (within the playfield) for the canvas.
void reach(const Object& o, const View& view, float out[4]) {
    float w = float(view.screenW), h = float(view.screenH), x = 0, y = 0;
    if (o.onCanvas()) {
        float k = view.canvasScale();
        // On a screen of 1000 by 640 with a 360 by 640 canvas at scale 1, the region starts at x
        // 320 and is 360 wide.
        float cw = std::min(w, view.canvasW * k), ch = std::min(h, view.canvasH * k);
        x = (w - cw) / 2;
        y = (h - ch) / 2;
        w = cw;
        h = ch;
    }
    out[0] = x;
    out[1] = y;
    out[2] = w;
    out[3] = h;
}

}  // namespace

bool hitRect(const Object& o, const View& view, float out[4]) {
    if (!o.hit || !o.hit->enabled) return false;
    Vec2 s = o.worldScale();
    float k = view.unitPixels(o);
    // A mirrored object has a negative scale: the size drops the sign, while the offset below
    // keeps it and so moves to the mirrored side.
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

bool pressableRect(const Object& o, const View& view, float out[4]) {
    float r[4], b[4];
    if (!hitRect(o, view, r)) return false;
    reach(o, view, b);
    float x0 = std::max(r[0], b[0]), y0 = std::max(r[1], b[1]);
    float x1 = std::min(r[0] + r[2], b[0] + b[2]), y1 = std::min(r[1] + r[3], b[1] + b[3]);
    // Written so that NaN (a degenerate scale) counts as nothing to press.
    if (!(x1 >= x0 && y1 >= y0)) return false;
    out[0] = x0;
    out[1] = y0;
    out[2] = x1 - x0;
    out[3] = y1 - y0;
    return true;
}

Object* hitAt(const World& world, const View& view, Vec2 p) {
    // Written as a negated test so that a NaN coordinate is refused too.
    if (!(p.x >= 0 && p.y >= 0 && p.x <= float(view.screenW) && p.y <= float(view.screenH))) return nullptr;
    Object* best = nullptr;
    std::tuple<int, int, float> bestKey{};
    world.forEach([&](Object& o) {
        float r[4];
        if (!pressableRect(o, view, r)) return;
        if (p.x < r[0] || p.x > r[0] + r[2] || p.y < r[1] || p.y > r[1] + r[3]) return;
        int order = o.sprite ? o.sprite->order : (o.label ? o.label->order : 0);
        std::tuple<int, int, float> key{o.onCanvas() ? 1 : 0, order, -o.worldPosition().z};
        // The negated z makes the nearer object's key larger, and >= lets the later of two equal
        // objects win.
        if (!best || key >= bestKey) {
            best = &o;
            bestKey = key;
        }
    });
    return best;
}

Object* Input::heldTarget(const World& world, const View& view) {
    if (!held_) return nullptr;
    // A miss is cached as well, so a held finger over nothing is not tested again until the frame,
    // the world or the pointer changes.
    if (!heldHit_ || heldHit_->world != &world || heldHit_->frame != world.frame())
        heldHit_ = HeldHit{&world, world.frame(), ObjRef(hitAt(world, view, pos_))};
    return heldHit_->hit.get();
}

}  // namespace eng
