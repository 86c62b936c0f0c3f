// Hashing in a process whose crypto library offers no SHA-256 (configured so
// before its first use): nothing throws and nothing leaks, every hash says it
// failed, and an archive with a digest is refused as one that could not be
// hashed, not as one that was changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "VfsTestSupport.h"
#include "support/TestSupport.h"
#include "zelk/base/Sha256.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"

using Zelk::Sha256;

namespace {

// Before main, and so before the library reads its configuration.
const bool s_configured =
    setenv("OPENSSL_CONF", (std::string(TARNWICK_SOURCE_DIR) + "/tests/support/no-sha256.cnf").c_str(), 1) == 0;

TEST(Sha256Missing, EveryHashFailsWithoutThrowing)
{
    ASSERT_TRUE(s_configured);
    EXPECT_FALSE(Sha256::Available());
    Sha256 hash;
    hash.Update("abc", 3);
    Sha256::Digest digest;
    digest.fill(0xAA);
    EXPECT_FALSE(hash.Finish(digest));
    EXPECT_EQ(digest, Sha256::Digest{});
    EXPECT_FALSE(hash.Finish(digest)) << "a failed hash stays failed";
    EXPECT_FALSE(Sha256::Of("abc", 3, digest));
    EXPECT_EQ(Sha256::Of("abc", 3), Sha256::Digest{});
}

TEST(Sha256Missing, AnArchiveWithADigestIsRefusedAsUnhashed)
{
    ASSERT_TRUE(s_configured);
    TestSupport::ScopedTempDir dir;
    const std::vector<PakPack::Entry> entries = {{"a/text.xml", VfsTest::MakeData(9000, 1)}};
    PakPack::Options options;
    options.blockSize = 1024;
    std::vector<uint8_t> archive;
    PakPack::Layout layout;
    ASSERT_TRUE(PakPack::BuildArchive(entries, options, archive, &layout));
    EXPECT_TRUE(PakPack::DigestText(archive, layout).empty()) << "the packer cannot make the digest";
    // A digest in the build's form, with hashes that could not be known
    // here: the mount fails to hash the archive before it compares any.
    const std::string zero(64, '0');
    std::string digest = "tarnwick-pack-digest 1\nsize " + std::to_string(archive.size()) + "\nhead " + zero + "\n";
    for (size_t block = 0; block < layout.blockEnds.size(); ++block) digest += "block " + zero + "\n";
    digest += "tail " + zero + "\n";
    VfsTest::InstallArchive("res.pak", archive);
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/res.pak.sha256", digest));
    Zelk::Vfs::Init();
    Zelk::PakMount* pak = Zelk::Vfs::MountPak("res.pak", "", 0);
    ASSERT_TRUE(pak);
    EXPECT_EQ(pak->GetDigestCheck(), Zelk::PakMount::DIGEST_UNHASHED);
    EXPECT_EQ(pak->GetEntryCount(), 0u);
    Zelk::Vfs::Shutdown();
}

} // namespace
