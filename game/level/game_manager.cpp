/*
 * Takes a level through its phases, kept in GameData::GameplayState and outcome_. Start builds the
 * level, StartGameplay opens play, and the deaths heard in Awake lead to LevelComplete or
 * LevelFailed, whose result screens follow two seconds later. From there ClaimReward leads to the
 * next level, RevivePlayerWithAd back into this one, and ReloadSameLevel to a fresh start. A
 * reload carries progress over through the numbers in GameData, which SetupLevel reads to choose
 * the level. Slow motion runs alongside, with one pending reset held in resetTimeScaleRoutine.
 */
#include "game/level/game_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/component_registry.h"
#include "engine/event_channel.h"
#include "engine/fx/floating_text.h"
#include "engine/fx/particle_system.h"
#include "engine/object_tree.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/runtime.h"
#include "engine/trace.h"
#include "game/data/game_data.h"
#include "game/data/strings_script.h"
#include "game/enemy/enemy.h"
#include "game/feedback/haptic_feedback.h"
#include "game/feedback/kill_word_layout.h"
#include "game/level/camera_follow.h"
#include "game/level/level_events.h"
#include "game/level/level_check.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/audio/audio_manager.h"
#include "game/cash/currency_manager.h"
#include "game/cash/money_bundle.h"
#include "game/ui/kill_announcer.h"
#include "game/ui/tutorial.h"
#include "game/ui/loading_screen.h"
#include "game/ui/ui_manager.h"
#include "mediation/custom_ads_script.h"

using engine::Vector3;

void GameManager::Awake() {
  if (!Instance) Instance = ref<GameManager>();
  // A second manager must not subscribe, or both would handle the same death.
  if (Instance.get() != this) return;
  engine::Subscribe<EnemyDied>(*this, [this](const EnemyDied& e) {
    OnEnemyDeath(e.at);
    // Recorded here, with the count it produced.
    if (engine::Trace::On()) {
      engine::Trace::Emit("enemy_death", {{"name", e.enemy.name()}, {"x", e.at.x}, {"y", e.at.y}, {"toll", enemyDeathToll}});
    }
  }, ListenOrder::Rules);
  engine::Subscribe<HeroDied>(*this, [this](const HeroDied&) { OnPlayerDeath(); }, ListenOrder::Rules);
}

void GameManager::Start() { SetupLevel(); }

int GameManager::TotalEnemyCount() const { return currentLevel ? currentLevel->EnemyCount() : 0; }

void GameManager::CheckTutorialLevel() {
  int display = GameData::DisplayLevelNumber();
  // On this return isTutorial and tutorialLevelIndex keep their defaults, false and -1. With
  // TutorialShown at 1 and display level 2, TutorialAt gives 1 and "Levels/Tutorial 2" is loaded;
  // with TutorialShown at 2 the normal level is.
  if (GameData::TutorialShown() >= display) return;
  tutorialLevelIndex = LevelCatalog::TutorialAt(display);
  isTutorial = tutorialLevelIndex >= 0;
}

void GameManager::SetupLevel() {
  // Comes first because the resource, the background, the UI and the music below all depend on
  // isTutorial.
  CheckTutorialLevel();
  resource_ = isTutorial ? LevelCatalog::TutorialResource(tutorialLevelIndex)
                         : LevelCatalog::LevelResource(GameData::LevelNumber());
  engine::Ref<engine::GameObject> level = engine::Instantiate(engine::Resources::Load(resource_));
  currentLevel = level->GetComponent<LevelInfo>();
  if (!currentLevel) {
    // The level is already in the scene at this point, so it is removed before the error leaves
    // this method.
    runtime().Destroy(*level);
    throw engine::ContentError(resource_ + ": the level's root object has no LevelInfo");
  }
  // A tutorial passes no background: the camera takes the anchors and leaves its background alone.
  if (cameraFollow) cameraFollow->Setup(currentLevel->GetCameraAnchors(), isTutorial ? nullptr : currentLevel->bg);
  UpdatePlayerSelection();
  if (auto ui = UIManager::Instance) isTutorial ? ui->SetupTutorialUI() : ui->SetupLevelUI();
  if (isTutorial) {
    if (auto audio = Orvel::Audio::AudioManager::Instance) audio->StopBgMusic();  // tutorials play without music
  } else {
    PlayBgm();
  }

  if (engine::Trace::On()) {
    Vector3 spawn = currentLevel->playerSpawnPoint ? currentLevel->playerSpawnPoint->position() : Vector3{};
    engine::Trace::Emit("level_loaded", {{"resource", resource_},
                                         {"tutorial", isTutorial},
                                         {"tutorialLevelIndex", tutorialLevelIndex},
                                         {"enemyCount", currentLevel->EnemyCount()},
                                         {"displayLevel", GameData::DisplayLevelNumber()},
                                         {"levelNumber", GameData::LevelNumber()},
                                         {"spawn", {spawn.x, spawn.y}}});
    for (auto& e : currentLevel->enemies) {
      if (!e) continue;
      Vector3 p = e->transform().position();
      engine::Trace::Emit("enemy_spawned", {{"name", e->name()}, {"x", p.x}, {"y", p.y}});
    }
  }
}

void GameManager::UpdatePlayerSelection() {
  // currentLevel must be set first, which is why SetupLevel calls this only after its LevelInfo
  // check.
  if (player && currentLevel && currentLevel->playerSpawnPoint) {
    player->SetCharacterModel(currentLevel->playerSpawnPoint->position());
  }
}

void GameManager::StartGameplay() {
  // Goes out for tutorials too, and before GameplayState turns to play.
  engine::Publish(runtime(), LevelStarted{resource_, isTutorial});
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  if (isTutorial) {
    // Play begins with the tutorial overlay's continue button.
    if (ads) ads->SendLevel_Start(tutorialLevelIndex, StringsScript::tutorial);
    return;
  }
  currentLevel->OnLevelStart();
  GameData::GameplayState = GameplayState::play;
  if (ads) ads->SendLevel_Start(GameData::DisplayLevelNumber(), StringsScript::normal);
  if (player) player->HideHealthBar();
}

void GameManager::PlayBgm() {
  auto audio = Orvel::Audio::AudioManager::Instance;
  if (!audio || !currentLevel) return;
  // The jungle has a track of its own; every other environment shares gameplayBg.
  audio->PlayBgm(currentLevel->environmentType == EnvironmentType::jungle ? audio->gameplayBg_Jungle : audio->gameplayBg);
}

void GameManager::ShowTutorial() {
  if (!tutorial) return;
  engine::Ref<engine::Transform> hero = player ? player->transform().ref() : engine::Ref<engine::Transform>{};
  engine::Ref<engine::Transform> first;
  // The first entry may be empty; the tutorial is then set up with an empty enemy reference.
  if (currentLevel && !currentLevel->enemies.empty() && currentLevel->enemies[0]) {
    first = currentLevel->enemies[0]->transform().ref();
  }
  tutorial->Setup(hero, first, tutorialLevelIndex);
  tutorial->Show();
}

void GameManager::HideTutorial() {
  if (tutorial) tutorial->Hide();
}

void GameManager::OnEnemyDeath(Vector3 position) {
  HideTutorial();
  ShowKillText(position);
  // Raised before the uses below, so the bars, the announcer and the win test all count this
  // death. In a normal level with 3 enemies, the second death is the first to be announced, and
  // the third wins the level and takes the longer slow motion.
  enemyDeathToll += 1;
  if (auto ui = UIManager::Instance; ui && !isTutorial) ui->UpdateMissionProgressBars(enemyDeathToll);
  if (!isTutorial && enemyDeathToll >= 2 && killAnnouncer) killAnnouncer->Announce();
  float duration = kill_SlowmoDuration;
  if (enemyDeathToll >= currentLevel->EnemyCount()) {
    LevelComplete();
    duration = isTutorial ? kill_SlowmoDuration : finalKill_SlowmoDuration;
  }
  AnimateSlowmo(duration);
}

void GameManager::ShowKillText(Vector3 position) {
  if (killTexts.empty()) return;  // nothing to show
  std::string word = killTexts[engine::Random::Range(0, static_cast<int>(killTexts.size()))];
  // The cast to unsigned char matters: std::toupper is undefined for negative values, which a
  // plain char can hold.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
  // Kept before the particle check, so lastKillText is right even when there is no particleText to
  // show the word.
  lastKillText_ = word;
  if (!particleText) return;
  engine::Ref<engine::ParticleSystem> text = particleText;
  if (particleText->IsAlive()) {
    // The earlier word is still up (stopped words too): it finishes on its own; a copy shows this one.
    particleText->Stop(true, false);
    text = engine::Instantiate(*particleText, particleText->transform().position(), engine::Quaternion::identity(),
                               particleText->transform().parent());
    // The copy serves one word only and goes once its duration has passed.
    runtime().Destroy(text->gameObject(), text->duration);
  }
  auto floating = text->GetComponent<engine::FloatingText>();
  if (floating) {
    // The text and size are set before the spot is sought, because KillTextSpot measures this word
    // through Extent and size.
    floating->SetText(word, killTextSize, killTextDuration);
    position = KillTextSpot(position, *floating);
  }
  text->transform().SetPosition(position + engine::Vector3::back() * killTextZOffset);
  text->Play();
  // particleText is used again whenever it is free, so its FloatingText may be listed already; the
  // search keeps it from being entered twice.
  if (floating && std::find(killWords_.begin(), killWords_.end(), floating) == killWords_.end()) killWords_.push_back(floating);
}

Vector3 GameManager::KillTextSpot(Vector3 position, engine::FloatingText& word) {
  // Words whose copies have been destroyed leave empty references, which must go before Bounds is
  // called on the rest.
  std::erase_if(killWords_, [](const engine::Ref<engine::FloatingText>& w) { return !w; });
  std::vector<engine::Rect> taken;
  for (auto& w : killWords_) taken.push_back(w->Bounds());
  engine::Ref<engine::Camera> cam = engine::Camera::main();
  // Without a camera there is no screen to fit the word into, so it stays at the place of death.
  if (!cam) return position;
  // The safe area below the HUD band, a little in from its edges.
  constexpr float kMarginPixels = 24;
  engine::Rect safe = engine::Screen::safeArea();
  Vector3 lo = cam->ScreenToWorldPoint({safe.x + kMarginPixels, safe.y + kMarginPixels, 0});
  Vector3 hi = cam->ScreenToWorldPoint({safe.xMax() - kMarginPixels, safe.yMax() - kHudBandPixels, 0});
  engine::Rect screen{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  engine::Vector2 at = PlaceKillWord(position.xy(), word.Extent(), taken, screen, 0.15f * word.size());
  return {at.x, at.y, position.z};
}

void GameManager::LevelComplete() {
  // The outcome and the state are set before LevelEnded goes out, so its listeners find the level
  // already over.
  outcome_ = Outcome::Won;
  GameData::GameplayState = GameplayState::over;
  if (cameraFollow) cameraFollow->OnVictory();
  engine::Publish(runtime(), LevelEnded{true});
  Invoke("DelayedLevelComplete", 2.0f, [this] { DelayedLevelComplete(); });
}

void GameManager::DelayedLevelComplete() {
  // Ends any slow motion still running before the result screen goes up.
  ResetTimeScale();
  if (auto audio = Orvel::Audio::AudioManager::Instance) audio->PlayBgm(audio->gameOverBg);
  if (auto ui = UIManager::Instance) isTutorial ? ui->TutorialLevelComplete() : ui->LevelComplete();
  if (engine::Trace::On()) engine::Trace::Emit("level_complete_screen", {{"tutorial", isTutorial}});
  if (auto ads = TarnwickMediation::CustomAdsScript::Instance) {
    ads->SendLevel_EndWin(isTutorial ? StringsScript::tutorial : StringsScript::normal);
  }
}

void GameManager::OnPlayerDeath() {
  // The hero may die during a kill's slow motion; time is back to normal before the loss is
  // handled.
  ResetTimeScale();
  LevelFailed();
}

void GameManager::LevelFailed() {
  outcome_ = Outcome::Lost;
  GameData::GameplayState = GameplayState::over;
  engine::Publish(runtime(), LevelEnded{false});
  Invoke("DelayedLevelFailed", 2.0f, [this] { DelayedLevelFailed(); });
  if (auto ads = TarnwickMediation::CustomAdsScript::Instance) ads->SendLevel_EndLose(StringsScript::normal);
}

void GameManager::DelayedLevelFailed() {
  if (auto audio = Orvel::Audio::AudioManager::Instance) audio->PlayBgm(audio->gameOverBg);
  if (auto ui = UIManager::Instance) ui->LevelFailed();
  if (engine::Trace::On()) engine::Trace::Emit("level_failed_screen");
}

void GameManager::ClaimReward(int multiplier, std::function<void()> OnClaim) {
  // Both are stored because ClaimReward_Success takes no arguments and may run much later, from
  // the video's callback.
  rewardMultiplier = multiplier;
  OnClaimReward = std::move(OnClaim);
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  // The plain claim is paid before its interstitial is asked for, so the payment does not depend
  // on the ad. Any other multiplier goes through the rewarded video.
  if (multiplier == 1) {
    ClaimReward_Success();
    if (ads) ads->ShowIntersitial(StringsScript::LevelCompleteClaimBtn, TarnwickMediation::InterstitialType::Mediation, true, true);
    return;
  }
  // Nothing is paid unless the video grants its reward.
  engine::Ref<GameManager> self = ref<GameManager>();
  // The callback holds a reference and tests it, since the manager may be gone by the time the
  // video ends.
  if (ads) ads->ShowRewardedVideo(StringsScript::Multiplier, [self] {
    if (self) self->ClaimReward_Success();
  });
}

void GameManager::ClaimReward_Success() {
  if (auto cash = CurrencyManager::Instance) {
    // With a base of 100, three pickups of 10 and a multiplier of 3, this adds 3 * (30 + 100) =
    // 390.
    cash->Add(rewardMultiplier * (cashPicked + baseReward), 1.0f);
    cash->ShowGfx();
  }
  if (auto audio = Orvel::Audio::AudioManager::Instance) audio->PlaySfx(claimRewardSfx);
  Invoke("GoToNextLevel", 2.0f, [this] { GoToNextLevel(); });
  // The callback may be empty, and calling an empty std::function throws.
  if (OnClaimReward) OnClaimReward();
}

void GameManager::RevivePlayerWithAd_Success() {
  // Without a loading screen the revive completes at once.
  if (player && currentLevel && currentLevel->playerSpawnPoint) player->Revive(currentLevel->playerSpawnPoint->position());
  // Takes back what LevelFailed set. enemyDeathToll and cashPicked are left alone, so with 2 of 5
  // enemies dead the hero returns to face the other 3.
  outcome_ = Outcome::None;
  GameData::GameplayState = GameplayState::play;
  PlayBgm();
  if (auto ui = UIManager::Instance) ui->OnRevivePlayer();
  if (auto cash = CurrencyManager::Instance) cash->ShowGfx();
  if (engine::Trace::On()) engine::Trace::Emit("player_revived");
}

void GameManager::RevivePlayerWithAd() {
  // A revive after the free one costs a rewarded video; nobody is revived
  // unless it is watched to its reward.
  engine::Ref<GameManager> self = ref<GameManager>();
  if (auto ads = TarnwickMediation::CustomAdsScript::Instance) ads->ShowRewardedVideo(StringsScript::Revive, [self] {
    if (self) self->RevivePlayerWithAd_Success();
  });
}

void GameManager::ReloadSameLevel() {
  // The numbers in GameData stay as they are; only the time scale is put right before the reload.
  ResetTimeScale();
  ReloadScene();
}

void GameManager::GoToNextLevel() {
  // Both numbers move together: LevelNumber picks the normal level, the display number decides on
  // tutorials. From 4 and 5 they become 5 and 6, and as display level 6 has no tutorial,
  // "Levels/Level 6" comes next.
  GameData::SetLevelNumber(GameData::LevelNumber() + 1);
  GameData::SetDisplayLevelNumber(GameData::DisplayLevelNumber() + 1);
  ReloadScene();
}

void GameManager::ReloadScene() {
  GameData::GameplayState = GameplayState::menu;
  engine::Runtime& rt = runtime();
  // Captures the runtime and not this manager, so the loading screen can run it later without
  // needing the manager.
  auto load = [&rt] { rt.LoadScene(GameData::GAMEPLAY_SCENE_INDEX); };
  if (auto loading = LoadingScreen::Instance) {
    loading->Show(load);
  } else {
    load();
  }
}

void GameManager::DropCashAtPosition(Vector3 position) {
  if (!moneyBundleTemplate) return;
  engine::Ref<engine::Transform> hero = player ? player->transform().ref() : engine::Ref<engine::Transform>{};
  for (int i = 0; i < dropBundleCount; ++i) {
    engine::Ref<engine::GameObject> go =
        engine::Instantiate(moneyBundleTemplate.resource, position, engine::Quaternion::identity());
    if (auto bundle = go->GetComponent<MoneyBundle>()) {
      // Every bundle starts at the same position but gets its own random target, which spreads the
      // burst. Setup hands over target and hero before Drop starts the fall.
      bundle->Setup(GetRandomBurstPosition(position), hero);
      bundle->Drop();
    }
  }
  if (engine::Trace::On()) {
    engine::Trace::Emit("cash_dropped", {{"count", dropBundleCount}, {"x", position.x}, {"y", position.y}});
  }
}

Vector3 GameManager::GetRandomBurstPosition(Vector3 origin) {
  // A point in the unit sphere is at most 1 from its centre, so the result lies within
  // cashBurstRadius of the origin.
  return origin + engine::Random::insideUnitSphere() * cashBurstRadius;
}

void GameManager::PickCash() {
  // Only tallied here; the currency is paid out by ClaimReward_Success.
  cashPicked += cashDropValue;
  if (auto audio = Orvel::Audio::AudioManager::Instance) audio->PlaySfx(pickSfx);
  if (engine::Trace::On()) engine::Trace::Emit("cash_picked", {{"cashPicked", cashPicked}});
}

void GameManager::Vibrate(services::HapticType type) { HapticFeedback::Vibrate(runtime(), type); }

void GameManager::SetTimeScaleRoutine(TimeScale scale) {
  // Drops the pending reset, or an earlier kill's timer would cut a newer slow motion short.
  if (resetTimeScaleRoutine) StopCoroutine(resetTimeScaleRoutine);
  float s = scale == TimeScale::Slowmo ? slowMoTimeScale : 1.0f;
  engine::Time::SetTimeScale(s);
  // The physics step shrinks with the time scale: at 0.2 it is 0.004, so there are still 50 steps
  // per real second and slowed motion stays smooth.
  engine::Time::SetFixedDeltaTime(s * 0.02f);
  if (engine::Trace::On()) engine::Trace::Emit("time_scale", {{"scale", s}, {"fixed", s * 0.02f}});
}

void GameManager::AnimateSlowmo(float resetDelay) {
  // Each call starts the wait afresh: a second kill 0.3 s into a 0.5 s slow motion makes it end at
  // 0.8 s.
  SetTimeScaleRoutine(TimeScale::Slowmo);
  auto reset = [](GameManager* self, float delay) -> engine::Task {
    // Waits in real time, because 0.5 s of game time at a scale of 0.2 would last 2.5 s.
    co_await engine::WaitForSecondsRealtime(delay);
    // Cleared before the call below, which would otherwise stop the very coroutine it is running
    // in.
    self->resetTimeScaleRoutine = {};
    self->SetTimeScaleRoutine(TimeScale::Normal);
  };
  resetTimeScaleRoutine = StartCoroutine(reset(this, resetDelay));
}

void GameManager::ResetTimeScale() {
  SetTimeScaleRoutine(TimeScale::Normal);
  if (resetTimeScaleRoutine) StopCoroutine(resetTimeScaleRoutine);
  // SetTimeScaleRoutine stops the pending reset but leaves its handle set; emptying it shows that
  // nothing is pending.
  resetTimeScaleRoutine = {};
}

// Members not listed, such as enemyDeathToll, cashPicked and isTutorial, are the state of the
// running level and are set by the code above.
static engine::Registration<GameManager> gameManagerReg("GameManager", [](auto& f) {
  f.Field("player", &GameManager::player);
  f.Field("cameraFollow", &GameManager::cameraFollow);
  f.Field("killAnnouncer", &GameManager::killAnnouncer);
  f.Field("baseReward", &GameManager::baseReward);
  f.Field("claimRewardSfx", &GameManager::claimRewardSfx);
  f.Field("pickSfx", &GameManager::pickSfx);
  f.Field("moneyBundleTemplate", &GameManager::moneyBundleTemplate);
  f.Field("cashDropValue", &GameManager::cashDropValue);
  f.Field("cashBurstRadius", &GameManager::cashBurstRadius);
  f.Field("dropBundleCount", &GameManager::dropBundleCount);
  f.Field("slowMoTimeScale", &GameManager::slowMoTimeScale);
  f.Field("kill_SlowmoDuration", &GameManager::kill_SlowmoDuration);
  f.Field("finalKill_SlowmoDuration", &GameManager::finalKill_SlowmoDuration);
  f.Field("killTexts", &GameManager::killTexts);
  f.Field("particleText", &GameManager::particleText);
  f.Field("killTextSize", &GameManager::killTextSize);
  f.Field("killTextDuration", &GameManager::killTextDuration);
  f.Field("killTextZOffset", &GameManager::killTextZOffset);
  f.Field("tutorial", &GameManager::tutorial);
});
