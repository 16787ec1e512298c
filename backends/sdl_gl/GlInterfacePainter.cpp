#include "sdl_gl/GlInterfacePainter.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "waymark/core/World.h"
#include "waymark/render/Texture.h"
#include "waymark/ui/InterfaceFont.h"
#include "waymark/ui/InterfaceSystem.h"

namespace waymark {

namespace {

GLuint MakeTexture(int width, int height, const unsigned char* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

std::unique_ptr<GlInterfacePainter> GlInterfacePainter::Create(std::string* error) {
    std::unique_ptr<GlInterfacePainter> p(new GlInterfacePainter());
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // A context of our own only carries the backend's state; the interface font lives in the
    // shared atlas of the interface layer, uploaded here under our own texture.
    p->context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(p->context_);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    const bool ok = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (ok) ImGui_ImplOpenGL3_NewFrame();  // compiles the backend's shaders now
    if (!ok) {
        // The backend never started: there is nothing of it to shut down.
        ImGui::DestroyContext(p->context_);
        p->context_ = nullptr;
    }
    ImGui::SetCurrentContext(previous);
    if (!ok) {
        if (error) *error = "the interface renderer cannot start on this OpenGL context";
        return nullptr;
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    InterfaceFont::Atlas().GetTexDataAsRGBA32(&pixels, &w, &h);
    p->fontTexture_ = MakeTexture(w, h, pixels);
    return p;
}

GlInterfacePainter::~GlInterfacePainter() {
    if (!context_) return;
    for (auto& [key, t] : textures_)
        glDeleteTextures(1, &t.id);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

uint32_t GlInterfacePainter::Upload(const Texture& texture) {
    GpuTexture& g = textures_[texture.id()];
    if (!g.id || g.version != texture.version()) {
        if (g.id) glDeleteTextures(1, &g.id);
        // Images are kept top row first, as the draw list's texture coordinates expect.
        g.id = MakeTexture(texture.width(), texture.height(), texture.image().rgba.data());
        g.version = texture.version();
    }
    return g.id;
}

uint32_t GlInterfacePainter::Draw(World& world, int width, int height) {
    InterfaceSystem* ui = world.GetSystem<InterfaceSystem>();
    if (!ui || ui->graphicCount() == 0) return 0;
    return Draw(ui->Paint(width, height));
}

uint32_t GlInterfacePainter::Draw(ImDrawData& data) {
    if (data.CmdListsCount == 0) return 0;
    uint32_t calls = 0;
    // The draw list names the font atlas and images by our own ids; give the backend GL names.
    for (int l = 0; l < data.CmdListsCount; ++l) {
        for (ImDrawCmd& cmd : data.CmdLists[l]->CmdBuffer) {
            ++calls;
            if (cmd.TextureId == InterfaceFont::kAtlasTexture) {
                cmd.TextureId = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_));
            } else if (cmd.TextureId) {
                const auto* t = static_cast<const Texture*>(cmd.TextureId);
                cmd.TextureId = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(Upload(*t)));
            }
        }
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    ImGui::SetCurrentContext(previous);
    return calls;
}

}  // namespace waymark
