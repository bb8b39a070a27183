#pragma once
// The hit effect: removes itself when its animation ends.
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Slash : public eng::Behaviour {
public:
    void OnAnimationFinish();
    void onAnimationEvent(const std::string& event) override;
};

}  // namespace game
