/*
 * Plays one movie through the platform's media renderer. The constructor opens the connection and
 * context, Play attaches the outputs and the file and asks for events, and Close gives everything
 * back in reverse. Each failing step in Play closes the player, and so does Stop, which leaves no
 * context, so a player serves for one playback and a later Play returns false.
 */
#include "zelk/application/doruvori/DoruvoriMoviePlayer.h"

#include <cstdio>
#include <unistd.h>

#include "platform/MediaRenderer.h"
#include "platform/PlatformPaths.h"

namespace Zelk {

namespace Renderer = Platform::MediaRenderer;

namespace {

const char* const CONTEXT_NAME = "ZelkVideoContext";
const char* const VIDEO_URL = "screen:?winid=ZelkApplication&wingrp=ZelkApplication";
const char* const AUDIO_URL = "audio:default";

} // namespace

DoruvoriMoviePlayer::DoruvoriMoviePlayer()
    : m_connection(nullptr), m_context(nullptr), m_videoOutput(-1), m_audioOutput(-1), m_finished(1),
      m_eventRequest(nullptr)
{
    m_connection = Renderer::Connect(nullptr);
    m_context = Renderer::ContextCreate(m_connection, CONTEXT_NAME, 0, 0777);
}

DoruvoriMoviePlayer::~DoruvoriMoviePlayer()
{
    Stop(true);
    // A player whose Play never ran still holds its connection and context.
    Close();
}

bool DoruvoriMoviePlayer::Play(const NarrowString& file)
{
    if (!m_connection || !m_context) return false;
    m_videoOutput = Renderer::OutputAttach(m_context, VIDEO_URL, "video");
    if (m_videoOutput == -1) {
        Close();
        return false;
    }
    m_audioOutput = Renderer::OutputAttach(m_context, AUDIO_URL, "audio");
    if (m_audioOutput == -1) {
        Close();
        return false;
    }
    // The application directory as the platform maps it, made absolute.
    std::string native = Platform::MapPath("./app/native/" + file);
    if (native.compare(0, 2, "./") == 0) native.erase(0, 2);
    char cwd[1024];
    char url[1024];
    int length = -1;
    if (native[0] == '/') length = std::snprintf(url, sizeof(url), "file://%s", native.c_str());
    else if (getcwd(cwd, sizeof(cwd))) length = std::snprintf(url, sizeof(url), "file://%s/%s", cwd, native.c_str());
    // A path too long for the buffer is refused rather than played cut short.
    if (length < 0 || length >= static_cast<int>(sizeof(url)) || !Renderer::InputAttach(m_context, url, "track") ||
        !Renderer::SpeedSet(m_context, 1000) || !Renderer::Play(m_context)) {
        Close();
        return false;
    }
    // Passes this player as the events' user data, which is how HandleRenderer in the application
    // finds the player to stop.
    m_eventRequest = Renderer::RequestEvents(CONTEXT_NAME, 0, this);
    if (!m_eventRequest) {
        Close();
        return false;
    }
    // Set last, so Stop acts only on a playback that started completely; failures before this have
    // already called Close.
    m_finished = 0;
    return true;
}

void DoruvoriMoviePlayer::Pause()
{
    if (m_context) Renderer::SpeedSet(m_context, 0);
}

void DoruvoriMoviePlayer::Resume()
{
    // The same speed that Play sets, so playback goes on at its former pace; after Close the
    // context is null and nothing happens.
    if (m_context) Renderer::SpeedSet(m_context, 1000);
}

void DoruvoriMoviePlayer::Stop(bool stop)
{
    // Makes a second Stop do nothing, such as the destructor's after the movie has already ended.
    if (m_finished || !stop) return;
    m_finished = 1;
    // The events carry this player's pointer, so their request ends before the context is torn
    // down.
    Renderer::StopEvents(m_eventRequest);
    m_eventRequest = nullptr;
    Close();
}

void DoruvoriMoviePlayer::Close()
{
    // Each handle is reset once released, so Close can run again or after a Play that got only
    // part of the way. The outputs go first because detaching them needs the context, and the
    // connection goes last.
    if (m_audioOutput != -1) {
        Renderer::OutputDetach(m_context, m_audioOutput);
        m_audioOutput = -1;
    }
    if (m_videoOutput != -1) {
        Renderer::OutputDetach(m_context, m_videoOutput);
        m_videoOutput = -1;
    }
    if (m_context) {
        Renderer::Stop(m_context);
        Renderer::ContextDestroy(m_context);
        m_context = nullptr;
    }
    if (m_connection) {
        Renderer::Disconnect(m_connection);
        m_connection = nullptr;
    }
}

} // namespace Zelk
