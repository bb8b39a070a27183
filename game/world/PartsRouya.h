#pragma once
// The jail: a talking object that is gone for good once the triangle pedestal has been filled.
#include "game/world/Parts.h"

namespace game {

class PartsRouya : public Parts {
public:
    static void describe(eng::Describe<PartsRouya>&) {}

    void awake() override;
    void fixedUpdate() override;

private:
    void RemoveIfOpen();
};

}  // namespace game
