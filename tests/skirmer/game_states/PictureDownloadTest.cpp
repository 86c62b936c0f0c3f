// The friends' picture download against servers on 127.0.0.1: what is
// stored under which name, what is refused, and how the thread is started
// and stopped without the caller ever waiting for the network.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GameStorage.h"
#include "ImageGen.h"
#include "TestHttpServer.h"
#include "skirmer/game_states/notice_states/PictureDownload.h"
#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk/network/Uri.h"

using Skirmer::PictureDownload;

namespace {

// Four pixels of one colour make a small but complete picture. The string is built from a range,
// so zero bytes inside the file do not cut it short.
std::string Png()
{
    const std::vector<ImageGen::Rgba> pixels(4, ImageGen::Rgba{ 200, 40, 40, 255 });
    const ImageGen::Bytes bytes = ImageGen::MakePng(2, 2, pixels, ImageGen::PngOptions());
    return std::string(bytes.begin(), bytes.end());
}

// The length always matches the body, so replies with a false length or extra headers have to be
// written out by the tests themselves.
std::string Reply(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Id and name are the same for everyone, so only the address can tell two stored pictures apart.
FaceBook::Friend Person(const std::string& url)
{
    FaceBook::Friend person;
    person.id = "1";
    person.name = "Friend";
    person.pictureUrl = url;
    return person;
}

class PictureDownloadTest : public ::testing::Test {
protected:
    // The entry has no port and so covers whichever port a test server listens on. It must be set
    // before a download starts.
    PictureDownloadTest() { Zelk::g_registry->SetString(PictureDownload::HOSTS_KEY, "127.0.0.1"); }
    // No thread outlives the test's save storage.
    ~PictureDownloadTest() override { PictureDownload::JoinStopped(); }

    // Runs one download over the list until it reports done (false when it
    // does not within a minute).
    bool RunToEnd(PictureDownload& download, const std::vector<FaceBook::Friend>& friends)
    {
        // Taking the done report also uses it up, so after a true result the next TakeDone gives
        // false. Each of the 60000 rounds sleeps at least a millisecond, which makes the limit a
        // minute or more.
        download.Start(friends);
        for (int i = 0; i < 60000; ++i) {
            if (download.TakeDone()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::string Stored(const std::string& url)
    {
        // The cache name carries its folder, which SavePath adds by itself: save/fb-CADBBE3D
        // becomes fb-CADBBE3D.
        const std::string name = PictureDownload::GetPictureCacheName(url).substr(5); // "save/"
        const std::vector<unsigned char> bytes = TestSupport::ReadFileBytes(m_storage.SavePath(name));
        return std::string(bytes.begin(), bytes.end());
    }

    bool Exists(const std::string& url)
    {
        const std::string name = PictureDownload::GetPictureCacheName(url).substr(5);
        // Only the start of each file name is compared, so a partly written fb-CADBBE3D.tmp would
        // count as well. Tests that expect no file thus also prove that no remains are left.
        for (const std::string& file : TestSupport::ListDir(m_storage.SavePath("")))
            if (file.compare(0, name.size(), name) == 0) return true; // temporaries included
        return false;
    }

    SkirmerTest::GameStorage m_storage;
};

} // namespace

TEST(PictureCacheName, IsTheChecksumOfTheAddressInUpperCaseHex)
{
    // The standard CRC-32 of abc is 352441C2, and CADBBE3D is that value with every bit flipped:
    // the final inversion is left out. A change to the usual form would give every stored picture
    // a new name, and all would be fetched again.
    EXPECT_EQ(PictureDownload::GetPictureCacheName("abc"), "save/fb-CADBBE3D");
    EXPECT_EQ(PictureDownload::GetPictureCacheName(""), "save/fb-FFFFFFFF");
}

TEST(PictureHosts, OnlyPlainHttpToAListedHostAndPortIsAllowed)
{
    // An entry without a port allows any port, and one with a port only that one; an address
    // without a port counts as 80, the default for http. Case is ignored and entries may be spaced
    // after the comma. The host must match as a whole, so pics.example.evil is refused although it
    // begins with a listed name, and so is an address with a user part.
    struct Case {
        const char* url;
        const char* list;
        bool allowed;
    } cases[] = {
        { "http://127.0.0.1:8080/a.png", "127.0.0.1", true },
        { "http://Pics.Example/a.png", "example.org, pics.example", true },
        { "http://pics.example/a.png", "pics.example:80", true },
        { "http://pics.example:81/a.png", "pics.example:80", false },
        { "https://pics.example/a.png", "pics.example", false },
        { "ftp://pics.example/a.png", "pics.example", false },
        { "http://user@pics.example/a.png", "pics.example", false },
        { "http://evil.example/a.png", "pics.example", false },
        { "http://pics.example.evil/a.png", "pics.example", false },
        { "http://pics.example/a.png", "", false },
        { "not a url", "pics.example", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Zelk::Uri uri;
        // The result of Parse is not looked at: an address that cannot be parsed still goes to
        // IsAllowed, which has to refuse it.
        uri.Parse(c.url);
        EXPECT_EQ(PictureDownload::IsAllowed(uri, c.list), c.allowed);
    }
}

TEST_F(PictureDownloadTest, AGoodPictureIsStoredOnceUnderItsNameAndNotFetchedAgain)
{
    const std::string png = Png();
    TestHttpServer server(Reply("200 OK", png));
    const std::string url = server.Url("/me.png");
    PictureDownload download;
    // Both friends have the same address and so the same file name. They are handled one after the
    // other, which is why one request is enough.
    EXPECT_TRUE(RunToEnd(download, { Person(url), Person(url) }));
    EXPECT_EQ(Stored(url), png);
    EXPECT_EQ(server.Requests(), 1) << "the second friend finds the file";

    EXPECT_TRUE(RunToEnd(download, { Person(url) }));
    EXPECT_EQ(server.Requests(), 1) << "a stored picture is not fetched again";
    EXPECT_FALSE(download.TakeDone()) << "done is taken once";
}

TEST_F(PictureDownloadTest, RepliesThatAreNotAPictureLeaveNoFile)
{
    const std::string png = Png();
    // Each reply is wrong in one respect. The 404 carries a good picture, so the status alone must
    // refuse it. The truncated one sends a whole picture but promises 5000 bytes, so the missing
    // length must refuse it.
    struct Case {
        const char* what;
        std::string reply;
    } cases[] = {
        { "error page with a picture body", Reply("404 Not Found", png) },
        { "server error", Reply("500 Internal Server Error", "<html>oops</html>") },
        { "not an image", Reply("200 OK", "<html>not a picture</html>") },
        { "empty body", Reply("200 OK", "") },
        { "oversized body", Reply("200 OK", png + std::string(1024 * 1024, 'x')) },
        { "oversized headers", "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(40000, 'p') +
                                   "\r\nContent-Length: " + std::to_string(png.size()) + "\r\n\r\n" + png },
        { "truncated body", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + png },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHttpServer server(c.reply);
        const std::string url = server.Url("/p.png");
        PictureDownload download;
        PictureDownload::Settings settings;
        // The limit leaves 32768 bytes above the picture, ample for ordinary headers. The megabyte
        // of extra body passes it, and so do the 40000 bytes of padding in the headers.
        settings.maxBytes = static_cast<uint32_t>(png.size() + 32 * 1024);
        download.SetSettings(settings);
        // A refused picture still ends in a done report; failure shows only in the absent file.
        // The single request proves that the server was asked and not tried again.
        EXPECT_TRUE(RunToEnd(download, { Person(url) }));
        EXPECT_FALSE(Exists(url));
        EXPECT_EQ(server.Requests(), 1);
    }
}

TEST_F(PictureDownloadTest, ASlowServerTimesOutAndLeavesNoFile)
{
    const std::string png = Png();
    // The first 8 bytes are the PNG signature, so the body starts like a picture and then stalls
    // with the connection held open. Only the timeout can end this fetch.
    TestHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(png.size()) + "\r\n\r\n" +
                              png.substr(0, 8),
                          TestHttpServer::REPLY_AND_HOLD);
    const std::string url = server.Url("/slow.png");
    PictureDownload download;
    PictureDownload::Settings settings;
    settings.timeoutMs = 300;
    download.SetSettings(settings);
    EXPECT_TRUE(RunToEnd(download, { Person(url) }));
    EXPECT_FALSE(Exists(url));
}

TEST_F(PictureDownloadTest, AHostOffTheListIsNeverAsked)
{
    TestHttpServer server(Reply("200 OK", Png()));
    const std::string url = server.Url("/me.png");
    for (const char* list : { "", "10.0.0.1, pics.example" }) {
        // Replaces the list set by the fixture. It has to happen before Start, and each round uses
        // a new download so that nothing carries over.
        Zelk::g_registry->SetString(PictureDownload::HOSTS_KEY, list);
        PictureDownload download;
        EXPECT_TRUE(RunToEnd(download, { Person(url) }));
        EXPECT_FALSE(Exists(url));
    }
    // Counted after both rounds, so one request in either would show.
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(PictureDownloadTest, AnEmptyListEndsAtOnce)
{
    PictureDownload download;
    EXPECT_TRUE(RunToEnd(download, {}));
    // Nothing is left to cancel here: done was reported, so Stop can join the thread itself
    // instead of leaving it to JoinStopped.
    download.Stop();
    EXPECT_FALSE(download.HasThread()) << "an ended download is joined at once";
}

TEST_F(PictureDownloadTest, StoppingCancelsTheFetchWithoutWaitingAndReportsNothing)
{
    // The slow server would hold the picture for an hour: only the cancel
    // ends the thread, so JoinStopped below returns only because of it.
    const std::string png = Png();
    // The first 40 characters end inside the headers: the status line takes 17 with its line break
    // and the name of the length field 16 more. The client is thus still waiting for headers when
    // it is cancelled.
    TestHttpServer slow(Reply("200 OK", png).substr(0, 40), TestHttpServer::REPLY_AND_HOLD);
    TestHttpServer good(Reply("200 OK", png));
    PictureDownload download;
    PictureDownload::Settings settings;
    settings.timeoutMs = 3600 * 1000;
    download.SetSettings(settings);
    download.Start({ Person(slow.Url("/a.png")), Person(good.Url("/b.png")) });
    while (slow.Requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // By now the slow server has been asked, so the stop meets a thread in the middle of a fetch.
    // The object gives the thread up at once, and JoinStopped later waits for it.
    download.Stop();
    EXPECT_FALSE(download.HasThread());
    EXPECT_FALSE(download.TakeDone());
    PictureDownload::JoinStopped();
    EXPECT_EQ(PictureDownload::RunningThreads(), 0);
    // Asked again after the join, because a thread that ended after the stop could still have
    // reported. The request count and the files below are final for the same reason.
    EXPECT_FALSE(download.TakeDone());
    EXPECT_EQ(good.Requests(), 0) << "the stop is seen before the next friend";
    EXPECT_FALSE(Exists(slow.Url("/a.png")));
    EXPECT_FALSE(Exists(good.Url("/b.png")));
}

TEST_F(PictureDownloadTest, ANewListSupersedesARunningDownloadWithoutWaitingForIt)
{
    const std::string png = Png();
    TestHttpServer slow(Reply("200 OK", png).substr(0, 40), TestHttpServer::REPLY_AND_HOLD);
    TestHttpServer good(Reply("200 OK", png));
    PictureDownload download;
    PictureDownload::Settings settings;
    settings.timeoutMs = 3600 * 1000;
    download.SetSettings(settings);
    download.Start({ Person(slow.Url("/a.png")) });
    while (slow.Requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = good.Url("/b.png");
    // Start is called on an object that is still fetching, with no Stop before it. The old fetch
    // could last an hour and RunToEnd gives up after about a minute, so success shows that the new
    // list did not wait.
    EXPECT_TRUE(RunToEnd(download, { Person(url) })) << "the new list runs while the old fetch is cancelled";
    EXPECT_EQ(download.GetFriends().size(), 1u);
    EXPECT_EQ(Stored(url), png);
    EXPECT_FALSE(download.TakeDone()) << "the superseded download reports nothing";
    // The old thread must have ended before its file is looked for, or it could still write one
    // after the check.
    PictureDownload::JoinStopped();
    EXPECT_FALSE(Exists(slow.Url("/a.png")));
}

TEST_F(PictureDownloadTest, ADoneReportedBeforeTheStopIsStillTaken)
{
    PictureDownload download;
    download.Start({});
    while (PictureDownload::RunningThreads() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // No thread is running any more, so the report came before this stop. Stop drops reports that
    // come after it, as the cancelling test shows, but must keep this one.
    download.Stop();
    EXPECT_TRUE(download.TakeDone()) << "the next visit builds its rows from the finished download";
    EXPECT_FALSE(download.TakeDone());
}

TEST_F(PictureDownloadTest, AThreadThatCannotStartIsNeverJoinedAndCountsAsEnded)
{
    PictureDownload download;
    PictureDownload::Settings settings;
    // No system can provide a stack of 2 to the power 62 bytes, so the thread fails to start. The
    // shift needs a size_t of 64 bits.
    settings.stackBytes = static_cast<size_t>(1) << 62;
    download.SetSettings(settings);
    download.Start({ Person("http://127.0.0.1:1/a.png") });
    EXPECT_FALSE(download.HasThread());
    EXPECT_TRUE(download.TakeDone()) << "the rows are built with placeholders";
    // Stop must also return when there is no thread, and the friends stay available afterwards for
    // building the rows.
    download.Stop();
    EXPECT_EQ(download.GetFriends().size(), 1u);
}
