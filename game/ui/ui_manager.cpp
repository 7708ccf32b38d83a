#include "game/ui/ui_manager.h"

#include <cctype>
#include <cstdio>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/cash/currency_manager.h"
#include "game/data/game_data.h"
#include "game/data/strings_script.h"
#include "game/level/game_manager.h"
#include "mediation/custom_ads_script.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void HideCash() {
  if (auto cash = CurrencyManager::Instance) cash->HideGfx();
}
void Bind(const engine::Ref<engine::Button>& button, UIManager* ui, void (UIManager::*handler)()) {
  if (button) button->onClick.AddListener([ui, handler] { (ui->*handler)(); });
}
}  // namespace

void UIManager::Awake() {
  if (!Instance) Instance = ref<UIManager>();
  Bind(playBtn, this, &UIManager::OnClickPlayBtn);
  Bind(settingsBtn, this, &UIManager::OnClickSettingsBtn);
  Bind(restartBtn, this, &UIManager::OnClickRestartBtn);
  Bind(levelCompleteClaimBtn, this, &UIManager::OnClickLevelCompleteClaimBtn);
  Bind(failedContinueBtn, this, &UIManager::OnClickFailedContinueBtn);
  Bind(failedReviveBtn, this, &UIManager::OnClickFailedReviveBtn);
  Bind(tutorialContinueBtn, this, &UIManager::OnClickTutorialContinueBtn);
}

namespace {
// The level's name as every screen writes it.
std::string LevelTitle() { return "LEVEL " + std::to_string(GameData::DisplayLevelNumber()); }
}  // namespace

void UIManager::SetupLevelUI() {
  if (levelNumberDisplay) levelNumberDisplay->text = LevelTitle();
}

void UIManager::SetupTutorialUI() {
  auto gm = GameManager::Instance;
  std::string title = "TUTORIAL " + std::to_string((gm ? gm->tutorialLevelIndex : 0) + 1);
  if (tutorialCompleteTitleText) tutorialCompleteTitleText->text = title;
  if (levelNumberDisplay) levelNumberDisplay->text = title;
  for (auto& go : hideOnTutorial) Show(go, false);
}

void UIManager::CloseGameplayPanel() { Show(gameplayPanel, false); }

void UIManager::LevelComplete() {
  CloseGameplayPanel();
  HideCash();
  if (levelCompleteLevelText) levelCompleteLevelText->text = LevelTitle();
  Show(levelCompletePanel, true);
}

void UIManager::TutorialLevelComplete() {
  CloseGameplayPanel();
  HideCash();
  Show(tutorialCompletePanel, true);
}

void UIManager::LevelFailed() {
  CloseGameplayPanel();
  if (GameData::PlayerLevelFailCount() <= 0) {
    // The free revive's look: no continue text, no video mark.
    if (levelFailedNoThanksBtnText) levelFailedNoThanksBtnText->SetEnabled(false);
    for (auto& go : hideOnLevelFailedVideoBtn) Show(go, false);
    for (auto& go : showOnLevelFailedVideoBtn) Show(go, true);
  }
  Show(levelFailedPanel, true);
  HideCash();
}

void UIManager::OnRevivePlayer() {
  Show(gameplayPanel, true);
  Show(levelFailedPanel, false);
}

void UIManager::OnClickPlayBtn() {
  Show(mainMenuPanel, false);
  auto gm = GameManager::Instance;
  if (!gm) return;
  gm->StartGameplay();
  if (gm->isTutorial) gm->ShowTutorial();
}

void UIManager::OnClickSettingsBtn() { Show(settingsPanel, true); }

namespace {
// An interstitial request, then the same level again: the reload does not
// wait for the ad (the ads layer decides whether one shows).
void ReplayAfterInterstitial(const std::string& placement) {
  if (auto ads = TarnwickMediation::CustomAdsScript::Instance) {
    ads->ShowIntersitial(placement, TarnwickMediation::InterstitialType::Mediation, true, true);
  }
  if (auto gm = GameManager::Instance) {
    gm->ResetTimeScale();
    gm->ReloadScene();
  }
}
}  // namespace

void UIManager::OnClickRestartBtn() { ReplayAfterInterstitial(StringsScript::RestartBtn); }

void UIManager::OnClickLevelCompleteClaimBtn() {
  Show(levelCompletePanel, false);
  if (auto gm = GameManager::Instance) gm->ClaimReward(1, {});
}

void UIManager::OnClickFailedContinueBtn() { ReplayAfterInterstitial(StringsScript::FailedContinueBtn); }

void UIManager::OnClickFailedReviveBtn() {
  auto gm = GameManager::Instance;
  if (!gm) return;
  if (GameData::PlayerLevelFailCount() > 0) {
    gm->RevivePlayerWithAd();
    return;
  }
  gm->RevivePlayerWithAd_Success();
  GameData::SetPlayerLevelFailCount(GameData::PlayerLevelFailCount() + 1);
  for (auto& go : hideOnLevelFailedVideoBtn) Show(go, true);
  for (auto& go : showOnLevelFailedVideoBtn) Show(go, false);
  if (levelFailedNoThanksBtnText) levelFailedNoThanksBtnText->SetEnabled(true);
}

void UIManager::OnClickTutorialContinueBtn() {
  GameData::SetTutorialShown(GameData::DisplayLevelNumber());
  if (auto cash = CurrencyManager::Instance) cash->ShowGfx();
  if (auto gm = GameManager::Instance) {
    gm->ResetTimeScale();
    gm->ReloadScene();
  }
}

static engine::Registration<UIManager> reg("UIManager", [](auto& f) {
  f.Field("mainMenuPanel", &UIManager::mainMenuPanel);
  f.Field("settingsPanel", &UIManager::settingsPanel);
  f.Field("levelNumberDisplay", &UIManager::levelNumberDisplay);
  f.Field("gameplayPanel", &UIManager::gameplayPanel);
  f.Field("levelCompletePanel", &UIManager::levelCompletePanel);
  f.Field("levelCompleteLevelText", &UIManager::levelCompleteLevelText);
  f.Field("levelFailedPanel", &UIManager::levelFailedPanel);
  f.Field("hideOnLevelFailedVideoBtn", &UIManager::hideOnLevelFailedVideoBtn);
  f.Field("showOnLevelFailedVideoBtn", &UIManager::showOnLevelFailedVideoBtn);
  f.Field("levelFailedNoThanksBtnText", &UIManager::levelFailedNoThanksBtnText);
  f.Field("hideOnTutorial", &UIManager::hideOnTutorial);
  f.Field("tutorialCompletePanel", &UIManager::tutorialCompletePanel);
  f.Field("tutorialCompleteTitleText", &UIManager::tutorialCompleteTitleText);
  f.Field("playBtn", &UIManager::playBtn);
  f.Field("settingsBtn", &UIManager::settingsBtn);
  f.Field("restartBtn", &UIManager::restartBtn);
  f.Field("levelCompleteClaimBtn", &UIManager::levelCompleteClaimBtn);
  f.Field("failedContinueBtn", &UIManager::failedContinueBtn);
  f.Field("failedReviveBtn", &UIManager::failedReviveBtn);
  f.Field("tutorialContinueBtn", &UIManager::tutorialContinueBtn);
});
