// SPDX-License-Identifier: MIT
// movie.h - movies of the game as it runs: the core's frames and sound, encoded with FFmpeg's
// libraries into an MP4 file (H.264 and AAC where the build has them).
#pragma once

#include "core.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace retro {

// The movie's picture size: the options' size when resizing is on (made even, kept within
// what encoders take), else the picture as the window shows it at x1.
struct MovieSize {
    unsigned width, height;
};
MovieSize movie_size(bool resize, int width, int height, unsigned picture_width,
                     unsigned picture_height);

// "<game>_YYYYMMDD_HHMMSS.mp4" in the local time of `when`.
std::string movie_name(const std::string& game, std::time_t when);

class Movie {
public:
    Movie();
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // Starts a movie at `path`: `fps` frames a second of `size`, sound at `sample_rate`
    // (none when 0). False with a reason; nothing is left behind then.
    bool start(const std::string& path, MovieSize size, double fps, double sample_rate,
               std::string& error);
    // One emulated frame's picture (the same one again for a dupe) and its sound.
    void add_frame(const Frame& frame);
    void add_sound(const int16_t* stereo, size_t frames);
    // Ends the file so that players read it; false with a reason when the writing failed.
    bool stop(std::string& error);

    bool recording() const;
    const std::string& path() const { return path_; }
    uint64_t frames() const { return frames_; }
    const char* codec_name() const;

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    std::string path_;
    uint64_t frames_ = 0;
};

} // namespace retro
