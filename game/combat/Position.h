#pragma once
// A resting position kept by objects that shake or hide (player, enemies, stairs): a plain
// record so the field table can show and set it like any other field.
#include "platform/content/Registry.h"

namespace game {

struct Position3 {
    float x = 0, y = 0, z = 0;

    Position3() = default;
    Position3(const eng::Vec3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT: implicit on purpose
    operator eng::Vec3() const { return {x, y, z}; }           // NOLINT

    static void describe(eng::Describe<Position3>& d) {
        d.field("x", &Position3::x).field("y", &Position3::y).field("z", &Position3::z);
    }
};

}  // namespace game
