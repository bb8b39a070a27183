/*
 * Hands the values a stage template carries to the Stage host and the hub, in two steps. awake
 * copies them while the template is being instantiated. start then works on what awake stored: it
 * sets story flags in the hub's progress and replaces the hub's base message where conditions
 * hold. It relies on the hub reference found by awake and does nothing without it.
 */
#include "game/world/StageA.h"

#include "game/combat/Enemy.h"
#include "game/progress/Hub.h"
#include "game/world/Stage.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(StageA);

void StageA::describe(eng::Describe<StageA>& d) {
    d.field("stage_id", &StageA::stage_id)
        .field("stage_code", &StageA::stage_code)
        .field("stageName", &StageA::stageName)
        .field("stageNameJ", &StageA::stageNameJ)
        .field("stageMessage", &StageA::stageMessage)
        .field("stageMessageJ", &StageA::stageMessageJ)
        .field("treasure_str", &StageA::treasure_str)
        .field("have_item_id", &StageA::have_item_id)
        .field("clear_cnt", &StageA::clear_cnt)
        .field("conditions", &StageA::conditions)
        .field("mainMgr", &StageA::mainMgr)
        .field("stage", &StageA::stage);
}

void StageA::awake() {
    auto& eng = eng::engine();
    mainMgr = Hub::Find();
    stage = eng.world().findOfType<Stage>();
    if (Stage* s = stage.get()) {
        s->treasure_str = treasure_str;
        s->have_item_id = have_item_id;
    }
    if (Hub* m = mainMgr.get()) {
        // Stage::SetStage zeroes this count before it instantiates the template, so the template's
        // value replaces that zero.
        m->clear_cnt = clear_cnt;
        m->progress().stage_id = stage_id;
        m->progress().stage_code = stage_code;
        const bool ja = eng.device().isJapanese();
        m->base_title = ja ? stageNameJ : stageName;
        m->base_message = ja ? stageMessageJ : stageMessage;
    }
}

void StageA::start() {
    Hub* m = mainMgr.get();
    if (!m) return;
    const bool ja = eng::engine().device().isJapanese();
    Progress& progress = m->progress();
    auto flagSet = [&](int f) { return progress.flagSet(f); };
    // Entries run in list order: a flag_on entry can set the flag that a later flag_message tests,
    // and the last matching message wins.
    for (const Condition& c : conditions) {
        if (c.kind == "flag_on") {
            if (c.flag == 0 || flagSet(c.flag)) progress.setFlag(c.flag_on, 1);
        } else if (c.kind == "flag_message") {
            if (flagSet(c.flag)) m->base_message = ja ? c.messageJ : c.message;
        }
    }
    m->ShowHeadRightBase("", "");

    // Numbers tell the right panel whether a tapped enemy is the one it already shows.
    int next = 1;
    for (const auto& child : gameObject()->children()) {
        // A child named Enemy but lacking the component still uses up a number: of three, with the
        // middle one lacking it, the others get 1 and 3.
        if (child->removed() || child->name().rfind("Enemy", 0) != 0) continue;
        if (Enemy* e = child->get<Enemy>()) e->enemy_id = next;
        ++next;
    }
}

}  // namespace game
