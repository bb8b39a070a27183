// The building selector of map stages.
#include "game/hub/MainMgr.h"
#include "game/world/Build.h"
#include "platform/app/Engine.h"

namespace game {

// Deselects the builds of other ids and puts one shared marker on the match; if two share the id,
// it ends on the last one visited. The panel is filled even when nothing matches.
void MainMgr::SelectBuild(int id, const std::string& buildName, const std::string& buildMessage,
                          const std::string& buildMessage2) {
    auto& eng = eng::engine();
    auto& world = eng.world();
    for (eng::Object* o : world.findAllWithTag("Build")) {
        Build* b = o->get<Build>();
        // Names containing "clone" are passed over before the id check, so they are neither
        // deselected nor marked.
        if (!b || o->name().find("clone") != std::string::npos) continue;
        if (b->id != id) {
            b->UnSelected();
            continue;
        }
        const eng::Vec3 at = o->worldPosition();
        if (eng::Object* marker = world.findPath("Stage/StageA/SelectorBuild")) {
            marker->setWorldPosition(at);
            continue;
        }
        if (!eng.templates().load("Prefabs/Common/SelectorBuild")) continue;
        eng::Object* marker = eng.templates().instantiate("Prefabs/Common/SelectorBuild");
        if (!marker) continue;
        eng::Object* root = world.findPath("Stage/StageA");
        if (!root) {
            // Without a stage root the marker would stay loose in the world, where the path lookup
            // above would miss it.
            world.destroy(marker);
            continue;
        }
        marker->setParent(root);
        marker->setWorldPosition(at);
        marker->setName("SelectorBuild");
    }
    ShowHeadRightBuild(buildName, buildMessage, buildMessage2);
}

}  // namespace game
