#pragma once
// `waymark play GAME.json`: the game in a desktop window.

#include <string>

namespace waymark {

class World;

/// Runs a loaded world in an SDL2 window with OpenGL drawing until the window is closed or the
/// game quits. Real frame times; SDL events feed the input devices. Returns the exit status.
int PlayInWindow(World& world, const std::string& title);

}  // namespace waymark
