/*
 * Keeps named levels in decibels and loads them from mixer files. Levels are clamped to
 * kMinDecibels..kMaxDecibels as they are stored, and version_ rises with changes so that a reader
 * such as AudioSystem can compare numbers instead of values. LoadMixer reads the JSON through the
 * reflected structs and passes each valid entry to Expose, while MixerSchema describes the same
 * layout from the same structs.
 */
#include "waymark/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/DataAsset.h"
#include "waymark/level/Json.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &parameters_[it->second];
}

void AudioMixer::Expose(std::string name, float decibels) {
    const float v = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    // Counts even when the level stays the same, as a new name may now answer a lookup that failed
    // before.
    ++version_;
    if (Parameter* p = Find(name)) {
        p->decibels = v;
        return;
    }
    // The index is the size before push_back, and the name is copied into the map before it is
    // moved into the list; swapping the two statements would break both.
    byName_.emplace(name, static_cast<uint32_t>(parameters_.size()));
    parameters_.push_back({std::move(name), v});
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    // std::clamp would let NaN through, and NaN differs from itself, so each call would raise
    // version_.
    if (std::isnan(decibels)) return false;
    Parameter* p = Find(name);
    if (!p) return false;
    const float v = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    // Compared after clamping: asking for 30 dB when the level is already 20 changes nothing and
    // still returns true.
    if (v != p->decibels) {
        p->decibels = v;
        ++version_;
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return false;
    decibels = parameters_[it->second].decibels;
    return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Amplitude, not power: 0 dB gives 1, 20 dB gives 10, -20 dB gives 0.1. The lowest level, -80
    // dB, gives 0.0001 and not zero.
    return std::pow(10.f, decibels / 20.f);
}

namespace {

// A mixer file as written. "exposedParameters" maps names the file chooses to levels, so the
// registry reads each level (AudioMixerLevel) and the loader the names.
struct AudioMixerFile {
    std::string name;
};

// Describes one level for the registry. The file holds the bare number, as in "Music": -6, not an
// object with a "decibels" key.
struct AudioMixerLevel {
    float decibels = 0.f;
};

WAYMARK_STRUCT(AudioMixerFile, "AudioMixer") {
    type.File("mixer files, `*.mixer.json`");
    type.Field<&AudioMixerFile::name>("name").Doc(
        "The mixer's name; by default its file name without .mixer.json.");
}

WAYMARK_STRUCT(AudioMixerLevel, "AudioMixer.level") {
    type.Field<&AudioMixerLevel::decibels>("decibels")
        .Range(AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels)
        .Doc("The level of an exposed parameter in dB, -80 to 20 (0 is full level).");
}

constexpr const char* kParameters = "exposedParameters";

std::unique_ptr<Asset> LoadMixer(const nlohmann::json& doc, AssetLoadContext& ctx) {
    AssetStore* store = AssetStoreOf(ctx);
    if (!store) {
        ctx.Error("", "mixers can only be loaded through the level asset store");
        return nullptr;
    }
    const JsonTree tree = JsonTree::FromJson(doc);
    LevelReport report;
    AudioMixerFile file;
    ReadStruct(tree.root(), file, *store, ctx.path(), report, {"$schema", kParameters});
    auto mixer = std::make_unique<AudioMixer>();
    mixer->SetName(file.name);
    if (const JsonNode* levels = tree.root().find(kParameters)) {
        const std::string ptr = Concat("/", kParameters);
        // Relies on decibels being the first field of AudioMixerLevel; a field registered ahead of
        // it would be read instead.
        const FieldInfo& decibels = StructOf<AudioMixerLevel>().fields.front();
        if (!levels->is_object())
            report.Add(ctx.path(), ptr,
                       Concat("expected an object of parameter names and levels in dB, got ",
                              DescribeJsonValue(*levels)));
        for (const auto& [name, value] : levels->items()) {
            // Points a problem at its entry, for example /exposedParameters/Music.
            const std::string at = Concat(ptr, "/", PointerToken(name));
            AudioMixerLevel level;
            if (name.empty())
                report.Add(ctx.path(), at, "expected a parameter name, got an empty key");
            else if (ReadFieldValue(decibels, value, &level, *store, ctx.path(), at, report))
                mixer->Expose(std::string(name), level.decibels);
        }
    }
    // Problems are gathered over the whole file and passed on together, so one load shows them
    // all. A report that is not ok yields no mixer, even if other entries were valid.
    ForwardProblems(report, ctx);
    if (!report.ok()) return nullptr;
    return mixer;
}

nlohmann::json MixerSchema() {
    nlohmann::json s = FileSchemaOf<AudioMixerFile>("Waymark mixer files");
    const AudioMixerLevel level;
    nlohmann::json levels = StructFieldsSchema(StructOf<AudioMixerLevel>(), &level);
    // Parameter names are free, so the decibels schema applies to whatever key appears; minLength
    // 1 matches the loader's refusal of an empty name.
    s["properties"][kParameters] = {
        {"type", "object"},
        {"description", "The parameters level components set, by name, each a level in dB."},
        {"propertyNames", {{"minLength", 1}}},
        {"additionalProperties", levels["properties"]["decibels"]}};
    return s;
}

}  // namespace

WAYMARK_ASSET_KIND(AudioMixer::kAssetKind, {".mixer.json"}, &LoadMixer, nullptr, &MixerSchema);

}  // namespace waymark
