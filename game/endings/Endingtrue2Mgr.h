#pragma once
// The second true ending: its thirteen pictures, a request for a store review, and the clear
// reward recorded the first time it is finished.
#include "game/endings/EndingPictures.h"

namespace game {

class Endingtrue2Mgr : public EndingPictures {
public:
    static void describe(eng::Describe<Endingtrue2Mgr>&) {}

protected:
    std::string PicturePath() const override { return "Prefabs/Endingtrue2/Endingtrue2Image"; }
    void EndOfSequence() override;

private:
    void GoTitle();
};

}  // namespace game
