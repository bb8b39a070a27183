#pragma once
// The sizes of the progress records and the stage a game starts on. The hub, the save data,
// the progress texts and the content linter all take them from here.
#include "game/data/Items.h"

namespace game {

// is_clear, is_treasure and is_treasure_get: one entry per stage id, 0 to 600.
constexpr int kStageRecords = 601;
// num_item: one count per item id.
constexpr int kItemRecords = item::Count;
// flag: story flags 0 to 99.
constexpr int kFlagRecords = 100;

// Where a new game, a death and a stage the content lacks all lead.
constexpr const char* kHomeStage = "House/House01";

}  // namespace game
