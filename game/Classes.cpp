// Every class of the game that content, saves or the driver can name. A new class is one line
// here; its source file says how it registers (TT_BEHAVIOUR, TT_BEHAVIOUR_DERIVED, TT_TABLE).
#include "game/Classes.h"

#include "platform/content/Registry.h"

namespace game {

void registerClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Registry& r = eng::Registry::instance();

    // hub
    TT_REGISTER(r, MainMgr);
    // combat
    TT_REGISTER(r, Player);
    TT_REGISTER(r, Enemy);
    TT_REGISTER(r, Slash);
    TT_REGISTER(r, Levelup);
    // world
    TT_REGISTER(r, MainCamera);
    TT_REGISTER(r, Stage);
    TT_REGISTER(r, StageA);
    TT_REGISTER(r, StairUp);
    // class-wide tables
    TT_REGISTER(r, Tool);
    TT_REGISTER(r, PEnemy);
}

}  // namespace game
