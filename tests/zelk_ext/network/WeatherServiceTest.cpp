// The weather service against canned servers on 127.0.0.1: one plays the
// public-address echo, one the weather feed. Name lookups pass through
// HeldLookup, so a test can keep one open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "HeldLookup.h"
#include "TestHttpServer.h"
#include "zelk/network/HttpRequest.h"
#include "zelk/network/Network.h"
#include "zelk_ext/network/WeatherService.h"

namespace {

using Data = WeatherService::WeatherData;

// A complete reply whose Content-Length matches the body; the cases that need a broken reply spell
// out their own.
std::string Reply(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Each of the nine values differs from its default, so a value the service failed to read shows up
// in the comparison. GoodFeedData() repeats them and must be changed together with this text.
const char* const GOOD_FEED =
    "<data><request><type>IP</type></request>"
    "<current_condition><observation_time>09:00 AM</observation_time>"
    "<temp_C>-3</temp_C><weatherCode>308</weatherCode><windspeedKmph>22</windspeedKmph>"
    "<winddirDegree>270</winddirDegree><precipMM>4.5</precipMM><humidity>91</humidity>"
    "<visibility>4</visibility><pressure>998</pressure><cloudcover>100</cloudcover>"
    "</current_condition></data>";

Data GoodFeedData()
{
    Data d;
    d.weatherCode = 308;
    d.temperatureC = -3;
    d.windSpeedKmph = 22;
    d.windDirectionDegrees = 270;
    d.precipitationMm = 4.5f;
    d.humidity = 91;
    d.visibility = 4;
    d.pressure = 998;
    d.cloudCover = 100;
    return d;
}

// The exact comparison of the float works because 4.5 and 0 have exact binary forms.
bool Same(const Data& a, const Data& b)
{
    return a.weatherCode == b.weatherCode && a.temperatureC == b.temperatureC &&
           a.windSpeedKmph == b.windSpeedKmph && a.windDirectionDegrees == b.windDirectionDegrees &&
           a.precipitationMm == b.precipitationMm && a.humidity == b.humidity && a.visibility == b.visibility &&
           a.pressure == b.pressure && a.cloudCover == b.cloudCover;
}

std::string Host(const TestHttpServer& server) { return "127.0.0.1:" + std::to_string(server.Port()); }

// The expected request lines repeat these two keys literally, so a change here has to be made
// there too.
WeatherSettings Settings(const TestHttpServer& echo, const TestHttpServer& feed)
{
    WeatherSettings s;
    s.echoHost = Host(echo);
    s.feedHost = Host(feed);
    s.apiKey = "0123456789abcdef012345";
    s.feedKey = "fedcba9876543210fedcba";
    return s;
}

// Polls until cond holds; the bound is generous, not a speed requirement.
template <class Cond>
bool WaitUntil(Cond cond)
{
    // Allows at least 6000 x 5 ms, which is 30 seconds. The check after the loop catches a
    // condition that became true during the last sleep.
    for (int i = 0; i < 6000; ++i) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cond();
}

// Runs one fetch to its end. The fetch runs on a thread of its own, which
// joins its name lookups' threads, so the process is back to the threads it
// had once the fetch has ended.
bool Fetch(WeatherService& service)
{
    // Counted before Refresh, and valid only while no other thread starts or ends during the
    // fetch. A Refresh that starts nothing also gives true at once, so callers still have to check
    // the data or the servers.
    const int threads = HeldLookup::ThreadCount();
    service.Refresh();
    return WaitUntil([&] { return HeldLookup::ThreadCount() == threads; });
}

// The request line of the last request a server saw.
std::string RequestLine(TestHttpServer& server)
{
    // With no line break in the request, find gives npos and the whole text is returned, so a
    // server that was never asked yields an empty line.
    std::string request = server.LastRequest();
    return request.substr(0, request.find("\r\n"));
}

class WeatherServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The network settings are shared by the whole process. They are saved here and put back
        // in TearDown, so the time-outs of one test do not carry over to others.
        m_saved = Zelk::Network::GetSettings();
        Zelk::NetworkSettings settings;
        settings.connectTimeoutMs = 2000;
        settings.ioTimeoutMs = 5000;
        Zelk::Network::SetSettings(settings);
        Zelk::Network::Acquire();
    }
    void TearDown() override
    {
        Zelk::Network::Unacquire();
        Zelk::Network::SetSettings(m_saved);
    }

    Zelk::NetworkSettings m_saved;
};

} // namespace

TEST_F(WeatherServiceTest, DefaultsUntilAFetchAndNoRequestWithoutSettings)
{
    TestHttpServer echo(Reply("203.0.113.7"));
    TestHttpServer feed(Reply(GOOD_FEED));
    // Four copies of a complete configuration, each with a different field emptied, so each field
    // is shown to be required on its own.
    WeatherSettings incomplete[4];
    for (WeatherSettings& s : incomplete) s = Settings(echo, feed);
    incomplete[0].echoHost.clear();
    incomplete[1].feedHost.clear();
    incomplete[2].apiKey.clear();
    incomplete[3].feedKey.clear();

    Data defaults;
    EXPECT_EQ(defaults.weatherCode, 113);
    EXPECT_EQ(defaults.temperatureC, 24);
    EXPECT_EQ(defaults.precipitationMm, 0.0f);
    EXPECT_EQ(defaults.humidity, 50);
    EXPECT_EQ(defaults.visibility, 10);
    EXPECT_EQ(defaults.pressure, 1000);
    EXPECT_EQ(defaults.windSpeedKmph + defaults.windDirectionDegrees + defaults.cloudCover, 0);

    // No fetch thread starts.
    const int threads = HeldLookup::ThreadCount();
    for (const WeatherSettings& settings : incomplete) {
        // The service lives for one round of the loop, so GetInstance must name the new one each
        // time.
        WeatherService service(settings);
        EXPECT_EQ(WeatherService::GetInstance(), &service);
        EXPECT_TRUE(Same(service.GetWeather(), defaults));
        service.Refresh();
        EXPECT_EQ(HeldLookup::ThreadCount(), threads);
    }
    // The same check for a service that was never given any settings.
    WeatherService fresh;
    fresh.Refresh();
    EXPECT_EQ(HeldLookup::ThreadCount(), threads);
    EXPECT_TRUE(echo.LastRequest().empty());
    EXPECT_TRUE(feed.LastRequest().empty());
}

TEST_F(WeatherServiceTest, AGoodFeedSetsAllNineValuesFromTheEncodedAddress)
{
    // The echo's line break is part of the address and is sent encoded.
    TestHttpServer echo(Reply("203.0.113.7\n"));
    TestHttpServer feed(Reply(GOOD_FEED));
    WeatherService service(Settings(echo, feed));
    ASSERT_TRUE(Fetch(service));
    EXPECT_TRUE(Same(service.GetWeather(), GoodFeedData()));
    EXPECT_EQ(RequestLine(echo), "GET /ip/ HTTP/1.1");
    // The line break at the end of the echo's answer arrives as %0A.
    EXPECT_EQ(RequestLine(feed), "GET /feed/premium-weather-v2.ashx?key=0123456789abcdef012345"
                                 "&feedkey=fedcba9876543210fedcba&format=xml&q=203.0.113.7%0A HTTP/1.1");
}

TEST_F(WeatherServiceTest, AnAddressCannotAddParametersToTheFeedRequest)
{
    // Sent as it is, this answer would add a second key parameter, and # would cut the query
    // short. Encoded, the characters & = # and space become %26, %3D, %23 and %20, and everything
    // stays inside q.
    TestHttpServer echo(Reply("1.2.3.4&key=stolen#x y"));
    TestHttpServer feed(Reply(GOOD_FEED));
    WeatherService service(Settings(echo, feed));
    ASSERT_TRUE(Fetch(service));
    EXPECT_EQ(RequestLine(feed), "GET /feed/premium-weather-v2.ashx?key=0123456789abcdef012345"
                                 "&feedkey=fedcba9876543210fedcba&format=xml&q=1.2.3.4%26key%3Dstolen%23x%20y"
                                 " HTTP/1.1");
}

TEST_F(WeatherServiceTest, FailedOrUnusableAnswersKeepTheDefaults)
{
    struct Case {
        const char* name;
        std::string echoReply;
        std::string feedReply;
        // Whether the fetch gets as far as the feed: without an address from the echo it must stop
        // before asking.
        bool feedAsked;
    };
    // The replies fail at different stages: connection, headers, body length, XML and document
    // structure. The feed that announces 900 bytes carries the good document, which is shorter, so
    // readable data from an incomplete body has to be dropped as well.
    const Case cases[] = {
        {"no current_condition", Reply("1.2.3.4"), Reply("<data><request/></data>"), true},
        {"condition not under the root", Reply("1.2.3.4"), Reply("<current_condition><temp_C>1</temp_C></current_condition>"), true},
        {"not XML", Reply("1.2.3.4"), Reply("<data><current_condition>"), true},
        {"empty feed", Reply("1.2.3.4"), Reply(""), true},
        {"feed cut off in its headers", Reply("1.2.3.4"), "HTTP/1.1 200 OK\r\nContent-Len", true},
        {"feed body shorter than announced", Reply("1.2.3.4"),
         "HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n" + std::string(GOOD_FEED), true},
        {"empty echo", Reply(""), Reply(GOOD_FEED), false},
        {"echo closes without a reply", "", Reply(GOOD_FEED), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer echo(c.echoReply);
        TestHttpServer feed(c.feedReply);
        WeatherService service(Settings(echo, feed));
        ASSERT_TRUE(Fetch(service));
        // A new service holds the defaults, so any partly applied answer would show here.
        EXPECT_TRUE(Same(service.GetWeather(), Data()));
        EXPECT_EQ(!feed.LastRequest().empty(), c.feedAsked);
    }
}

TEST_F(WeatherServiceTest, ALaterFetchStartsAfreshAndKeepsValuesItLacks)
{
    TestHttpServer echo(Reply("1.2.3.4"));
    TestHttpServer first(Reply(GOOD_FEED));
    WeatherService service(Settings(echo, first));
    ASSERT_TRUE(Fetch(service));

    // Has two usable values; humidity is no number and the other six are missing.
    TestHttpServer second(Reply("<data><current_condition><weatherCode>113</weatherCode>"
                                "<temp_C>7</temp_C><humidity>x</humidity></current_condition></data>"));
    // The running service is pointed at the second feed, and the next fetch must use it.
    service.SetSettings(Settings(echo, second));
    ASSERT_TRUE(Fetch(service));
    // Starts from the first feed's record, so values the second feed lacks keep their earlier
    // readings, not the defaults: humidity stays 91, not 50.
    Data expected = GoodFeedData();
    expected.weatherCode = 113;
    expected.temperatureC = 7;
    EXPECT_TRUE(Same(service.GetWeather(), expected));
    // The address is asked for again in each fetch and not remembered from the first.
    EXPECT_EQ(echo.Served(), 2);
}

TEST_F(WeatherServiceTest, RefreshDuringAFetchIsIgnoredAndDestructionDoesNotWaitForTheServer)
{
    // No I/O time-out: only the service's own stop can end the fetch.
    Zelk::NetworkSettings settings;
    settings.connectTimeoutMs = 2000;
    settings.ioTimeoutMs = 0;
    // Replaces the fixture's time-outs for this test; TearDown still restores the settings saved
    // before them.
    Zelk::Network::SetSettings(settings);

    TestHttpServer echo(Reply("1.2.3.4"));
    TestHttpServer feed("", TestHttpServer::REPLY_AND_HOLD); // reads the request, never answers
    // Taken after both servers exist, so that threads they may run are already in the count.
    const int threads = HeldLookup::ThreadCount();
    std::unique_ptr<WeatherService> service(new WeatherService(Settings(echo, feed)));
    service->Refresh();
    // Once the feed has the request, the fetch is certain to be under way, so the next two calls
    // do fall within it.
    ASSERT_TRUE(WaitUntil([&] { return !feed.LastRequest().empty(); }));
    service->Refresh();
    service->Refresh();
    EXPECT_EQ(HeldLookup::ThreadCount(), threads + 1) << "one fetch, still waiting for the feed";

    auto start = std::chrono::steady_clock::now();
    service.reset();
    // Generous: the fetch itself would never end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_EQ(WeatherService::GetInstance(), nullptr);
    // The destructor may return before the fetch thread has ended, so its end is polled for.
    EXPECT_TRUE(WaitUntil([&] { return HeldLookup::ThreadCount() == threads; })) << "the fetch did not end";
    // A second fetch would have asked the echo again.
    EXPECT_EQ(echo.Served(), 1);
}

// A name lookup cannot be interrupted (the C library's may take seconds):
// the destructor returns while one is still blocked, and the fetch then ends
// by itself without asking either service or touching the destroyed one.
TEST_F(WeatherServiceTest, DestructionReturnsWhileALookupIsBlockedAndTheFetchEndsAlone)
{
    TestHttpServer echo(Reply("1.2.3.4"));
    TestHttpServer feed(Reply(GOOD_FEED));
    std::unique_ptr<WeatherService> service(new WeatherService(Settings(echo, feed)));
    const int threadsBefore = HeldLookup::ThreadCount();
    // Set before Refresh, or the lookup could slip through before the gate closes.
    HeldLookup::Hold();
    service->Refresh();
    const bool held = HeldLookup::WaitForHeld(1, std::chrono::seconds(60));
    // The assertion below leaves the test at once; without this, lookups would stay held for the
    // tests that follow.
    if (!held) HeldLookup::Release();
    ASSERT_TRUE(held) << "the fetch never looked the echo's host up";

    // Should the destructor wait for the lookup, this lets the lookup go
    // after a long while, so the test fails instead of hanging.
    std::atomic<bool> destroyed{false};
    std::atomic<bool> forced{false};
    // Waits about 30 seconds for destroyed, then opens the gate itself and records that in forced.
    std::thread watchdog([&] {
        if (!WaitUntil([&] { return destroyed.load(); })) {
            forced.store(true);
            HeldLookup::Release();
        }
    });
    service.reset();
    // Checked while the gate is still closed: a destructor that waited could have come back only
    // after the lookup returned.
    EXPECT_EQ(HeldLookup::Returned(), 0) << "the destructor waited for the lookup";
    // Ends the watchdog's wait, so the join below is quick and its thread is gone before threads
    // are counted again.
    destroyed.store(true);
    watchdog.join();
    EXPECT_FALSE(forced.load());
    EXPECT_EQ(WeatherService::GetInstance(), nullptr);

    HeldLookup::Release();
    // The count from before the fetch must be reached again, which shows that the fetch thread
    // ended although its service no longer exists.
    EXPECT_TRUE(WaitUntil([&] { return HeldLookup::Returned() == 1 && HeldLookup::ThreadCount() == threadsBefore; }))
        << "the fetch did not end";
    EXPECT_TRUE(echo.LastRequest().empty());
    EXPECT_TRUE(feed.LastRequest().empty());
}

TEST_F(WeatherServiceTest, ReadersSeeEitherTheOldOrTheNewRecordWhileFetchesRun)
{
    TestHttpServer echo(Reply("1.2.3.4"));
    TestHttpServer feed(Reply(GOOD_FEED));
    WeatherService service(Settings(echo, feed));
    std::atomic<bool> done{false};
    // Fetch waits for each fetch to end before the next begins, so none is ignored as a repeat and
    // the feed serves exactly five. This thread is already running when Fetch counts, so it does
    // not disturb the comparison.
    std::thread refresher([&] {
        for (int i = 0; i < 5; ++i) Fetch(service);
        done.store(true);
    });
    int mixed = 0;
    while (!done.load()) {
        Data d = service.GetWeather();
        // Counts records that are neither all defaults nor all feed values, such as weather code
        // 308 with the default 24 degrees. The feed's answer is the same each time, so no third
        // record is valid.
        if (!Same(d, Data()) && !Same(d, GoodFeedData())) ++mixed;
    }
    // Joined before the assertions, after which all five fetches have ended and the record can no
    // longer change.
    refresher.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_TRUE(Same(service.GetWeather(), GoodFeedData()));
    EXPECT_EQ(feed.Served(), 5);
}
