// The implementations of the single-header libraries, which natively come compiled in Debian's
// shared libraries (libstb, libtinygltf): the web build compiles them once, here. The sound
// decoder comes last: its implementation leaves one-letter macros behind.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include <stb_vorbis.h>
