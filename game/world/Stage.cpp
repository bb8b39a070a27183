#include "game/world/Stage.h"

#include "game/audio/Sound.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(Stage);

void Stage::describe(eng::Describe<Stage>& d) {
    d.field("objStage", &Stage::objStage)
        .field("mainMgr", &Stage::mainMgr)
        .field("treasure_str", &Stage::treasure_str)
        .field("have_item_id", &Stage::have_item_id);
}

void Stage::awake() {
    auto& world = eng::engine().world();
    mainMgr = Hub::Find();
    if (Hub* m = mainMgr.get()) m->clear_cnt = 0;
    objStage = world.find("Stage");
}

void Stage::SetStage(const std::string& code) {
    auto& eng = eng::engine();
    auto& world = eng.world();
    if (!mainMgr) mainMgr = Hub::Find();
    for (eng::Object* old : world.findAllWithTag("Stage")) world.destroy(old);
    if (Hub* m = mainMgr.get()) {
        m->clear_cnt = 0;
        m->isBomberAll = false;
        m->isEnemyAttack = false;
    }
    // The root's creation step announces the stage during the copy, before the rest of the
    // copy is created: the objects after it read what it announced.
    if (eng::Object* root = eng.templates().instantiate("Prefabs/Stage/" + code)) {
        root->setName("StageA");
        root->setParent(objStage.get());
        root->setTag("Stage");
    }
    if (Hub* m = mainMgr.get(); m && m->bgmKind != "main") {
        m->bgmKind = "main";
        Sound::PlayBgm("bgm_main", true);
    }
}

}  // namespace game
