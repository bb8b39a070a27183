/*
 * Runs timed steps from one list that update advances. A fixed list of steps is wrapped into the
 * open-ended form, a function that returns its next wait, so both kinds share the same timing
 * code. Finished and ownerless entries are erased only after the loop, which keeps indices steady
 * while steps append new sequences.
 */
#include "platform/scene/Sequences.h"

#include <algorithm>
#include <memory>

namespace eng {

void Sequences::start(Object* owner, std::vector<Step> steps) {
    if (steps.empty()) return;
    auto list = std::make_shared<std::vector<Step>>(std::move(steps));
    // Shared because update copies the function before each call: a plain captured counter would
    // advance in the copy and the first step would repeat.
    auto next = std::make_shared<size_t>(0);
    const double first = (*list)[0].wait;
    start(owner, first, [list, next]() -> std::optional<double> {
        auto fn = (*list)[*next].fn;
        ++*next;
        // Read before fn runs: fn may end the owner's scene and this sequence with it.
        std::optional<double> wait;
        if (*next < list->size()) wait = (*list)[*next].wait;
        if (fn) fn();
        return wait;
    });
}

void Sequences::start(Object* owner, double firstWait, Next step) {
    running_.push_back({ObjRef(owner), std::move(step), firstWait, 0, false});
}

void Sequences::update(double dt) {
    size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        running_[i].waited += dt;
        while (!running_[i].done && running_[i].owner && running_[i].waited >= running_[i].wait) {
            // With waits of 0.5 and dt 1.2 the step runs twice and 0.2 carries over.
            running_[i].waited -= running_[i].wait;
            Next step = running_[i].step;  // may start new sequences: index, don't hold references
            std::optional<double> wait = step();
            if (wait)
                running_[i].wait = *wait;
            else
                running_[i].done = true;
        }
    }
    std::erase_if(running_, [](const Running& r) { return !r.owner || r.done; });
}

void Sequences::dropGone() {
    std::erase_if(running_, [](const Running& r) { return !r.owner; });
}

}  // namespace eng
