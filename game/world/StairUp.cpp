#include "game/world/StairUp.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(StairUp);

void StairUp::describe(eng::Describe<StairUp>& d) {
    d.field("nextStage", &StairUp::nextStage)
        .field("mainMgr", &StairUp::mainMgr)
        .field("player", &StairUp::player)
        .field("position_org", &StairUp::position_org);
}

void StairUp::start() {
    auto& world = eng::engine().world();
    mainMgr = Hub::Find();
    player = world.findOfType<Player>();
    eng::Object* o = gameObject();
    position_org = o->position;
    Hub* m = mainMgr.get();
    const bool cleared = m && m->progress().stageCleared(m->progress().stage_id) == 1;
    if (!cleared) o->position = eng::Vec3{0, 999, 0};
}

void StairUp::ShowStairUp() {
    // Before its first frame the stair still stands where it was designed, and that first
    // frame will read the cleared record itself.
    if (!started()) return;
    gameObject()->position = position_org;
}

void StairUp::onTap() {
    Hub* m = mainMgr.get();
    Player* p = player.get();
    if (!m || !m->isActive || (p && p->isDead)) return;
    Sound::PlaySe("se_stair", 11);
    m->StageMove(nextStage);
}

}  // namespace game
