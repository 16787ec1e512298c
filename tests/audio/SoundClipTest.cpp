#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "AudioFixture.h"
#include "waymark/audio/AudioMixer.h"

namespace waymark::test {
namespace {

// A WAV header with the given format fields and a data chunk of `dataBytes` (of which only
// `actualBytes` follow in the file).
std::vector<uint8_t> CustomWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                               uint32_t dataBytes, uint32_t actualBytes) {
    std::vector<uint8_t> b = WavBytes({}, 1, 8000);
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    put16(20, format);
    put16(22, channels);
    put32(24, rate);
    put16(34, bits);
    put32(40, dataBytes);
    b.resize(b.size() + actualBytes, 0x40);
    return b;
}

TEST(SoundClipDecodeTest, ReadsEachPcmLayout) {
    struct Case {
        uint16_t format, channels, bits;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {1, 1, 16, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, -1}},
        {1, 2, 16, {0x01, 0x00, 0x02, 0x00}, {1, 2}},
        {1, 1, 8, {0x80, 0xFF, 0x00}, {0, 127 << 8, -32768}},
        {1, 1, 24, {0x00, 0x34, 0x12}, {0x1234}},
        {1, 1, 32, {0x00, 0x00, 0x34, 0x12}, {0x1234}},
        {3, 1, 32, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBF}, {16383, -32767}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b =
            CustomWav(c.format, c.channels, 22050, c.bits, static_cast<uint32_t>(c.data.size()), 0);
        b.insert(b.end(), c.data.begin(), c.data.end());
        SoundClip clip;
        Result decoded;
        ASSERT_TRUE((decoded = DecodeWav(b, clip))) << c.bits << " bits: " << decoded.message();
        EXPECT_EQ(clip.samples(), c.expected) << c.bits << " bits";
        EXPECT_EQ(clip.channels(), c.channels);
        EXPECT_EQ(clip.sampleRate(), 22050);
    }
}

TEST(SoundClipDecodeTest, RefusesBrokenAndHostileFilesBeforeAllocating) {
    const struct {
        std::vector<uint8_t> bytes;
        const char* fragment;
    } cases[] = {
        {{'R', 'I', 'F', 'F'}, "not a WAV file"},
        {CustomWav(1, 6, 48000, 16, 12, 12), "6 channels"},
        {CustomWav(1, 1, 0, 16, 2, 2), "sample rate of 0"},
        {CustomWav(2, 1, 48000, 4, 2, 2), "sample format 2"},
        // A data chunk that claims 4 GB holds only what the file has: nothing huge is made.
        {CustomWav(1, 1, 48000, 16, 0xFFFFFFF0u, 4), nullptr},
    };
    for (const auto& c : cases) {
        SoundClip clip;
        Result decoded;
        const bool ok = (decoded = DecodeWav(c.bytes, clip)).ok();
        if (!c.fragment) {
            ASSERT_TRUE(ok) << decoded.message();
            EXPECT_EQ(clip.samples().size(), 2u);
            continue;
        }
        EXPECT_FALSE(ok) << c.fragment;
        EXPECT_NE(decoded.message().find(c.fragment), std::string::npos) << decoded.message();
    }
    // A format chunk that claims more than the file holds.
    std::vector<uint8_t> b = WavBytes({1, 2, 3});
    const uint32_t huge = 0x7FFFFFFF;
    std::memcpy(&b[16], &huge, 4);
    SoundClip clip;
    Result decoded;
    EXPECT_FALSE((decoded = DecodeWav(b, clip)));
    EXPECT_NE(decoded.message().find("more than the file holds"), std::string::npos)
        << decoded.message();
    // Ogg pages that are not Vorbis.
    std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    EXPECT_FALSE((decoded = DecodeOggVorbis(ogg, clip)));
    EXPECT_NE(decoded.message().find("OGG Vorbis"), std::string::npos) << decoded.message();
}

// Every cut and a spread of corrupted bytes of a valid file: each decodes or is refused with a
// message, within the file's bounds (the sanitizer build checks the reads).
TEST(SoundClipDecodeTest, CutAndCorruptedFilesAreRefusedOrReadWithinBounds) {
    std::vector<uint8_t> wav = WavBytes(Tone(0.01f, 440.f, 8000), 1, 8000);
    wav.insert(wav.begin() + 36, {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'});
    const uint32_t riff = static_cast<uint32_t>(wav.size() - 8);
    std::memcpy(&wav[4], &riff, 4);
    SoundClip clip;
    Result decoded;
    ASSERT_TRUE((decoded = DecodeWav(wav, clip))) << decoded.message();
    EXPECT_EQ(clip.frames(), 80u) << "chunks before the data are skipped";
    for (size_t n = 0; n < wav.size(); ++n) {
        std::vector<uint8_t> cut(wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(n));
        if (!(decoded = DecodeWav(cut, clip))) {
            EXPECT_FALSE(decoded.message().empty()) << n;
        }
    }
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> bad = wav;
        for (int k = 0; k < 3; ++k)
            bad[next() % 60] = static_cast<uint8_t>(next() >> 24);
        if ((decoded = DecodeWav(bad, clip))) {
            EXPECT_LE(clip.samples().size(), bad.size());
        } else {
            EXPECT_FALSE(decoded.message().empty());
        }
        std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S'};
        for (int k = 0; k < 200; ++k)
            ogg.push_back(static_cast<uint8_t>(next() >> 24));
        EXPECT_FALSE((decoded = DecodeOggVorbis(ogg, clip)));
    }
}

// Ogg pages of Vorbis headers made by hand: the identification packet alone on the first page,
// then the comment packet, laced into segments of 255 bytes; `pageBytes` splits the second
// packet over pages of that many bytes (a multiple of 255; each page after the first is marked
// as continuing it).
std::vector<uint8_t> VorbisHeaderPages(const std::vector<uint8_t>& comment,
                                       size_t pageBytes = SIZE_MAX) {
    std::vector<uint8_t> out;
    uint32_t sequence = 0;
    auto page = [&](const std::vector<uint8_t>& body, uint8_t flags, bool packetEnds) {
        const uint8_t head[] = {'O', 'g', 'g', 'S', 0, flags, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
        out.insert(out.end(), std::begin(head), std::end(head));
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(sequence >> (8 * i)));
        ++sequence;
        out.insert(out.end(), 4, 0);  // the checksum, which readers of memory do not check
        std::vector<uint8_t> laces(body.size() / 255, 255);
        if (packetEnds) laces.push_back(static_cast<uint8_t>(body.size() % 255));
        out.push_back(static_cast<uint8_t>(laces.size()));
        out.insert(out.end(), laces.begin(), laces.end());
        out.insert(out.end(), body.begin(), body.end());
    };
    std::vector<uint8_t> ident = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1};
    for (uint32_t v : {8000u, 0u, 0u, 0u})
        for (int i = 0; i < 4; ++i)
            ident.push_back(static_cast<uint8_t>(v >> (8 * i)));
    ident.push_back(0xB8);  // block sizes 256 and 2048
    ident.push_back(1);
    page(ident, 2, true);
    size_t at = 0;
    do {
        const size_t n = std::min(pageBytes, comment.size() - at);
        page({comment.begin() + static_cast<std::ptrdiff_t>(at),
              comment.begin() + static_cast<std::ptrdiff_t>(at + n)},
             at == 0 ? 0 : 1, at + n >= comment.size());
        at += n;
    } while (at < comment.size());
    return out;
}

// A comment packet: vendor text, a comment count and the comments, each length as written
// unless `lengths` gives others (vendor first).
std::vector<uint8_t> CommentPacket(const std::string& vendor, uint32_t count,
                                   const std::vector<std::string>& comments,
                                   const std::vector<uint32_t>& lengths = {}) {
    std::vector<uint8_t> p = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    size_t next = 0;
    auto text = [&](const std::string& t) {
        const uint32_t n = next < lengths.size() ? lengths[next] : static_cast<uint32_t>(t.size());
        ++next;
        for (int i = 0; i < 4; ++i)
            p.push_back(static_cast<uint8_t>(n >> (8 * i)));
        p.insert(p.end(), t.begin(), t.end());
    };
    text(vendor);
    for (int i = 0; i < 4; ++i)
        p.push_back(static_cast<uint8_t>(count >> (8 * i)));
    for (const auto& c : comments)
        text(c);
    p.push_back(1);
    return p;
}

// Counts and lengths that no packet can hold sent the system's decoder into a failed allocation
// and a clean-up that frees a list it never filled: each is refused before it decodes.
TEST(SoundClipDecodeTest, CommentHeaderThatOverrunsItsPacketIsRefused) {
    const std::string vendor(300, 'v');  // so that the packet spans two pages when split
    std::vector<uint8_t> cut = CommentPacket(vendor, 0, {});
    cut.resize(cut.size() - 4);
    const struct {
        const char* name;
        std::vector<uint8_t> comment;
        const char* fragment;
    } cases[] = {
        {"count beyond any allocation", CommentPacket(vendor, 0x7FFFFFFF, {}),
         "claims 2147483647 comments"},
        {"count beyond the packet", CommentPacket(vendor, 0x40000000, {"A=1"}),
         "claims 1073741824 comments"},
        {"vendor text of -1 bytes", CommentPacket(vendor, 0, {}, {0xFFFFFFFFu}),
         "a text of 4294967295 bytes"},
        {"comment text beyond the packet",
         CommentPacket(vendor, 2, {"A=1", "B=2"}, {300, 3, 0x10000000}),
         "a text of 268435456 bytes"},
        {"packet that ends inside its count", cut, "ends inside"},
    };
    for (const auto& c : cases) {
        for (size_t pageBytes : {SIZE_MAX, size_t{255}}) {
            std::vector<uint8_t> bytes = VorbisHeaderPages(c.comment, pageBytes);
            bytes.resize(bytes.size() + 64, 0);  // room for what the decoder reads next
            SoundClip clip;
            Result decoded;
            EXPECT_FALSE((decoded = DecodeOggVorbis(bytes, clip))) << c.name;
            EXPECT_NE(decoded.message().find("comment header"), std::string::npos)
                << c.name << ": " << decoded.message();
            EXPECT_NE(decoded.message().find(c.fragment), std::string::npos)
                << c.name << ": " << decoded.message();
        }
    }
    // The page that carries the rest of the header is one the decoder does not read (a version
    // other than 0): what it would take from there are lengths of -1.
    std::vector<uint8_t> broken = VorbisHeaderPages(CommentPacket(vendor, 1, {"A=1"}), 255);
    broken[58 + 27 + 1 + 255 + 4] = 1;
    SoundClip brokenClip;
    Result brokenDecoded;
    EXPECT_FALSE((brokenDecoded = DecodeOggVorbis(broken, brokenClip)));
    EXPECT_NE(brokenDecoded.message().find("comment header (its Ogg pages break off"),
              std::string::npos)
        << brokenDecoded.message();
    // A sound header, over three pages, passes the check; the decoder then misses its setup.
    std::vector<uint8_t> split =
        VorbisHeaderPages(CommentPacket(std::string(600, 'v'), 2, {"TITLE=tone", "A=1"}), 255);
    SoundClip clip;
    Result decoded;
    EXPECT_FALSE((decoded = DecodeOggVorbis(split, clip)));
    EXPECT_NE(decoded.message().find("not a readable OGG Vorbis stream"), std::string::npos)
        << decoded.message();
    auto read = [](const char* name) {
        std::ifstream in(std::string(WAYMARK_SOURCE_DIR "/tests/data/audio/") + name,
                         std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), {}};
    };
    // A broken codebook, on whose refusal the decoder used to lose a block (the sanitizer
    // build's leak check sees it).
    EXPECT_FALSE((decoded = DecodeOggVorbis(read("bad-codebook.ogg"), clip)));
    EXPECT_NE(decoded.message().find("not a readable OGG Vorbis stream"), std::string::npos)
        << decoded.message();
    // A real file decodes.
    const std::vector<uint8_t> tone = read("tone.ogg");
    ASSERT_TRUE((decoded = DecodeOggVorbis(tone, clip))) << decoded.message();
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.sampleRate(), 8000);
    EXPECT_NEAR(clip.length(), 0.25f, 0.01f);
}

class SoundLevelTest : public AudioFixture {};

TEST_F(SoundLevelTest, BrokenSoundFileIsOneErrorNamingIt) {
    WriteFile("sounds/ok.wav", WavBytes(Tone(0.1f)));
    WriteFile("sounds/bad.wav", CustomWav(1, 1, 48000, 16, 0xFFFFFFF0u, 0));
    WriteFile("sounds/noise.ogg", {'n', 'o', 'i', 's', 'e'});
    WriteFile("sounds/comments.ogg", VorbisHeaderPages(CommentPacket("tone", 0x7FFFFFFF, {})));
    const char* level = R"({"objects": [
        {"name": "A", "components": [{"type": "SoundSource", "clip": "sounds/ok.wav"}]},
        {"name": "B", "components": [{"type": "SoundSource", "clip": "sounds/bad.wav"}]},
        {"name": "C", "components": [{"type": "SoundSource", "clip": "sounds/noise.ogg"}]},
        {"name": "D", "components": [{"type": "SoundSource", "clip": "sounds/bad.wav"}]},
        {"name": "E", "components": [{"type": "SoundSource", "clip": "sounds/comments.ogg"}]}]})";
    std::vector<std::string> errors = CheckLevelSnippet(*world, level);
    auto count = [&](const std::string& fragment) {
        size_t n = 0;
        for (const auto& e : errors)
            n += e.starts_with(fragment);
        return n;
    };
    // The file's own problem once, at the file, however many objects refer to it.
    EXPECT_EQ(count("sounds/bad.wav: sound file holds no audio"), 1u)
        << ::testing::PrintToString(errors);
    EXPECT_EQ(count("sounds/bad.wav"), 1u);
    EXPECT_EQ(count("sounds/noise.ogg: sound file is neither"), 1u)
        << ::testing::PrintToString(errors);
    EXPECT_EQ(count("sounds/comments.ogg: sound file has a broken comment header"), 1u)
        << ::testing::PrintToString(errors);
    EXPECT_EQ(count("sounds/ok.wav"), 0u);
}

TEST(AudioMixerTest, ParametersAreFoundByNameAndExposingANameAgainSetsItInPlace) {
    AudioMixer mixer;
    for (int i = 0; i < 1000; ++i)
        mixer.Expose("Bus" + std::to_string(i), -static_cast<float>(i % 80));
    mixer.Expose("Bus3", 5.f);
    mixer.Expose("Bus7", 99.f);
    ASSERT_EQ(mixer.parameters().size(), 1000u);
    EXPECT_EQ(mixer.parameters()[3].name, "Bus3");
    EXPECT_FLOAT_EQ(mixer.parameters()[3].decibels, 5.f);
    EXPECT_FLOAT_EQ(mixer.parameters()[7].decibels, 20.f) << "held at the top of a fader";
    EXPECT_EQ(mixer.parameters()[999].name, "Bus999");
    float db = 0.f;
    ASSERT_TRUE(mixer.GetFloat("Bus999", db));
    EXPECT_FLOAT_EQ(db, -39.f);
    EXPECT_TRUE(mixer.SetFloat("Bus500", -12.f));
    ASSERT_TRUE(mixer.GetFloat("Bus500", db));
    EXPECT_FLOAT_EQ(db, -12.f);
    EXPECT_FALSE(mixer.GetFloat("Bus1000", db));
    EXPECT_FALSE(mixer.SetFloat("bus1", 0.f)) << "names are exact";
}

TEST_F(SoundLevelTest, MixerFilesExposeLevelsInDecibels) {
    WriteText("Master.mixer.json", R"({"name": "Master", "exposedParameters": {"MasterVolume": -6,
        "Music": 0}})");
    WriteText("bad.mixer.json", R"({"exposedParameters": {"MasterVolume": 50, "Music": "x"},
        "nmae": 1})");
    LevelReport report;
    AssetStore& store = world->GetSystem<LevelAssets>()->store();
    auto* mixer = dynamic_cast<AudioMixer*>(
        store.Load(AudioMixer::kAssetKind, "Master.mixer.json", report, "scene", "/x"));
    ASSERT_NE(mixer, nullptr) << ::testing::PrintToString(report.Lines());
    float db = 0.f;
    ASSERT_TRUE(mixer->GetFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, -6.f);
    EXPECT_EQ(mixer->name(), "Master");
    EXPECT_TRUE(mixer->SetFloat("Music", 200.f));
    ASSERT_TRUE(mixer->GetFloat("Music", db));
    EXPECT_FLOAT_EQ(db, 20.f) << "held at the top of a fader";
    EXPECT_FALSE(mixer->SetFloat("Music", NAN));
    EXPECT_FALSE(mixer->SetFloat("Nothing", 0.f));

    EXPECT_EQ(store.Load(AudioMixer::kAssetKind, "bad.mixer.json", report, "scene", "/y"), nullptr);
    const std::string all = ::testing::PrintToString(report.Lines());
    EXPECT_NE(all.find("/exposedParameters/MasterVolume: out of range: expected a number from -80 "
                       "to 20, got an integer (50)"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("/exposedParameters/Music"), std::string::npos) << all;
    EXPECT_NE(all.find("did you mean \\\"name\\\""), std::string::npos) << all;
}

}  // namespace
}  // namespace waymark::test
