/*
 * Keeps one service pointer in file-level state, with a flag that says who owns it: a service made
 * by Init is released here, while one handed in through SetService is left to its owner.
 */
#include "skirmer/common/FacebookProvider.h"

#include <string>

#include "zelk/base/Registry.h"
#include "zelk_ext/network/FaceBook.h"

namespace Skirmer {

const char* const FacebookProvider::APP_ID_KEY = "/configuration/services/facebook-app-id";
const char* const FacebookProvider::PERMISSIONS = "premium";

namespace {

FaceBook* s_service = nullptr;
bool s_given = false; // a test's service, never deleted here
std::string s_appId;

} // namespace

void FacebookProvider::Init()
{
    // A service already in place wins, so one set by a test beforehand is kept and the application
    // id is not read.
    if (s_service) return;
    const char* appId = nullptr;
    s_appId = Zelk::g_registry && Zelk::g_registry->GetString(APP_ID_KEY, &appId) && appId ? appId : "";
    s_service = FaceBook::Create(s_appId.c_str(), PERMISSIONS);
    s_given = false;
}

FaceBook* FacebookProvider::Get() { return s_service; }

const char* FacebookProvider::GetAppId() { return s_appId.c_str(); }

void FacebookProvider::Release()
{
    // The pointer is cleared before the release, so Get already returns null while the service
    // goes away.
    FaceBook* service = s_service;
    s_service = nullptr;
    if (!s_given) FaceBook::Release(service);
    s_given = false;
}

void FacebookProvider::SetService(FaceBook* service)
{
    // Must come before the new values are stored, while the flag still describes the previous
    // service.
    Release();
    s_service = service;
    s_given = service != nullptr;
}

} // namespace Skirmer
