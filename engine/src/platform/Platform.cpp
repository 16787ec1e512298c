/*
 * Tells which platform the program runs on and whether it has a touch screen, and maps platforms
 * to names and back. Two overrides shared by the class come before the detected values, with -1
 * meaning that none is set. The touch answer builds on Running, so overriding the platform can
 * change it too.
 */
#include "waymark/platform/Platform.h"

#include "waymark/core/ClassWide.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace waymark {

namespace {
// -1: no override.
ClassWide<int> gOverride{-1};
// -1: as the runtime has it; 0 or 1: set by the command.
ClassWide<int> gTouchScreen{-1};

constexpr struct {
    RuntimePlatform platform;
    const char* name;
} kNames[] = {
    {RuntimePlatform::WindowsPlayer, "windows"}, {RuntimePlatform::OSXPlayer, "macos"},
    {RuntimePlatform::LinuxPlayer, "linux"},     {RuntimePlatform::IPhonePlayer, "ios"},
    {RuntimePlatform::Android, "android"},       {RuntimePlatform::Editor, "editor"},
    {RuntimePlatform::Other, "other"},
};
}  // namespace

// Settled by the preprocessor at build time. Android is tested before Linux because its compilers
// define __linux__ as well. Editor is never returned here.
RuntimePlatform Platform::Detected() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__linux__)
    return RuntimePlatform::LinuxPlayer;
#else
    return RuntimePlatform::Other;
#endif
}

RuntimePlatform Platform::Running() {
    return *gOverride >= 0 ? static_cast<RuntimePlatform>(*gOverride) : Detected();
}

void Platform::SetOverride(RuntimePlatform platform) {
    gOverride = static_cast<int>(platform);
}

void Platform::ClearOverride() {
    gOverride = -1;
}

bool Platform::HasTouchScreen() {
    // An explicit setting wins over the platform: after SetTouchScreen(false), an Android override
    // still gives false.
    if (*gTouchScreen >= 0) return *gTouchScreen == 1;
    const RuntimePlatform p = Running();
    return p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::Android;
}

void Platform::SetTouchScreen(bool on) {
    gTouchScreen = on ? 1 : 0;
}

void Platform::ClearTouchScreen() {
    gTouchScreen = -1;
}

const char* Platform::Name(RuntimePlatform platform) {
    for (const auto& n : kNames)
        if (n.platform == platform) return n.name;
    return "other";
}

// The match is exact, so "Windows" is not found; on failure `out` keeps its old value.
bool Platform::FromName(std::string_view name, RuntimePlatform& out) {
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.platform;
            return true;
        }
    return false;
}

}  // namespace waymark
