/*
 * Translates control paths such as "<Keyboard>/space" to control ids and back, and key and button
 * names to enum values and back. Path lookups and the list of all paths draw on one table, built
 * on first use by joining device prefixes to the name arrays. Letter case is ignored on the way
 * in, and results use the spelling stored here. A name's position in its array is the enum value
 * itself, so the arrays must keep the order of the enums.
 */
#include "waymark/input/InputControls.h"

#include <array>
#include <cctype>

namespace waymark {

// Different lengths settle it at once, which also keeps b[i] in range. The casts are needed
// because tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {

// clang-format off
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "enter", "escape", "tab", "backspace", "delete", "insert", "home", "end", "pageUp",
    "pageDown",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "leftMeta",
    "rightMeta",
    "upArrow", "downArrow", "leftArrow", "rightArrow",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "minus", "equals", "leftBracket", "rightBracket", "backslash", "semicolon", "quote", "comma",
    "period", "slash", "backquote", "capsLock",
};
// The enum's count fixes the size. A surplus name does not compile, but a forgotten one leaves a
// null pointer that Table() would then append to a string.
constexpr std::array<const char*, kMouseButtonCount> kMouseButtonNames = {
    "leftButton", "rightButton", "middleButton"};
// The dpad names contain a slash, so joining gives "<Gamepad>/dpad/up" next to the vector control
// "<Gamepad>/dpad".
constexpr std::array<const char*, kGamepadButtonCount> kGamepadButtonNames = {
    "buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder", "rightShoulder",
    "start", "select", "leftStickPress", "rightStickPress", "dpad/up", "dpad/down", "dpad/left",
    "dpad/right"};
// clang-format on

struct PathEntry {
    std::string path;
    ControlId id;
};

// Built once and not changed afterwards, so references into it hold. Searches run from the front,
// so the earlier entry wins if two share a path or an id.
const std::vector<PathEntry>& Table() {
    static const std::vector<PathEntry> table = [] {
        std::vector<PathEntry> t;
        auto add = [&](std::string path, ControlId id) { t.push_back({std::move(path), id}); };
        for (int k = 0; k < kKeyCount; ++k)
            add(std::string("<Keyboard>/") + kKeyNames[k], KeyControl(Key(k)));
        // This has a path but no entry in kKeyNames, so ParseControlPath knows it and KeyByName
        // does not.
        add("<Keyboard>/anyKey", ControlId::Button(control::kAnyKey));
        for (int b = 0; b < kMouseButtonCount; ++b)
            add(std::string("<Mouse>/") + kMouseButtonNames[b], MouseButtonControl(MouseButton(b)));
        add("<Mouse>/position", ControlId::Vector(control::kMousePosition));
        add("<Mouse>/delta", ControlId::Vector(control::kMouseDelta));
        add("<Mouse>/scroll", ControlId::Vector(control::kMouseScroll));
        for (int b = 0; b < kGamepadButtonCount; ++b)
            add(std::string("<Gamepad>/") + kGamepadButtonNames[b],
                GamepadButtonControl(GamepadButton(b)));
        add("<Gamepad>/leftTrigger", ControlId::Button(control::kLeftTrigger));
        add("<Gamepad>/rightTrigger", ControlId::Button(control::kRightTrigger));
        add("<Gamepad>/leftStick", ControlId::Vector(control::kLeftStick));
        add("<Gamepad>/rightStick", ControlId::Vector(control::kRightStick));
        add("<Gamepad>/dpad", ControlId::Vector(control::kDpad));
        add("<Touchscreen>/Press", ControlId::Button(control::kTouchPressAny));
        add("<Touchscreen>/position", ControlId::Vector(control::kPrimaryTouchPosition));
        add("<Touchscreen>/delta", ControlId::Vector(control::kPrimaryTouchDelta));
        for (int i = 0; i < kMaxTouches; ++i) {
            // Touches are numbered from 0, so the first ones are "<Touchscreen>/touch0/press", its
            // position and its delta.
            const std::string touch = "<Touchscreen>/touch" + std::to_string(i);
            add(touch + "/press", ControlId::Button(control::kTouchPressBase + i));
            add(touch + "/position", ControlId::Vector(control::kTouchPositionBase + i));
            add(touch + "/delta", ControlId::Vector(control::kTouchDeltaBase + i));
        }
        return t;
    }();
    return table;
}

// Gives the first match or -1, which callers must test before casting to an enum.
template <size_t N>
int IndexByName(const std::array<const char*, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (EqualsNoCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

}  // namespace

// A path missing from the table gets one retry: "<Keyboard>/digit5" has 17 characters, its first
// 16 are the prefix, and it is looked up again as "<Keyboard>/5". That form is too short to retry
// a second time.
std::optional<ControlId> ParseControlPath(std::string_view path) {
    for (const PathEntry& e : Table())
        if (EqualsNoCase(e.path, path)) return e.id;
    // Spelling used by some layouts for the digit row.
    if (path.size() == 17 && EqualsNoCase(path.substr(0, 16), "<Keyboard>/digit"))
        return ParseControlPath(std::string("<Keyboard>/") + path[16]);
    return std::nullopt;
}

// Returns the table's spelling, not the one parsed, so the id of "<Keyboard>/digit5" comes back as
// "<Keyboard>/5". The fallback text is not itself a path that parses.
std::string ControlPath(ControlId id) {
    for (const PathEntry& e : Table())
        if (e.id == id) return e.path;
    return "<unknown>";
}

// Copied from the table once, so callers can keep the reference and repeated suggestions do not
// rebuild the list.
const std::vector<std::string>& AllControlPaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> p;
        for (const PathEntry& e : Table())
            p.push_back(e.path);
        return p;
    }();
    return paths;
}

std::optional<Key> KeyByName(std::string_view name) {
    int i = IndexByName(kKeyNames, name);
    if (i >= 0) return Key(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    // The range test catches values cast from outside the enum before they index the array.
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "unknown";
}

std::optional<MouseButton> MouseButtonByName(std::string_view name) {
    int i = IndexByName(kMouseButtonNames, name);
    // The short forms are tried after the full names fail, and their numbers must stay in step
    // with kMouseButtonNames.
    if (i < 0 && EqualsNoCase(name, "left")) i = 0;
    if (i < 0 && EqualsNoCase(name, "right")) i = 1;
    if (i < 0 && EqualsNoCase(name, "middle")) i = 2;
    if (i >= 0) return MouseButton(i);
    return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton button) {
    int i = static_cast<int>(button);
    return i >= 0 && i < kGamepadButtonCount ? kGamepadButtonNames[i] : "unknown";
}

// Expects the name as stored, so the upper dpad button is "dpad/up" and a plain "up" finds
// nothing.
std::optional<GamepadButton> GamepadButtonByName(std::string_view name) {
    int i = IndexByName(kGamepadButtonNames, name);
    if (i >= 0) return GamepadButton(i);
    return std::nullopt;
}

}  // namespace waymark
