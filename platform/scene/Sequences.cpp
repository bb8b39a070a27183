#include "platform/scene/Sequences.h"

#include <algorithm>

namespace eng {

void Sequences::start(Object* owner, std::vector<Step> steps) {
    running_.push_back({ObjRef(owner), std::move(steps), 0, 0});
}

void Sequences::update(double dt) {
    size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        running_[i].waited += dt;
        while (running_[i].owner && running_[i].next < running_[i].steps.size() &&
               running_[i].waited >= running_[i].steps[running_[i].next].wait) {
            running_[i].waited -= running_[i].steps[running_[i].next].wait;
            auto fn = running_[i].steps[running_[i].next].fn;
            ++running_[i].next;
            if (fn) fn();  // may start new sequences: index, don't hold references
        }
    }
    std::erase_if(running_, [](const Running& r) { return !r.owner || r.next >= r.steps.size(); });
}

void Sequences::dropGone() {
    std::erase_if(running_, [](const Running& r) { return !r.owner; });
}

}  // namespace eng
