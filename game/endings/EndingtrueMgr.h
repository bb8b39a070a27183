#pragma once
// The first true ending: its thirteen pictures, then the title.
#include "game/endings/EndingPictures.h"

namespace game {

class EndingtrueMgr : public EndingPictures {
public:
    static void describe(eng::Describe<EndingtrueMgr>&) {}

protected:
    std::string PicturePath() const override { return "Prefabs/Endingtrue/EndingtrueImage"; }
};

}  // namespace game
