/*
 * Runs the engine with the game's first scene and returns its exit code.
 */
#include "game/Game.h"
#include "platform/app/App.h"

int main(int argc, char** argv) { return eng::runMain(argc, argv, game::firstScene(), game::developerLayout()); }
