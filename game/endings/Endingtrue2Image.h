#pragma once
// A picture of the second true ending.
#include "game/endings/EndingPicture.h"

namespace game {

class Endingtrue2Image : public EndingPicture {
public:
    static void describe(eng::Describe<Endingtrue2Image>&) {}
};

}  // namespace game
