#include "game/Classes.h"
#include "game/Game.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
    game::registerClasses();
    return eng::runMain(argc, argv, game::info());
}
