/*
 * Looks up the title manager once at start and passes each tap to its GoMain, if it still exists.
 */
#include "game/ui/TitleStart.h"

#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(TitleStart);

void TitleStart::describe(eng::Describe<TitleStart>& d) {
    d.field("titleMgr", &TitleStart::titleMgr);
}

void TitleStart::start() {
    titleMgr = eng::engine().world().findOfType<TitleMgr>();
}

void TitleStart::onTap() {
    if (TitleMgr* t = titleMgr.get()) t->GoMain();
}

}  // namespace game
