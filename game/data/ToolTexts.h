#pragma once
// The catalogue texts behind Tool, one array per table and language.

namespace game::tool_texts {

extern const char* const kItemNameEn[81];
extern const char* const kItemNameJa[81];
extern const char* const kItemMessageEn[81];
extern const char* const kItemMessageJa[81];
extern const char* const kRankNameEn[15];
extern const char* const kRankNameJa[15];

}  // namespace game::tool_texts
