#pragma once
// Plays a movie from the application directory through the platform's
// multimedia renderer, which decodes it and draws it into a child window of
// the application's window group by itself.
#include <cstdint>

#include "zelk/application/MoviePlayerInterface.h"

namespace Platform {
namespace MediaRenderer {
struct Connection;
struct Context;
struct EventRequest;
} // namespace MediaRenderer
} // namespace Platform

namespace Zelk {

class DoruvoriMoviePlayer : public MoviePlayerInterface {
public:
    // Connects to the renderer and creates its context; Play checks both.
    DoruvoriMoviePlayer();
    // A player still playing is stopped, so the renderer never reports to a
    // player that is gone.
    ~DoruvoriMoviePlayer() override;

    // Plays "<working directory>/app/native/<file>"; false (and finished)
    // when anything fails.
    bool Play(const NarrowString& file) override;
    bool IsFinished() override { return m_finished != 0; }

    void Pause();
    void Resume();
    // With true and while playing: finishes, stops the renderer's events and closes.
    void Stop(bool stop);
    void Close();

private:
    Platform::MediaRenderer::Connection* m_connection;
    Platform::MediaRenderer::Context* m_context;
    int32_t m_videoOutput;
    int32_t m_audioOutput;
    uint8_t m_finished;
    Platform::MediaRenderer::EventRequest* m_eventRequest;
};

} // namespace Zelk
