// The window host's bell: a short square-wave tone through SDL audio, or the terminal's bell
// when no audio device opens. The device is open only while a tone plays.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_host.h"

void SdlHost::Bell() {
  if (audioDevice_ == 0 && !audioFailed_) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    audioFailed_ = audioDevice_ == 0;
  }
  if (audioDevice_ == 0) {
    WriteConsole("\a");
    return;
  }
  // 100 ms of an 800 Hz square wave, then 100 ms of silence so that the device is only closed
  // once the tone has left it.
  constexpr int kRate = 44100, kTone = kRate / 10, kHalfPeriod = kRate / 1600;
  std::vector<int16_t> samples(2 * kTone, 0);
  for (int i = 0; i < kTone; ++i) samples[i] = (i / kHalfPeriod) % 2 ? -4000 : 4000;
  SDL_QueueAudio(audioDevice_, samples.data(),
                 static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(audioDevice_, 0);
}

void SdlHost::ReleaseFinishedTone() {
  // An open device keeps a mixing thread awake; close it as soon as its tone has played.
  if (audioDevice_ != 0 && SDL_GetQueuedAudioSize(audioDevice_) == 0) {
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
  }
}
