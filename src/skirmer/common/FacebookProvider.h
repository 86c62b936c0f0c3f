#pragma once
// The social provider's start and end, around the game's singletons.
namespace Skirmer {

class FacebookProvider {
public:
    static void Init();
    static void Release();
};

} // namespace Skirmer
