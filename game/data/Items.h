#pragma once
// Item ids that the game's rules test by number. The texts of every item are in Tool.
namespace game::item {

constexpr int Count = 81;  // ids 0 to 80

constexpr int EnergyCrystal = 0;   // idle health recovery
constexpr int EnergyBottle = 1;    // health recovery at a level-up
constexpr int Globe = 2;           // attacks while the finger is held
constexpr int GoldMagnet = 3;      // gold multiplier
constexpr int ExpMagnet = 4;       // experience multiplier
constexpr int Clover = 5;          // critical damage
constexpr int GoldPod = 6;         // idle gold
constexpr int Wallet = 7;          // gold cap
constexpr int CatSilhouette = 51;  // granted by a fall from the sky
// The eighteen cat amulets that choose the second true ending.
constexpr int FirstAmulet = 63;
constexpr int LastAmulet = 80;

}  // namespace game::item
