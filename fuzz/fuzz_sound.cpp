// A sound file: the input goes to both decoders (WAV and OGG Vorbis), whatever its first bytes
// say, as a level's sound clip reference would read it.

#include <cstdint>
#include <span>
#include <string>

#include "waymark/audio/SoundClip.h"

// The OGG decoder itself is compiled in here, with the sanitizers, so that they watch its reads
// and writes too: the program's own copy takes the place of the system library's, which is the
// same source uninstrumented. Its codebook maths casts out-of-range floats to int, undefined in
// the language but defined by the processors it runs on; that check alone is left out for it.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#pragma clang attribute push(__attribute__((no_sanitize("float-cast-overflow"))), \
                             apply_to = function)
#include <stb_vorbis.h>
#pragma clang attribute pop
#pragma clang diagnostic pop

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    SoundClip clip;
    std::string error;
    DecodeWav(bytes, clip, error);
    DecodeOggVorbis(bytes, clip, error);
    return 0;
}
