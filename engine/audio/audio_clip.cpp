/*
 * Finds a sound file's length, rate and channel count, and ties clips to saved fields.
 * ReadClipInfo picks the reader by the file's leading bytes, not its extension: ReadOgg walks the
 * pages without decoding audio, ReadWav lets SDL load the file. The field codec stores a clip as
 * its resource path and loads it back through the current runtime's AudioSystem.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/field_codec.h"
#include "engine/runtime.h"

namespace engine {

namespace {
// The top byte is widened before the shift, because as an int a value of 128 or more would reach
// the sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// An Ogg stream is a chain of pages; the first carries the Vorbis
// identification header (channels, rate) and the last page's granule
// position is the stream's length in samples.
AudioClip ReadOgg(const std::filesystem::path& file, const std::vector<unsigned char>& b) {
  auto fail = [&](const char* what) { return ContentError(file.string() + ": " + what); };
  AudioClip clip;
  int64_t lastGranule = -1;
  size_t pos = 0;
  bool first = true;
  while (pos + 27 <= b.size()) {
    if (std::memcmp(&b[pos], "OggS", 4) != 0) throw fail("broken Ogg page");
    int64_t granule = 0;
    std::memcpy(&granule, &b[pos + 6], 8);  // little endian on the machines we build for
    size_t segments = b[pos + 26];
    if (pos + 27 + segments > b.size()) throw fail("truncated Ogg page");
    size_t body = 0;
    // The segment table holds one length byte per segment, and their sum is the body size: 255,
    // 255 and 10 give 520 bytes, starting 30 bytes into the page.
    for (size_t i = 0; i < segments; ++i) body += b[pos + 27 + i];
    size_t start = pos + 27 + segments;
    if (start + body > b.size()) throw fail("truncated Ogg page");
    if (first) {
      // Sixteen bytes cover the fields read below: channels at 11 and the rate at 12 to 15.
      if (body < 16 || b[start] != 1 || std::memcmp(&b[start + 1], "vorbis", 6) != 0) throw fail("not Ogg Vorbis");
      clip.channels = b[start + 11];
      clip.frequency = static_cast<int>(Le32(&b[start + 12]));
      if (clip.channels == 0 || clip.frequency <= 0) throw fail("bad Vorbis header");
      first = false;
    }
    // A granule of -1 marks a page on which no packet ends, so the earlier position stands.
    if (granule >= 0) lastGranule = granule;
    pos = start + body;
  }
  if (first) throw fail("empty Ogg stream");
  // For example, 132300 samples at 44100 Hz last 3 seconds.
  clip.length = lastGranule > 0 ? static_cast<float>(static_cast<double>(lastGranule) / clip.frequency) : 0.0f;
  return clip;
}

AudioClip ReadWav(const std::filesystem::path& file) {
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &wav, &buffer, &length)) {
    throw ContentError(file.string() + ": not a readable WAV file: " + SDL_GetError());
  }
  // The samples are not needed, just the format and the byte count already in length.
  SDL_FreeWAV(buffer);
  AudioClip clip;
  clip.frequency = wav.freq;
  clip.channels = wav.channels;
  // Bytes for one sample across all channels: 16-bit stereo takes 4, so 176400 bytes at 44100 Hz
  // last 1 second.
  int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  clip.length = frameBytes > 0 && wav.freq > 0 ? static_cast<float>(length) / frameBytes / wav.freq : 0.0f;
  return clip;
}
}  // namespace

AudioClip ReadClipInfo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": cannot open sound file");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  AudioClip clip;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    clip = ReadOgg(file, bytes);
  } else if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(&bytes[8], "WAVE", 4) == 0) {
    clip = ReadWav(file);
  } else {
    throw ContentError(file.string() + ": neither a WAV nor an OGG file");
  }
  clip.file = file;
  return clip;
}

AudioClipPtr LoadAudioClip(std::string_view path) { return Runtime::Current().GetSystem<AudioSystem>().LoadClip(path); }

Json FieldCodec<AudioClipPtr>::Write(const AudioClipPtr& v, SaveContext&) { return v ? Json(v->path) : Json(nullptr); }

void FieldCodec<AudioClipPtr>::Read(AudioClipPtr& v, const Json& j, LoadContext&) {
  ReadAssetPath(v, j, "a sound", [](const std::string& path) { return LoadAudioClip(path); });
}

}  // namespace engine
