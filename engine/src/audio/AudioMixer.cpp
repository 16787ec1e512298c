#include "waymark/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/Json.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &parameters_[it->second];
}

void AudioMixer::Expose(std::string name, float decibels) {
    const float v = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    ++version_;
    if (Parameter* p = Find(name)) {
        p->decibels = v;
        return;
    }
    byName_.emplace(name, static_cast<uint32_t>(parameters_.size()));
    parameters_.push_back({std::move(name), v});
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    if (std::isnan(decibels)) return false;
    Parameter* p = Find(name);
    if (!p) return false;
    const float v = std::clamp(decibels, kMinDecibels, kMaxDecibels);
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
    return std::pow(10.f, decibels / 20.f);
}

namespace {

std::unique_ptr<Asset> LoadMixer(const nlohmann::json& doc, AssetLoadContext& ctx) {
    if (!doc.is_object()) {
        ctx.Error("", "expected an object with \"name\" and \"exposedParameters\"");
        return nullptr;
    }
    auto mixer = std::make_unique<AudioMixer>();
    bool ok = true;
    static const std::vector<std::string> kKeys = {"name", "exposedParameters"};
    for (const auto& [key, value] : doc.items()) {
        const std::string pointer = "/" + key;
        if (key == "name") {
            if (!value.is_string()) {
                ctx.Error(pointer, "expected a string");
                ok = false;
            } else {
                mixer->SetName(value.get<std::string>());
            }
        } else if (key == "exposedParameters") {
            if (!value.is_object()) {
                ctx.Error(pointer, "expected an object of parameter names and levels in dB");
                ok = false;
                continue;
            }
            for (const auto& [name, level] : value.items()) {
                const float db = level.is_number() ? level.get<float>() : NAN;
                if (name.empty() || !std::isfinite(db) || db < AudioMixer::kMinDecibels ||
                    db > AudioMixer::kMaxDecibels) {
                    ctx.Error(pointer + "/" + name,
                              name.empty() ? "expected a parameter name"
                                           : Concat("expected a level in dB from -80 to 20; got ",
                                                    level.is_number() ? level.dump()
                                                                      : DescribeJsonValue(level)));
                    ok = false;
                    continue;
                }
                mixer->Expose(name, db);
            }
        } else {
            ctx.UnknownKey(pointer, key, kKeys);
            ok = false;
        }
    }
    if (!ok) return nullptr;
    return mixer;
}

}  // namespace

WAYMARK_ASSET_KIND(AudioMixer::kAssetKind, {".mixer.json"}, &LoadMixer, nullptr);

}  // namespace waymark
