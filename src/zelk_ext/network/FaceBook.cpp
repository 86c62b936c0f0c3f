#include "zelk_ext/network/FaceBook.h"

#include <algorithm>

#include "zelk_ext/network/Win32Facebook.h"

const char* const FaceBook::ACTION_NAMESPACE = "tarnwick";

FaceBook* FaceBook::s_instance = nullptr;

FaceBook* FaceBook::Create(const char*, const char*)
{
    s_instance = new Win32Facebook;
    return s_instance;
}

void FaceBook::Release(FaceBook* facebook)
{
    s_instance = nullptr;
    delete facebook;
}

void FaceBook::AddObserver(Observer* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void FaceBook::RemoveObserver(Observer* observer)
{
    auto found = std::find(m_observers.begin(), m_observers.end(), observer);
    if (found != m_observers.end()) m_observers.erase(found);
}

void FaceBook::NotifyLoginChanged(bool loggedIn)
{
    m_loggedIn = loggedIn;
    for (Observer* observer : m_observers) observer->OnLoginChanged(loggedIn);
}

void FaceBook::NotifyFeedPosted(const char* postId)
{
    for (Observer* observer : m_observers) observer->OnFeedPosted(postId);
}

void FaceBook::NotifyImagePublished(const char* id)
{
    for (Observer* observer : m_observers) observer->OnImagePublished(id);
}

void FaceBook::NotifyActionPublished(const char* actionId)
{
    for (Observer* observer : m_observers) observer->OnActionPublished(actionId);
}

void FaceBook::NotifyRequestSent(const char* requestId)
{
    for (Observer* observer : m_observers) observer->OnRequestSent(requestId);
}

void FaceBook::NotifyRequestReceived(const Request& request)
{
    for (Observer* observer : m_observers) observer->OnRequestReceived(request);
}

void FaceBook::NotifyRequestDeleted()
{
    for (Observer* observer : m_observers) observer->OnRequestDeleted();
}

void FaceBook::NotifyScorePosted()
{
    for (Observer* observer : m_observers) observer->OnScorePosted();
}

void FaceBook::NotifyFriendsReceived(const std::vector<Friend>& friends)
{
    for (Observer* observer : m_observers) observer->OnFriendsReceived(friends);
}
