#pragma once
// Story flags that more than one rule of the game reads by number.
namespace game::flag {

constexpr int JailOpen = 4;  // the jail is gone for good
constexpr int Rank = 32;     // the rank index 0 to 14, raised by bosses

}  // namespace game::flag
