#include "interface/EngineTexts.h"
#include "platform/app/Game.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // In a browser the game's frames go on after main has returned to the page.
    static const toad::EngineTexts texts;
    return toad::runGame(std::vector<std::string>(argv + 1, argv + argc), texts);
}
