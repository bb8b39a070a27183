// The progress texts: a developer's window on the whole state of play, in the save's own
// layout. The export is rebuilt every check; an import is taken only when every piece fits,
// so a pasted text that does not match the layout leaves the game exactly as it was.
#include "game/combat/Player.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

void Player::paramsCheck() {
    Hub* m = hub();
    if (!m) return;
    if (!params_import.empty() && progress_.ImportStatistics(params_import)) {
        params_import.clear();
        RefreshTextParams();
    } else if (!params_import.empty()) {
        std::string refusal;
        if (progress_.ImportText(params_import, refusal)) {
            params_import.clear();
            m->StageMove(progress_.stage_code);
        } else {
            // The text stays for the developer to correct; the refusal is logged once per reason.
            eng::engine().resources().reportOnce("params_import", "refused: " + refusal);
        }
    }
    params_export = progress_.ExportText();
}

}  // namespace game
