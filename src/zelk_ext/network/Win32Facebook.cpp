/*
 * Answers each social-network call on the spot: a method makes up its result, hands it to an
 * inherited Notify method or to the request's own callback, and then returns. Callers must
 * therefore expect the answer to be delivered before their call comes back. Login reports through
 * NotifyLoginChanged, and IsLoggedIn then decides whether the user's id and name are filled or
 * empty. Publishing an image is the one operation that does real work and can fail.
 */
#include "zelk_ext/network/Win32Facebook.h"

#include <cstdint>
#include <string>

#include "zelk/base/IOStream.h"
#include "zelk/vfs/Vfs.h"
#include "zelk_ext/utils/PngWriter.h"

const char* const Win32Facebook::PUBLISHED_IMAGE_PATH = "save/fb-publish-image.png";
const char* const Win32Facebook::FAKE_NAME = "Oswin Brackenridgely";
const char* const Win32Facebook::FAKE_ACCOUNT = "100003141592653";
const char* const Win32Facebook::USER_ID = "123";

namespace {

const char* const FEED_POST_ID = "12345";
const char* const LINK_POST_ID = "23456";
const char* const IMAGE_ID = "12345";
const char* const ACTION_ID = "98765";
const char* const REQUEST_ID = "34567";
const char* const INCOMING_REQUEST_ID = "12345";
const int FIRST_FRIEND_ID = 123;
const int FIRST_FRIEND_SCORE = 100;

// Null pixels or a size of zero or less is refused before the file is opened, so an earlier
// picture at the path stays untouched.
bool WritePicture(const void* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0) return false;
    bool written = false;
    {
        // The inner block ends this function's hold on the file before the Remove below, so the
        // path is not deleted while still held here.
        Zelk::SmartPtr<Zelk::File> file(Zelk::Vfs::OpenWrite(Win32Facebook::PUBLISHED_IMAGE_PATH));
        if (!file) return false;
        // Flush runs only after a complete Write, and its failure counts as a failed picture too.
        written = ZelkExt::PngWriter::Write(*file, static_cast<const uint8_t*>(pixels), width, height,
                                            ZelkExt::PngWriter::RGBA) &&
                  file->Flush();
    }
    // A cut-off picture is worth nothing to anyone who finds it later.
    if (!written) Zelk::Vfs::Remove(Win32Facebook::PUBLISHED_IMAGE_PATH);
    return written;
}

} // namespace

bool Win32Facebook::Login(bool, int)
{
    // A repeated login succeeds without a second notification.
    if (!IsLoggedIn()) NotifyLoginChanged(true);
    return true;
}

bool Win32Facebook::PostFeed(const char*)
{
    NotifyFeedPosted(FEED_POST_ID);
    return true;
}

bool Win32Facebook::PostFeedWithLink(const char*, const char*)
{
    NotifyFeedPosted(LINK_POST_ID);
    return true;
}

bool Win32Facebook::PublishImage(const void* rgbaPixels, int width, int height)
{
    bool written = WritePicture(rgbaPixels, width, height);
    NotifyImagePublished(written ? IMAGE_ID : nullptr);
    return written;
}

bool Win32Facebook::PublishAction(const char*, const char*, const Parameters&)
{
    NotifyActionPublished(ACTION_ID);
    return true;
}

bool Win32Facebook::SendRequest(const Request&)
{
    NotifyRequestSent(REQUEST_ID);
    return true;
}

bool Win32Facebook::SendRequestWithCallback(const Request&, const RequestCallback& callback)
{
    // A callback without a function is skipped, and the request still counts as sent.
    if (callback.function) callback.function(REQUEST_ID, callback.context);
    return true;
}

bool Win32Facebook::FetchRequests()
{
    Request request;
    request.id = INCOMING_REQUEST_ID;
    request.fromId = FAKE_ACCOUNT;
    request.fromName = FAKE_NAME;
    request.message = "Dummy request from dummy user";
    // Empty when nobody is logged in, since GetUserId then returns an empty string.
    request.toId = GetUserId();
    request.valid = true;
    NotifyRequestReceived(request);
    return true;
}

bool Win32Facebook::DeleteRequest(const std::string&)
{
    NotifyRequestDeleted();
    return true;
}

bool Win32Facebook::PostScore(int)
{
    NotifyScorePosted();
    return true;
}

bool Win32Facebook::FetchFriends(int maxCount)
{
    // 0 gives 15, 20 stays 20 and 6000 is cut to 5000; -3 stays -3, so the loop never runs and an
    // empty list is sent.
    int count = maxCount == 0 ? DEFAULT_FRIENDS : maxCount < MAX_FRIENDS ? maxCount : MAX_FRIENDS;
    std::vector<Friend> friends;
    for (int i = 0; i < count; ++i) {
        Friend person;
        person.id = std::to_string(FIRST_FRIEND_ID + i);
        person.name = FAKE_NAME;
        // The first friend is id 123 with score 100, the fifteenth id 137 with score 86; from the
        // 102nd friend on, scores are negative.
        person.score = FIRST_FRIEND_SCORE - i;
        friends.push_back(person);
    }
    NotifyFriendsReceived(friends);
    return true;
}

std::string Win32Facebook::GetUserId() { return IsLoggedIn() ? USER_ID : ""; }

std::string Win32Facebook::GetUserName() { return IsLoggedIn() ? FAKE_NAME : ""; }
