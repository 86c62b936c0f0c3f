#pragma once
// Renders animations headless, frame by frame, with the art of the asymmetric
// rig: an atlas of flat-coloured parts, each with a white mark in its top-left
// corner and a dark top row, so turns and mirrors show in the pictures. Used
// by the golden-frame tests and by the anmview tool. The files are written
// under the working directory (app/native/anim/).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anime_studio/AnimationContainer.h"

namespace TestSupport {
class GlTestContext;
}

namespace RigRender {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // top row first
};

class RigRenderer {
public:
    RigRenderer(int width, int height);
    ~RigRenderer();

    // Empty when the context and the art are ready; else what failed.
    const std::string& Error() const { return m_error; }

    // Loads animation bytes (through the file system, as the game does) and
    // makes an instance over the whole animation, which does not loop.
    bool Load(const std::vector<uint8_t>& anm);
    Zelk::SmartPtr<AnimeStudio::Animation> GetAnimation() const { return m_animation; }

    // The pose of frame (counting from the animation's first frame, one
    // frame time per step; frames only move forward), drawn with its origin
    // at the centre of the picture.
    Picture Render(uint32_t frame);

private:
    std::unique_ptr<TestSupport::GlTestContext> m_context;
    Zelk::SmartPtr<Zelk::Surface> m_display;
    Zelk::SmartPtr<AnimeStudio::AnimationContainer> m_container;
    Zelk::SmartPtr<AnimeStudio::Animation> m_animation;
    uint32_t m_frame = 1;
    std::string m_error;
};

bool WritePng(const std::string& path, const Picture& picture);
bool ReadPng(const std::string& path, Picture& picture);

} // namespace RigRender
