#pragma once
// Loads asset files that level data refers to, through the loaders registered in AssetKinds, and
// keeps every asset for the rest of the run: components hold plain pointers to them. Paths are
// relative to the project folder and may not leave it.
//
// For hot reload the store remembers each file it read (its time and size) and which assets an
// asset loaded while it was read: Refresh forgets the assets whose file changed, and those that
// use them (a material of a changed texture, a template of a changed material), so that the next
// load reads them again. A forgotten asset stays in memory: whatever still points at it (an
// object kept across loads) goes on working with the old one.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "waymark/core/Asset.h"
#include "waymark/level/LevelError.h"
#include "waymark/reflect/Arg.h"

namespace waymark {

struct ProjectSettings;

class AssetStore {
public:
    /// `settings` (tags and layers) are what templates loaded through the store are checked
    /// against; they must outlive the store.
    explicit AssetStore(std::filesystem::path root, const ProjectSettings* settings = nullptr);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const ProjectSettings* settings() const { return settings_; }
    void SetSettings(const ProjectSettings* settings) { settings_ = settings; }

    /// The asset of `kind` at `path`, loaded on first use. On failure records the problems in
    /// `report` (at `fromFile` / `fromPointer` for a reference that does not resolve, at the asset
    /// file itself for problems inside it) and returns nullptr. A failed asset is not retried.
    Asset* Load(std::string_view kind, std::string_view path, LevelReport& report,
                const std::string& fromFile, const std::string& fromPointer);
    /// An asset already loaded, or nullptr.
    Asset* Find(std::string_view kind, std::string_view path) const;
    /// The file behind a project-relative path; empty when it leaves the project folder.
    std::filesystem::path Resolve(std::string_view path) const;
    size_t size() const { return assets_.size(); }

    /// Remembers the time and size of a file read outside the store (a scene file), so that
    /// ChangedFiles sees when it changes.
    void Watch(std::string_view path);
    /// Project-relative paths of the files read so far that have changed, appeared or gone
    /// since, sorted.
    std::vector<std::string> ChangedFiles() const;
    /// Forgets every asset whose file changed and every asset that uses one, and every failed
    /// load; takes the files' times as they are now. Returns the files that had changed.
    std::vector<std::string> Refresh();

private:
    struct FileStamp {
        bool exists = false;
        int64_t time = 0;
        uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    FileStamp StampOf(const std::string& path) const;
    void Remember(const std::string& path);

    using Key = std::pair<std::string, std::string>;  // kind, normalised path
    std::filesystem::path root_;
    const ProjectSettings* settings_ = nullptr;
    std::map<Key, std::unique_ptr<Asset>> assets_;
    std::map<Key, LevelReport> failed_;
    std::set<Key> loading_;
    std::vector<Key> loadStack_;  // the assets being read, innermost last
    struct Uses {
        std::vector<std::string> files;  // its own file and any its loader resolved
        std::vector<Key> assets;         // assets it loaded while it was read
    };
    std::map<Key, Uses> uses_;
    std::map<std::string, FileStamp> stamps_;  // by project-relative path, as first read
    std::vector<std::unique_ptr<Asset>> retired_;
};

class AssetLoadContext;
/// The store behind the context an asset loader is given (loaders of assets that hold level
/// data, such as templates, load their own references through it); nullptr for other contexts.
AssetStore* AssetStoreOf(AssetLoadContext& ctx);

/// The asset kind of an event-list argument kind ("material", "sound clip", "animation clip"),
/// or "" for kinds that are not assets.
const char* AssetKindOfArg(ArgKind kind);

}  // namespace waymark
