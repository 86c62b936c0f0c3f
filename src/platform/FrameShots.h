#pragma once
// Pictures of chosen frames, for scripted runs that compare what the game
// showed with reference images. A shot is armed by the first trace line that
// starts with its prefix and taken from the back buffer a number of frames
// later, just before that frame is presented, into a binary PPM file (P6,
// top row first). The trace line "shot FILE" follows each one written.
//
// A shot is given on the command line as "FILE,N,PREFIX": N is the count of
// frames presented after the trigger line before the shot (0: the next one),
// and the prefix is the rest of the text, commas and spaces included.
#include <string>
#include <vector>

namespace Platform {
namespace FrameShots {

// Checks the form of a shot; false with the reason in error.
bool Valid(const std::string& spec, std::string& error);

// Checks that a valid shot's file can be written: its folder exists and
// takes files, and what is there already is a writable regular file.
bool Writable(const std::string& spec, std::string& error);

// Forgets every shot and takes these (already valid) ones.
void Reset(const std::vector<std::string>& specs);

// Arms the shots whose prefix starts the line. Any thread may call it.
void OnTraceLine(const std::string& line);

// Writes the shots due at this frame from the current GL read buffer of that
// size. Called on the drawing thread just before each swap. A shot that
// cannot be written is reported (ReportOutputFailure).
void OnFrame(int width, int height);

} // namespace FrameShots
} // namespace Platform
