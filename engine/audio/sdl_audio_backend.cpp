/*
 * Plays clips through SDL_mixer, mapping growing voice ids onto a fixed set of channels. Play
 * notes the new id in owner_ at the channel the mixer chose, and the other calls search owner_ for
 * it. Reusing a channel overwrites its id, so a stale id cannot touch the newer sound. A clip
 * needs Prepare first, since Play returns 0 without decoded data.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/resources.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
// Gain 0.5 gives 64 of the mixer's 128; gain 1.5 would give 192 and is clamped to 128.
int Volume(float gain) { return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  b->owner_.assign(Mix_AllocateChannels(kChannels), 0);
  b->looping_.assign(b->owner_.size(), {});
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Prepare(AudioClip& clip) {
  Mix_Chunk* chunk = Mix_LoadWAV(clip.file.string().c_str());
  if (!chunk) throw ContentError(clip.file.string() + ": cannot decode sound: " + Mix_GetError());
  clip.data = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
}

int SdlAudioBackend::Play(const AudioClipPtr& clip, bool loop, float gain) {
  if (!clip || !clip->data) return 0;
  int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(clip->data.get()), loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(owner_.size())) return 0;  // every channel busy
  Mix_Volume(channel, Volume(gain));
  owner_[channel] = ++lastId_;
  // A pass lasts at least 1 ms, because 0 marks a voice that does not loop and EndLoop divides by
  // this value.
  looping_[channel] = loop ? Looping{SDL_GetTicks(), static_cast<Uint32>(std::max(1.0f, clip->length * 1000))} : Looping{};
  return lastId_;
}

int SdlAudioBackend::ChannelOf(int voice) const {
  auto it = std::find(owner_.begin(), owner_.end(), voice);
  // Free channels hold 0, so without the check on voice an id of 0 would match one of them.
  return voice > 0 && it != owner_.end() ? static_cast<int>(it - owner_.begin()) : -1;
}

void SdlAudioBackend::Stop(int voice) {
  if (int ch = ChannelOf(voice); ch >= 0) {
    Mix_HaltChannel(ch);
    owner_[ch] = 0;
  }
}

bool SdlAudioBackend::IsPlaying(int voice) const {
  int ch = ChannelOf(voice);
  // owner_ keeps the id after a sound ends by itself, so the mixer has to be asked too.
  return ch >= 0 && Mix_Playing(ch);
}

void SdlAudioBackend::SetGain(int voice, float gain) {
  if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, Volume(gain));
}

// SDL_mixer cannot change a channel's loop count while it plays; the channel
// is told to expire where the pass under way ends.
void SdlAudioBackend::EndLoop(int voice) {
  int ch = ChannelOf(voice);
  if (ch < 0 || looping_[ch].passMs == 0) return;
  // With passes of 2000 ms, a start at 1000 and the clock at 6500, 5500 % 2000 is 1500 ms into the
  // pass, so the channel expires in 500 ms.
  Uint32 into = (SDL_GetTicks() - looping_[ch].startedAt) % looping_[ch].passMs;
  Mix_ExpireChannel(ch, static_cast<int>(std::max<Uint32>(1, looping_[ch].passMs - into)));
  looping_[ch] = {};
}

}  // namespace engine
