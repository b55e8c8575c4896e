/*
 * Starts the game with the command-line arguments, leaving out the program name.
 */
#include "platform/app/Game.h"

#include <string>
#include <vector>

int main(int argc, char** argv) { return toad::runGame(std::vector<std::string>(argv + 1, argv + argc)); }
