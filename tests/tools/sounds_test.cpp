// Every sound shipped in content/sounds, and every sound the content names:
// it exists, decodes, is heard, starts and ends without a click (music: loops
// without one), sits at its group's loudness and leaves the music audible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/runtime.h"
#include "game/audio/audio_manager.h"
#include "game/sim/sim_driver.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = TETHERLINE_CONTENT_DIR;
constexpr double kGroupSpreadDb = 3;     // loudness of a sound against its group's median
constexpr double kOverMusicDb = 12;      // how far an effect's peak may stand over the music's
constexpr double kClipCeilingDb = -0.5;  // no sound is written up to full scale

struct Pcm {
  int rate = 0;
  std::vector<float> samples;  // mono: channels averaged
  std::string fault;
};

uint32_t Le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// 16-bit PCM WAV, any chunk order.
Pcm ReadWav(const fs::path& file) {
  Pcm pcm;
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4)) {
    pcm.fault = "not a RIFF WAVE file";
    return pcm;
  }
  int channels = 0, bits = 0, format = 0;
  for (size_t pos = 12; pos + 8 <= b.size();) {
    uint32_t size = Le(&b[pos + 4], 4);
    const unsigned char* body = &b[pos + 8];
    if (pos + 8 + size > b.size()) {
      pcm.fault = "truncated chunk";
      return pcm;
    }
    if (!std::memcmp(&b[pos], "fmt ", 4) && size >= 16) {
      format = static_cast<int>(Le(body, 2));
      channels = static_cast<int>(Le(body + 2, 2));
      pcm.rate = static_cast<int>(Le(body + 4, 4));
      bits = static_cast<int>(Le(body + 14, 2));
    } else if (!std::memcmp(&b[pos], "data", 4)) {
      if (format != 1 || bits != 16 || channels < 1) {
        pcm.fault = "not 16-bit PCM";
        return pcm;
      }
      size_t frames = size / (2 * channels);
      pcm.samples.resize(frames);
      for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
          sum += static_cast<int16_t>(Le(body + 2 * (i * channels + c), 2)) / 32768.0f;
        }
        pcm.samples[i] = sum / channels;
      }
      return pcm;
    }
    pos += 8 + size + (size & 1);
  }
  pcm.fault = "no data chunk";
  return pcm;
}

double Db(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -120; }

double Peak(const std::vector<float>& x, size_t from, size_t to) {
  double p = 0;
  for (size_t i = from; i < to && i < x.size(); ++i) p = std::max(p, static_cast<double>(std::fabs(x[i])));
  return p;
}

double RmsDb(const std::vector<float>& x) {
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return x.empty() ? -120 : 10 * std::log10(std::max(sum / x.size(), 1e-12));
}

// The RMS of the loudest 100 ms (the whole sound when it is shorter): how
// loud a short effect or a shout sounds.
double LoudestWindowDb(const std::vector<float>& x, int rate) {
  size_t w = static_cast<size_t>(rate / 10);
  if (x.size() <= w) return RmsDb(x);
  double acc = 0, best = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    acc += static_cast<double>(x[i]) * x[i];
    if (i >= w) acc -= static_cast<double>(x[i - w]) * x[i - w];
    best = std::max(best, acc);
  }
  return 10 * std::log10(std::max(best / w, 1e-12));
}

enum class Group { Effects, Voice, Music };
const char* Name(Group g) { return g == Group::Effects ? "effects" : g == Group::Voice ? "voice" : "music"; }

// A sound's group is in its name: sounds/sfx_*, sounds/voice_*, sounds/music/*.
bool GroupOf(const std::string& resource, Group& g) {
  if (resource.rfind("sounds/music/", 0) == 0) return g = Group::Music, true;
  if (resource.rfind("sounds/sfx_", 0) == 0) return g = Group::Effects, true;
  if (resource.rfind("sounds/voice_", 0) == 0) return g = Group::Voice, true;
  return false;
}

void CollectSoundNames(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.rfind("sounds/", 0) == 0) out.insert(s);
  } else if (j.is_structured()) {
    for (const auto& v : j) CollectSoundNames(v, out);
  }
}

// Every sound a content file names.
std::set<std::string> NamedSounds() {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(kContent)) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    CollectSoundNames(nlohmann::json::parse(in), names);
  }
  return names;
}

// Every sound file shipped, as a resource path.
std::set<std::string> ShippedSounds() {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(kContent / "sounds")) {
    if (e.path().extension() != ".wav" && e.path().extension() != ".ogg") continue;
    names.insert(fs::relative(e.path(), kContent).replace_extension().generic_string());
  }
  return names;
}

struct Measured {
  Group group;
  double loudness, peak;
};

}  // namespace

TEST(Sounds, EveryNamedSoundIsShipped) {
  std::set<std::string> shipped = ShippedSounds(), named = NamedSounds();
  EXPECT_GE(named.size(), 10u) << "the scene, the hero and the enemy name their sounds";
  for (const std::string& n : named) EXPECT_TRUE(shipped.count(n)) << n << " is named in content but not shipped";
}

// What a player hears of each file: decodes in the engine's reader and ours,
// is not silent, no click at either end (a loop: none at the wrap), loudness
// matched within its group.
TEST(Sounds, EachIsCleanAndMatchedToItsGroup) {
  std::map<std::string, Measured> measured;
  for (const std::string& name : ShippedSounds()) {
    SCOPED_TRACE(name);
    Group group;
    ASSERT_TRUE(GroupOf(name, group)) << "a sound's name starts sfx_, voice_ or music/";
    fs::path file = kContent / (name + ".wav");
    ASSERT_TRUE(fs::exists(file)) << "shipped as WAV";
    engine::AudioClip info = engine::ReadClipInfo(file);
    Pcm pcm = ReadWav(file);
    ASSERT_TRUE(pcm.fault.empty()) << pcm.fault;
    ASSERT_FALSE(pcm.samples.empty());
    EXPECT_EQ(pcm.rate, info.frequency);
    EXPECT_NEAR(info.length, static_cast<double>(pcm.samples.size()) / pcm.rate, 1e-3);

    const std::vector<float>& x = pcm.samples;
    double peak = Peak(x, 0, x.size());
    EXPECT_GT(Db(peak), -20) << "heard";
    EXPECT_LE(Db(peak), kClipCeilingDb) << "not clipped";
    if (group == Group::Music) {
      EXPECT_GT(info.length, 8) << "a loop long enough not to tire";
      // The wrap from the last sample to the first is no bigger a step than
      // the music takes anywhere else.
      std::vector<float> steps;
      for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
      size_t k = steps.size() * 999 / 1000;
      std::nth_element(steps.begin(), steps.begin() + k, steps.end());
      EXPECT_LE(std::fabs(x.back() - x.front()), steps[k]) << "a seam where the loop wraps";
    } else {
      EXPECT_LT(info.length, 2.5) << "short";
      size_t head = pcm.rate / 2000, tail = pcm.rate / 1000;  // 0.5 ms, 1 ms
      EXPECT_LE(Peak(x, 0, head), 0.1 * peak) << "starts with a click";
      EXPECT_LE(Peak(x, x.size() - tail, x.size()), 0.1 * peak) << "ends with a click";
    }
    double loudness = group == Group::Music ? RmsDb(x) : LoudestWindowDb(x, pcm.rate);
    measured[name] = {group, loudness, peak};
  }

  for (Group g : {Group::Effects, Group::Voice, Group::Music}) {
    std::vector<double> levels;
    for (auto& [name, m] : measured) {
      if (m.group == g) levels.push_back(m.loudness);
    }
    ASSERT_FALSE(levels.empty()) << Name(g);
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    double median = levels[levels.size() / 2];
    for (auto& [name, m] : measured) {
      if (m.group == g) {
        EXPECT_NEAR(m.loudness, median, kGroupSpreadDb) << name << " against the " << Name(g) << " group";
      }
    }
  }
}

// The two stored volumes act on the new sounds, and at full volume no effect
// or voice line peaks more than the mix allows over the music's peak.
TEST(Sounds, StoredVolumesControlTheMixAndEffectsLeaveTheMusicAudible) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 9}, {"TutorialShown", 9}, {"LevelNumber", 0}};
  SimSession s(o);
  s.Step();
  auto& audio = *Orvel::Audio::AudioManager::Instance;
  auto& voices = static_cast<const engine::NullAudioBackend&>(s.runtime().GetSystem<engine::AudioSystem>().backend());
  auto gainOf = [&](const engine::AudioClipPtr& clip) {
    for (auto& [id, v] : voices.voices()) {
      if (v.clip == clip) return v.gain;
    }
    return -1.0f;
  };
  for (const engine::AudioClipPtr& clip : {audio.menuBg, audio.gameplayBg, audio.gameplayBg_Jungle, audio.gameOverBg}) {
    ASSERT_TRUE(clip);
    Group g;
    EXPECT_TRUE(GroupOf(clip->path, g) && g == Group::Music) << clip->path;
  }
  ASSERT_TRUE(audio.bgmAudioSource->isPlaying());
  const engine::AudioClipPtr music = audio.bgmAudioSource->clip;
  const engine::AudioClipPtr effect = audio.rockBreakSfx;
  ASSERT_TRUE(effect);

  audio.SetSfxVolume(0);
  audio.PlaySfx(effect);
  s.Step();
  EXPECT_EQ(gainOf(effect), 0) << "sound off silences effects";
  EXPECT_GT(gainOf(music), 0) << "and leaves the music";
  audio.SetBgmVolume(0);
  s.Step();
  EXPECT_EQ(gainOf(music), 0) << "music off silences it";

  audio.SetSfxVolume(1);
  audio.SetBgmVolume(1);
  audio.PlaySfx(effect);
  s.Step();
  const float musicGain = gainOf(music), effectGain = gainOf(effect);
  ASSERT_GT(musicGain, 0);
  ASSERT_GT(effectGain, 0);

  // The loudest of the music loops' peaks as played, against every effect
  // and voice line played at the effects' gain.
  auto filePeak = [](const std::string& name) {
    return Peak(ReadWav(kContent / (name + ".wav")).samples, 0, SIZE_MAX);
  };
  double musicPeak = 0;
  for (const std::string& name : ShippedSounds()) {
    Group g;
    if (GroupOf(name, g) && g == Group::Music) musicPeak = std::max(musicPeak, filePeak(name));
  }
  double heardMusicDb = Db(musicPeak * musicGain);
  for (const std::string& name : ShippedSounds()) {
    Group g;
    if (GroupOf(name, g) && g != Group::Music) {
      EXPECT_LE(Db(filePeak(name) * effectGain) - heardMusicDb, kOverMusicDb) << name;
    }
  }
}
