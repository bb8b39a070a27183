#pragma once
// Who a callback left with a service (a dialog answer, an advertising event) belongs to. The
// service holds the callback through its owner's handle and drops it, unrun, once the owner
// is gone: destroyed, or left behind by a scene change. The callback may then safely capture
// its behaviour's `this`.
#include "platform/scene/Object.h"

namespace eng {

class Owner {
public:
    // A callback of the object o; none runs for a null o.
    Owner(Object* o) : ref_(o), owned_(true) {}                          // NOLINT: implicit from the owning object
    Owner(const Behaviour* b) : Owner(b ? b->gameObject() : nullptr) {}  // NOLINT: its object
    // A callback of the engine itself, which outlives every scene. It must capture nothing
    // that belongs to a scene.
    static Owner engine() { return Owner(); }

    bool gone() const { return owned_ && !ref_; }

private:
    Owner() = default;
    ObjRef ref_;
    bool owned_ = false;
};

}  // namespace eng
