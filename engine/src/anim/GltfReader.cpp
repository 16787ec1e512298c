// Reads glTF 2.0 into a ModelAsset. tinygltf parses the JSON and the containers; everything the
// file says about sizes and indices is checked here before it is used, because tinygltf leaves
// most of that to its caller. Files are mirrored from glTF's right-handed axes into the engine's
// left-handed ones by negating X.
//
// Sections: limits and file access, accessors, materials, meshes, nodes and skins, clips,
// ReadModel.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <stb_image.h>
#include <tiny_gltf.h>

#include <glm/gtx/matrix_decompose.hpp>

#include "waymark/anim/ModelAsset.h"
#include "waymark/core/Log.h"
#include "waymark/render/Material.h"
#include "waymark/render/Mesh.h"
#include "waymark/render/Texture.h"

namespace waymark {

namespace {

// ---------------------------------------------------------------------------------------------
// Limits and file access

constexpr size_t kMaxFileBytes = size_t{256} << 20;
// 4,194,304 vertices. The next limit, 12,582,912, bounds the indices and is also the highest count
// Access accepts for an accessor of whatever use.
constexpr size_t kMaxVertices = size_t{1} << 22;
constexpr size_t kMaxIndices = size_t{3} << 22;
// Counts key times. A channel may hold three times as many values, since a cubic key stores three.
constexpr size_t kMaxKeys = size_t{1} << 20;
constexpr size_t kMaxNodes = 1u << 16;
constexpr size_t kMaxDepth = 256;
// Both image limits apply: 8192 x 2048 pixels just fits the pixel count below, while 8192 x 4096
// passes the side limit and fails that count.
constexpr int kMaxImageSide = 8192;
constexpr size_t kMaxImagePixels = size_t{4096} * 4096;

// Travels through tinygltf as a plain user pointer and is cast back in the callbacks, so the
// object must outlive the parse. ReadGltf keeps it as a local for that reason.
struct FileAccess {
    std::filesystem::path root;
};

// External buffers and images may only come from inside the project folder, whatever their URI
// says, and no file is read whole past the size limit.
std::filesystem::path Inside(const std::string& path, const FileAccess& access) {
    // weakly_canonical resolves symbolic links and ".." and accepts a path that does not exist. An
    // empty result stands for a path that lies outside or cannot be resolved.
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return {};
    const auto root = std::filesystem::weakly_canonical(access.root, ec);
    if (ec) return {};
    // Compares whole path parts and not text, so a root of /game does not let /game2/a.bin
    // through. The root must be used up first; a path that ends earlier lies outside.
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *r != *q) return {};
    return p;
}

// A path outside the project folder counts as a file that does not exist. The error code overload
// keeps file system errors from being thrown through tinygltf.
bool FileExists(const std::string& path, void* user) {
    const auto p = Inside(path, *static_cast<FileAccess*>(user));
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string ExpandFilePath(const std::string& path, void*) {
    return path;  // no home-folder or variable expansion of paths from a file
}

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* user) {
    const auto p = Inside(path, *static_cast<FileAccess*>(user));
    std::error_code ec;
    if (p.empty()) {
        if (err) *err += "file \"" + path + "\" lies outside the project folder";
        return false;
    }
    const auto size = std::filesystem::file_size(p, ec);
    // The size is tested before the buffer is allocated. When ec is set the size means nothing, so
    // ec also decides which message is given.
    if (ec || size > kMaxFileBytes) {
        if (err) *err += ec ? "File not found : " + path : "file \"" + path + "\" is too large";
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    out->resize(size);
    // Reading fewer bytes than the size asked for sets the stream's fail state, so a file that
    // shrank in between is an error and not a half-filled buffer.
    if (!in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size))) {
        if (err) *err += "cannot read \"" + path + "\"";
        return false;
    }
    return true;
}

// Fills the write slot of tinygltf's callbacks with a refusal, so that nothing can be written by
// way of them.
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
    if (err) *err += "models are never written";
    return false;
}

// Decodes with stb after checking the size the image header gives, so a small file cannot ask
// for gigabytes of pixels.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
    // tinygltf hands over an image's buffer view without checking that it lies inside its
    // buffer; the buffers are read by now, so check it here before anything reads the bytes.
    if (image->bufferView >= 0) {
        // The user pointer is the model being parsed, which ReadGltf hands to SetImageLoader.
        const auto& m = *static_cast<const tinygltf::Model*>(user);
        const auto& view = m.bufferViews[static_cast<size_t>(image->bufferView)];
        const auto& data = m.buffers[static_cast<size_t>(view.buffer)].data;
        // The length is compared with what is left after the offset, so no sum can wrap: with 100
        // bytes of data, an offset of 90 and a length of 20, 20 is more than the 10 left.
        if (size < 0 || view.byteOffset > data.size() ||
            view.byteLength > data.size() - view.byteOffset) {
            if (err) *err += Concat("image ", index, ": its buffer view runs past its buffer");
            return false;
        }
    }
    int w = 0, h = 0, comp = 0;
    // Reads the header only, so the limits below apply before any pixels are allocated.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &comp)) {
        if (err) *err += Concat("image ", index, " cannot be decoded: ", stbi_failure_reason());
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
        static_cast<size_t>(w) * static_cast<size_t>(h) > kMaxImagePixels) {
        if (err) *err += Concat("image ", index, " is ", w, " x ", h, " pixels, too large");
        return false;
    }
    // The last argument asks for four channels, but comp still receives the file's own count. That
    // is why component is set to 4 below and not to comp; Materials takes only images of 4
    // channels and 8 bits.
    stbi_uc* data = stbi_load_from_memory(bytes, size, &w, &h, &comp, 4);
    if (!data) {
        if (err) *err += Concat("image ", index, " cannot be decoded: ", stbi_failure_reason());
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // The cast on w makes the whole product a size_t. The pixels are copied because stb's block
    // must be given back with stbi_image_free.
    image->image.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

// As tinygltf reads an image's URI: %XX escapes, and '+' for a space.
std::string DecodeUri(const std::string& uri) {
    auto hex = [](char c) {
        // OR with 32 turns an upper-case letter into its lower-case one, so 'F' and 'f' both give
        // 15.
        return c >= '0' && c <= '9'                 ? c - '0'
               : (c | 32) >= 'a' && (c | 32) <= 'f' ? (c | 32) - 'a' + 10
                                                    : -1;
    };
    std::string out;
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '+') {
            // Only a '%' followed by two hex digits is an escape: "a%20b" gives "a b", while the
            // '%' at the end of "50%" stays as it is.
            out += ' ';
        } else if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 &&
                   hex(uri[i + 2]) >= 0) {
            out += static_cast<char>(hex(uri[i + 1]) << 4 | hex(uri[i + 2]));
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

// tinygltf only warns about an image file it cannot load (and looks for it in the current folder
// too), leaving the texture empty: every image named by a file URI must be that file, next to
// or below the model, inside the project folder.
bool CheckImageFiles(const tinygltf::Model& m, const std::string& folder, const FileAccess& access,
                     std::string& error) {
    for (size_t i = 0; i < m.images.size(); ++i) {
        const tinygltf::Image& image = m.images[i];
        // Images of buffer views and data URIs keep no URI; tinygltf has decoded them or failed.
        if (image.uri.empty()) continue;
        const std::string path = DecodeUri(image.uri);
        const std::string shown = Concat("image ", i, ": ");
        // Covers a leading slash of either kind and a drive letter such as "C:".
        if (path.starts_with('/') || path.starts_with('\\') ||
            (path.size() > 1 && path[1] == ':')) {
            error = Concat(shown, "\"", image.uri,
                           "\" is an absolute path; name image files relative to the model");
            return false;
        }
        // folder and path are joined as plain text, so folder must be empty or end in a separator.
        const std::filesystem::path file = Inside(folder + path, access);
        std::error_code ec;
        if (file.empty()) {
            error = Concat(shown, "\"", image.uri, "\" lies outside the project folder");
            return false;
        }
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = Concat(shown, "file \"", image.uri, "\" not found");
            return false;
        }
        // The file exists, but tinygltf left the image without pixels, which means it could not be
        // loaded or decoded.
        if (image.image.empty()) {
            error = Concat(shown, "file \"", image.uri, "\" cannot be read");
            return false;
        }
    }
    return true;
}

// Puts the bytes together lowest first, whatever the byte order of the machine: 02 00 00 00 gives
// 2. The caller must know that four bytes are there.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The container of a .glb, checked before tinygltf sees it.
bool CheckGlb(const std::vector<uint8_t>& b, std::string& error) {
    // 20 bytes are the 12-byte header and the 8-byte header of the first chunk, so the fixed reads
    // below stay inside the data.
    if (b.size() < 20 || std::memcmp(b.data(), "glTF", 4) != 0) {
        error = "not a binary glTF file (no glTF header)";
        return false;
    }
    if (ReadU32(&b[4]) != 2) {
        error = Concat("binary glTF version ", ReadU32(&b[4]), "; only version 2 is read");
        return false;
    }
    // Lengths are held in 64 bits, so that at + 8 + chunk cannot wrap for a chunk length close to
    // the 32-bit limit.
    const uint64_t length = ReadU32(&b[8]);
    // The file may be longer than the header says; the walk below goes by the header's length.
    if (length > b.size()) {
        error = Concat("file is truncated: the header gives ", length, " bytes, the file has ",
                       b.size());
        return false;
    }
    uint64_t at = 12;
    bool first = true;
    // Each pass moves on by at least the 8 bytes of a chunk header, so even empty chunks bring the
    // loop to its end.
    while (at < length) {
        if (at + 8 > length) {
            error = "file is truncated inside a chunk header";
            return false;
        }
        const uint64_t chunk = ReadU32(&b[at]);
        const uint32_t type = ReadU32(&b[at + 4]);
        if (first && type != 0x4E4F534Au) {
            error = "the first chunk is not the JSON chunk";
            return false;
        }
        if (at + 8 + chunk > length) {
            error = Concat("file is truncated: a chunk of ", chunk, " bytes runs past the end");
            return false;
        }
        at += 8 + chunk;
        first = false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Accessors

struct Reader {
    const tinygltf::Model& m;
    std::string error;

    // Keeps the first message and drops later ones. The result is false in each case, so that a
    // check can end with "return Fail(...)".
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    // A checked view of an accessor's elements.
    struct View {
        // Points into a buffer of m, so a view is valid only as long as m is left unchanged.
        const uint8_t* data = nullptr;
        size_t count = 0;
        size_t stride = 0;
        int componentType = 0;
        int components = 0;
        bool normalized = false;
    };

    // Checks the whole chain from accessor to buffer view to buffer before v is written, so a
    // failure leaves v as it was. Component and Index do no bounds checks and rely on this. A
    // count of 0 is refused, so a filled view has at least one element.
    bool Access(int index, std::initializer_list<int> types, const char* what, View& v) {
        if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
            return Fail(Concat(what, ": accessor ", index, " out of range (the file has ",
                               m.accessors.size(), ")"));
        const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
        if (std::find(types.begin(), types.end(), a.type) == types.end())
            return Fail(Concat(what, ": accessor ", index, " has the wrong element type"));
        if (a.sparse.isSparse)
            return Fail(Concat(what, ": accessor ", index, " is sparse, which is not supported"));
        const int compSize =
            tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (compSize <= 0 || comps <= 0)
            return Fail(Concat(what, ": accessor ", index, " has an unknown component type"));
        if (a.count == 0 || a.count > kMaxIndices)
            return Fail(Concat(what, ": accessor ", index, " has a count of ", a.count));
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
            return Fail(Concat(what, ": accessor ", index, " names buffer view ", a.bufferView,
                               ", out of range"));
        const tinygltf::BufferView& bv = m.bufferViews[static_cast<size_t>(a.bufferView)];
        if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= m.buffers.size())
            return Fail(Concat(what, ": buffer view ", a.bufferView, " names buffer ", bv.buffer,
                               ", out of range"));
        const auto& buf = m.buffers[static_cast<size_t>(bv.buffer)].data;
        const size_t elem = static_cast<size_t>(compSize) * static_cast<size_t>(comps);
        // A stride of 0 means the elements are packed: three floats then take 12 bytes each.
        const size_t stride = bv.byteStride ? bv.byteStride : elem;
        if (stride < elem || stride > 256)
            return Fail(Concat(what, ": buffer view ", a.bufferView, " has a bad stride"));
        // Sizes are bounded above, so none of these sums can overflow.
        if (bv.byteOffset > buf.size() || bv.byteLength > buf.size() - bv.byteOffset)
            return Fail(Concat(what, ": buffer view ", a.bufferView, " runs past its buffer"));
        // The last element needs only its own size, not a full stride: 3 elements of 12 bytes with
        // a stride of 16 need 16 * 2 + 12 = 44 bytes after the offset. The offset is also compared
        // by itself, so that a huge one is refused whatever the sum comes to.
        const size_t need = a.byteOffset + stride * (a.count - 1) + elem;
        if (a.byteOffset > bv.byteLength || need > bv.byteLength)
            return Fail(Concat(what, ": accessor ", index, " runs past its buffer view"));
        v.data = buf.data() + bv.byteOffset + a.byteOffset;
        v.count = a.count;
        v.stride = stride;
        v.componentType = a.componentType;
        v.components = comps;
        v.normalized = a.normalized;
        return true;
    }

    // Reads component c of element i as a float. Normalized integers are scaled to 0..1 when
    // unsigned and to -1..1 when signed. The multi-byte types go through memcpy because the
    // address need not be aligned for them.
    static float Component(const View& v, size_t i, int c) {
        const uint8_t* p = v.data + i * v.stride;
        switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p + 4 * c, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return v.normalized ? p[c] / 255.f : p[c];
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float f = static_cast<int8_t>(p[c]);
                // A signed byte reaches -128, and -128 / 127 is a little below -1, hence the
                // clamp. Shorts have the same case at -32768.
                return v.normalized ? std::max(f / 127.f, -1.f) : f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p + 2 * c, 2);
                return v.normalized ? u / 65535.f : u;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, p + 2 * c, 2);
                return v.normalized ? std::max(s / 32767.f, -1.f) : s;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p + 4 * c, 4);
                // Above 16,777,216 a float cannot hold each whole number, so vertex indices are
                // read with Index and not with this function.
                return static_cast<float>(u);
            }
            default:
                return 0.f;
        }
    }

    // The integer counterpart of Component, for joints and vertex indices. Callers check the
    // component type first.
    static uint32_t Index(const View& v, size_t i, int c = 0) {
        const uint8_t* p = v.data + i * v.stride;
        switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[c];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p + 2 * c, 2);
                return u;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p + 4 * c, 4);
                return u;
            }
            default:
                // Larger than any vertex number kMaxVertices allows, so it could not pass for a
                // real index.
                return UINT32_MAX;
        }
    }

    // Reads an accessor of one element type into Vec4s whatever its width, with unused components
    // at 0: a pair (0.5, 1) becomes (0.5, 1, 0, 0). limit is the caller's bound, on top of the one
    // in Access. out may be partly filled after a failure.
    bool Floats(int index, int type, const char* what, std::vector<Vec4>& out, size_t limit) {
        View v;
        if (!Access(index, {type}, what, v)) return false;
        if (v.count > limit) return Fail(Concat(what, ": accessor ", index, " is too large"));
        out.resize(v.count);
        for (size_t i = 0; i < v.count; ++i) {
            Vec4 e(0.f);
            for (int c = 0; c < v.components && c < 4; ++c) {
                e[c] = Component(v, i, c);
                // Infinities are refused along with NaN, so the lengths and sums computed later
                // start from finite numbers.
                if (!std::isfinite(e[c]))
                    return Fail(
                        Concat(what, ": accessor ", index, " holds a value that is not a number"));
            }
            out[i] = e;
        }
        return true;
    }

    // -----------------------------------------------------------------------------------------
    // Materials

    bool Materials(ModelAsset& model) {
        // Makes one texture per image, even when the pixels do not have the expected form and the
        // texture stays empty. Leaving one out would shift the later ones, and the materials below
        // pick textures by image index.
        for (size_t i = 0; i < m.images.size(); ++i) {
            const tinygltf::Image& img = m.images[i];
            Image image;
            if (img.width > 0 && img.height > 0 && img.component == 4 && img.bits == 8 &&
                img.image.size() == static_cast<size_t>(img.width) * img.height * 4) {
                image.width = img.width;
                image.height = img.height;
                image.rgba.resize(img.image.size());
                std::memcpy(image.rgba.data(), img.image.data(), img.image.size());
            }
            auto t = std::make_unique<Texture>(std::move(image));
            t->SetName(img.name.empty() ? Concat("image ", i) : img.name);
            model.textures.push_back(std::move(t));
        }
        for (size_t i = 0; i < m.materials.size(); ++i) {
            const tinygltf::Material& src = m.materials[i];
            auto mat = std::make_unique<Material>();
            mat->SetName(src.name.empty() ? Concat("material ", i) : src.name);
            const auto& f = src.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                mat->color = Color{static_cast<float>(f[0]), static_cast<float>(f[1]),
                                   static_cast<float>(f[2]), static_cast<float>(f[3])};
            // A material names a texture, and the texture names an image. If texture 3 has source
            // 0, the material gets model.textures[0].
            const int ti = src.pbrMetallicRoughness.baseColorTexture.index;
            if (ti >= 0) {
                if (static_cast<size_t>(ti) >= m.textures.size())
                    return Fail(Concat("material ", i, ": texture ", ti, " out of range"));
                const int source = m.textures[static_cast<size_t>(ti)].source;
                if (source < 0 || static_cast<size_t>(source) >= model.textures.size())
                    return Fail(Concat("texture ", ti, ": image ", source, " out of range"));
                // A plain pointer: the model owns the texture and must outlive the material's use
                // of it.
                mat->texture = model.textures[static_cast<size_t>(source)].get();
            }
            if (src.alphaMode == "BLEND") {
                mat->alphaMode = AlphaMode::Blend;
            } else if (src.alphaMode == "MASK") {
                mat->alphaMode = AlphaMode::Mask;
                // The cutoff is taken over for masked materials only; the others keep the default.
                mat->alphaCutoff = static_cast<float>(src.alphaCutoff);
            } else {
                mat->color.a = 1.f;  // opaque materials ignore alpha
            }
            model.materials.push_back(std::move(mat));
        }
        return true;
    }

    // -----------------------------------------------------------------------------------------
    // Meshes

    bool Primitive(size_t meshIndex, const tinygltf::Primitive& p, ModelPrimitive& out) {
        const std::string what = Concat("mesh ", meshIndex);
        // A mode of -1, meaning none set, is taken as triangles.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            return Fail(Concat(what, ": only triangle primitives are supported"));
        if (p.material >= 0 && static_cast<size_t>(p.material) >= m.materials.size())
            return Fail(Concat(what, ": material ", p.material, " out of range"));
        // Stays negative when the primitive names no material.
        out.material = p.material;
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) return Fail(Concat(what, ": a primitive has no POSITION"));
        auto mesh = std::make_unique<Mesh>();
        std::vector<Vec4> tmp;
        if (!Floats(pos->second, TINYGLTF_TYPE_VEC3, what.c_str(), tmp, kMaxVertices)) return false;
        const size_t n = tmp.size();
        mesh->positions.reserve(n);
        for (const Vec4& v : tmp)
            mesh->positions.emplace_back(-v.x, v.y, v.z);
        if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
            if (!Floats(it->second, TINYGLTF_TYPE_VEC3, what.c_str(), tmp, kMaxVertices))
                return false;
            if (tmp.size() != n) return Fail(Concat(what, ": NORMAL and POSITION counts differ"));
            for (const Vec4& v : tmp) {
                // Normals are mirrored like the positions. One too short to have a direction
                // becomes the up vector, which avoids a division by zero.
                const Vec3 nrm(-v.x, v.y, v.z);
                const float len = glm::length(nrm);
                mesh->normals.push_back(len > 1e-8f ? nrm / len : math::kUp);
            }
        }
        if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
            if (!Floats(it->second, TINYGLTF_TYPE_VEC2, what.c_str(), tmp, kMaxVertices))
                return false;
            if (tmp.size() != n)
                return Fail(Concat(what, ": TEXCOORD_0 and POSITION counts differ"));
            // Turns V over, since glTF counts it from the top of the image: 0.25 becomes 0.75.
            for (const Vec4& v : tmp)
                mesh->uvs.emplace_back(v.x, 1.f - v.y);
        }
        auto joints = p.attributes.find("JOINTS_0");
        auto weights = p.attributes.find("WEIGHTS_0");
        // Skinning needs both attributes; with only one of them the mesh is left unskinned.
        if (joints != p.attributes.end() && weights != p.attributes.end()) {
            View jv;
            // Joints are read through a view and not through Floats because they are whole numbers
            // used as indices.
            if (!Access(joints->second, {TINYGLTF_TYPE_VEC4}, what.c_str(), jv)) return false;
            if (jv.count != n) return Fail(Concat(what, ": JOINTS_0 and POSITION counts differ"));
            if (jv.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                jv.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
                return Fail(Concat(what, ": JOINTS_0 must hold unsigned bytes or shorts"));
            if (!Floats(weights->second, TINYGLTF_TYPE_VEC4, what.c_str(), tmp, kMaxVertices))
                return false;
            if (tmp.size() != n)
                return Fail(Concat(what, ": WEIGHTS_0 and POSITION counts differ"));
            mesh->joints.resize(n);
            mesh->weights.resize(n);
            for (size_t i = 0; i < n; ++i) {
                glm::u16vec4 j;
                for (int c = 0; c < 4; ++c)
                    j[c] = static_cast<uint16_t>(Index(jv, i, c));
                // Negative weights count as 0, and the rest are scaled to add up to 1: (2, 1, 1,
                // 0) becomes (0.5, 0.25, 0.25, 0). A vertex without any weight follows its first
                // joint fully, so that it does not collapse.
                Vec4 w = glm::max(tmp[i], Vec4(0.f));
                const float sum = w.x + w.y + w.z + w.w;
                w = sum > 1e-6f ? w / sum : Vec4(1.f, 0.f, 0.f, 0.f);
                mesh->joints[i] = j;
                mesh->weights[i] = w;
            }
        }
        if (p.indices >= 0) {
            View iv;
            if (!Access(p.indices, {TINYGLTF_TYPE_SCALAR}, what.c_str(), iv)) return false;
            if (iv.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                iv.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                iv.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
                return Fail(Concat(what, ": indices must be unsigned integers"));
            mesh->indices.resize(iv.count);
            for (size_t i = 0; i < iv.count; ++i) {
                const uint32_t k = Index(iv, i);
                // From here on each index is below n, which lets SmoothNormals index the positions
                // without a test.
                if (k >= n)
                    return Fail(Concat(what, ": index ", k, " out of range (", n, " vertices)"));
                mesh->indices[i] = k;
            }
        } else {
            // Without indices, each three vertices in a row form a triangle, so the list is simply
            // 0, 1, 2 and so on.
            mesh->indices.resize(n);
            for (size_t i = 0; i < n; ++i)
                mesh->indices[i] = static_cast<uint32_t>(i);
        }
        if (mesh->indices.size() % 3 != 0)
            return Fail(Concat(what, ": ", mesh->indices.size(), " indices do not make triangles"));
        // Mirroring X turns the winding over; swap two corners to keep faces facing out.
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
            std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
        // Must follow the swap: the direction of a computed normal comes from the order of a
        // triangle's corners.
        if (mesh->normals.empty()) SmoothNormals(*mesh);
        mesh->RecalculateBounds();
        ++mesh->version;
        out.mesh = std::move(mesh);
        return true;
    }

    // Adds each triangle's normal to its three corners and normalizes the sums. The cross product
    // is left at its own length, twice the triangle's area, so large faces count for more. A
    // vertex that no triangle uses, or only flat ones, gets the up vector.
    static void SmoothNormals(Mesh& mesh) {
        mesh.normals.assign(mesh.positions.size(), Vec3(0.f));
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            const Vec3 nrm = glm::cross(mesh.positions[b] - mesh.positions[a],
                                        mesh.positions[c] - mesh.positions[a]);
            mesh.normals[a] += nrm;
            mesh.normals[b] += nrm;
            mesh.normals[c] += nrm;
        }
        for (Vec3& nrm : mesh.normals) {
            const float len = glm::length(nrm);
            nrm = len > 1e-12f ? nrm / len : math::kUp;
        }
    }

    // One bad primitive fails the whole model. Meshes are added in file order, since nodes refer
    // to them by index.
    bool Meshes(ModelAsset& model) {
        for (size_t i = 0; i < m.meshes.size(); ++i) {
            ModelMesh mesh;
            mesh.name = m.meshes[i].name.empty() ? Concat("mesh ", i) : m.meshes[i].name;
            for (const auto& p : m.meshes[i].primitives) {
                ModelPrimitive prim;
                if (!Primitive(i, p, prim)) return false;
                mesh.primitives.push_back(std::move(prim));
            }
            model.meshes.push_back(std::move(mesh));
        }
        return true;
    }

    // -----------------------------------------------------------------------------------------
    // Nodes and skins

    static Mat4 Mirror(const Mat4& a) {
        Mat4 s(1.f);
        s[0][0] = -1.f;
        return s * a * s;
    }

    // Works in passes: placements, then parent links, then the depth check, the scene's roots and
    // the rest pose. The links must be complete before a parent chain can be followed, and each
    // node needs its parent known before it can count as a root.
    bool Nodes(ModelAsset& model) {
        if (m.nodes.size() > kMaxNodes)
            return Fail(Concat("the file has ", m.nodes.size(), " nodes, too many"));
        model.nodes.resize(m.nodes.size());
        for (size_t i = 0; i < m.nodes.size(); ++i) {
            const tinygltf::Node& src = m.nodes[i];
            ModelNode& node = model.nodes[i];
            node.name = src.name.empty() ? Concat("node ", i) : src.name;
            if (src.mesh >= 0 && static_cast<size_t>(src.mesh) >= m.meshes.size())
                return Fail(Concat("node ", i, ": mesh ", src.mesh, " out of range"));
            if (src.skin >= 0 && static_cast<size_t>(src.skin) >= m.skins.size())
                return Fail(Concat("node ", i, ": skin ", src.skin, " out of range"));
            node.mesh = src.mesh;
            // A skin on a node without a mesh has nothing to bend and is dropped.
            node.skin = src.mesh >= 0 ? src.skin : -1;
            if (src.matrix.size() == 16) {
                Mat4 mat;
                // The 16 numbers are in column order: number 12 lands in column 3, row 0, which is
                // the X of the translation.
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        mat[c][r] = static_cast<float>(src.matrix[static_cast<size_t>(c * 4 + r)]);
                // Mirrored before it is taken apart, so that position, rotation and scale come out
                // in engine axes, as in the other branch.
                mat = Mirror(mat);
                Vec3 skew;
                Vec4 persp;
                Quat q;
                // Decomposing fails for a matrix that cannot be inverted. Skew and perspective are
                // computed but not kept, as a node has no place for them.
                if (!glm::decompose(mat, node.scale, q, node.position, skew, persp))
                    return Fail(Concat("node ", i, ": its matrix is not a placement"));
                node.rotation = glm::normalize(q);
            } else {
                if (src.translation.size() == 3)
                    node.position = Vec3(-static_cast<float>(src.translation[0]),
                                         static_cast<float>(src.translation[1]),
                                         static_cast<float>(src.translation[2]));
                if (src.rotation.size() == 4) {
                    // The file's order is x, y, z, w, while Quat takes w first. Negating y and z
                    // is the quaternion form of mirroring X: a turn about X stays, and a turn
                    // about Y or Z goes the other way.
                    Quat q(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                           -static_cast<float>(src.rotation[1]),
                           -static_cast<float>(src.rotation[2]));
                    const float len = glm::length(q);
                    node.rotation = len > 1e-6f ? q / len : math::Identity();
                }
                // Mirroring an axis does not change the scale along it, so no sign is turned here.
                if (src.scale.size() == 3)
                    node.scale =
                        Vec3(static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                             static_cast<float>(src.scale[2]));
            }
            for (float v : {node.position.x, node.position.y, node.position.z, node.scale.x,
                            node.scale.y, node.scale.z})
                if (!std::isfinite(v))
                    return Fail(Concat("node ", i, ": a placement value is not a number"));
        }
        for (size_t i = 0; i < m.nodes.size(); ++i)
            for (int c : m.nodes[i].children) {
                if (c < 0 || static_cast<size_t>(c) >= m.nodes.size())
                    return Fail(Concat("node ", i, ": child ", c, " out of range"));
                ModelNode& child = model.nodes[static_cast<size_t>(c)];
                // A parent set by an earlier link means the node is listed twice. A node that
                // lists itself is caught by the same test.
                if (child.parent >= 0 || static_cast<size_t>(c) == i)
                    return Fail(Concat("node ", c, " has more than one parent"));
                // The link is stored on both sides: the child's parent for walking up, the
                // children list for walking down.
                child.parent = static_cast<int32_t>(i);
                model.nodes[i].children.push_back(c);
            }
        // With one parent each, a node whose parent chain is longer than the node count is in
        // a cycle. Placing a model walks the tree recursively, so depth is bounded as well.
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            size_t steps = 0;
            for (int32_t p = model.nodes[i].parent; p >= 0;
                 p = model.nodes[static_cast<size_t>(p)].parent) {
                // With both tests the walk ends after at most kMaxDepth + 1 steps, cycle or not.
                if (++steps > model.nodes.size())
                    return Fail(Concat("node ", i, " is its own ancestor"));
                if (steps > kMaxDepth)
                    return Fail(Concat("node ", i, " nests deeper than ", kMaxDepth, " levels"));
            }
        }
        // The scene shown: the default one, else the first, else every node without a parent.
        std::vector<int> roots;
        if (!m.scenes.empty()) {
            // A negative default scene means none was named, and the first is used.
            int s = m.defaultScene >= 0 ? m.defaultScene : 0;
            if (static_cast<size_t>(s) >= m.scenes.size())
                return Fail(Concat("default scene ", s, " out of range"));
            roots = m.scenes[static_cast<size_t>(s)].nodes;
        } else {
            for (size_t i = 0; i < model.nodes.size(); ++i)
                if (model.nodes[i].parent < 0) roots.push_back(static_cast<int>(i));
        }
        // Roots must be free of parents and listed once; otherwise a node would be reached twice
        // when the tree is walked, once as a root and once more.
        for (int r : roots) {
            if (r < 0 || static_cast<size_t>(r) >= model.nodes.size())
                return Fail(Concat("scene node ", r, " out of range"));
            if (model.nodes[static_cast<size_t>(r)].parent >= 0)
                return Fail(Concat("scene node ", r, " is another node's child"));
            if (std::find(model.roots.begin(), model.roots.end(), r) != model.roots.end())
                return Fail(Concat("scene node ", r, " is listed twice"));
            model.roots.push_back(r);
        }
        // The rest pose repeats the node placements as three arrays with the same indices as
        // nodes. ClipPlayer starts each step from this pose.
        const size_t n = model.nodes.size();
        model.restPose.positions.resize(n);
        model.restPose.rotations.resize(n);
        model.restPose.scales.resize(n);
        for (size_t i = 0; i < n; ++i) {
            model.restPose.positions[i] = model.nodes[i].position;
            model.restPose.rotations[i] = model.nodes[i].rotation;
            model.restPose.scales[i] = model.nodes[i].scale;
        }
        // No node counts as animated until Clips finds a channel for it.
        model.animated.assign(n, false);
        return true;
    }

    // Builds the skins and then checks the skinned meshes against them, which is why Meshes and
    // Nodes must have run before.
    bool Skins(ModelAsset& model) {
        for (size_t i = 0; i < m.skins.size(); ++i) {
            const tinygltf::Skin& src = m.skins[i];
            ModelSkin skin;
            skin.name = src.name.empty() ? Concat("skin ", i) : src.name;
            if (src.joints.empty()) return Fail(Concat("skin ", i, " has no joints"));
            if (src.joints.size() > ModelAsset::kMaxJoints)
                return Fail(Concat("skin ", i, " has ", src.joints.size(), " joints; at most ",
                                   ModelAsset::kMaxJoints, " are supported"));
            for (int j : src.joints) {
                if (j < 0 || static_cast<size_t>(j) >= model.nodes.size())
                    return Fail(Concat("skin ", i, ": joint node ", j, " out of range"));
                skin.joints.push_back(j);
            }
            // The identity stands in when the file gives no matrices.
            skin.inverseBindMatrices.assign(skin.joints.size(), Mat4(1.f));
            if (src.inverseBindMatrices >= 0) {
                View v;
                const std::string what = Concat("skin ", i);
                if (!Access(src.inverseBindMatrices, {TINYGLTF_TYPE_MAT4}, what.c_str(), v))
                    return false;
                // More matrices than joints are accepted and the surplus is not read; fewer would
                // make the loop below read past the view.
                if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
                    v.count < skin.joints.size())
                    return Fail(Concat(what, ": inverse bind matrices do not match its joints"));
                for (size_t k = 0; k < skin.joints.size(); ++k) {
                    Mat4 mat;
                    for (int c = 0; c < 16; ++c) {
                        // Columns come first: number 14 goes to column 3, row 2.
                        mat[c / 4][c % 4] = Component(v, k, c);
                        // These values do not pass through Floats, so the test for finite numbers
                        // is repeated here.
                        if (!std::isfinite(mat[c / 4][c % 4]))
                            return Fail(Concat(what, ": an inverse bind matrix is not a number"));
                    }
                    // Mirrored in the same way as the node transforms, so that the two still fit
                    // together in engine axes.
                    skin.inverseBindMatrices[k] = Mirror(mat);
                }
            }
            model.skins.push_back(std::move(skin));
        }
        // Every joint slot a skinned mesh uses must name one of its skin's joints.
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            // The check goes by node because the skin belongs to the node: a mesh placed by two
            // nodes is checked against the skin of each.
            const ModelNode& node = model.nodes[i];
            if (node.mesh < 0) continue;
            const size_t joints =
                node.skin >= 0 ? model.skins[static_cast<size_t>(node.skin)].joints.size() : 0;
            for (const ModelPrimitive& p :
                 model.meshes[static_cast<size_t>(node.mesh)].primitives) {
                if (!p.mesh->skinned()) continue;
                if (node.skin < 0) continue;  // drawn unskinned, as it stands
                // A slot with weight 0 adds nothing to the vertex, so its joint number may be out
                // of range, as unused slots can be.
                for (size_t v = 0; v < p.mesh->joints.size(); ++v)
                    for (int c = 0; c < 4; ++c)
                        if (p.mesh->weights[v][c] > 0.f && p.mesh->joints[v][c] >= joints)
                            return Fail(Concat("mesh ", node.mesh, ": joint ", p.mesh->joints[v][c],
                                               " out of range of skin ", node.skin, " (", joints,
                                               " joints)"));
            }
        }
        return true;
    }

    // -----------------------------------------------------------------------------------------
    // Clips

    bool Clips(ModelAsset& model) {
        for (size_t i = 0; i < m.animations.size(); ++i) {
            const tinygltf::Animation& src = m.animations[i];
            auto clip = std::make_unique<AnimationClip>();
            clip->SetName(src.name.empty() ? Concat("clip ", i) : src.name);
            // A plain pointer back to the model. The ModelAsset is held by a unique_ptr in
            // ReadGltf, so its address stays the same when it is returned.
            clip->model = &model;
            const std::string what = Concat("clip \"", clip->name(), "\"");
            for (const tinygltf::AnimationChannel& c : src.channels) {
                if (c.target_path == "weights") continue;  // morph targets are not drawn
                AnimationChannel ch;
                if (c.target_path == "translation")
                    ch.path = ChannelPath::Translation;
                else if (c.target_path == "rotation")
                    ch.path = ChannelPath::Rotation;
                else if (c.target_path == "scale")
                    ch.path = ChannelPath::Scale;
                else
                    return Fail(Concat(what, ": unknown channel path \"", c.target_path, "\""));
                if (c.target_node < 0) continue;  // no target: the channel is ignored
                if (static_cast<size_t>(c.target_node) >= model.nodes.size())
                    return Fail(Concat(what, ": target node ", c.target_node, " out of range"));
                ch.node = c.target_node;
                if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= src.samplers.size())
                    return Fail(Concat(what, ": sampler ", c.sampler, " out of range"));
                const tinygltf::AnimationSampler& s = src.samplers[static_cast<size_t>(c.sampler)];
                if (s.interpolation == "STEP")
                    ch.interpolation = Interpolation::Step;
                else if (s.interpolation == "CUBICSPLINE")
                    ch.interpolation = Interpolation::CubicSpline;
                else if (s.interpolation == "LINEAR" || s.interpolation.empty())
                    ch.interpolation = Interpolation::Linear;
                else
                    return Fail(Concat(what, ": unknown interpolation \"", s.interpolation, "\""));
                std::vector<Vec4> times;
                if (!Floats(s.input, TINYGLTF_TYPE_SCALAR, what.c_str(), times, kMaxKeys))
                    return false;
                ch.times.resize(times.size());
                for (size_t k = 0; k < times.size(); ++k) {
                    ch.times[k] = times[k].x;
                    // Equal times in a row are allowed, such as 0, 1, 1, 2 for a jump.
                    // SampleChannel searches the times by halving, which works only when they are
                    // in order.
                    if (ch.times[k] < 0.f || (k > 0 && ch.times[k] < ch.times[k - 1]))
                        return Fail(Concat(what, ": key times must not decrease or be negative"));
                }
                // Rotations are quaternions of four numbers; translation and scale have three.
                const int type =
                    ch.path == ChannelPath::Rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3;
                if (!Floats(s.output, type, what.c_str(), ch.values, 3 * kMaxKeys)) return false;
                const size_t per = ch.interpolation == Interpolation::CubicSpline ? 3 : 1;
                // A cubic channel with 4 keys needs 12 values, the others one per key.
                // SampleChannel computes its slots from the key number and relies on this match.
                if (ch.values.size() != per * ch.times.size())
                    return Fail(Concat(what, ": ", ch.values.size(), " values for ",
                                       ch.times.size(), " keys"));
                // Applies to the tangents of cubic keys as well, since a tangent mirrors like its
                // value. The signs turned are those Nodes turns for a placement, and scales stay
                // as they are.
                for (Vec4& v : ch.values) {
                    if (ch.path == ChannelPath::Translation) v.x = -v.x;
                    if (ch.path == ChannelPath::Rotation) {
                        v.y = -v.y;
                        v.z = -v.z;
                    }
                }
                // back() needs at least one key, and Access refuses empty accessors. The longest
                // channel sets the length: channels ending at 1.5 and 2 give 2, and the shorter
                // one holds its last value.
                clip->duration = std::max(clip->duration, ch.times.back());
                model.animated[static_cast<size_t>(ch.node)] = true;
                clip->channels.push_back(std::move(ch));
            }
            model.clips.push_back(std::move(clip));
        }
        return true;
    }
};

// Turns a message of several lines into one: "a\nb\n" becomes "a b".
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

}  // namespace

namespace {

// The reader proper: its steps pass the first problem along in `error`.
std::unique_ptr<ModelAsset> ReadGltf(const std::vector<uint8_t>& bytes, bool binary,
                                     const std::string& folder, const std::string& root,
                                     std::string& error) {
    // tinygltf takes the length as an unsigned int, so the second test keeps the cast below from
    // cutting it off.
    if (bytes.size() > kMaxFileBytes || bytes.size() > UINT32_MAX) {
        error = "file is too large";
        return nullptr;
    }
    if (binary && !CheckGlb(bytes, error)) return nullptr;
    FileAccess access{root};
    tinygltf::TinyGLTF gltf;
    tinygltf::Model m;
    // Loader and callbacks must be set before the load call, because tinygltf uses them while
    // parsing. m is passed along so that LoadImage can look up buffer views in it.
    gltf.SetImageLoader(&LoadImage, &m);
    gltf.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &access});
    std::string err, warn;
    const auto len = static_cast<unsigned int>(bytes.size());
    const bool ok =
        binary ? gltf.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), len, folder)
               : gltf.LoadASCIIFromString(&m, &err, &warn,
                                          reinterpret_cast<const char*>(bytes.data()), len, folder);
    if (!ok) {
        error = OneLine(err.empty() ? "the file cannot be parsed as glTF" : err);
        return nullptr;
    }
    if (!CheckImageFiles(m, folder, access, error)) return nullptr;
    auto model = std::make_unique<ModelAsset>();
    model->defaultMaterial = std::make_unique<Material>();
    model->defaultMaterial->SetName("default");
    // The reader refers to m, which ends with this function, so what the ModelAsset needs is
    // copied into it and nothing may keep pointing into m.
    Reader r{m, {}};
    // The order matters, and || stops at the first step that fails, so no step runs on the
    // half-built results of an earlier one.
    if (!r.Materials(*model) || !r.Meshes(*model) || !r.Nodes(*model) || !r.Skins(*model) ||
        !r.Clips(*model)) {
        error = r.error;
        return nullptr;
    }
    return model;
}

}  // namespace

// Turns the null result and error text of ReadGltf into a ResultOf. Relative URIs in the file
// start from folder, and root is the folder they may not leave. binary selects the .glb container
// over plain JSON text.
ResultOf<std::unique_ptr<ModelAsset>> ReadModel(const std::vector<uint8_t>& bytes, bool binary,
                                                const std::string& folder,
                                                const std::string& root) {
    std::string error;
    std::unique_ptr<ModelAsset> model = ReadGltf(bytes, binary, folder, root, error);
    if (!model) return Result::Fail(error);
    return model;
}

}  // namespace waymark
