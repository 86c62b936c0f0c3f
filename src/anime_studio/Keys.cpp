#include "anime_studio/Keys.h"

#include "anime_studio/AnimeBridge.h"
#include "anime_studio/Loader.h"

namespace AnimeStudio {

TranslationKey::TranslationKey(Loader& loader)
{
    time = loader.FrameToTime(loader.ReadS32());
    interpolation = loader.ReadU8();
    value.x = loader.ReadF32() * AnimeBridge::s_globalScale.x;
    value.y = loader.ReadF32() * AnimeBridge::s_globalScale.y;
}

RotationKey::RotationKey(Loader& loader)
{
    time = loader.FrameToTime(loader.ReadS32());
    interpolation = loader.ReadU8();
    value = loader.ReadF32();
}

ScaleKey::ScaleKey(Loader& loader)
{
    time = loader.FrameToTime(loader.ReadS32());
    value.x = loader.ReadF32();
    value.y = loader.ReadF32();
}

FlipKey::FlipKey(Loader& loader)
{
    time = loader.FrameToTime(loader.ReadS32());
    value = loader.ReadU8();
}

SwitchKey::SwitchKey(Loader& loader)
{
    time = loader.FrameToTime(loader.ReadS32());
    child = loader.ReadS32();
}

OrderKey::OrderKey(Loader& loader, uint8_t count, uint32_t keyFrame) : frame(keyFrame)
{
    children.reserve(count);
    for (uint32_t i = 0; i < count; ++i) children.push_back(loader.ReadU8());
}

MarkerRange::MarkerRange(Loader& loader)
{
    start = loader.ReadU32();
    end = loader.ReadU32();
}

} // namespace AnimeStudio
