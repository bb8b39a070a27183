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
constexpr int Pickaxe = 8;         // breaks the rock
constexpr int Ticket = 9;          // the airport's key
constexpr int RoundCrystal = 18;   // makes a bomb safe to beat
constexpr int Hammer = 44;         // breaks vases and the pillar
constexpr int MagicalRod = 48;     // opens a magic circle
constexpr int Beer = 49;           // the drunk's first drink
constexpr int Wine = 50;           // and his second
constexpr int CatSilhouette = 51;  // granted by a fall from the sky
// The seven lights that become the rainbow, the rainbow building's key.
constexpr int FirstLight = 55;
constexpr int LastLight = 61;
constexpr int Rainbow = 62;
// The eighteen cat amulets that choose the second true ending.
constexpr int FirstAmulet = 63;
constexpr int LastAmulet = 80;

// A designer-set item id above this means "no item" (a boss or flame with no weak item).
constexpr int None = 99998;

}  // namespace game::item
