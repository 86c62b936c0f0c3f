/*
 * Builds the drawing environment before each test and takes it down afterwards. The GL context and
 * engine come first, then the archive, the dictionaries and atlases, and last the screen surface
 * with its application. Tear-down starts from the application and ends with the engine, so that
 * nothing set up here outlives what it was built on. Paint works between the two, on the batcher
 * and asset dictionary they manage.
 */
#include "ArchiveScreen.h"

#include "zelk/base/AssetDict.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace TestSupport {

namespace {

// Hands the application a display that draws on the test's own surface instead of one it would
// have to open.
class ScreenApp : public Zelk::AbstractApp {
public:
    explicit ScreenApp(Zelk::Surface* screen) : AbstractApp(0)
    {
        Zelk::Display* display = new Zelk::Display();
        display->m_surface = screen;
        SetDisplay(display);
    }
};

} // namespace

std::vector<std::string> ArchiveScreenTest::FontAtlases()
{
    return {"fonts/fonts_atlas.raw.xml@linear", "fonts/fonts_rgba_atlas.xml@linear"};
}

ArchiveScreenTest::ArchiveScreenTest(int width, int height, std::vector<std::string> atlases, unsigned flags)
    : m_context(width, height), m_atlases(std::move(atlases)), m_flags(flags)
{
}

void ArchiveScreenTest::SetUp()
{
    ASSERT_TRUE(m_context.IsValid()) << m_context.Error();
    Zelk::OpenGLBatcher::s_renderScale = 1.0f;
    m_context.InitEngine();
    Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
    ASSERT_TRUE(archive->OpenRead(TARNWICK_RES_PAK)) << TARNWICK_RES_PAK;
    if (m_flags & JOIN_MOUNTS) {
        Zelk::Vfs::MountPak(archive.Get(), "", Zelk::VfsMount::FLAG_FALL_THROUGH);
    } else {
        Zelk::Vfs::Init();
        Zelk::Vfs::MountPak(archive.Get(), "", 0);
    }
    Zelk::g_assetDict = new Zelk::AssetDict;
    Zelk::g_textDict = new Zelk::TextDict(0);
    Zelk::g_textDict->Load("locale-doruvori/english.xml");
    for (const std::string& atlas : m_atlases) Zelk::AssetDict::AddAtlas(atlas.c_str());
    m_screen = new Zelk::Surface(m_context.Display());
    if (!(m_flags & NO_APP)) m_app = new ScreenApp(m_screen.Get());
}

void ArchiveScreenTest::TearDown()
{
    // The application goes before the surface its display points to.
    m_app = nullptr;
    m_screen = nullptr;
    Zelk::g_assetDict = nullptr;
    Zelk::g_textDict = nullptr;
    // With JOIN_MOUNTS the file system was not initialised here, so shutting it down is left to
    // the test.
    if (!(m_flags & JOIN_MOUNTS)) Zelk::Vfs::Shutdown();
    m_context.ShutdownEngine();
}

void ArchiveScreenTest::Paint(const char* name, int width, int height, const Zelk::Color& colour)
{
    Zelk::SmartPtr<Zelk::Surface> image = new Zelk::Surface(width, height, Zelk::RGBA8888);
    image->FillRect(0, 0, static_cast<float>(width), static_cast<float>(height), colour);
    // Drawing is batched, so the fill is flushed into the image before the dictionary hands it
    // out.
    Zelk::g_batcher->Flush();
    Zelk::g_assetDict->Insert(name, image, true);
}

} // namespace TestSupport
