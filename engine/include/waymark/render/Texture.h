#pragma once
// An image file used by materials and baked lightmaps. Pixels stay in memory as 8-bit RGBA, top
// row first; a drawing backend uploads them the first time it needs them.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "waymark/core/Asset.h"
#include "waymark/core/Math.h"
#include "waymark/core/Result.h"

namespace waymark {

/// Pixel bytes in memory from malloc, so that decoded images are kept as the decoder made them
/// instead of being copied.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(std::initializer_list<uint8_t> values);
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&&) noexcept = default;
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer& operator=(PixelBuffer&&) noexcept = default;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }
    uint8_t& operator[](size_t i) { return data_.get()[i]; }
    const uint8_t& operator[](size_t i) const { return data_.get()[i]; }
    /// New bytes are zero.
    void resize(size_t n);
    /// Takes over `size` bytes allocated with malloc.
    void Adopt(uint8_t* pixels, size_t size);
    bool operator==(const PixelBuffer& other) const;

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> data_;
    size_t size_ = 0;
};

/// 8-bit RGBA pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    PixelBuffer rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y (row 0 at the top), as a colour; black outside the image.
    Color At(int x, int y) const;
};

/// Largest width or height of an image file; a larger one is refused before it is decoded.
constexpr int kMaxImageSide = 8192;

/// Decodes a PNG, JPEG, TGA or BMP image held in memory; fails when it cannot, or when its header
/// claims more than kMaxImageSide pixels a side.
Result DecodeImage(std::span<const uint8_t> bytes, Image& out);
/// Reads a PNG, JPEG, TGA or BMP file.
Result LoadImageFile(const std::filesystem::path& file, Image& out);
/// Writes a PNG file.
Result WritePng(const Image& image, const std::filesystem::path& file);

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
