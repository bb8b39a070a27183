#pragma once
// A picture of the true ending.
#include "game/endings/EndingPicture.h"

namespace game {

class EndingtrueImage : public EndingPicture {
public:
    static void describe(eng::Describe<EndingtrueImage>&) {}
};

}  // namespace game
