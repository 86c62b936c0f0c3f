/*
 * Generates the part images, packs them into an atlas on disk, plays an animation through the
 * engine on a GL test context and reads the window back as pixels. The constructor brings up
 * context, engine, file system, asset dictionary and atlas in that order; Load refuses to run if
 * any step left an error, and Render needs a Load that returned true. The file system, the
 * dictionary and the atlas manager are global, so two renderers alive at once would disturb each
 * other. The PNG functions at the end use no renderer state.
 */
#include "RigRenderer.h"

#include <fstream>
#include <iterator>

#include "AtlasPacker.h"
#include "GlTestContext.h"
#include "anime_studio/AtlasMgr.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"

namespace RigRender {

namespace {

struct ArtImage {
    const char* id;
    int width, height;
    uint8_t r, g, b;
};

// Sizes and colours of the rig's images; no two alike.
const ArtImage ART[] = {
    {"torso.png", 24, 16, 200, 60, 60},   {"arm.png", 20, 8, 60, 170, 60},
    {"leg.png", 10, 22, 60, 90, 210},     {"hand_open.png", 9, 9, 230, 200, 40},
    {"hand_fist.png", 7, 7, 200, 80, 220}, {"tail_down.png", 16, 6, 40, 200, 200},
    {"glow.png", 15, 15, 120, 60, 20},
};

// The mark wins over the dark row, so the first three pixels of row 0 are white. For the torso the
// rest of that row is (66, 20, 20) and the body below it (200, 60, 60).
AtlasPack::Image MakeImage(const ArtImage& art)
{
    AtlasPack::Image image;
    image.id = art.id;
    image.width = art.width;
    image.height = art.height;
    image.rgba.resize(static_cast<size_t>(art.width) * art.height * 4);
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * art.width + x) * 4];
            const bool mark = x < 3 && y < 3;
            const bool top = y == 0;
            p[0] = mark ? 255 : top ? art.r / 3 : art.r;
            p[1] = mark ? 255 : top ? art.g / 3 : art.g;
            p[2] = mark ? 255 : top ? art.b / 3 : art.b;
            p[3] = 255;
        }
    }
    return image;
}

bool WriteNative(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The prefix always supplies a slash, so rfind cannot fail: "anim/rig.png" makes the directory
    // app/native/anim before the file is written.
    const std::string full = "app/native/" + path;
    return TestSupport::MakeDirs(full.substr(0, full.rfind('/'))) && TestSupport::WriteFileBytes(full, bytes);
}

bool WriteArt(std::string& error)
{
    std::vector<AtlasPack::Image> images;
    for (const ArtImage& art : ART) images.push_back(MakeImage(art));
    AtlasPack::Atlas atlas;
    AtlasPack::Bytes png;
    if (!AtlasPack::Pack(images, AtlasPack::Options(), atlas, error)) return false;
    if (!AtlasPack::EncodePng(atlas.width, atlas.height, atlas.rgba, png)) {
        error = "cannot encode the atlas image";
        return false;
    }
    const std::string xml = AtlasPack::MakeXml(atlas);
    if (!WriteNative("anim/rig.png", png) || !WriteNative("anim/rig.xml", std::vector<uint8_t>(xml.begin(), xml.end()))) {
        error = "cannot write the atlas";
        return false;
    }
    return true;
}

} // namespace

RigRenderer::RigRenderer(int width, int height) : m_context(new TestSupport::GlTestContext(width, height))
{
    if (!m_context->IsValid()) {
        m_error = m_context->Error();
        return;
    }
    Zelk::OpenGLBatcher::s_renderScale = 1.0f;
    m_context->InitEngine();
    m_display = new Zelk::Surface(m_context->Display());
    Zelk::Vfs::Init();
    Zelk::Vfs::MountNative("", "", 0);
    Zelk::g_assetDict = new Zelk::AssetDict();
    // m_error is the constructor's only way to report failure. After one, the atlas stays unloaded
    // and Load returns false.
    if (!WriteArt(m_error)) return;
    // The manager is a singleton that outlives a renderer and remembers found and missed images,
    // so answers from an earlier one must go first.
    AnimeStudio::AtlasMgr::GetInstance()->Clear();
    AnimeStudio::AtlasMgr::GetInstance()->LoadAtlas("anim/rig.xml", false);
}

// Teardown runs against the order of setup: the animation, the atlas images and the display
// surface are let go while the engine is still up. m_context is the first member declared, so it
// is destroyed after all the others.
RigRenderer::~RigRenderer()
{
    m_animation = nullptr;
    m_container = nullptr;
    AnimeStudio::AtlasMgr::GetInstance()->Clear();
    Zelk::g_assetDict = nullptr;
    Zelk::Vfs::Shutdown();
    m_display = nullptr;
    if (m_context->IsValid()) m_context->ShutdownEngine();
}

bool RigRenderer::Load(const std::vector<uint8_t>& anm)
{
    if (!m_error.empty() || !WriteNative("anim/view.anm", anm)) return false;
    m_container = AnimeStudio::AnimationContainer::Load("anim/view.anm");
    if (m_container->m_data.m_layers.empty()) return false;
    m_animation = m_container->CreateAnimation();
    m_animation->m_loop = false;
    m_frame = 1;
    return true;
}

Picture RigRenderer::Render(uint32_t frame)
{
    // Render(1) right after Load makes no update, Render(4) makes three and a following Render(6)
    // two more. A frame number below m_frame draws the current pose again.
    for (; m_frame < frame; ++m_frame) m_animation->Update(m_container->m_data.m_frameTime);
    m_display->Clear(Zelk::Color(24, 24, 32));
    const AnimeStudio::Animation::Vec2 centre(static_cast<float>(m_context->Width() / 2),
                                              static_cast<float>(m_context->Height() / 2));
    m_animation->Draw(m_display.Get(), centre);
    // Batched drawing has to reach the window before its pixels are read.
    Zelk::g_batcher->Flush();
    Picture picture;
    picture.width = m_context->Width();
    picture.height = m_context->Height();
    picture.rgba = m_context->ReadWindowAll();
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255; // the window has no alpha
    return picture;
}

bool WritePng(const std::string& path, const Picture& picture)
{
    AtlasPack::Bytes png;
    return AtlasPack::EncodePng(picture.width, picture.height, picture.rgba, png) &&
           TestSupport::WriteFileBytes(path, png);
}

// Leaves picture untouched when decoding fails.
bool ReadPng(const std::string& path, Picture& picture)
{
    AtlasPack::Image image;
    if (!AtlasPack::DecodePng(TestSupport::ReadFileBytes(path), image)) return false;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba = image.rgba;
    return true;
}

} // namespace RigRender
