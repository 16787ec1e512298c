/*
 * Records device changes as lines of an input script while an InputSystem runs. OnDeviceChange is
 * told of each change as it is made and gathers its text; OnDevicesSampled then puts the frame
 * number before the gathered lines and writes them to the stream. A pointer position may be held
 * back for one change, so that it can be joined with the motion that follows it. Finish writes the
 * closing quit line and lets go of the input system, while the destructor alone only detaches.
 */
#include "waymark/input/InputRecorder.h"

#include <charconv>

#include "waymark/core/Log.h"

namespace waymark {

// With no format given, to_chars writes the shortest text that reads back as the same float,
// whatever the locale: 0.5f becomes "0.5". Replay depends on this, for dt as much as for
// positions.
std::string ScriptNumber(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

namespace {

std::string Pair(Vec2 v) {
    return ScriptNumber(v.x) + " " + ScriptNumber(v.y);
}

const char* MouseName(int b) {
    return b == int(MouseButton::Right)    ? "right"
           : b == int(MouseButton::Middle) ? "middle"
                                           : "left";
}

}  // namespace

InputRecorder::InputRecorder(World& world, InputSystem& input, std::ostream& out, uint64_t seed,
                             std::string_view note)
    : world_(world), input_(&input), out_(out), mouse_(input.mousePosition()) {
    if (!note.empty()) {
        size_t at = 0;
        // The test is <= so that a note ending in a newline still gives a last, empty comment
        // line: "a\n" has size 2, and the second pass starts at 2 and writes "# " alone.
        while (at <= note.size()) {
            size_t end = note.find('\n', at);
            if (end == std::string_view::npos) end = note.size();
            out_ << "# " << note.substr(at, end - at) << '\n';
            at = end + 1;
        }
    }
    out_ << "seed " << seed << '\n';
    out_.flush();
    input.SetDeviceObserver(this);
}

InputRecorder::~InputRecorder() {
    // input_ is null once Finish has run. Without Finish, the input system must outlive the
    // recorder.
    if (input_) input_->SetDeviceObserver(nullptr);
}

// The wording has to stay what ParseDeviceScriptLine accepts, since a recorded line is read back
// through it.
std::string InputRecorder::LineOf(const DeviceChange& c) {
    using Kind = DeviceChange::Kind;
    const char* updown = c.down ? "down " : "up ";
    const std::string side = c.code == 0 ? "left " : "right ";
    const std::string finger = std::to_string(c.finger);
    switch (c.kind) {
        case Kind::Key:
            return std::string("key ") + updown + std::string(KeyName(Key(c.code)));
        case Kind::MouseButton:
            return std::string("mouse ") + updown + MouseName(c.code);
        case Kind::GamepadButton:
            return std::string("gamepad ") + updown +
                   std::string(GamepadButtonName(GamepadButton(c.code)));
        case Kind::GamepadTrigger:
            return "gamepad trigger " + side + ScriptNumber(c.value.x);
        case Kind::GamepadStick:
            return "gamepad stick " + side + Pair(c.value);
        case Kind::MouseTo:
            return "mouse to " + Pair(c.value);
        case Kind::MouseBy:
            return "mouse move " + Pair(c.value);
        case Kind::MouseAt:
            return "mouse at " + Pair(c.value);
        case Kind::MouseDelta:
            return "mouse delta " + Pair(c.value);
        case Kind::MouseScroll:
            return "mouse scroll " + Pair(c.value);
        case Kind::TouchDown:
            return "touch down " + finger + " " + Pair(c.value);
        case Kind::TouchMove:
            return "touch move " + finger + " " + Pair(c.value);
        case Kind::TouchUp:
            return "touch up " + finger + " " + Pair(c.value);
        // Leaving out the position matters: on reading, it selects the TouchUp that keeps the
        // finger's last place.
        case Kind::TouchLift:
            return "touch up " + finger;
        case Kind::TouchCancel:
            return "touch cancel " + finger;
        case Kind::ReleaseAll:
            return "release all";
    }
    return "";
}

void InputRecorder::Write(const std::string& line) {
    // The frame number is known at the sample; until then the lines wait here without it.
    frameLines_ += line;
    frameLines_ += '\n';
}

// A held position with no motion to join becomes "mouse at", which moves the pointer without
// adding to its delta.
void InputRecorder::FlushHeldPosition() {
    if (!heldPosition_) return;
    Write("mouse at " + Pair(*heldPosition_));
    mouse_ = *heldPosition_;
    heldPosition_.reset();
}

void InputRecorder::OnDeviceChange(const DeviceChange& c) {
    using Kind = DeviceChange::Kind;
    // A window reports pointer motion as a position and a motion apart; the pair is written as
    // one line where one line makes the same change (`mouse to`, or `mouse delta` for a pointer
    // that stayed, as a locked one does).
    if (c.kind == Kind::MouseDelta && heldPosition_) {
        const Vec2 at = *heldPosition_;
        heldPosition_.reset();
        if (at == mouse_) {
            Write("mouse delta " + Pair(c.value));
        } else if (c.value == at - mouse_) {
            // MoveMouseTo derives the same delta from the position. With mouse_ at 100 50, a
            // position of 110 50 and a motion of 10 0 become "mouse to 110 50"; a motion of 12 0
            // would not match and needs both lines.
            Write("mouse to " + Pair(at));
        } else {
            Write("mouse at " + Pair(at));
            Write("mouse delta " + Pair(c.value));
        }
        mouse_ = at;
        return;
    }
    // Any other change ends the wait for a motion. The position is written first, so that a click
    // after it replays at the right place.
    FlushHeldPosition();
    switch (c.kind) {
        case Kind::MouseAt:
            // A window repeats the pointer's place with every button; where it changes nothing
            // it neither moves the pointer nor waits for a sample, so it needs no line.
            if (c.value != mouse_) heldPosition_ = c.value;
            return;
        case Kind::MouseTo:
            mouse_ = c.value;
            break;
        case Kind::MouseBy:
            mouse_ += c.value;
            break;
        default:
            break;
    }
    Write(LineOf(c));
}

void InputRecorder::OnDevicesSampled() {
    // A position still held here belongs to this frame, so it must join frameLines_ before they
    // are numbered.
    FlushHeldPosition();
    if (!wroteScreen_) {
        // Known once the window is there (its backend gives the size before the first frame).
        const Vec2 screen = input_->screenSize();
        out_ << "screen " << int(screen.x) << ' ' << int(screen.y) << '\n';
        wroteScreen_ = true;
    }
    const uint64_t frame = world_.time().frameCount;
    const float dt = world_.time().unscaledDeltaTime;
    // A dt line is written only when the value changes: frames 1 to 3 at 0.02 and frame 4 at 0.04
    // give "1 dt 0.02" and "4 dt 0.04".
    if (!lastDt_ || *lastDt_ != dt) {
        out_ << frame << " dt " << ScriptNumber(dt) << '\n';
        lastDt_ = dt;
    }
    if (frameLines_.empty()) return;
    size_t at = 0;
    while (at < frameLines_.size()) {
        // Write ends each line with a newline, so the search finds one every time.
        const size_t end = frameLines_.find('\n', at);
        out_ << frame << ' ' << std::string_view(frameLines_).substr(at, end - at) << '\n';
        at = end + 1;
    }
    frameLines_.clear();
    out_.flush();
}

void InputRecorder::Finish() {
    // A second call does nothing, so quit is written at most once.
    if (!input_) return;
    input_->SetDeviceObserver(nullptr);
    input_ = nullptr;
    const uint64_t last = world_.time().frameCount;
    if (last > 0) out_ << last << " quit\n";
    out_.flush();
}

}  // namespace waymark
