#pragma once
// The game's class-wide state for one run: the catalogue texts, the enemy table, the sound
// manager and the state of play. The engine owns it, so closing the game (or the driver's
// restart) forgets it all and the next run starts as a fresh process would.
#include <memory>

#include "game/audio/Sound.h"
#include "game/data/PEnemy.h"
#include "game/data/Tool.h"
#include "game/progress/Progress.h"
#include "platform/app/Engine.h"
#include "platform/scene/Object.h"

namespace game {

class MainMgr;

class Session : public eng::GameState {
public:
    // The running engine's session, made on first use; null when no engine runs.
    static Session* current();

    Tool tool;
    PEnemy enemies;
    std::unique_ptr<Sound> sound;
    // What the hub and the player show and the save writes; the main scene loads it afresh.
    Progress progress;
    // The main scene's hub as last found (MainMgr::Find).
    eng::Ref<MainMgr> hub;
};

}  // namespace game
