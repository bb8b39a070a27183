// The stage blast of a bomb: every living enemy and talking object of the stage dies without
// counting, and the player dies with them.
#include <vector>

#include "game/audio/Sound.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "game/world/Parts.h"
#include "platform/app/Engine.h"

namespace game {

namespace {
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
}  // namespace

void MainMgr::EnemyDestroyAll() {
    auto& world = eng::engine().world();
    if (eng::Object* root = world.findPath("Stage/StageA")) {
        // A bomb caught in the blast blows up in turn and walks the same children again;
        // the list is taken first so that nothing it does changes this walk.
        std::vector<eng::ObjRef> children;
        for (const auto& c : root->children()) children.emplace_back(c.get());
        for (const eng::ObjRef& ref : children) {
            eng::Object* c = ref.get();
            if (!c || c->removed()) continue;
            if (startsWith(c->name(), "Enemy")) {
                if (Enemy* e = c->get<Enemy>(); e && e->isClick) e->ExecDead(true);
            } else if (startsWith(c->name(), "Chara")) {
                if (Parts* pa = c->get<Parts>(); pa && pa->isClick) pa->ExecDead();
            }
        }
        Sound::PlaySe("se_attack_dead", 2);
    }
    if (Player* p = playerNow()) p->ExecDead();
    isBomberAll = true;
}

}  // namespace game
