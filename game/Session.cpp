#include "game/Session.h"

namespace game {

Session* Session::current() {
    if (!eng::hasEngine()) return nullptr;
    eng::Engine& e = eng::engine();
    if (!e.gameState()) e.setGameState(std::make_unique<Session>());
    // Only the game sets the engine's game state.
    return static_cast<Session*>(e.gameState());
}

Progress& Progress::Current() {
    if (Session* s = Session::current()) return s->progress;
    // Code run without a game (a formula's test, a tool) still has one to work on.
    static Progress detached;
    return detached;
}

}  // namespace game
