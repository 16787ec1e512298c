/*
 * Holds pixels in memory and moves them between image files and textures. An asset load runs from
 * LoadTexture through LoadImageFile to DecodeImage, whose stb buffer is adopted by a PixelBuffer
 * without a copy and then moved into a Texture. Failures travel back as Result messages, each step
 * adding its context.
 */
#include "waymark/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

#include "waymark/core/Assert.h"
#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"

namespace waymark {

namespace {
// Ids are not reused, so a GPU upload kept under a destroyed texture's id can't be taken for a
// newer texture's. Atomic, so textures made on different threads still get distinct ids.
std::atomic<uint64_t> gNextTextureId{1};
}

Texture::Texture() : id_(gNextTextureId++) {}
Texture::Texture(Image image) : image_(std::move(image)), id_(gNextTextureId++) {}

PixelBuffer::PixelBuffer(std::initializer_list<uint8_t> values) {
    resize(values.size());
    std::copy(values.begin(), values.end(), data_.get());
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) {
    resize(other.size_);
    if (size_) std::memcpy(data_.get(), other.data_.get(), size_);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    // Copies first, then moves the copy in. This depends on PixelBuffer having a move assignment;
    // without one the line would call itself endlessly.
    if (this != &other) *this = PixelBuffer(other);
    return *this;
}

// Keeps the leading bytes and zeroes the rest: growing from 4 to 8 keeps four bytes and adds four
// zeros. Any change of size reallocates, so earlier pointers into the buffer go stale.
void PixelBuffer::resize(size_t n) {
    if (n == size_) return;
    // calloc(0) may return null, which the assert would take for running out of memory, hence at
    // least one byte.
    auto* p = static_cast<uint8_t*>(std::calloc(n ? n : 1, 1));
    WAYMARK_ASSERT(p != nullptr, "out of memory for pixels");
    if (size_) std::memcpy(p, data_.get(), std::min(n, size_));
    data_.reset(p);
    size_ = n;
}

// Takes ownership. The pixels must be releasable in the same way as the calloc blocks from resize,
// since data_ holds both.
void PixelBuffer::Adopt(uint8_t* pixels, size_t size) {
    data_.reset(pixels);
    size_ = size;
}

bool PixelBuffer::operator==(const PixelBuffer& other) const {
    return size_ == other.size_ && (size_ == 0 || std::memcmp(data(), other.data(), size_) == 0);
}

// Coordinates outside the image give transparent black. In a 10 pixel wide image, x = 3 and y = 2
// start at byte (2 * 10 + 3) * 4 = 92.
Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color{0.f, 0.f, 0.f, 0.f};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Result DecodeImage(std::span<const uint8_t> bytes, Image& out) {
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size =
        bytes.size() > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(bytes.size());
    // The header's size is checked before anything is decoded: a small file may claim any size.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels))
        return Result::Fail(Concat("not an image stb can read: ", stbi_failure_reason()));
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
        return Result::Fail(Concat("image is ", w, " x ", h, " pixels; at most ", kMaxImageSide,
                                   " x ", kMaxImageSide, " is allowed"));
    // The 4 asks for RGBA whatever the file holds, while channels reports the file's own count.
    // The buffer is therefore w * h * 4 bytes even for a grey image.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) return Result::Fail(Concat("cannot decode image: ", stbi_failure_reason()));
    out.width = w;
    out.height = h;
    out.rgba.Adopt(pixels, static_cast<size_t>(w) * h * 4);
    return Result::Ok();
}

Result LoadImageFile(const std::filesystem::path& file, Image& out) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    if (!in || !std::filesystem::is_regular_file(file, ec))
        return Result::Fail(Concat("cannot read image ", file.string(), ": not a readable file"));
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (Result r = DecodeImage(bytes, out); !r)
        return Result::Fail(Concat("cannot read image ", file.string(), ": ", r.message()));
    return Result::Ok();
}

Result WritePng(const Image& image, const std::filesystem::path& file) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return Result::Fail("cannot write an empty image");
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4))
        return Result::Fail(Concat("cannot write ", file.string()));
    return Result::Ok();
}

namespace {

std::unique_ptr<Asset> LoadTexture(const std::filesystem::path& file, AssetLoadContext& ctx) {
    Image image;
    if (Result r = LoadImageFile(file, image); !r) {
        ctx.Error("", r.message());
        return nullptr;
    }
    return std::make_unique<Texture>(std::move(image));
}

}  // namespace

// stb_image goes by content, so a PNG named .jpg still loads.
WAYMARK_ASSET_KIND("texture", {".png", ".jpg", ".jpeg", ".tga", ".bmp"}, nullptr, &LoadTexture);

}  // namespace waymark
