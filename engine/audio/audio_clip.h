#pragma once
// AudioClip: a sound from content/ (WAV or OGG Vorbis) with its length. The
// audio backend keeps its decoded form in `data`. As a designer field a clip
// is written as its resource path ("sounds/click" finds sounds/click.wav or
// sounds/click.ogg).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/field_types.h"

namespace engine {

struct AudioClip {
  std::string path;             // resource path
  std::filesystem::path file;
  float length = 0;             // seconds
  int frequency = 0;
  int channels = 0;
  std::shared_ptr<void> data;   // the backend's decoded sound
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// Reads a WAV or OGG Vorbis file's length, rate and channels; throws
// ContentError naming the file when it is missing or neither format.
AudioClip ReadClipInfo(const std::filesystem::path& file);

// A clip of the running game's content, loaded once per run.
AudioClipPtr LoadAudioClip(std::string_view path);

template <>
struct FieldCodec<AudioClipPtr> {
  static const char* Name() { return "sound"; }
  static void Read(AudioClipPtr& v, const Json& j, LoadContext&);
  static Json Write(const AudioClipPtr& v, SaveContext&);
};

}  // namespace engine
