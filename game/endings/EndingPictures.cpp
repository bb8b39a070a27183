#include "game/endings/EndingPictures.h"

#include "game/audio/Sound.h"
#include "game/data/Tool.h"
#include "game/progress/Progress.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(EndingPictures);

namespace {
constexpr int kPictures = 13;
constexpr int kLastStep = 2 * kPictures + 1;
}  // namespace

void EndingPictures::describe(eng::Describe<EndingPictures>& d) {
    d.field("step", &EndingPictures::step).field("current", &EndingPictures::current);
}

void EndingPictures::awake() {
    Tool::ChangeVolume(Progress::StoredVolume(eng::engine().store()));
    Sound::LoadBgm("bgm_endingtrue", "bgm_endingtrue");
    Sound::PlayBgm("bgm_endingtrue", false);
}

void EndingPictures::GoTitle() {
    Sound::StopBgm();
    eng::engine().requestScene("Title");
}

void EndingPictures::start() {
    step = 0;
    eng::engine().sequences().start(gameObject(), 1.0, [this] { return NextStep(); });
}

// Odd steps show picture (step + 1) / 2 and wait its time; even steps send it away and wait
// for the next to come in over it. A missing picture is skipped with its waits.
std::optional<double> EndingPictures::NextStep() {
    ++step;
    if (step >= kLastStep) {
        EndOfSequence();
        return std::nullopt;
    }
    const int n = (step + 1) / 2;
    if (step % 2 == 1) {
        const std::string base = PicturePath();
        if (base.empty()) return 0.0;
        const std::string path = base + (n == kPictures ? std::string("Fin") : std::to_string(n));
        eng::Object* o = eng::engine().templates().instantiate(path);
        EndingPicture* p = o ? o->get<EndingPicture>() : nullptr;
        current = p;
        return p ? p->aliveTimer : 0.0;
    }
    EndingPicture* p = current.get();
    if (!p) return 0.0;
    p->SendAway();
    return n >= kPictures - 1 ? 3.0 : 1.0;
}

}  // namespace game
