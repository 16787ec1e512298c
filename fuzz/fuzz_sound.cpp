// A sound file: the input goes to both decoders (WAV and OGG Vorbis), whatever its first bytes
// say, as a level's sound clip reference would read it.

#include <cstdint>
#include <span>
#include <string>

#include "waymark/audio/SoundClip.h"

// The OGG decoder itself is compiled in here, with the address sanitizer, so that it watches
// the decoder's reads and writes too: the program's own copy takes the place of the system
// library's, which is the same source uninstrumented. Its arithmetic is left unchecked: it
// turns floats into ints by tricks on their bits and casts that overflow on purpose, and clamps
// the results after.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#pragma clang attribute push(__attribute__((no_sanitize("undefined"))), apply_to = function)
#include <stb_vorbis.h>
#pragma clang attribute pop
#pragma clang diagnostic pop

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    SoundClip clip;
    // Refused or decoded alike: what counts is that neither crashes.
    (void)DecodeWav(bytes, clip);
    (void)DecodeOggVorbis(bytes, clip);
    return 0;
}
