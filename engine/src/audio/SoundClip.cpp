#include "waymark/audio/SoundClip.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <limits>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"

namespace waymark {

uint64_t SoundClip::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

SoundClip::SoundClip(std::vector<int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}

namespace {

uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The OGG decoder's working memory: first tried, and the most a file may need.
constexpr size_t kFirstDecoderBytes = size_t{256} << 10;
constexpr size_t kMaxDecoderBytes = size_t{64} << 20;

// Everything a decoder checks the header against, so that no count from the file sizes an
// allocation unchecked.
Result CheckShape(int channels, long long sampleRate, size_t samples) {
    if (channels < 1 || channels > 2)
        return Result::Fail(Concat("has ", channels, " channels; sound clips are mono or stereo"));
    if (sampleRate < 1 || sampleRate > SoundClip::kMaxSampleRate)
        return Result::Fail(Concat("has a sample rate of ", sampleRate, " Hz; expected 1 to ",
                                   SoundClip::kMaxSampleRate));
    if (samples > SoundClip::kMaxSamples)
        return Result::Fail(Concat("holds ", samples, " samples; at most ", SoundClip::kMaxSamples,
                                   " are allowed"));
    return Result::Ok();
}

// The system's Vorbis decoder believes the comment header's vendor length, comment count and
// comment lengths: it allocates what they say, reads past the packet's end as -1, and after a
// failed allocation frees a list it never filled. So the header is read here first, from the
// Ogg pages as the decoder walks them, and every length must fit in the packet that holds it.
// True (with nothing to say) where the decoder refuses the stream before its comments anyway.
Result CheckVorbisComments(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> packet;  // the second packet: the comment header
    size_t pos = 0;
    int packetIndex = 0;
    for (bool firstPage = true;; firstPage = false) {
        if (pos + 27 > bytes.size() || std::memcmp(bytes.data() + pos, "OggS", 4) != 0 ||
            bytes[pos + 4] != 0) {
            if (firstPage) return Result::Ok();  // not Ogg: the decoder says so
            return Result::Fail(
                "has a broken comment header (its Ogg pages break off before it ends)");
        }
        const uint8_t flags = bytes[pos + 5];
        const size_t segments = bytes[pos + 26];
        const size_t table = pos + 27;
        if (firstPage && (segments != 1 || table >= bytes.size() || bytes[table] != 30))
            return Result::Ok();  // the decoder takes only a lone 30-byte identification packet
                                  // first
        if (!firstPage && !packet.empty() && !(flags & 1))
            return Result::Fail(
                "has a broken comment header (it goes on on a page not marked as "
                "continuing it)");
        // The decoder would take the lacing of the page before for a page without segments.
        if (segments == 0)
            return Result::Fail("has a broken comment header (an Ogg page without segments)");
        if (table + segments > bytes.size())
            return Result::Fail("has a broken comment header (its Ogg page is cut short)");
        size_t body = table + segments;
        for (size_t s = 0; s < segments; ++s) {
            const size_t lace = bytes[table + s];
            if (body + lace > bytes.size())
                return Result::Fail("has a broken comment header (its Ogg page is cut short)");
            if (packetIndex == 1)
                packet.insert(packet.end(), bytes.data() + body, bytes.data() + body + lace);
            body += lace;
            if (lace == 255) continue;
            if (packetIndex == 1) {
                pos = SIZE_MAX;
                break;
            }
            ++packetIndex;
        }
        if (pos == SIZE_MAX) break;
        pos = body;
    }
    // Type 3 and "vorbis", then the vendor text, the count and each comment, lengths first.
    if (packet.size() < 7 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0)
        return Result::Ok();  // not a comment header: the decoder refuses it before reading lengths
    size_t at = 7;
    std::string error;  // what the length and text readers found wrong
    auto length = [&](uint32_t& out) {
        if (packet.size() - at < 4) {
            error = Concat("has a broken comment header (its packet of ", packet.size(),
                           " bytes ends inside a length)");
            return false;
        }
        out = U32(packet.data() + at);
        at += 4;
        return true;
    };
    auto text = [&]() {
        uint32_t n = 0;
        if (!length(n)) return false;
        if (n > packet.size() - at) {
            error = Concat("has a broken comment header (a text of ", n, " bytes in a packet of ",
                           packet.size(), ")");
            return false;
        }
        at += n;
        return true;
    };
    uint32_t count = 0;
    if (!text() || !length(count)) return Result::Fail(error);
    if (count > (packet.size() - at) / 4)
        return Result::Fail(Concat("has a broken comment header (it claims ", count,
                                   " comments in a packet of ", packet.size(), " bytes)"));
    for (uint32_t i = 0; i < count; ++i)
        if (!text()) return Result::Fail(error);
    return Result::Ok();
}

}  // namespace

Result DecodeWav(std::span<const uint8_t> bytes, SoundClip& out) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Result::Fail("is not a WAV file (no RIFF/WAVE header)");
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t left = bytes.size() - pos - 8;
        if (size > left) {
            // A data chunk cut short at the end of the file is common (streams written without a
            // final size); any other chunk that overruns the file is broken.
            if (std::memcmp(chunk, "data", 4) != 0)
                return Result::Fail(Concat("chunk \"",
                                           std::string(reinterpret_cast<const char*>(chunk), 4),
                                           "\" claims ", size, " bytes, more than the file holds"));
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
            fmt = chunk + 8;
            fmtSize = size;
            if (fmtSize > left) return Result::Fail("format chunk is cut short");
        } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
            data = chunk + 8;
            dataSize = static_cast<uint32_t>(std::min<size_t>(size, left));
        }
        if (size > left) break;
        pos += 8 + size + (size & 1u);
    }
    if (!fmt || fmtSize < 16) return Result::Fail("has no format chunk");
    if (!data) return Result::Fail("has no data chunk");
    uint16_t format = U16(fmt);
    const int channels = U16(fmt + 2);
    const uint32_t rate = U32(fmt + 4);
    const int bits = U16(fmt + 14);
    if (format == 0xFFFE && fmtSize >= 26) format = U16(fmt + 24);  // extensible: the sub-format
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt)
        return Result::Fail(Concat("uses sample format ", format, " with ", bits,
                                   " bits; expected PCM of 8, 16, 24 or 32 bits or 32-bit float"));
    if (channels < 1 || channels > 2) return CheckShape(channels, rate, 0);
    const size_t bytesPerSample = static_cast<size_t>(bits) / 8;
    const size_t count = dataSize / bytesPerSample / channels * channels;
    if (Result r = CheckShape(channels, rate, count); !r) return r;
    if (count == 0) return Result::Fail("holds no audio");

    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        int32_t v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, p, 4);
            if (!(f == f)) f = 0.f;
            v = static_cast<int32_t>(std::clamp(f, -1.f, 1.f) * 32767.f);
        } else if (bits == 8) {
            v = (static_cast<int32_t>(p[0]) - 128) << 8;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(p));
        } else if (bits == 24) {
            v = static_cast<int16_t>(U16(p + 1));
        } else {
            v = static_cast<int16_t>(U16(p + 2));
        }
        samples[i] = static_cast<int16_t>(v);
    }
    out = SoundClip(std::move(samples), channels, static_cast<int>(rate));
    return Result::Ok();
}

Result DecodeOggVorbis(std::span<const uint8_t> bytes, SoundClip& out) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return Result::Fail("is too large");
    if (Result r = CheckVorbisComments(bytes); !r) return r;
    // The decoder works in memory given to it: what a hostile setup header asks for stays
    // within the limit, and nothing it takes outlives a refused file (its clean-up after a bad
    // codebook misses a block of its own). Too small for a real file, the arena grows and the
    // stream is opened again.
    int code = 0;
    stb_vorbis* v = nullptr;
    std::vector<char> arena;
    for (size_t size = kFirstDecoderBytes;; size *= 2) {
        arena.assign(size, 0);
        const stb_vorbis_alloc alloc{arena.data(), static_cast<int>(size)};
        v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &alloc);
        if (v || code != VORBIS_outofmem || size >= kMaxDecoderBytes) break;
    }
    if (!v && code == VORBIS_outofmem)
        return Result::Fail(Concat("needs more than ", kMaxDecoderBytes >> 20,
                                   " MB to decode (its setup header asks for too much)"));
    if (!v)
        return Result::Fail(
            Concat("is not a readable OGG Vorbis stream (decoder error ", code, ")"));
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (Result r = CheckShape(info.channels, info.sample_rate, 0); !r) {
        stb_vorbis_close(v);
        return r;
    }
    // The stream's stated length is only a hint (a hostile file can claim anything): decode in
    // blocks and stop at the sample limit.
    std::vector<int16_t> samples;
    const size_t stated =
        static_cast<size_t>(stb_vorbis_stream_length_in_samples(v)) * info.channels;
    if (stated <= SoundClip::kMaxSamples) samples.reserve(stated);
    int16_t block[4096];
    for (;;) {
        const int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, block, 4096);
        if (frames <= 0) break;
        const size_t n = static_cast<size_t>(frames) * info.channels;
        if (samples.size() + n > SoundClip::kMaxSamples) {
            stb_vorbis_close(v);
            return CheckShape(info.channels, info.sample_rate, samples.size() + n);
        }
        samples.insert(samples.end(), block, block + n);
    }
    stb_vorbis_close(v);
    if (samples.empty()) return Result::Fail("holds no audio");
    out = SoundClip(std::move(samples), info.channels, static_cast<int>(info.sample_rate));
    return Result::Ok();
}

namespace {

std::unique_ptr<Asset> LoadSoundClip(const std::filesystem::path& file, AssetLoadContext& ctx) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        ctx.Error("", "cannot be read");
        return nullptr;
    }
    if (size > SoundClip::kMaxFileBytes) {
        ctx.Error("", Concat("is ", size, " bytes; sound files may be at most ",
                             SoundClip::kMaxFileBytes, " bytes"));
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        ctx.Error("", "cannot be read");
        return nullptr;
    }
    auto clip = std::make_unique<SoundClip>();
    const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    const bool wav = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    const Result decoded = ogg   ? DecodeOggVorbis(bytes, *clip)
                           : wav ? DecodeWav(bytes, *clip)
                                 : Result::Fail("is neither a WAV nor an OGG Vorbis file");
    if (!decoded) {
        ctx.Error("", Concat("sound file ", decoded.message()));
        return nullptr;
    }
    return clip;
}

}  // namespace

WAYMARK_ASSET_KIND(SoundClip::kAssetKind, {".wav", ".ogg"}, nullptr, &LoadSoundClip);

}  // namespace waymark
