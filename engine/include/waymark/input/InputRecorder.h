#pragma once
// A recording of what a player does (`waymark play --record FILE`), written as an input script
// that `waymark run --input FILE` replays to the same log, frame for frame:
//
//     seed 1
//     screen 1280 720
//     1 dt 0.016667
//     12 key down w
//     40 mouse delta 12 -3
//     41 dt 0.017213
//     90 quit
//
// It watches the input system's device changes, so it keeps what the backends made of the
// devices (a stick past its dead zone, a finger in pixels, the mouse as a finger), each as the
// device line that makes the same change, at the frame whose sample sees it; every frame's time
// (a `dt` line when it differs from the last one); the seed of the run; and the window's size.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "waymark/input/InputSystem.h"

namespace waymark {

class InputRecorder final : public DeviceChangeObserver {
public:
    /// Starts watching `input` (of `world`), writing to `out` from the seed line on; `note` is
    /// a comment for the top of the file (what was recorded, how to replay it).
    InputRecorder(World& world, InputSystem& input, std::ostream& out, uint64_t seed,
                  std::string_view note = {});
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void OnDeviceChange(const DeviceChange& change) override;
    void OnDevicesSampled() override;

    /// Writes a line of another kind (an input script's `call` played while recording) in the
    /// current frame, in order with the device changes.
    void WriteCommand(std::string_view line) {
        FlushHeldPosition();
        Write(std::string(line));
    }

    /// Stops watching and ends the script with a `quit` line at the last frame run (a replay
    /// ends where the recording did). Later changes are not written.
    void Finish();

    /// The device line that makes `change` ("key down w", "touch up 3 10 20"), without a frame.
    static std::string LineOf(const DeviceChange& change);

private:
    void Write(const std::string& line);
    void FlushHeldPosition();

    World& world_;
    InputSystem* input_;
    std::ostream& out_;
    std::string frameLines_;  // lines of the changes since the last sample
    std::optional<float> lastDt_;
    bool wroteScreen_ = false;
    Vec2 mouse_{0.f};                   // the pointer where the recorded changes have put it
    std::optional<Vec2> heldPosition_;  // a `mouse at` waiting to see whether motion follows
};

/// A number as script lines write it: the shortest text that reads back as the same float.
std::string ScriptNumber(float value);

}  // namespace waymark
