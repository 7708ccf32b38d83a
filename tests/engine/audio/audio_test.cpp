/*
 * Checks mixer gain, playback through AudioSource and the reading of clip lengths from files. Play
 * and PlayOneShot start voices in the audio system's backend, frames move those voices on, and the
 * tests read count, gain and elapsed time back from the null backend. A voice's gain joins the
 * source's volume with the gain of its mixer group and the groups above. Small WAV and Ogg files
 * are written byte by byte, so their exact lengths are known. The last test replaces the null
 * backend with the SDL one before it plays anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "tests/support/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A minimal Ogg stream: one page with the Vorbis identification header, one
// final page whose granule position is the length in samples.
void WriteOgg(const fs::path& file, int rate, int channels, int64_t samples) {
  // Appends a 28-byte page header and the body. The segment table has one entry of one byte, so a
  // body must stay below 255 bytes; the two used here have 30 and 20.
  auto page = [](std::string& out, int64_t granule, const std::string& body) {
    std::string h = "OggS";
    // Version and flags are added as single characters, because a zero inside a string literal
    // would end the string there.
    h += '\0';
    h += '\0';
    char g[8];
    std::memcpy(g, &granule, 8);
    h.append(g, 8);
    h.append(12, '\0');  // serial, sequence, checksum
    h += static_cast<char>(1);
    h += static_cast<char>(body.size());
    out += h + body;
  };
  // The hex escape stops at the v, which is no hex digit, so this is the byte 1 followed by six
  // letters.
  std::string id = "\x01vorbis";
  id.append(4, '\0');
  id += static_cast<char>(channels);
  // Lowest byte first: 44100 is 0xAC44 and is written as 44 AC 00 00.
  for (int i = 0; i < 4; ++i) id += static_cast<char>((rate >> (8 * i)) & 0xFF);
  // 7 + 4 + 1 + 4 = 16 bytes are written so far; zeros fill the header up to its full 30.
  id.append(30 - id.size(), '\0');
  std::string out;
  page(out, 0, id);
  page(out, samples, std::string(20, 'x'));
  std::ofstream(file, std::ios::binary) << out;
}

// A mono 16-bit PCM WAV file of `frames` silent samples.
void WriteWav(const fs::path& file, int rate, uint32_t frames) {
  auto u32 = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [](std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  std::string out = "RIFF";
  // The RIFF size counts what follows this field: 36 bytes of headers plus 2 bytes for each frame.
  u32(out, 36 + frames * 2);
  out += "WAVEfmt ";
  u32(out, 16);
  u16(out, 1);  // PCM
  u16(out, 1);  // mono
  u32(out, static_cast<uint32_t>(rate));
  // Bytes per second, at 2 bytes a frame. The two fields after it are the bytes per frame and the
  // bits per sample, and all three must agree.
  u32(out, static_cast<uint32_t>(rate) * 2);
  u16(out, 2);
  u16(out, 16);
  out += "data";
  u32(out, frames * 2);
  out.append(frames * 2, '\0');
  std::ofstream(file, std::ios::binary) << out;
}

// Members are initialised in the order they are declared, and each later one is built from rt, so
// rt must stay first. The cast of voices holds only while the backend is the null one, so a test
// that calls SetBackend must not use it.
struct AudioSources : ::testing::Test {
  Runtime rt;
  AudioSystem& audio = rt.GetSystem<AudioSystem>();
  NullAudioBackend& voices = static_cast<NullAudioBackend&>(audio.backend());
  AudioSource& source = rt.CreateObject("Speaker").AddComponent<AudioSource>();

  // Makes a clip in memory with no file behind it; the length is what decides when its voice ends.
  static AudioClipPtr Clip(const char* name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->path = name;
    c->length = length;
    return c;
  }
};
}  // namespace

TEST(AudioMixer, DecibelsBecomeGain) {
  struct Case {
    // Gain is 10^(db / 20), so -6.0206 dB halves and 6.0206 dB doubles. The scale is cut at both
    // ends: -80 and below count as silence, and 40 dB gives 10, the gain of 20 dB, not 100.
    float db, gain;
  } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-80, 0}, {-120, 0}, {6.0206f, 2}, {40, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 1e-4f);
  }
  // Zero has no logarithm, so silence maps to the bottom of the scale.
  EXPECT_FLOAT_EQ(AudioMixer::GainToDecibels(0), -80);
  EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.0206f, 1e-3f);
}

TEST(AudioMixer, ExposedVolumesAttenuateTheirGroupAndEverythingBelow) {
  AudioMixer m("Main");
  AudioMixerGroup& music = m.AddGroup("Bgm");
  AudioMixerGroup& drums = m.AddGroup("Drums", "Bgm");
  m.ExposeVolume(music, "BgmVolume");
  m.ExposeVolume(m.master(), "MasterVolume");
  EXPECT_TRUE(m.SetFloat("BgmVolume", -20));
  EXPECT_TRUE(m.SetFloat("MasterVolume", -6.0206f));
  // Drums has no level set itself: 0.1 from Bgm times 0.5 from the master gives 0.05.
  EXPECT_NEAR(drums.gain(), 0.05f, 1e-4f);
  EXPECT_FALSE(m.SetFloat("SfxVolume", 0));  // not exposed
  float db = 0;
  EXPECT_FALSE(m.GetFloat("SfxVolume", db));
  EXPECT_TRUE(m.SetFloat("BgmVolume", -500));  // clamped to silence
  EXPECT_TRUE(m.GetFloat("BgmVolume", db));
  EXPECT_FLOAT_EQ(db, -80);
  EXPECT_FLOAT_EQ(drums.gain(), 0);
  // A name already taken and a parent that does not exist are both refused.
  EXPECT_THROW(m.AddGroup("Bgm"), std::invalid_argument);
  EXPECT_THROW(m.AddGroup("Voice", "Nowhere"), std::invalid_argument);
}

TEST_F(AudioSources, OneShotsOverlapAndEachEndsAfterItsClip) {
  AudioClipPtr click = Clip("click", 0.1f), boom = Clip("boom", 0.5f);
  source.PlayOneShot(boom);
  rt.Frame(0.05f);
  source.PlayOneShot(click);
  source.PlayOneShot(click);
  // The boom is already 0.05 s in, and two plays of the same clip count separately: each one-shot
  // has a voice to itself.
  EXPECT_EQ(source.playingOneShots(), 3);
  EXPECT_EQ(voices.voices().size(), 3u);
  EXPECT_FALSE(source.isPlaying());  // one-shots are not the source's clip
  rt.RunFrames(3, 0.05f);             // 0.2 s in: the clicks are over
  EXPECT_EQ(source.playingOneShots(), 1);
  // 0.6 s in by now, past the boom's 0.5 s.
  rt.RunFrames(8, 0.05f);
  EXPECT_EQ(source.playingOneShots(), 0);
  EXPECT_TRUE(voices.voices().empty());
}

TEST_F(AudioSources, PlayRestartsTheClipLoopsKeepGoingAndStopSilencesAll) {
  source.clip = Clip("music", 1.0f);
  source.Play();
  // Stops half way through the clip, so that a restart shows as elapsed going back to 0.
  rt.Frame(0.5f);
  source.Play();  // from the start again, on one voice
  EXPECT_EQ(voices.voices().size(), 1u);
  EXPECT_FLOAT_EQ(voices.voices().begin()->second.elapsed, 0);
  // 1.2 s without looping, longer than the 1 s clip.
  rt.RunFrames(3, 0.4f);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  // 4 s is four times the clip's length, so the source can still be playing only by looping.
  rt.RunFrames(10, 0.4f);
  EXPECT_TRUE(source.isPlaying());
  // Gives Stop both kinds of voice to end, the looping clip and a one-shot.
  source.PlayOneShot(Clip("click", 1));
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(voices.voices().empty());
}

TEST_F(AudioSources, SourcesPlayAtTheirVolumeTimesTheirGroupsGain) {
  AudioMixer& m = audio.mixer();
  m.ExposeVolume(m.AddGroup("Sfx"), "SfxVolume");
  source.outputGroup = "Sfx";
  source.volume = 0.5f;
  source.clip = Clip("hum", 10);
  source.loop = true;
  source.Play();
  EXPECT_FLOAT_EQ(voices.voices().begin()->second.gain, 0.5f);
  m.SetFloat("SfxVolume", -20);  // a volume change reaches voices already playing
  rt.Frame(0.02f);
  // Volume 0.5 times the group's 0.1. The new level is read after a frame has run.
  EXPECT_NEAR(voices.voices().begin()->second.gain, 0.05f, 1e-5f);
  m.SetFloat("SfxVolume", -80);
  rt.Frame(0.02f);
  // Silence does not end the voice: it is still in the list, at gain 0, and can be turned up
  // again.
  EXPECT_FLOAT_EQ(voices.voices().begin()->second.gain, 0);
  // Disabling the source stops it.
  source.SetEnabled(false);
  EXPECT_TRUE(voices.voices().empty());
}

TEST_F(AudioSources, ClipsFromContentKnowTheirLength) {
  AudioClipPtr click = audio.LoadClip("sounds/sfx_click");
  EXPECT_GT(click->length, 0.0f);
  EXPECT_EQ(click->frequency, 22050);
  EXPECT_EQ(audio.LoadClip("sounds/sfx_click"), click);  // loaded once

  TempDir tmp("audio");
  fs::path wav = tmp / "tone.wav";
  // 11025 frames at 22050 a second last 0.5 s.
  WriteWav(wav, 22050, 22050 / 2);
  AudioClip tone = ReadClipInfo(wav);
  EXPECT_NEAR(tone.length, 0.5f, 1e-4f);
  EXPECT_EQ(tone.channels, 1);

  fs::path ogg = tmp / "song.ogg";
  // 66150 samples at 44100 a second make 1.5 s. The granule counts samples per channel, so two
  // channels do not halve the length.
  WriteOgg(ogg, 44100, 2, 44100 * 3 / 2);
  AudioClip info = ReadClipInfo(ogg);
  EXPECT_NEAR(info.length, 1.5f, 1e-4f);
  EXPECT_EQ(info.channels, 2);
}

TEST_F(AudioSources, BadSoundFilesAreErrorsNamingTheFile) {
  TempDir tmp("audio");
  fs::path junk = tmp / "junk.wav";
  std::ofstream(junk) << "not a sound";
  try {
    ReadClipInfo(junk);
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("junk.wav"), std::string::npos) << e.what();
  }
  fs::path cut = tmp / "cut.ogg";
  WriteOgg(cut, 44100, 2, 1000);
  // Leaves 15 of the last page's 20 body bytes, so its header promises more than the file holds.
  fs::resize_file(cut, fs::file_size(cut) - 5);
  EXPECT_THROW(ReadClipInfo(cut), ContentError);
  EXPECT_THROW(audio.LoadClip("sounds/missing"), ContentError);
}

// SDL_mixer on SDL's dummy sound driver: decodes and plays, to no speaker.
TEST(SdlAudioBackend, PlaysContentClipsOnTheDummyDriver) {
  // Must come before Open, since SDL picks its driver when audio is initialised.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = SdlAudioBackend::Open();
  ASSERT_NE(backend, nullptr);
  Runtime rt;
  AudioSystem& audio = rt.GetSystem<AudioSystem>();
  // The system takes the backend over here; from now on it is reached through audio.backend().
  audio.SetBackend(std::move(backend));
  EXPECT_STREQ(audio.backend().name(), "SDL_mixer");
  AudioSource& s = rt.CreateObject("Speaker").AddComponent<AudioSource>();
  s.clip = audio.LoadClip("sounds/music/result");
  s.loop = true;
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  s.PlayOneShot(audio.LoadClip("sounds/sfx_click"));
  EXPECT_EQ(s.playingOneShots(), 1);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.playingOneShots(), 0);
}
