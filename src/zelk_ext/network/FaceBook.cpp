/*
 * Holds the current-instance pointer and fans results out to the registered observers. Each Notify
 * method wraps one observer call in a lambda and runs it through the observer list; the log-in
 * notice alone also changes state kept here.
 */
#include "zelk_ext/network/FaceBook.h"

#include <algorithm>

#include "zelk_ext/network/Win32Facebook.h"

const char* const FaceBook::ACTION_NAMESPACE = "tarnwick";

FaceBook* FaceBook::s_instance = nullptr;

FaceBook* FaceBook::Create(const char*, const char*)
{
    // Only the pointer is replaced: an earlier instance stays alive until its owner passes it to
    // Release.
    s_instance = new Win32Facebook;
    return s_instance;
}

void FaceBook::Release(FaceBook* facebook)
{
    // Cleared before the delete, so code that calls GetInstance during destruction gets null
    // rather than a half-destroyed object.
    s_instance = nullptr;
    delete facebook;
}

void FaceBook::AddObserver(Observer* observer)
{
    m_observers.Add(observer);
}

void FaceBook::RemoveObserver(Observer* observer)
{
    m_observers.Remove(observer);
}

void FaceBook::NotifyLoginChanged(bool loggedIn)
{
    // Stored first, so an observer that calls IsLoggedIn from its notice sees the new state.
    m_loggedIn = loggedIn;
    m_observers.Notify([&](Observer* observer) { observer->OnLoginChanged(loggedIn); });
}

void FaceBook::NotifyFeedPosted(const char* postId)
{
    // The id is passed on unchecked, so an observer must test it for null before reading it.
    m_observers.Notify([&](Observer* observer) { observer->OnFeedPosted(postId); });
}

void FaceBook::NotifyImagePublished(const char* id)
{
    m_observers.Notify([&](Observer* observer) { observer->OnImagePublished(id); });
}

void FaceBook::NotifyActionPublished(const char* actionId)
{
    m_observers.Notify([&](Observer* observer) { observer->OnActionPublished(actionId); });
}

void FaceBook::NotifyRequestSent(const char* requestId)
{
    m_observers.Notify([&](Observer* observer) { observer->OnRequestSent(requestId); });
}

void FaceBook::NotifyRequestReceived(const Request& request)
{
    m_observers.Notify([&](Observer* observer) { observer->OnRequestReceived(request); });
}

void FaceBook::NotifyRequestDeleted()
{
    m_observers.Notify([&](Observer* observer) { observer->OnRequestDeleted(); });
}

void FaceBook::NotifyScorePosted()
{
    m_observers.Notify([&](Observer* observer) { observer->OnScorePosted(); });
}

void FaceBook::NotifyFriendsReceived(const std::vector<Friend>& friends)
{
    m_observers.Notify([&](Observer* observer) { observer->OnFriendsReceived(friends); });
}
