// A sound file: the input goes to both decoders (WAV and OGG Vorbis), whatever its first bytes
// say, as a level's sound clip reference would read it.

#include <cstdint>
#include <span>
#include <string>

#include "waymark/audio/SoundClip.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    SoundClip clip;
    std::string error;
    DecodeWav(bytes, clip, error);
    DecodeOggVorbis(bytes, clip, error);
    return 0;
}
