// A scene file: checked as the only scene of a project, loaded, and run for a few frames.

#include "FuzzSupport.h"
#include "waymark/scenes/GameSession.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto project = [] {
        const char text[] = R"({"scenes": ["fuzz/Fuzz.scene.json"], "tags": ["Tool"],
                                "layers": {"8": "Interactable"}})";
        return fuzz::WriteInput("fuzz.game.json", reinterpret_cast<const uint8_t*>(text),
                                sizeof text - 1);
    }();
    fuzz::WriteInput("fuzz/Fuzz.scene.json", data, size);
    GameSession session;
    LevelReport report;
    if (!session.Open(project, report) || !session.Start(0, report)) return 0;
    for (int frame = 0; frame < 5 && !session.world().quitRequested(); ++frame)
        session.Step(1.f / 60.f);
    return 0;
}
