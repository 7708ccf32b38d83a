/*
 * Runs the audio manager inside whole game sessions and checks its volumes, its choice of music
 * and its life across scene reloads. Level seeds the stored numbers that decide whether a session
 * starts with music, and each session takes a Step before Instance is read. The last test builds a
 * bare runtime instead and calls InitializeMixer by hand.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "game/audio/audio_manager.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/sim/sim_driver.h"

using Orvel::Audio::AudioManager;
using Orvel::Audio::ProfileGroup;

namespace {
float Decibels(engine::Runtime& rt, const char* parameter) {
  // Starts at 1, a value no test expects, so a parameter that GetFloat left unwritten would fail
  // the comparison.
  float db = 1;
  rt.GetSystem<engine::AudioSystem>().mixer().GetFloat(parameter, db);
  return db;
}
SimOptions Level(int display, int tutorialShown, int number) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", display}, {"TutorialShown", tutorialShown}, {"LevelNumber", number}};
  o.untilValue = 1e6;
  return o;
}
}  // namespace

TEST(AudioManager, VolumesStartFullAreClampedStoredAndHeardInDecibels) {
  SimSession s(Level(9, 9, 0));
  s.Step();
  AudioManager& audio = *AudioManager::Instance;
  EXPECT_FLOAT_EQ(audio.BgmVolume(), 1);
  EXPECT_FLOAT_EQ(audio.SfxVolume(), 1);
  EXPECT_FLOAT_EQ(Decibels(s.runtime(), "BgmVolume"), 0);
  audio.SetBgmVolume(-3);
  // The default of 9 tells a missing key apart from a stored 0: the -3 must have been both clamped
  // and saved.
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("BgmVolume", 9), 0);
  EXPECT_FLOAT_EQ(Decibels(s.runtime(), "BgmVolume"), -80);
  EXPECT_TRUE(audio.IsBgmMute());
  audio.SetSfxVolume(0.5f);
  // Volume maps to decibels on a straight line, not a logarithm: 0 gives -80, 0.5 gives -40 and 1
  // gives 0, which is 80 * volume - 80.
  EXPECT_FLOAT_EQ(Decibels(s.runtime(), "SfxVolume"), -40);
  audio.SetSfxVolume(7);
  EXPECT_FLOAT_EQ(audio.SfxVolume(), 1);
}

TEST(AudioManager, MusicChangesOnlyForANewClipAndEffectsOverlap) {
  SimSession s(Level(9, 9, 0));  // Level 1, a jungle level
  s.Step();
  AudioManager& audio = *AudioManager::Instance;
  ASSERT_TRUE(audio.bgmAudioSource->isPlaying());
  EXPECT_EQ(audio.bgmAudioSource->clip, audio.gameplayBg_Jungle);
  for (int i = 0; i < 30; ++i) s.Step();
  audio.PlayBgm(audio.gameplayBg_Jungle);  // the same clip: it goes on
  EXPECT_TRUE(audio.bgmAudioSource->isPlaying());
  audio.StopBgMusic();
  audio.PlayBgm(audio.gameplayBg_Jungle);  // stopped: it starts
  EXPECT_TRUE(audio.bgmAudioSource->isPlaying());
  audio.PlaySfx(audio.rockBreakSfx);
  audio.PlaySfx(audio.rockBreakSfx);
  EXPECT_EQ(audio.sfxAudioSource->playingOneShots(), 2);

  GameManager::Instance->StartGameplay();
  GameManager::Instance->currentLevel->enemies[0]->TakeHit({1, 0, 0});
  for (int i = 0; i < 4 * 60; ++i) s.Step();
  EXPECT_EQ(audio.bgmAudioSource->clip, audio.gameOverBg) << "the level-end music";
}

TEST(AudioManager, TutorialsPlayWithoutMusicAndTheManagerOutlivesReloads) {
  SimSession s(Level(1, -1, 0));
  s.Step();
  // Held across the reload: the reference turns false if its object is destroyed, and the last
  // comparison catches a replaced Instance.
  engine::Ref<AudioManager> first = AudioManager::Instance;
  EXPECT_FALSE(first->bgmAudioSource->isPlaying());
  GameManager::Instance->ReloadScene();
  s.Step();
  s.Step();
  EXPECT_TRUE(first) << "the run keeps its first manager";
  EXPECT_EQ(AudioManager::Instance.get(), first.get());
}

TEST(AudioManager, TwoProfilesOfOneGroupAreAnError) {
  engine::Runtime rt;
  auto& audio = rt.CreateObject("audio").AddComponent<AudioManager>();
  audio.profiles = {{"Bgm", 1}, {"Sfx", 1}, {"Bgm", 1}};
  EXPECT_THROW(audio.InitializeMixer(), std::runtime_error);
  // EXPECT_THROW hides the exception, so a second call fetches its message; it throws again
  // because profiles still names Bgm twice.
  try {
    audio.InitializeMixer();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Avoid duplication and verify Profile enum");
  }
}
