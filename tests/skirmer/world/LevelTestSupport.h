/*
 * Lets a test write level files as text, load them into a real world and then check which creator
 * calls came out. Written files land where the native mount finds them, and the factories pass
 * each element to the recording creators, which append to one list shared by the whole process.
 * LevelFixture empties that list before a test and removes the registered creators after it. Doc
 * serves tests that hand XML straight to a factory without any file.
 */
#pragma once
// Level-loading fixtures: a temporary folder mounted as the file system's
// root, the game scale at 1, a fresh world, and a creator that records what
// the factories hand it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/ObjectFactory.h"
#include "support/TestSupport.h"
#include "zelk/vfs/Vfs.h"

namespace LevelTest {

typedef Pellux::Math::Vector2<float> Vec2;

// What a recording creator saw, in call order.
struct Seen {
    std::string tag;
    std::string type;
    Vec2 position;
    Vec2 pivot;
    int layer;
};

// The function-local static gives every source file that includes this header the same list, and
// entries stay until someone clears them.
inline std::vector<Seen>& Calls()
{
    static std::vector<Seen> calls;
    return calls;
}

class RecordingCreator : public Skirmer::World::EntityFactory::Creator {
public:
    explicit RecordingCreator(const std::string& tag) : m_tag(tag) {}
    bool Create(const Zelk::XmlIterator& element, Skirmer::World::WorldMap*, const Skirmer::World::Transform& t,
                int layer) override
    {
        // An element without a type attribute yields null here, which a std::string cannot be
        // built from, so it is recorded as empty.
        const char* type = element.GetAttribute("type");
        Calls().push_back(Seen{m_tag, type ? type : "", t.m_position, t.m_pivot, layer});
        return true;
    }
    void OnLoadFinished(Skirmer::World::WorldMap*) override { Calls().push_back(Seen{"finish:" + m_tag, "", {}, {}, 0}); }

private:
    std::string m_tag;
};

class RecordingObjectCreator : public Skirmer::World::ObjectFactory::Creator {
public:
    Skirmer::Scene::RenderObject* Create(const Zelk::XmlIterator& element, Skirmer::World::WorldMap*,
                                         const Skirmer::World::Transform& t, int layer) override
    {
        const char* type = element.GetAttribute("type");
        Calls().push_back(Seen{"object", type ? type : "", t.m_position, t.m_pivot, layer});
        // The call is only recorded; the caller gets no render object.
        return nullptr;
    }
};

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file system must be up before the mount, and the world comes last so that it starts
        // with both in place.
        Calls().clear();
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
        m_world.reset(new WorldTest::WorldFixture());
    }
    void TearDown() override
    {
        // Factories and seed outlive the test, so whatever a test registered or set has to go
        // here, or the next test would see it. The world goes before the file system, the reverse
        // of SetUp.
        Skirmer::World::EntityFactory::Instance()->UnregisterAll();
        Skirmer::World::ObjectFactory::Instance()->UnregisterAll();
        Skirmer::World::WorldFactory::ClearSeed();
        m_world.reset();
        Zelk::Vfs::Shutdown();
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
    }

    // Files the native mount reads as "path" live under app/native/.
    static void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
    {
        std::string native = "app/native/" + path;
        // The prefix guarantees a slash, so the folder part is never missing: maps/bad.xml creates
        // app/native/maps. A failed assertion leaves only this function, and the test itself runs
        // on.
        ASSERT_TRUE(TestSupport::MakeDirs(native.substr(0, native.rfind('/'))));
        ASSERT_TRUE(TestSupport::WriteFileBytes(native, bytes));
    }
    static void Write(const std::string& path, const std::string& text)
    {
        WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    }

    Skirmer::World::WorldMap* World() { return m_world->m_world; }

    TestSupport::ScopedTempDir m_dir;
    std::unique_ptr<WorldTest::WorldFixture> m_world;
};

// A parsed document kept alive with a cursor on its root element.
struct Doc {
    explicit Doc(const std::string& text) : xml(Zelk::Xml::CreateFromString(text))
    {
        // The cursor stands on the root element itself, so a test can pass it as the entity or use
        // it as the parent to iterate over.
        root = Zelk::XmlIterator(xml->GetDocument()->document_element());
    }
    Zelk::SmartPtr<Zelk::Xml> xml;
    Zelk::XmlIterator root;
};

} // namespace LevelTest
