#pragma once
// Scripted sequences that wait a number of seconds between steps (the endings use them).
// A sequence belongs to an object and ends, its remaining steps unrun, when that object is
// removed: destroyed, or left behind by a scene change. A null owner's sequence never runs.
#include <functional>
#include <optional>
#include <vector>

#include "platform/scene/Object.h"

namespace eng {

class Sequences {
public:
    struct Step {
        double wait;  // seconds to wait before running fn
        std::function<void()> fn;
    };
    // A sequence whose steps are all known at its start.
    void start(Object* owner, std::vector<Step> steps);
    // A sequence whose waits are known only as it goes: `step` runs after `firstWait` seconds
    // and returns how long to wait before it runs again, or nothing to end the sequence.
    // Time left over in a frame carries into the next wait, so long sequences do not drift.
    using Next = std::function<std::optional<double>()>;
    void start(Object* owner, double firstWait, Next step);
    // Advances every sequence by dt seconds of game time.
    void update(double dt);
    // Forgets the sequences whose owner is gone (a scene change; those of objects that
    // survive it go on).
    void dropGone();
    size_t count() const { return running_.size(); }

private:
    struct Running {
        ObjRef owner;
        Next step;
        double wait = 0;
        double waited = 0;
        bool done = false;
    };
    std::vector<Running> running_;
};

}  // namespace eng
