#pragma once
// The game's classes in the field table, registered from one list.
namespace game {

// Registers every behaviour class and class-wide table of the game; later calls do nothing.
// Every program that runs the game calls it before the first scene is read.
void registerClasses();

}  // namespace game
