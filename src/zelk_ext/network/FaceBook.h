#pragma once
// The social-network service: log-in, published pictures and story actions,
// requests and gifts between friends, and the friends list with scores. The
// caller owns the instance that Create hands out and gives it back through
// Release; Create picks the back-end for this platform.
#include "zelk_ext/utils/ObserverList.h"
#include <list>
#include <string>
#include <utility>
#include <vector>

class FaceBook {
public:
    // Story actions are published under this namespace ("me/tarnwick:reach").
    static const char* const ACTION_NAMESPACE;

    // Key-value pairs: a request's data (gift names, an invitation's "url")
    // and the parameters of a story action.
    typedef std::list<std::pair<std::string, std::string>> Parameters;

    struct Request {
        std::string id;
        std::string fromId;
        std::string fromName;
        std::string message;
        // The account the request is addressed to, and whether the network
        // vouches for the request; a receiver grants nothing otherwise.
        std::string toId;
        bool valid = false;
        int reserved = 0;
        Parameters data;
    };

    struct Friend {
        std::string id;
        std::string name;
        std::string pictureUrl;
        int score = 0;
    };

    // Answers a request sent with SendRequestWithCallback instead of the
    // observers; requestId is null when the request was not sent.
    struct RequestCallback {
        void (*function)(const char* requestId, void* context);
        void* context;
    };

    // Every notice has an empty default, so observers override what they use.
    // A null id means the thing was not done.
    class Observer {
    public:
        virtual void OnLoginChanged(bool /*loggedIn*/) {}
        virtual void OnFeedPosted(const char* /*postId*/) {}
        virtual void OnImagePublished(const char* /*id*/) {}
        virtual void OnActionPublished(const char* /*actionId*/) {}
        virtual void OnRequestSent(const char* /*requestId*/) {}
        virtual void OnRequestReceived(const Request& /*request*/) {}
        virtual void OnRequestDeleted() {}
        virtual void OnScorePosted() {}
        virtual void OnFriendsReceived(const std::vector<Friend>& /*friends*/) {}

    protected:
        ~Observer() = default;
    };

    // A new instance, which becomes the current one. The application id and
    // the permissions are settings of the real network; this build ignores
    // them.
    static FaceBook* Create(const char* applicationId, const char* permissions);
    // Clears the current instance and deletes the argument (null: nothing to
    // delete).
    static void Release(FaceBook* facebook);
    // The current instance; null when there is none.
    static FaceBook* GetInstance() { return s_instance; }

    virtual ~FaceBook() = default;

    // interactive: the player asked to connect. Answers through OnLoginChanged.
    virtual bool Login(bool interactive, int flags) = 0;
    virtual bool PostFeed(const char* message) = 0;
    virtual bool PostFeedWithLink(const char* message, const char* link) = 0;
    // width x height pixels of 4 bytes (R, G, B, A), top row first.
    virtual bool PublishImage(const void* rgbaPixels, int width, int height) = 0;
    virtual bool PublishAction(const char* path, const char* objectType, const Parameters& parameters) = 0;
    virtual bool SendRequest(const Request& request) = 0;
    virtual bool SendRequestWithCallback(const Request& request, const RequestCallback& callback) = 0;
    // Each request sent to the user arrives through OnRequestReceived.
    virtual bool FetchRequests() = 0;
    virtual bool DeleteRequest(const std::string& requestId) = 0;
    virtual bool PostScore(int score) = 0;
    // The list arrives through OnFriendsReceived.
    virtual bool FetchFriends(int maxCount) = 0;
    virtual std::string GetUserId() = 0;
    virtual std::string GetUserName() = 0;

    bool IsLoggedIn() const { return m_loggedIn; }

    // A pointer is held at most once; observers are told in registration
    // order and remove themselves before they are destroyed.
    void AddObserver(Observer* observer);
    void RemoveObserver(Observer* observer);

    // Stores the new state, then tells the observers.
    void NotifyLoginChanged(bool loggedIn);
    void NotifyFeedPosted(const char* postId);
    void NotifyImagePublished(const char* id);
    void NotifyActionPublished(const char* actionId);
    void NotifyRequestSent(const char* requestId);
    void NotifyRequestReceived(const Request& request);
    void NotifyRequestDeleted();
    void NotifyScorePosted();
    void NotifyFriendsReceived(const std::vector<Friend>& friends);

protected:
    FaceBook() = default;

private:
    FaceBook(const FaceBook&) = delete;
    FaceBook& operator=(const FaceBook&) = delete;

    ZelkExt::ObserverList<Observer> m_observers;
    bool m_loggedIn = false;
    static FaceBook* s_instance;
};
