/*
 * Looks up clips and nodes by name in a loaded model, and registers the loader for .glb and .gltf
 * files. The loader reads the whole file into memory, has ReadModel turn the bytes into a
 * ModelAsset, and reports a failure through the context before it returns null.
 */
#include "waymark/anim/ModelAsset.h"

#include <fstream>

#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/AssetStore.h"
#include "waymark/render/Material.h"
#include "waymark/render/Mesh.h"
#include "waymark/render/Texture.h"

namespace waymark {

ModelAsset::ModelAsset() = default;
ModelAsset::~ModelAsset() = default;

const AnimationClip* ModelAsset::FindClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c->name() == name) return c.get();
    return nullptr;
}

int32_t ModelAsset::FindNode(std::string_view name) const {
    // Of several nodes with the same name, the one with the lowest index is found.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

namespace {

constexpr uintmax_t kMaxModelFile = uintmax_t{256} << 20;

std::unique_ptr<Asset> LoadModelFile(const std::filesystem::path& file, AssetLoadContext& ctx) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // Tested before the buffer is allocated, so that an oversized file costs no memory; the size
    // means nothing when ec is set.
    if (ec || size > kMaxModelFile) {
        ctx.Error("", ec ? "cannot read the file" : "file is larger than 256 MB");
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        ctx.Error("", "cannot read the file");
        return nullptr;
    }
    const bool binary = file.extension() == ".glb";
    AssetStore* store = AssetStoreOf(ctx);
    const std::filesystem::path folder = file.parent_path();
    const std::string root = store ? store->root().string() : folder.string();
    auto read = ReadModel(bytes, binary, folder.string() + "/", root);
    if (!read) {
        ctx.Error("", read.message());
        return nullptr;
    }
    std::unique_ptr<ModelAsset>& model = read.value();
    for (auto& m : model->materials)
        m->SetPath(ctx.path());
    // model is a reference into read, so it has to be moved explicitly to hand over ownership.
    return std::move(model);
}

}  // namespace

WAYMARK_ASSET_KIND("model", {".glb", ".gltf"}, nullptr, &LoadModelFile);

}  // namespace waymark
