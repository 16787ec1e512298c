#pragma once
// A mixer file (`*.mixer.json`): named float parameters in decibels that level components set at
// run time. The audio system follows the "MasterVolume" of the mixer in use with the listener's
// gain (10^(dB/20)). Like every asset, a mixer lives for the whole run, so a level set in one
// scene still holds in the next.
//
//     { "name": "Master", "exposedParameters": { "MasterVolume": 0 } }

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "waymark/core/Asset.h"

namespace waymark {

class AudioMixer : public Asset {
public:
    static constexpr const char* kAssetKind = "mixer";
    /// The parameter the audio system turns into the listener's gain.
    static constexpr const char* kMasterVolume = "MasterVolume";
    /// Levels are held within this range, the span of a mixer fader.
    static constexpr float kMinDecibels = -80.f;
    static constexpr float kMaxDecibels = 20.f;

    struct Parameter {
        std::string name;
        float decibels = 0.f;
    };

    /// Adds an exposed parameter (when loading, or in code).
    void Expose(std::string name, float decibels);
    /// Sets an exposed parameter, held within -80 to +20 dB. False, and nothing changes, when
    /// the mixer exposes no parameter of that name or the value is not a number.
    bool SetFloat(std::string_view name, float decibels);
    /// Reads an exposed parameter; false when there is none of that name.
    bool GetFloat(std::string_view name, float& decibels) const;
    const std::vector<Parameter>& parameters() const { return parameters_; }
    /// Increases whenever a parameter changes, so that the audio system knows to refresh.
    uint32_t version() const { return version_; }

    /// The gain of a level in decibels: 10^(dB/20).
    static float DecibelsToGain(float decibels);

private:
    Parameter* Find(std::string_view name);

    // Looks a name up without building a string from it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<Parameter> parameters_;
    // Index of each parameter by name: a mixer file may expose thousands.
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> byName_;
    uint32_t version_ = 0;
};

}  // namespace waymark
