#pragma once
// The catalogue texts behind Tool, one array per table and language: one text per item id
// and one per rank index.
#include "game/data/Flags.h"
#include "game/data/Items.h"

namespace game::tool_texts {

extern const char* const kItemNameEn[item::Count];
extern const char* const kItemNameJa[item::Count];
extern const char* const kItemMessageEn[item::Count];
extern const char* const kItemMessageJa[item::Count];
extern const char* const kRankNameEn[flag::RankCount];
extern const char* const kRankNameJa[flag::RankCount];

}  // namespace game::tool_texts
