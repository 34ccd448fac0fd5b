// The window host's bell: a short square-wave tone through SDL audio, or the terminal's bell
// when no audio device opens. The device is open only while a tone plays.
#include "platform/sdl/sdl_bell.h"

#include <SDL.h>

#include <vector>

bool SdlBell::Ring() {
  if (device_ == 0 && !failed_) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    failed_ = device_ == 0;
  }
  if (device_ == 0) return false;
  // 100 ms of an 800 Hz square wave, then 100 ms of silence so that the device is only closed
  // once the tone has left it.
  constexpr int kRate = 44100, kTone = kRate / 10, kHalfPeriod = kRate / 1600;
  std::vector<int16_t> samples(2 * kTone, 0);
  for (int i = 0; i < kTone; ++i) samples[i] = (i / kHalfPeriod) % 2 ? -4000 : 4000;
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlBell::ReleaseFinishedTone() {
  if (device_ != 0 && SDL_GetQueuedAudioSize(device_) == 0) Close();
}

void SdlBell::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}
