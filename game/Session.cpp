#include "game/Session.h"

namespace game {

Session* Session::current() {
    if (!eng::hasEngine()) return nullptr;
    eng::Engine& e = eng::engine();
    if (!e.gameState()) e.setGameState(std::make_unique<Session>());
    // Only the game sets the engine's game state.
    return static_cast<Session*>(e.gameState());
}

}  // namespace game
