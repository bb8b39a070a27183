/*
 * Picks one of two texts in awake and writes it once, so a later change of language does not reach
 * an existing label.
 */
#include "game/ui/LangText.h"

#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(LangText);

void LangText::describe(eng::Describe<LangText>& d) {
    d.field("text", &LangText::text).field("textJ", &LangText::textJ);
}

void LangText::awake() {
    if (eng::Label* l = gameObject()->label.get()) l->text = eng::engine().device().isJapanese() ? textJ : text;
}

}  // namespace game
