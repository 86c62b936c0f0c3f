/*
 * Forwards each drawing call and image lookup to whichever api is installed at that moment. One
 * static pointer, s_custom, holds the whole choice, with null standing for the built-in api, so a
 * switch takes effect from the next call. The pointer has no lock.
 */
#include "anime_studio/AnimeBridge.h"

#include "anime_studio/AnimeBaseApi.h"
#include "zelk/graphics/surface/Surface.h"

namespace AnimeStudio {

namespace {

// Null while the default api is installed.
AnimeBridge::AbstractApi* s_custom = nullptr;

// Built on first use, so it is ready even for calls made while other files' statics are still
// being initialised.
AnimeBridge::AbstractApi& DefaultApi()
{
    static AnimeBaseApi api;
    return api;
}

} // namespace

AnimeBridge::Vec2 AnimeBridge::s_globalScale(1.0f, 1.0f);

AnimeBridge::AbstractApi* AnimeBridge::SetApi(AbstractApi* api)
{
    AbstractApi* previous = s_custom;
    // The default is stored as null even when passed by address, as in SetApi(GetApi()).
    // ReleaseApi therefore never deletes the static object. Passing null installs the default too,
    // so a returned null can be handed straight back to restore it.
    s_custom = api == &DefaultApi() ? nullptr : api;
    return previous;
}

AnimeBridge::AbstractApi* AnimeBridge::ResetApi()
{
    // Nothing is deleted here, unlike in ReleaseApi; the caller decides what becomes of the
    // returned api.
    AbstractApi* previous = s_custom;
    s_custom = nullptr;
    return previous;
}

void AnimeBridge::ReleaseApi()
{
    AbstractApi* custom = s_custom;
    // Cleared before the delete, so a destructor that calls the bridge reaches the default api and
    // not the object being destroyed.
    s_custom = nullptr;
    delete custom;
}

AnimeBridge::AbstractApi* AnimeBridge::GetApi()
{
    return s_custom ? s_custom : &DefaultApi();
}

void AnimeBridge::DrawImage(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                            const float matrix[4], const Vec2& pivot)
{
    GetApi()->DrawImage(target, image, position, matrix, pivot);
}

void AnimeBridge::DrawImageColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                   const float matrix[4], const Vec2& pivot, const Zelk::Color& color)
{
    GetApi()->DrawImageColored(target, image, position, matrix, pivot, color);
}

void AnimeBridge::DrawImageAdditive(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                    const float matrix[4], const Vec2& pivot)
{
    GetApi()->DrawImageAdditive(target, image, position, matrix, pivot);
}

void AnimeBridge::DrawImageAdditiveColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                           const float matrix[4], const Vec2& pivot, const Zelk::Color& color)
{
    GetApi()->DrawImageAdditiveColored(target, image, position, matrix, pivot, color);
}

void AnimeBridge::DrawRect(Zelk::Surface* target, int32_t left, int32_t top, int32_t width, int32_t height,
                           const Zelk::Color& color)
{
    GetApi()->DrawRect(target, left, top, width, height, color);
}

void AnimeBridge::DrawLine(Zelk::Surface* target, const Vec2& from, const Vec2& to, const Zelk::Color& color)
{
    GetApi()->DrawLine(target, from, to, color);
}

Zelk::SmartPtr<Zelk::Surface> AnimeBridge::GetImage(const Zelk::NarrowString& name)
{
    return GetApi()->GetImage(name);
}

} // namespace AnimeStudio
