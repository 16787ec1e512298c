// The web build's <AL/alext.h>: Emscripten's OpenAL (over Web Audio) ships no extension header
// and no loopback device. The names the audio module uses are declared here; the loopback calls
// report failure, and alcIsExtensionPresent("ALC_SOFT_loopback") is false there, so a page never
// reaches them.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406

inline ALCdevice* alcLoopbackOpenDeviceSOFT(const ALCchar*) {
    return nullptr;
}
inline ALCboolean alcIsRenderFormatSupportedSOFT(ALCdevice*, ALCsizei, ALCenum, ALCenum) {
    return ALC_FALSE;
}
inline void alcRenderSamplesSOFT(ALCdevice*, ALCvoid*, ALCsizei) {}
