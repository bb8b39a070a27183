#pragma once
// Pointer (mouse or touch) and the few keys the game reads.
#include <array>
#include <cstdint>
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
    // Held, and not taken by the engine for itself (see swallowKey).
    bool keyHeld(Key k) const { return keys_[static_cast<int>(k)] && !swallowed_[static_cast<int>(k)]; }

    // Fed by the backends and the driver.
    void press(Vec2 at) {
        held_ = true;
        pos_ = at;
        pendingPress_ = at;
        heldHit_.reset();
    }
    void move(Vec2 at) {
        pos_ = at;
        heldHit_.reset();
    }
    void release() {
        held_ = false;
        heldHit_.reset();
    }
    void setKey(Key k, bool down) {
        const int i = static_cast<int>(k);
        if (down && !keys_[i]) pressed_[i] = true;
        if (!down) swallowed_[i] = false;
        keys_[i] = down;
    }
    // Whether the key went down since the last time this was asked, once.
    bool takeKeyPress(Key k) {
        const bool p = pressed_[static_cast<int>(k)];
        pressed_[static_cast<int>(k)] = false;
        return p;
    }
    // The press is the engine's: the game does not see the key held until it is released.
    void swallowKey(Key k) { swallowed_[static_cast<int>(k)] = true; }
    // The press since the last frame, once.
    std::optional<Vec2> takePress() {
        auto p = pendingPress_;
        pendingPress_.reset();
        return p;
    }

    // The topmost object under the held pointer (null when nothing is held or hit there). It
    // is worked out once per frame of `world` and shared by everyone who asks in that frame,
    // so a crowd of objects asking whether the finger is on them costs one hit test, not one
    // each. An object removed since answers null.
    Object* heldTarget(const World& world, const View& view);

private:
    struct HeldHit {
        const World* world;
        uint64_t frame;
        ObjRef hit;
    };
    bool held_ = false;
    Vec2 pos_;
    std::optional<Vec2> pendingPress_;
    std::optional<HeldHit> heldHit_;
    std::array<bool, static_cast<int>(Key::Count)> keys_{};
    std::array<bool, static_cast<int>(Key::Count)> pressed_{};
    std::array<bool, static_cast<int>(Key::Count)> swallowed_{};
};

// The topmost active object whose hit area contains the screen point: canvas objects above the
// world, then higher draw order, then nearer (smaller z), then later in scene order. Only what
// lies on the screen can be pressed: a point off it, or the part of a hit area off it (or, on
// the canvas, outside the canvas), hits nothing.
Object* hitAt(const World& world, const View& view, Vec2 screen);
// The screen rectangle of an object's hit area (x, y top left, w, h), or false without one.
bool hitRect(const Object& o, const View& view, float out[4]);
// The part of the hit area a finger can reach, as above; false when there is none (no hit
// area, or all of it off screen).
bool pressableRect(const Object& o, const View& view, float out[4]);

}  // namespace eng
