#include "waymark/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/Json.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

void AudioMixer::Expose(std::string name, float decibels) {
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
            ++version_;
            return;
        }
    parameters_.push_back({std::move(name), std::clamp(decibels, kMinDecibels, kMaxDecibels)});
    ++version_;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    if (std::isnan(decibels)) return false;
    for (Parameter& p : parameters_)
        if (p.name == name) {
            const float v = std::clamp(decibels, kMinDecibels, kMaxDecibels);
            if (v != p.decibels) {
                p.decibels = v;
                ++version_;
            }
            return true;
        }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) {
            decibels = p.decibels;
            return true;
        }
    return false;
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
