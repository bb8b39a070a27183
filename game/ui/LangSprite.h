#pragma once
// A picture with words in it has a Japanese twin: shown instead at creation when the display
// language is Japanese, so one object serves both languages.
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class LangSprite : public eng::Behaviour {
public:
    std::string imageJ;

    static void describe(eng::Describe<LangSprite>& d);
    void awake() override;
};

}  // namespace game
