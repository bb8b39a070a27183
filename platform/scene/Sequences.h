#pragma once
// Scripted sequences that wait a number of seconds between steps (the endings use them).
// A sequence belongs to an object and ends, its remaining steps unrun, when that object is
// removed: destroyed, or left behind by a scene change. A null owner's sequence never runs.
#include <functional>
#include <vector>

#include "platform/scene/Object.h"

namespace eng {

class Sequences {
public:
    struct Step {
        double wait;                // seconds to wait before running fn
        std::function<void()> fn;
    };
    void start(Object* owner, std::vector<Step> steps);
    // Advances every sequence by dt seconds of game time.
    void update(double dt);
    // Forgets the sequences whose owner is gone (a scene change; those of objects that
    // survive it go on).
    void dropGone();
    size_t count() const { return running_.size(); }

private:
    struct Running {
        ObjRef owner;
        std::vector<Step> steps;
        size_t next = 0;
        double waited = 0;
    };
    std::vector<Running> running_;
};

}  // namespace eng
