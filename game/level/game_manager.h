#pragma once
// Runs one level from load to result: tutorial or normal level, set-up,
// enemy deaths, slow motion, win and loss, reward, revive and next level.
// It keeps the level's rules: it hears EnemyDied and HeroDied before any
// other listener and publishes LevelStarted and LevelEnded.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"
#include "game/data/game_enums.h"
#include "engine/audio/audio_clip.h"
#include "game/level/level_catalog.h"
#include "services/haptics.h"

class CameraFollow;
class LevelInfo;
class Tutorial;
class Player;
namespace engine {
class FloatingText;
class ParticleSystem;
}
namespace Orvel::Utilities {
class KillAnnouncer;
}

class GameManager : public engine::Component {
 public:
  static inline engine::RuntimeInstance<GameManager> Instance;

  static constexpr int TotalLevelsCount = LevelCatalog::TotalLevelsCount;
  static inline const std::string& LevelsPath = LevelCatalog::LevelsPath;
  static inline const std::string& TutorialLevelsPath = LevelCatalog::TutorialLevelsPath;

  engine::Ref<Player> player;
  engine::Ref<CameraFollow> cameraFollow;
  engine::Ref<Orvel::Utilities::KillAnnouncer> killAnnouncer;
  engine::Ref<LevelInfo> currentLevel;
  int enemyDeathToll = 0;
  int baseReward = 100;
  int rewardMultiplier = 1;
  engine::AudioClipPtr claimRewardSfx;
  std::function<void()> OnClaimReward;
  engine::PrefabRef moneyBundleTemplate;
  engine::AudioClipPtr pickSfx;
  int cashDropValue = 10;
  float cashBurstRadius = 3;
  int dropBundleCount = 4;
  int cashPicked = 0;
  float slowMoTimeScale = 0.2f;
  float kill_SlowmoDuration = 0.5f;
  float finalKill_SlowmoDuration = 2;
  engine::Coroutine resetTimeScaleRoutine;
  std::vector<std::string> killTexts;
  engine::Ref<engine::ParticleSystem> particleText;
  float killTextSize = 1;
  float killTextDuration = 1;
  float killTextZOffset = 1;
  engine::Ref<Tutorial> tutorial;
  bool isTutorial = false;
  int tutorialLevelIndex = -1;

  void Awake() override;
  void Start() override;

  int TotalEnemyCount() const;
  void CheckTutorialLevel();
  void SetupLevel();
  // Places the hero at the level's spawn point in the selected character.
  void UpdatePlayerSelection();
  void StartGameplay();
  void ShowTutorial();
  void HideTutorial();

  void OnEnemyDeath(engine::Vector3 position);
  void OnPlayerDeath();
  void LevelComplete();
  void LevelFailed();
  int GetLevelRewardValue() const { return cashPicked + baseReward; }
  void ClaimReward(int multiplier, std::function<void()> OnClaim);
  void ClaimReward_Success();
  // The revive's reward: the hero back at the spawn point at full health.
  void RevivePlayerWithAd();
  void RevivePlayerWithAd_Success();
  void ReloadSameLevel();
  void GoToNextLevel();
  void ReloadScene();

  void DropCashAtPosition(engine::Vector3 position);
  engine::Vector3 GetRandomBurstPosition(engine::Vector3 origin);
  void PickCash();

  // Forwards to HapticFeedback::Vibrate.
  void Vibrate(services::HapticType type);
  void AnimateSlowmo(float resetDelay);
  void ResetTimeScale();
  void SetTimeScaleRoutine(TimeScale scale);

  enum class Outcome { None, Won, Lost };
  // How this level has ended so far (the headless driver stops on it).
  Outcome outcome() const { return outcome_; }
  // The resource path of the level set up, e.g. "Levels/Tutorial 1".
  const std::string& currentLevelResource() const { return resource_; }
  // The word of the last kill text shown (upper case).
  const std::string& lastKillText() const { return lastKillText_; }

 private:
  void ShowKillText(engine::Vector3 position);
  // Where the word goes, clear of the words still up and inside the screen.
  engine::Vector3 KillTextSpot(engine::Vector3 position, engine::FloatingText& word);
  void PlayBgm();
  void DelayedLevelComplete();
  void DelayedLevelFailed();
  std::string resource_;
  std::string lastKillText_;
  std::vector<engine::Ref<engine::FloatingText>> killWords_;  // the words shown this level, while they last
  Outcome outcome_ = Outcome::None;
};
