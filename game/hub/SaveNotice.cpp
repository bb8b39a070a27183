/*
 * Tells the player once when saving stops working and once when it works again, by comparing the
 * store's state at each Check with what was last told.
 */
#include "game/hub/SaveNotice.h"

#include "platform/app/Engine.h"

namespace game {

namespace {

const char* notSaving(bool inMemory, bool ja) {
    if (inMemory)
        return ja ? "セーブデータを開けないため、進行状況は保存されていません。"
                    "このまま遊べますが、今回の進行は残りません。"
                  : "Progress is not being saved: the save data cannot be opened. You can keep playing, but "
                    "nothing of this session will be kept.";
    return ja ? "セーブデータに書き込めないため、進行状況は保存されていません。保存は自動でやり直します。"
              : "Progress is not being saved: the save data cannot be written right now. The game keeps "
                "trying at every save.";
}

const char* savingAgain(bool ja) {
    return ja ? "進行状況はふたたび保存されるようになりました。" : "Progress is being saved again.";
}

}  // namespace

void SaveNotice::Check() {
    auto& eng = eng::engine();
    const eng::Store& store = eng.store();
    const bool saving = store.persisting();
    // told_ is true while the player has been told that saving fails. Saving and not told, or
    // failing and told, needs no dialog; equal values mean the state has changed since.
    if (saving != told_) return;  // nothing new to say
    auto& dialogs = eng.dialogs();
    // told_ is left unchanged here, so a later Check tries again once the other dialog is gone.
    if (dialogs.isOpen()) return;
    const bool ja = eng.device().isJapanese();
    // A notice with nothing to call back: it may outlive the scene that showed it.
    dialogs.showOneButton(eng::Owner::engine(), "", saving ? savingAgain(ja) : notSaving(store.inMemory(), ja),
                          nullptr);
    told_ = !saving;
}

}  // namespace game
