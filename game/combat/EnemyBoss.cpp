/*
 * Gives a boss its numbers, music and story progress on top of the ordinary enemy. start runs the
 * base first and then replaces the table's values, ExecDead silences the music, and EnemyFinish
 * brings back the main track and records the win.
 */
#include "game/combat/EnemyBoss.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Flags.h"
#include "game/data/Items.h"
#include "game/data/Wrap.h"
#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(EnemyBoss, Enemy);

void EnemyBoss::describe(eng::Describe<EnemyBoss>& d) {
    d.field("weak_item_id", &EnemyBoss::weak_item_id)
        .field("on_flag9", &EnemyBoss::on_flag9)
        .field("on_flag", &EnemyBoss::on_flag);
}

bool EnemyBoss::WeakItemsHeld() const {
    // Ids above item::None are skipped, so a list without real ids counts as held. A real id
    // without a hub counts as missing.
    const Hub* m = mainMgr.get();
    for (int id : weak_item_id)
        if (id <= item::None && (!m || m->itemCount(id) < 1)) return false;
    return true;
}

void EnemyBoss::start() {
    Enemy::start();
    // The right panel's copy only shows the boss: its numbers and the music are the real one's.
    if (!isClick) return;
    Hub* m = mainMgr.get();
    const Player* p = player.get();
    if (p && m && !WeakItemsHeld()) {
        // With hp_max 200 and def 30 the strength is 180 + 30 = 210, and BlowDamage gives 180 + 21
        // - 3 = 198, nearly a full bar.
        const int64_t blow = wrapAdd(truncToInt64(static_cast<double>(p->hp_max) * 0.9), p->def);
        // A result below the table's value is replaced by the cap.
        str = blow < str ? m->max : blow;
        const int64_t guard = wrapMul(2, p->str);
        def = guard < def ? m->max : guard;
        speed = p->speed;
    }
    // The check keeps a second boss from restarting the track.
    if (m && m->bgmKind != "boss") {
        m->bgmKind = "boss";
        Sound::PlayBgm("bgm_boss", true);
    }
}

void EnemyBoss::ExecDead(bool isBomb) {
    Enemy::ExecDead(isBomb);
    Sound::StopBgm();
}

void EnemyBoss::EnemyFinish() {
    if (!isClick) return;
    Hub* m = mainMgr.get();
    if (!m) return;
    m->bgmKind = "main";
    Sound::PlayBgm("bgm_main", true);
    // Beating an earlier boss again never lowers the rank already reached.
    Progress& progress = m->progress();
    if (on_flag9 > 0 && on_flag9 > progress.flagValue(flag::Rank)) progress.setFlag(flag::Rank, on_flag9);
    if (on_flag > 0) progress.setFlag(on_flag, 1);
}

}  // namespace game
