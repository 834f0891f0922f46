// SPDX-License-Identifier: MIT
#include "audio.h"

#include <SDL.h>
#include <cmath>

namespace retro {

size_t queue_limit_bytes(double rate, double fps, unsigned frames) {
    if (!(rate > 0) || !(fps > 0))
        return 0;
    return size_t(std::ceil(rate / fps * frames)) * 2 * sizeof(int16_t);
}

Audio::~Audio() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
}

bool Audio::open(double rate, double fps, std::string& error) {
    if (!(rate >= 8000 && rate <= 192000)) {
        error = "the core names no usable sample rate";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no SDL audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{}, got{};
    wanted.freq = int(std::lround(rate));
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512; // about 10 ms at 48 kHz
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    rate_ = got.freq;
    // Four frames of sound in the queue at most: short latency, and a faster game speed
    // drops what it cannot play instead of drifting behind the picture.
    limit_ = queue_limit_bytes(rate, fps, 4);
    SDL_PauseAudioDevice(device_, silent_ ? 1 : 0);
    return true;
}

void Audio::push(const int16_t* stereo, size_t frames) {
    if (device_ == 0 || silent_ || frames == 0)
        return;
    const size_t bytes = frames * 2 * sizeof(int16_t);
    if (SDL_GetQueuedAudioSize(device_) + bytes > limit_)
        return;
    SDL_QueueAudio(device_, stereo, Uint32(bytes));
}

void Audio::set_silent(bool silent) {
    silent_ = silent;
    if (device_ == 0)
        return;
    if (silent)
        SDL_ClearQueuedAudio(device_);
    SDL_PauseAudioDevice(device_, silent ? 1 : 0);
}

} // namespace retro
