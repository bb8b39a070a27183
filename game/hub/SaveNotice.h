#pragma once
// The word to the player when progress stops reaching the disk: once when it stops (the save
// data could not be opened, or a save did not get through) and once more when a save gets
// through again. The store itself keeps what was not written and tries again at every save.

namespace game {

class SaveNotice {
public:
    // Cheap enough for every frame. Waits while another dialog is open, so it never takes the
    // place of a question the game asked.
    void Check();

private:
    bool told_ = false;  // the player was told that progress is not being saved
};

}  // namespace game
