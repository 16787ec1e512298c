#pragma once
// Base of shared designer data loaded from files (materials, sound clips, animation clips,
// curves, data assets). Assets live as long as the asset store that loaded them, which outlives
// every scene, so components hold plain non-owning pointers to them.

#include <string>

namespace waymark {

class Asset {
public:
    virtual ~Asset() = default;
    /// The asset's name (the file name without extension unless the file gives one).
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The path the asset was loaded from, relative to the project.
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    std::string name_;
    std::string path_;
};

}  // namespace waymark
