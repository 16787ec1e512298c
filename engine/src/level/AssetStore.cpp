/*
 * Loads assets by kind and path, keeps one copy of each, and works out which to forget when files
 * change. Load hands a loader a StoreContext, through which nested loads and extra files come back
 * to the store. The top of loadStack_ is the asset being read, and what it uses is noted under its
 * key in uses_. File stamps taken along the way let ChangedFiles spot edits, and Refresh follows
 * uses_ to drop the assets they affect. Dropped assets are read again only when Load is next
 * called for them.
 */
#include "waymark/level/AssetStore.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/Json.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

void AssetLoadContext::UnknownKey(std::string pointer, std::string_view key,
                                  const std::vector<std::string>& valid) {
    std::string message = Concat("unknown key \"", key, "\"");
    // An empty result means no valid key is close enough, and the message then carries no
    // suggestion.
    std::string nearest = TypeRegistry::Nearest(key, valid);
    if (!nearest.empty()) message += Concat(" (did you mean \"", nearest, "\"?)");
    Error(std::move(pointer), std::move(message));
}

namespace {

// Gives different spellings of a path one form, so they share a cache entry: "maps/../ui/./a.json"
// becomes "ui/a.json".
std::string NormalisePath(std::string_view path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

// The default name of an asset: its file name without the kind's ending (or its last one).
std::string AssetNameOf(const std::string& path, const AssetKindInfo& kind) {
    std::string name = std::filesystem::path(path).filename().string();
    // With the ending ".level.json", "cave.level.json" is named "cave"; with no matching ending
    // only the last part goes, leaving "cave.level". The size check keeps a file named exactly
    // like the ending from getting an empty name.
    for (const auto& e : kind.extensions)
        if (name.size() > e.size() && name.ends_with(e))
            return name.substr(0, name.size() - e.size());
    return std::filesystem::path(name).stem().string();
}

// What a loader sees while it reads one file: problems land on that file.
class StoreContext final : public AssetLoadContext {
public:
    StoreContext(AssetStore& store, std::string path, LevelReport& report)
        : store_(store), path_(std::move(path)), report_(report) {}
    const std::string& path() const override { return path_; }
    void Error(std::string pointer, std::string message) override {
        report_.Add(path_, std::move(pointer), std::move(message));
    }
    // Nested problems go into the report of the file being read, so an asset fails when one it
    // asks for fails.
    Asset* Load(std::string_view kind, std::string_view relativePath) override {
        return store_.Load(kind, relativePath, report_, path_, "");
    }
    std::filesystem::path Resolve(std::string_view relativePath) override {
        // Watched before the existence check, so a missing file is stamped as absent and counts as
        // changed once it appears.
        store_.Watch(relativePath);
        std::filesystem::path p = store_.Resolve(relativePath);
        if (p.empty()) {
            report_.Add(path_, "", Concat("path \"", relativePath, "\" leaves the project folder"));
            return {};
        }
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) {
            report_.Add(path_, "", Concat("file \"", relativePath, "\" not found"));
            return {};
        }
        return p;
    }
    AssetStore& store() { return store_; }

private:
    AssetStore& store_;
    std::string path_;
    LevelReport& report_;
};

}  // namespace

AssetStore* AssetStoreOf(AssetLoadContext& ctx) {
    // Gives null for a context that is not the store's own.
    auto* c = dynamic_cast<StoreContext*>(&ctx);
    return c ? &c->store() : nullptr;
}

const char* AssetKindOfArg(ArgKind kind) {
    return AssetKindOfArgKind(kind);
}

AssetStore::AssetStore(std::filesystem::path root, const ProjectSettings* settings)
    : root_(std::move(root)), settings_(settings) {
    if (root_.empty()) root_ = ".";
}

AssetStore::~AssetStore() = default;

// An empty result means the path was refused. Normalising comes before the search for "..", so
// "a/../b" is accepted as "b", while "a/../../b" still starts with ".." and is refused.
std::filesystem::path AssetStore::Resolve(std::string_view path) const {
    if (path.empty()) return {};
    std::filesystem::path rel(path);
    // On Windows a path such as "C:file" has a root name without being absolute, so the three
    // tests are all needed.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return {};
    rel = rel.lexically_normal();
    for (const auto& part : rel)
        if (part == "..") return {};
    return root_ / rel;
}

// Looks only at what is already loaded and reads no file.
Asset* AssetStore::Find(std::string_view kind, std::string_view path) const {
    auto it = assets_.find(Key{std::string(kind), NormalisePath(path)});
    return it == assets_.end() ? nullptr : it->second.get();
}

Asset* AssetStore::Load(std::string_view kind, std::string_view path, LevelReport& report,
                        const std::string& fromFile, const std::string& fromPointer) {
    const std::string norm = NormalisePath(path);
    Key key{std::string(kind), norm};
    // Whatever is being read now uses this asset: when it changes, that one is read again too.
    if (!loadStack_.empty()) {
        auto& used = uses_[loadStack_.back()].assets;
        if (std::find(used.begin(), used.end(), key) == used.end()) used.push_back(key);
    }
    // The use was noted before this return, so an asset found in the cache still makes its new
    // user stale when it changes.
    if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
    // A failed asset is not read again until Refresh; later callers get this short message instead
    // of the full list of problems.
    if (failed_.count(key)) {
        report.Add(fromFile, fromPointer,
                   Concat(kind, " \"", norm, "\" could not be loaded (see its problems above)"));
        return nullptr;
    }
    const AssetKindInfo* info = AssetKinds::Find(kind);
    if (!info) {
        report.Add(fromFile, fromPointer,
                   Concat("asset kind \"", kind, "\" is not available in this build"));
        return nullptr;
    }
    std::filesystem::path file = Resolve(path);
    if (file.empty()) {
        report.Add(fromFile, fromPointer,
                   Concat("expected a path relative to the project folder, inside it; got \"", path,
                          "\""));
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        report.Add(fromFile, fromPointer, Concat(kind, " file \"", norm, "\" not found"));
        return nullptr;
    }
    // An asset enters assets_ only when finished. If a loads b and b asks for a, the request
    // passes the cache check and is stopped here rather than recursing without end.
    if (loading_.count(key)) {
        report.Add(fromFile, fromPointer, Concat(kind, " \"", norm, "\" refers to itself"));
        return nullptr;
    }
    loading_.insert(key);
    loadStack_.push_back(key);
    // Starts a fresh record, dropping what an earlier failed attempt noted. The asset's own file
    // is its first entry.
    uses_[key] = Uses{{norm}, {}};
    // Stamped before reading, so a write that lands during the read still shows up as a change.
    Remember(norm);
    LevelReport own;
    StoreContext ctx(*this, norm, own);
    std::unique_ptr<Asset> asset;
    if (info->loadJson) {
        if (auto doc = ReadLevelJson(file, norm, own)) {
            // Every JSON asset file may name its schema for an editor; loaders never see it.
            if (doc->is_object() && doc->contains("$schema")) {
                if (!(*doc)["$schema"].is_string()) ctx.Error("/$schema", "expected a string");
                doc->erase("$schema");
            }
            asset = info->loadJson(*doc, ctx);
        }
    } else if (info->loadFile) {
        asset = info->loadFile(file, ctx);
    }
    loading_.erase(key);
    loadStack_.pop_back();
    // A loader may return nothing without saying why; a general problem is then added so that the
    // failure is never silent.
    if (!own.ok() || !asset) {
        if (own.ok()) own.Add(norm, "", Concat("could not be read as a ", kind));
        report.Append(own);
        report.Add(fromFile, fromPointer, Concat(kind, " \"", norm, "\" could not be loaded"));
        failed_[key] = own;
        return nullptr;
    }
    // A name set by the loader wins over the one taken from the file.
    if (asset->name().empty()) asset->SetName(AssetNameOf(norm, *info));
    asset->SetPath(norm);
    Asset* raw = asset.get();
    assets_[key] = std::move(asset);
    return raw;
}

// A missing or refused file gives the default stamp. Two such stamps match, so a file that stays
// missing is unchanged, while creating or deleting one counts as a change.
AssetStore::FileStamp AssetStore::StampOf(const std::string& path) const {
    FileStamp s;
    std::error_code ec;
    const std::filesystem::path file = Resolve(path);
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return s;
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return s;
    s.exists = true;
    s.time = static_cast<int64_t>(time.time_since_epoch().count());
    s.size = std::filesystem::file_size(file, ec);
    return s;
}

void AssetStore::Remember(const std::string& path) {
    stamps_[path] = StampOf(path);
}

void AssetStore::Watch(std::string_view path) {
    const std::string norm = NormalisePath(path);
    if (Resolve(norm).empty()) return;
    Remember(norm);
    if (!loadStack_.empty()) {
        auto& files = uses_[loadStack_.back()].files;
        if (std::find(files.begin(), files.end(), norm) == files.end()) files.push_back(norm);
    }
}

// Leaves the stamps as they are, so the same changes are reported until Refresh records them.
std::vector<std::string> AssetStore::ChangedFiles() const {
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : stamps_)
        if (!(StampOf(path) == stamp)) changed.push_back(path);
    return changed;  // the map keeps them sorted
}

std::vector<std::string> AssetStore::Refresh() {
    std::vector<std::string> changed = ChangedFiles();
    const std::set<std::string> changedSet(changed.begin(), changed.end());
    // An asset is stale when one of its files changed or an asset it uses is stale; an asset
    // never uses itself (the store refuses that), so the walk ends.
    std::map<Key, bool> stale;
    // The lambda receives itself as an argument because it cannot name itself. If a level uses a
    // tileset that watches an image, a change to the image makes both the tileset and the level
    // stale.
    auto isStale = [&](auto& self, const Key& key) -> bool {
        if (auto it = stale.find(key); it != stale.end()) return it->second;
        stale[key] = false;
        bool result = false;
        if (auto u = uses_.find(key); u != uses_.end()) {
            for (const std::string& f : u->second.files)
                if (changedSet.count(f)) result = true;
            for (const Key& used : u->second.assets)
                if (!result && self(self, used)) result = true;
        }
        return stale[key] = result;
    };
    std::vector<Key> forget;
    // Keys are collected first, because erasing here would break the loop over assets_ and remove
    // uses_ entries that the walk still needs.
    for (const auto& [key, asset] : assets_)
        if (isStale(isStale, key)) forget.push_back(key);
    for (const Key& key : forget) {
        // Load hands out raw pointers, so the old asset is moved aside rather than destroyed and
        // those pointers stay valid.
        retired_.push_back(std::move(assets_[key]));
        assets_.erase(key);
        uses_.erase(key);
    }
    // Every failed asset gets another try, whether or not its files changed.
    failed_.clear();
    for (const std::string& path : changed)
        Remember(path);
    return changed;
}

}  // namespace waymark
