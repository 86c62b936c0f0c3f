// The XML record base: which documents reach the reader, and the result.
#include <gtest/gtest.h>

#include <string>

#include "GameStorage.h"
#include "skirmer/io/SerializableXml.h"
#include "zelk/base/Xml.h"
#include "zelk/vfs/Vfs.h"

namespace {

class Record : public Skirmer::Io::SerializableXml {
public:
    bool LoadFromXml(Zelk::XmlIterator& element) override
    {
        ++calls;
        // The name pointer is tested first because a std::string cannot be built from null; an
        // element without a name is stored as an empty string.
        rootName = element.GetName() ? element.GetName() : "";
        return accept;
    }
    int calls = 0;
    // Handed back by LoadFromXml and so decides what Load returns: the second good.xml row sets it
    // to false and expects one call but a false result.
    bool accept = true;
    std::string rootName;
};

TEST(SerializableXml, ReaderSeesOnlyDocumentsWithARootElement)
{
    SkirmerTest::GameStorage storage;
    storage.WriteData("data/good.xml", "<?xml version=\"1.0\"?><items><item/></items>");
    storage.WriteData("data/empty.xml", "<?xml version=\"1.0\"?><!-- nothing -->");
    storage.WriteData("data/broken.xml", "<items><item></items>");
    // The call count tells two failures apart: a reader that refuses gives false after 1 call,
    // while a missing, rootless or badly nested document gives false after 0.
    struct Case {
        const char* path;
        bool accept;
        bool result;
        int calls;
    } cases[] = {
        {"data/good.xml", true, true, 1},   {"data/good.xml", false, false, 1},
        {"data/empty.xml", true, false, 0}, {"data/broken.xml", true, false, 0},
        {"data/missing.xml", true, false, 0},
    };
    for (const Case& c : cases) {
        // A new record for each row starts calls at 0, so the expected counts are per load.
        Record record;
        record.accept = c.accept;
        EXPECT_EQ(record.Load(std::string(c.path)), c.result) << c.path;
        EXPECT_EQ(record.calls, c.calls) << c.path;
    }

    Record fromStream;
    Zelk::SmartPtr<Zelk::File> stream(Zelk::Vfs::Open("data/good.xml"));
    ASSERT_TRUE(stream.Get());
    EXPECT_TRUE(fromStream.Load(stream.Get()));
    EXPECT_EQ(fromStream.rootName, "items");
    EXPECT_FALSE(fromStream.Load(static_cast<Zelk::File*>(nullptr)));
    // The base's own Save writes nothing.
    EXPECT_FALSE(fromStream.Save("data/out.xml"));
}

} // namespace
