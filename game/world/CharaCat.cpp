#include "game/world/CharaCat.h"

#include "game/audio/Sound.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(CharaCat);

void CharaCat::describe(eng::Describe<CharaCat>& d) {
    d.field("mainMgr", &CharaCat::mainMgr).field("isClick", &CharaCat::isClick);
}

void CharaCat::start() {
    mainMgr = eng::engine().world().findOfType<Hub>();
}

// Found at last, the cat answers whatever state the player is in, but only once.
void CharaCat::onTap() {
    if (!isClick) return;
    isClick = false;
    Hub* m = mainMgr.get();
    if (m) m->isActive = false;
    Sound::StopBgm();
    Sound::PlaySe("se_continue", -1);
    if (m) m->StartAllWhiteFadeIn();
}

}  // namespace game
