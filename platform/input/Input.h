#pragma once
// Pointer (mouse or touch) and the few keys the game reads.
#include <array>
#include <optional>

#include "platform/input/Keys.h"
#include "platform/scene/Object.h"

namespace eng {

class World;
struct View;

class Input {
public:
    bool pointerHeld() const { return held_; }
    Vec2 pointerScreen() const { return pos_; }
    bool keyHeld(Key k) const { return keys_[static_cast<int>(k)]; }

    // Fed by the backends and the driver.
    void press(Vec2 at) {
        held_ = true;
        pos_ = at;
        pendingPress_ = at;
    }
    void move(Vec2 at) { pos_ = at; }
    void release() { held_ = false; }
    void setKey(Key k, bool down) { keys_[static_cast<int>(k)] = down; }
    // The press since the last frame, once.
    std::optional<Vec2> takePress() {
        auto p = pendingPress_;
        pendingPress_.reset();
        return p;
    }

private:
    bool held_ = false;
    Vec2 pos_;
    std::optional<Vec2> pendingPress_;
    std::array<bool, static_cast<int>(Key::Count)> keys_{};
};

// The topmost active object whose hit area contains the screen point: canvas objects above the
// world, then higher draw order, then nearer (smaller z), then later in scene order.
Object* hitAt(const World& world, const View& view, Vec2 screen);
// The screen rectangle of an object's hit area (x, y top left, w, h), or false without one.
bool hitRect(const Object& o, const View& view, float out[4]);

}  // namespace eng
