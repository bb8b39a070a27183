/*
 * Runs the title scene from the stored volume to the main scene. GoMain starts the closing
 * sequence by setting state 100, and fixedUpdate then plays it by tick count: caption blink, short
 * pause, scene request.
 */
#include "game/ui/TitleMgr.h"

#include "game/audio/Sound.h"
#include "game/data/Tool.h"
#include "game/progress/Progress.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(TitleMgr);

void TitleMgr::describe(eng::Describe<TitleMgr>& d) {
    d.field("timer", &TitleMgr::timer)
        .field("state", &TitleMgr::state)
        .field("ObjCPTitle", &TitleMgr::ObjCPTitle)
        .field("cptRenderer", &TitleMgr::cptRenderer);
}

void TitleMgr::awake() {
    // Reads the volume from the store directly, as this class holds no Hub.
    Tool::ChangeVolume(Progress::StoredVolume(eng::engine().store()));
}

void TitleMgr::start() {
    ObjCPTitle = eng::ObjRef(eng::engine().world().findPath("Canvas/Panel/CPTitle", true));
    Sound::LoadSe("se_continue", "se_continue");
    timer = 0;
    state = 0;
    cptRenderer = true;
}

void TitleMgr::LogoMoveFinish() {
    if (eng::Object* o = ObjCPTitle.get()) o->setActive(true);
}

void TitleMgr::GoMain() {
    LogoMoveFinish();
    // The timer also counts while idle, so it must restart for the blink to begin at tick 0.
    timer = 0;
    state = 100;
    Sound::PlaySe("se_continue", -1);
}

void TitleMgr::fixedUpdate() {
    if (state == 100) {
        // Toggles at ticks 0, 2 and so on to 18, ten in all, so a caption that was shown ends
        // shown. From tick 41 the main scene is requested.
        if (timer < 20 && timer % 2 == 0) {
            cptRenderer = !cptRenderer;
            if (eng::Object* o = ObjCPTitle.get()) o->setActive(cptRenderer);
        } else if (timer > 40) {
            eng::engine().requestScene("Main");
        }
    }
    timer += 1;
}

}  // namespace game
