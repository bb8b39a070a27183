#pragma once
// A label that carries its text in both languages and shows the display language's at creation,
// so one object serves both and a scene needs no copy per language.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class LangText : public eng::Behaviour {
public:
    std::string text;
    std::string textJ;

    static void describe(eng::Describe<LangText>& d);
    void awake() override;
};

}  // namespace game
