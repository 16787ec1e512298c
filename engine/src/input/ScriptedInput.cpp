/*
 * Reads the device lines of an input script into DeviceScriptEvent values and later plays such an
 * event into an InputSystem. ParseDeviceScriptLine picks a parser by the verb, and each parser
 * checks the number of words, the names and the numbers, so mistakes show when the script is read
 * rather than when it runs. ApplyDeviceScriptEvent then calls the input system's own setters,
 * which puts scripted changes on the same path as those from real devices.
 */
#include "waymark/input/ScriptedInput.h"

#include <charconv>
#include <cmath>

#include "waymark/core/Log.h"
#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {
namespace {

using Kind = DeviceScriptEvent::Kind;

// The whole word must be a finite number: "1.5" passes, while "1.5x", "nan" and an empty word are
// refused.
bool Number(std::string_view s, float& out) {
    // from_chars for float is there in GCC 12's library.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// As in Number, nothing may be left over: "-3" passes, but for "1.5" the reading stops at the
// point and it is refused.
bool Integer(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Reads the words at at and at + 1, and fails if either is absent. Words after them are not looked
// at, so callers check the exact count themselves.
bool Vec(std::span<const std::string_view> a, size_t at, Vec2& out) {
    return a.size() > at + 1 && Number(a[at], out.x) && Number(a[at + 1], out.y);
}

// "unknown key "spce"; did you mean "space"?", the names being those of the device's control
// paths ("<Keyboard>/space").
Result FailUnknown(std::string_view what, std::string_view device, std::string_view name) {
    std::vector<std::string> names;
    const std::string prefix = "<" + std::string(device) + ">/";
    // Only paths of the given device are kept, with the prefix cut off: "<Keyboard>/space" gives
    // "space".
    for (const std::string& p : AllControlPaths())
        if (p.starts_with(prefix)) names.push_back(p.substr(prefix.size()));
    // The mouse verbs take these short button names, so they are offered as suggestions too.
    if (device == "Mouse") names.insert(names.end(), {"left", "right", "middle"});
    // An empty answer means no name is close enough, and the message then ends after the unknown
    // name.
    const std::string near = TypeRegistry::Nearest(name, names);
    return Result::Fail("unknown " + std::string(what) + " \"" + std::string(name) + "\"" +
                        (near.empty() ? "" : "; did you mean \"" + near + "\"?"));
}

// The action word is checked before the key name, so a wrong form gets the usage text and only a
// wrong name gets a suggestion.
Result ParseKey(std::span<const std::string_view> a, DeviceScriptEvent& e) {
    const char* usage = "expected \"key down|up|tap NAME\" (NAME as in <Keyboard>/NAME)";
    if (a.size() != 2) return Result::Fail(usage);
    if (a[0] == "down")
        e.kind = Kind::KeyDown;
    else if (a[0] == "up")
        e.kind = Kind::KeyUp;
    else if (a[0] == "tap")
        e.kind = Kind::KeyTap;
    else
        return Result::Fail(usage);
    auto key = KeyByName(a[1]);
    if (!key) return FailUnknown("key", "Keyboard", a[1]);
    e.code = int(*key);
    return Result::Ok();
}

Result ParseMouse(std::span<const std::string_view> a, DeviceScriptEvent& e) {
    const char* usage =
        "expected \"mouse move DX DY\", \"mouse to X Y\", \"mouse at X Y\", "
        "\"mouse delta DX DY\", \"mouse scroll DX DY\" or "
        "\"mouse down|up|tap left|right|middle\"";
    if (a.empty()) return Result::Fail(usage);
    // Motion and scroll forms take two numbers, while the button forms below take one name, so
    // they are told apart first.
    if (a[0] == "move" || a[0] == "to" || a[0] == "scroll" || a[0] == "at" || a[0] == "delta") {
        e.kind = a[0] == "move"    ? Kind::MouseMove
                 : a[0] == "to"    ? Kind::MouseTo
                 : a[0] == "at"    ? Kind::MouseAt
                 : a[0] == "delta" ? Kind::MouseDelta
                                   : Kind::MouseScroll;
        // The count includes the action word: "to 10 20" is 3 words. The count test is needed as
        // well, since Vec would accept "to 10 20 30".
        if (a.size() != 3 || !Vec(a, 1, e.value)) return Result::Fail(usage);
        return Result::Ok();
    }
    if (a.size() != 2) return Result::Fail(usage);
    if (a[0] == "down")
        e.kind = Kind::MouseDown;
    else if (a[0] == "up")
        e.kind = Kind::MouseUp;
    else if (a[0] == "tap")
        e.kind = Kind::MouseTap;
    else
        return Result::Fail(usage);
    auto b = MouseButtonByName(a[1]);
    if (!b) return FailUnknown("mouse button", "Mouse", a[1]);
    e.code = int(*b);
    return Result::Ok();
}

Result ParseGamepad(std::span<const std::string_view> a, DeviceScriptEvent& e) {
    const char* usage =
        "expected \"gamepad stick left|right X Y\", \"gamepad trigger left|right VALUE\" or "
        "\"gamepad down|up|tap BUTTON\"";
    if (a.size() < 2) return Result::Fail(usage);
    if (a[0] == "stick" || a[0] == "trigger") {
        const bool stick = a[0] == "stick";
        e.kind = stick ? Kind::GamepadStick : Kind::GamepadTrigger;
        if (a[1] != "left" && a[1] != "right") return Result::Fail(usage);
        // 0 is left and 1 is right, the same numbering the recorder uses when it writes the side.
        // ApplyDeviceScriptEvent casts it to GamepadStick or GamepadTrigger.
        e.code = a[1] == "left" ? 0 : 1;
        // A stick needs 4 words, as in "stick left 0.5 1", and a trigger 3, as in "trigger left
        // 0.5". The trigger's number goes into x, where ApplyDeviceScriptEvent reads it.
        if (stick ? (a.size() != 4 || !Vec(a, 2, e.value))
                  : (a.size() != 3 || !Number(a[2], e.value.x)))
            return Result::Fail(usage);
        return Result::Ok();
    }
    if (a.size() != 2) return Result::Fail(usage);
    if (a[0] == "down")
        e.kind = Kind::GamepadDown;
    else if (a[0] == "up")
        e.kind = Kind::GamepadUp;
    else if (a[0] == "tap")
        e.kind = Kind::GamepadTap;
    else
        return Result::Fail(usage);
    auto b = GamepadButtonByName(a[1]);
    if (!b) return FailUnknown("gamepad button", "Gamepad", a[1]);
    e.code = int(*b);
    return Result::Ok();
}

Result ParseTouch(std::span<const std::string_view> a, DeviceScriptEvent& e) {
    const char* usage =
        "expected \"touch down|move FINGER X Y\", \"touch up FINGER [X Y]\" or "
        "\"touch cancel FINGER\"";
    // Each touch form has its finger number as the second word, so it is read before the forms
    // part.
    if (a.size() < 2 || !Integer(a[1], e.finger)) return Result::Fail(usage);
    if (a[0] == "down" || a[0] == "move") {
        e.kind = a[0] == "down" ? Kind::TouchDown : Kind::TouchMove;
        if (a.size() != 4 || !Vec(a, 2, e.value)) return Result::Fail(usage);
        e.hasValue = true;
        return Result::Ok();
    }
    if (a[0] == "up") {
        e.kind = Kind::TouchUp;
        // The position is optional but must be whole: "up 3" and "up 3 10 20" pass, while "up 3
        // 10" has 3 words and is refused. Four words with a bad number also end in the usage text,
        // as their count is not 2.
        if (a.size() == 4 && Vec(a, 2, e.value))
            e.hasValue = true;
        else if (a.size() != 2)
            return Result::Fail(usage);
        return Result::Ok();
    }
    if (a[0] == "cancel" && a.size() == 2) {
        e.kind = Kind::TouchCancel;
        return Result::Ok();
    }
    return Result::Fail(usage);
}

}  // namespace

// Must name the same verbs as ParseDeviceScriptLine handles; a new verb has to be added in both.
bool IsDeviceScriptVerb(std::string_view verb) {
    return verb == "key" || verb == "mouse" || verb == "gamepad" || verb == "touch" ||
           verb == "pointer" || verb == "release";
}

Result ParseDeviceScriptLine(std::string_view verb, std::span<const std::string_view> args,
                             DeviceScriptEvent& out) {
    // Starts from a fresh event, so nothing stays from an earlier line, such as hasValue from a
    // touch with a position. After a failure out may be partly filled and must not be used.
    out = DeviceScriptEvent{};
    if (verb == "key") return ParseKey(args, out);
    if (verb == "mouse") return ParseMouse(args, out);
    if (verb == "gamepad") return ParseGamepad(args, out);
    if (verb == "touch") return ParseTouch(args, out);
    if (verb == "pointer") {
        if (!args.empty()) return Result::Fail("expected \"pointer\" alone");
        out.kind = Kind::PointerLog;
        return Result::Ok();
    }
    if (verb == "release") {
        if (args.size() != 1 || args[0] != "all") return Result::Fail("expected \"release all\"");
        out.kind = Kind::ReleaseAll;
        return Result::Ok();
    }
    return Result::Fail("unknown device verb \"" + std::string(verb) + "\"");
}

// Expects an event that was parsed successfully, as the codes are cast without a check here. The
// setters may queue a change for a later sample, so its effect is not always in the coming one.
void ApplyDeviceScriptEvent(InputSystem& in, const DeviceScriptEvent& e) {
    switch (e.kind) {
        case Kind::KeyDown:
            in.SetKey(Key(e.code), true);
            break;
        case Kind::KeyUp:
            in.SetKey(Key(e.code), false);
            break;
        // Down and up come in the same frame. The sample still sees the press, because it is noted
        // apart from the level, which is 0 again by then.
        case Kind::KeyTap:
            in.SetKey(Key(e.code), true);
            in.SetKey(Key(e.code), false);
            break;
        // Moves the position and the delta together, unlike "mouse at" and "mouse delta", which
        // each change one of them.
        case Kind::MouseMove:
            in.MoveMouseBy(e.value);
            break;
        case Kind::MouseTo:
            in.MoveMouseTo(e.value);
            break;
        case Kind::MouseAt:
            in.SetMousePosition(e.value);
            break;
        case Kind::MouseDelta:
            in.AddMouseDelta(e.value);
            break;
        case Kind::ReleaseAll:
            in.ReleaseAll();
            break;
        case Kind::MouseScroll:
            in.AddMouseScroll(e.value);
            break;
        case Kind::MouseDown:
            in.SetMouseButton(MouseButton(e.code), true);
            break;
        case Kind::MouseUp:
            in.SetMouseButton(MouseButton(e.code), false);
            break;
        // A tap is a full click within one frame, so pointer motion later in that frame waits for
        // the next sample and the click keeps its place.
        case Kind::MouseTap:
            in.SetMouseButton(MouseButton(e.code), true);
            in.SetMouseButton(MouseButton(e.code), false);
            break;
        case Kind::GamepadStick:
            in.SetGamepadStick(GamepadStick(e.code), e.value);
            break;
        case Kind::GamepadTrigger:
            in.SetGamepadTrigger(GamepadTrigger(e.code), e.value.x);
            break;
        case Kind::GamepadDown:
            in.SetGamepadButton(GamepadButton(e.code), true);
            break;
        case Kind::GamepadUp:
            in.SetGamepadButton(GamepadButton(e.code), false);
            break;
        case Kind::GamepadTap:
            in.SetGamepadButton(GamepadButton(e.code), true);
            in.SetGamepadButton(GamepadButton(e.code), false);
            break;
        case Kind::TouchDown:
            in.TouchDown(e.finger, e.value);
            break;
        case Kind::TouchMove:
            in.TouchMove(e.finger, e.value);
            break;
        case Kind::TouchUp:
            // Without a position the finger ends where it last was; passing the default value
            // instead would drag it there first.
            if (e.hasValue)
                in.TouchUp(e.finger, e.value);
            else
                in.TouchUp(e.finger);
            break;
        case Kind::TouchCancel:
            in.TouchCancel(e.finger);
            break;
        // Changes no device: it only logs the pointer's lock and visibility as they are when the
        // line runs.
        case Kind::PointerLog:
            Log::Info(std::string("Pointer: ") + (in.pointerLocked() ? "locked" : "free") + ", " +
                      (in.pointerVisible() ? "visible" : "hidden"));
            break;
    }
}

}  // namespace waymark
