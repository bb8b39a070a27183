/*
 * Runs two independent processes once the scene is up: a timed caption sequence and a tick-driven
 * spawner. The stored rank picks which enemy template is loaded, once, and the spawner then copies
 * that one template for as long as the scene lasts. The captions are all hidden before the
 * sequence starts, and its last step stops the music and requests the title, which is the only way
 * out of the scene here.
 */
#include "game/endings/EndingbadMgr.h"

#include <cmath>
#include <cstdio>

#include "game/audio/Sound.h"
#include "game/data/Tool.h"
#include "game/progress/Progress.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(EndingbadMgr);

void EndingbadMgr::describe(eng::Describe<EndingbadMgr>& d) {
    // Values registered for enemy_master_id and template_code do not last, since awake()
    // overwrites both; tAnim is left alone there and sets the delay before the first copy.
    d.field("enemy_master_id", &EndingbadMgr::enemy_master_id)
        .field("template_code", &EndingbadMgr::template_code)
        .field("tAnim", &EndingbadMgr::tAnim)
        .field("ObjText001", &EndingbadMgr::ObjText001)
        .field("ObjText002", &EndingbadMgr::ObjText002)
        .field("ObjText003", &EndingbadMgr::ObjText003)
        .field("ObjText004", &EndingbadMgr::ObjText004)
        .field("ObjText005", &EndingbadMgr::ObjText005)
        .field("ObjText006", &EndingbadMgr::ObjText006)
        .field("ObjText007", &EndingbadMgr::ObjText007)
        .field("ObjText008", &EndingbadMgr::ObjText008)
        .field("ObjText009", &EndingbadMgr::ObjText009);
}

// Three digits is a minimum width, not a limit: 7 gives "FallEnemy007" and 1234 gives
// "FallEnemy1234". Sixteen bytes hold any 32-bit int with its sign and terminator.
std::string EndingbadMgr::TemplateCode(int enemy_master_id) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", enemy_master_id);
    return std::string("FallEnemy") + digits;
}

void EndingbadMgr::awake() {
    eng::Engine& e = eng::engine();
    Tool::ChangeVolume(Progress::StoredVolume(e.store()));
    // With no rank stored the fallback is 1, hence "FallEnemy001".
    enemy_master_id = Progress::StoredFlag(e.store(), flag::Rank, 1);
    template_code = TemplateCode(enemy_master_id);
    templateFall = e.templates().load("Prefabs/FallEnemy/" + template_code);
    Sound::LoadBgm("bgm_endingbad", "bgm_endingbad");
    Sound::PlayBgm("bgm_endingbad", true);
}

void EndingbadMgr::start() {
    for (eng::ObjRef* t : {&ObjText001, &ObjText002, &ObjText003, &ObjText004, &ObjText005, &ObjText006, &ObjText007,
                           &ObjText008, &ObjText009})
        if (eng::Object* o = t->get()) o->setActive(false);
    Kamishibai();
}

// The waits add up to 42: caption 1 shows at 3 and goes at 7, caption 2 shows at 8.5, and the
// title is requested at 42. The steps hold references to the caption fields, not copies, so they
// must not outlive this component.
void EndingbadMgr::Kamishibai() {
    auto show = [](eng::ObjRef& r, bool on) {
        return [&r, on] {
            if (eng::Object* o = r.get()) o->setActive(on);
        };
    };
    // Hides and shows within one step, so captions 6 to 9 follow each other without the blank
    // pause that separates the earlier ones.
    auto swap = [](eng::ObjRef& off, eng::ObjRef& on) {
        return [&off, &on] {
            if (eng::Object* o = off.get()) o->setActive(false);
            if (eng::Object* o = on.get()) o->setActive(true);
        };
    };
    // Each step waits its time and then acts: the waits are those after the step before.
    eng::engine().sequences().start(gameObject(), {{3, show(ObjText001, true)},
                                                   {4, show(ObjText001, false)},
                                                   {1.5, show(ObjText002, true)},
                                                   {4, show(ObjText002, false)},
                                                   {1.5, show(ObjText003, true)},
                                                   {4, show(ObjText003, false)},
                                                   {1.5, show(ObjText004, true)},
                                                   {4, show(ObjText004, false)},
                                                   {1.5, show(ObjText005, true)},
                                                   {5, show(ObjText005, false)},
                                                   {2, show(ObjText006, true)},
                                                   {1, swap(ObjText006, ObjText007)},
                                                   {1, swap(ObjText007, ObjText008)},
                                                   {2, swap(ObjText008, ObjText009)},
                                                   {5, show(ObjText009, false)},
                                                   {1, [] {
                                                        Sound::StopBgm();
                                                        eng::engine().requestScene("Title");
                                                    }}});
}

void EndingbadMgr::fixedUpdate() {
    tAnim -= 1;
    if (tAnim > 0) return;
    eng::Engine& e = eng::engine();
    // A draw of 0.375 gives 37, so the next copy comes 37 ticks later; 0 and 1 both mean the very
    // next tick. The delay is redrawn even when there is no template to copy.
    tAnim = static_cast<int>(std::trunc(e.random().value() * 100));
    if (templateFall) e.templates().instantiate(*templateFall);
}

}  // namespace game
