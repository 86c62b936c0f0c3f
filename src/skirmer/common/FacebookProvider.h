#pragma once
// Creates, holds and releases the one social-network service of the game,
// around the game's singletons, and hands out the application id the game is
// known under (a setting, empty by default).
class FaceBook;

namespace Skirmer {

class FacebookProvider {
public:
    // Registry key of the application id.
    static const char* const APP_ID_KEY;
    static const char* const PERMISSIONS;

    // Creates the service with the application id and the permissions.
    static void Init();
    // The service; null before Init and after Release.
    static FaceBook* Get();
    static const char* GetAppId();
    // Deletes the service once; a second call does nothing.
    static void Release();
    // Hands out the given service instead (tests), which Release never
    // deletes; null restores none.
    static void SetService(FaceBook* service);
};

} // namespace Skirmer
