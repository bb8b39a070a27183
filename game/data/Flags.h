#pragma once
// Story flags that more than one rule of the game reads by number.
namespace game::flag {

constexpr int JailOpen = 4;      // the jail is gone for good
constexpr int RockBroken = 21;   // the rock before the airport, once broken by the pickaxe
constexpr int FellFromSky = 30;  // the climb ended in the sky: the bad ending was seen
constexpr int ReviewAsked = 31;  // the second true ending no longer asks for a review
constexpr int Rank = 32;         // the rank index, raised by bosses
constexpr int RankCount = 15;    // rank indices 0 to 14, one title each
constexpr int ClearReward = 52;  // 1: tapping the player collects every enemy on screen

}  // namespace game::flag
