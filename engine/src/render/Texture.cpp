#include "waymark/render/Texture.h"

#include <atomic>

#include <stb_image.h>
#include <stb_image_write.h>

#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"

namespace waymark {

namespace {
std::atomic<uint64_t> gNextTextureId{1};
}

Texture::Texture() : id_(gNextTextureId++) {}
Texture::Texture(Image image) : image_(std::move(image)), id_(gNextTextureId++) {}

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color{0.f, 0.f, 0.f, 0.f};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

bool LoadImageFile(const std::filesystem::path& file, Image& out, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error)
            *error = Concat("cannot read image ", file.string(), ": ", stbi_failure_reason());
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool WritePng(const Image& image, const std::filesystem::path& file, std::string* error) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = "cannot write an empty image";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        if (error) *error = Concat("cannot write ", file.string());
        return false;
    }
    return true;
}

namespace {

std::unique_ptr<Asset> LoadTexture(const std::filesystem::path& file, AssetLoadContext& ctx) {
    Image image;
    std::string error;
    if (!LoadImageFile(file, image, &error)) {
        ctx.Error("", error);
        return nullptr;
    }
    return std::make_unique<Texture>(std::move(image));
}

}  // namespace

WAYMARK_ASSET_KIND("texture", {".png", ".jpg", ".jpeg", ".tga", ".bmp"}, nullptr, &LoadTexture);

}  // namespace waymark
