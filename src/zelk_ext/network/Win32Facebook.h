#pragma once
// The desktop stand-in for the social network: contacts nothing and answers
// every call at once with made-up data (one fixed person, fixed ids, one
// incoming request, a generated friends list). A published picture is
// written as a PNG file into save storage.
#include "zelk_ext/network/FaceBook.h"

class Win32Facebook : public FaceBook {
public:
    // Where PublishImage writes the picture.
    static const char* const PUBLISHED_IMAGE_PATH;
    // The made-up person: user name, every friend's name and the request
    // sender; and the sender's account number.
    static const char* const FAKE_NAME;
    static const char* const FAKE_ACCOUNT;
    static const char* const USER_ID;
    // FetchFriends(0) gives this many friends.
    static const int DEFAULT_FRIENDS = 15;
    // No more friends than a real network lets an account have.
    static const int MAX_FRIENDS = 5000;

    bool Login(bool interactive, int flags) override;
    bool PostFeed(const char* message) override;
    bool PostFeedWithLink(const char* message, const char* link) override;
    // Writes the picture, then tells the observers its id, or null (and
    // returns false) when it could not be written.
    bool PublishImage(const void* rgbaPixels, int width, int height) override;
    bool PublishAction(const char* path, const char* objectType, const Parameters& parameters) override;
    bool SendRequest(const Request& request) override;
    // Calls the callback once with the request id; no observer is told.
    bool SendRequestWithCallback(const Request& request, const RequestCallback& callback) override;
    bool FetchRequests() override;
    bool DeleteRequest(const std::string& requestId) override;
    bool PostScore(int score) override;
    // maxCount friends (DEFAULT_FRIENDS for 0, none for a negative count),
    // ids counting up from 123, scores down from 100, no picture address.
    bool FetchFriends(int maxCount) override;
    // Empty until the first log-in.
    std::string GetUserId() override;
    std::string GetUserName() override;
};
