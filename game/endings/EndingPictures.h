#pragma once
// The run of a true ending: music once, thirteen pictures in turn, each shown for its own time,
// then the ending's close. The two true endings differ only in their pictures and their close.
#include <optional>
#include <string>

#include "game/endings/EndingPicture.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class EndingPictures : public eng::Behaviour {
public:
    static void describe(eng::Describe<EndingPictures>& d);

    void awake() override;
    void start() override;

protected:
    // The template path of pictures 1 to 12 without the number; the final one ends in "Fin".
    virtual std::string PicturePath() const { return ""; }
    // What follows the last picture.
    virtual void EndOfSequence() { GoTitle(); }
    // Stops the music and goes back to the title.
    void GoTitle();

private:
    int step = 0;
    eng::Ref<EndingPicture> current;

    std::optional<double> NextStep();
};

}  // namespace game
