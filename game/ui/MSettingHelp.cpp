/*
 * Fills the label once, in awake, by joining the key help and the save help in one language; an
 * object without a label is left alone.
 */
#include "game/ui/MSettingHelp.h"

#include "platform/app/Engine.h"
#include "platform/app/Help.h"

namespace game {

TT_BEHAVIOUR(MSettingHelp);

void MSettingHelp::awake() {
    eng::Object* o = gameObject();
    if (!o->label) return;
    eng::Engine& e = eng::engine();
    const eng::Language lang = e.device().isJapanese() ? eng::Language::Japanese : eng::Language::English;
    o->label->text = eng::keysHelp(e.options().game, lang) + eng::saveHelp(e.store().path(), lang);
}

}  // namespace game
