#pragma once
// An image file used by materials and baked lightmaps. Pixels stay in memory as 8-bit RGBA, top
// row first; a drawing backend uploads them the first time it needs them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "waymark/core/Asset.h"
#include "waymark/core/Math.h"

namespace waymark {

/// 8-bit RGBA pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y (row 0 at the top), as a colour; black outside the image.
    Color At(int x, int y) const;
};

/// Reads a PNG, JPEG, TGA or BMP file; false with a message in `error` when it cannot.
bool LoadImageFile(const std::filesystem::path& file, Image& out, std::string* error);
/// Writes a PNG file; false with a message in `error` when it cannot.
bool WritePng(const Image& image, const std::filesystem::path& file, std::string* error);

class Texture : public Asset {
public:
    static constexpr const char* kAssetKind = "texture";

    Texture();
    explicit Texture(Image image);

    const Image& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    /// Unique for the life of the process, so uploaded copies can be keyed by it.
    uint64_t id() const { return id_; }
    /// Increases whenever the pixels are replaced, so that uploaded copies know to refresh.
    uint32_t version() const { return version_; }
    void SetImage(Image image) {
        image_ = std::move(image);
        ++version_;
    }

private:
    Image image_;
    uint64_t id_;
    uint32_t version_ = 0;
};

}  // namespace waymark
