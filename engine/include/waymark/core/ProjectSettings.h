#pragma once
// Settings of the project file that engine systems read: tag and physics layer names, and
// project-wide physics and rendering choices. The level loader fills them in from game.json.

#include <array>
#include <string>
#include <vector>

namespace waymark {

/// The walking character the navigation mesh is built for (the project file's "navigation").
struct NavigationSettings {
    /// How close to walls an agent's centre may come.
    float agentRadius = 0.5f;
    /// The head room an agent needs.
    float agentHeight = 2.f;
    /// The tallest step an agent climbs.
    float agentClimb = 0.4f;
    /// The steepest walkable slope, in degrees.
    float agentSlope = 45.f;
};

/// How strongly the camera moves by itself, for players who get motion sick (the project file's
/// "comfort"): 1 is the designed motion, 0 turns it off. Game settings may change it later.
struct ComfortSettings {
    /// Strength of head bob, 0 to 1.
    float headBob = 1.f;
    /// Strength of camera shakes, 0 to 1.
    float cameraShake = 1.f;
};

/// Where the progress numbers and settings are kept between runs (the project file's "persist");
/// an empty file name keeps them for the run only.
struct PersistSettings {
    /// A plain file name in the game's folder of the user's data folder ("save.json").
    std::string file;
    /// The game's folder there; empty: named after the title.
    std::string folder;
};

struct ProjectSettings {
    std::string title;
    std::string version;
    /// Tags a level may use besides the built-in "Untagged", "Player", "MainCamera".
    std::vector<std::string> tags;
    /// Names of physics layers 0 to 31; an empty name is an unused layer.
    std::array<std::string, 32> layerNames{"Default", "TransparentFX", "Ignore Raycast",
                                           "",        "Water",         "UI"};
    /// Whether ray and overlap queries report trigger colliders.
    bool queriesHitTriggers = true;
    /// Seconds of one physics step.
    float fixedDeltaTime = 0.02f;
    /// Samples per pixel of multisample antialiasing in the window and in screenshots; 1 is off.
    int msaaSamples = 4;
    /// The input action set file on disk, as named by the project; empty when it names none.
    std::string inputActionsFile;
    NavigationSettings navigation;
    ComfortSettings comfort;
    PersistSettings persist;

    /// The layer with that name, or -1.
    int LayerIndex(std::string_view name) const {
        for (int i = 0; i < 32; ++i)
            if (!layerNames[i].empty() && layerNames[i] == name) return i;
        return -1;
    }
};

}  // namespace waymark
