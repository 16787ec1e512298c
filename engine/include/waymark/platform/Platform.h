#pragma once
// Which runtime the game runs on: the desktop players for Windows, macOS and Linux, the iPhone and
// Android players, an editor, or something else. Known at compile time; a run (`waymark run
// --platform`) or a test may override it.

#include <string_view>

namespace waymark {

enum class RuntimePlatform {
    WindowsPlayer,
    OSXPlayer,
    LinuxPlayer,
    IPhonePlayer,
    Android,
    Editor,
    Other,
};

class Platform {
public:
    /// The runtime the game runs on: the override if one is set, otherwise the detected one.
    static RuntimePlatform Running();
    /// The runtime this program was built for.
    static RuntimePlatform Detected();
    /// Makes Running() report `platform` until cleared (tests reset it between cases).
    static void SetOverride(RuntimePlatform platform);
    static void ClearOverride();

    /// Whether the game is played on a touch screen: true on the iPhone and Android players,
    /// or when the command says so (`--touch`); levels read it through TouchScreenCheck.
    static bool HasTouchScreen();
    /// Makes HasTouchScreen() report `on` until cleared (the command's `--touch`, tests).
    static void SetTouchScreen(bool on);
    static void ClearTouchScreen();

    /// The command-line name: "windows", "macos", "linux", "ios", "android", "editor", "other".
    static const char* Name(RuntimePlatform platform);
    /// The platform with that command-line name; false when there is none.
    static bool FromName(std::string_view name, RuntimePlatform& out);
};

}  // namespace waymark
