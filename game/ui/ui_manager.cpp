/*
 * Switches the gameplay scene's panels and fills their texts and progress bars from GameData and
 * the game manager. Awake publishes the instance and binds the buttons; after that the outcome
 * methods swap panels, while the button handlers call on the game, cash, shop and ads objects.
 * SetupLevelUI has to come before UpdateMissionProgressBars, which works on the list of active
 * bars built there. The stored fail count decides both the look of the failed screen and what its
 * revive button does, so those two tests must agree.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/anim/animation.h"
#include "engine/component_registry.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/cash/currency_manager.h"
#include "game/data/game_data.h"
#include "game/data/strings_script.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/shop/shop_manager.h"
#include "game/ui/closes_on_back.h"
#include "game/ui/kill_announcer.h"
#include "game/utilities/show.h"
#include "engine/object_tree.h"
#include "mediation/custom_ads_script.h"

namespace {
void HideCash() {
  if (auto cash = CurrencyManager::Instance) cash->HideGfx();
}
// The listener holds a plain pointer to the manager, so the manager must outlive any press of the
// button. A button left unset in the scene is passed over.
void Bind(const engine::Ref<engine::Button>& button, UIManager* ui, void (UIManager::*handler)()) {
  if (button) button->onClick.AddListener([ui, handler] { (ui->*handler)(); });
}
}  // namespace

void UIManager::Awake() {
  // The first manager to wake takes the slot; a later one still binds its own buttons but is not
  // published.
  if (!Instance) Instance = ref<UIManager>();
  Bind(playBtn, this, &UIManager::OnClickPlayBtn);
  Bind(settingsBtn, this, &UIManager::OnClickSettingsBtn);
  Bind(restartBtn, this, &UIManager::OnClickRestartBtn);
  Bind(failedContinueBtn, this, &UIManager::OnClickFailedContinueBtn);
  Bind(failedReviveBtn, this, &UIManager::OnClickFailedReviveBtn);
  Bind(tutorialContinueBtn, this, &UIManager::OnClickTutorialContinueBtn);
  Bind(rateUsBtn, this, &UIManager::OnClickRateUsBtn);
  Bind(shopBtn, this, &UIManager::OpenShopPanel);
  Bind(quitYesBtn, this, &UIManager::OnClickQuitYesBtn);
  Bind(quitNoBtn, this, &UIManager::OnClickQuitNoBtn);
  // Any stored value other than 1 hides the overlay. The setting is read only here, so a change
  // shows when the screens next wake.
  Show(fpsOverlay, engine::PlayerPrefs::GetInt(GameData::FPS_OVERLAY_KEY) == 1);
}

void UIManager::Update() {
  if (engine::Input::backPressed()) OnBackPressed();
  // The menu at rest needs no more than a calm frame rate: the platform may draw it less often.
  runtime().application().idle = mainMenuPanel && mainMenuPanel->activeInHierarchy() && !engine::Input::state().rawHeld();
}

void UIManager::OnBackPressed() {
  // A press that closed a panel is used up, so the same press cannot also bring up the quit
  // question.
  if (ClosesOnBack::CloseTop()) return;
  if (mainMenuPanel && mainMenuPanel->activeInHierarchy()) Show(quitPanel, true);
}

void UIManager::OnClickQuitYesBtn() { runtime().Quit(); }
void UIManager::OnClickQuitNoBtn() { Show(quitPanel, false); }

namespace {
// The level's name as every screen writes it.
std::string LevelTitle() { return "LEVEL " + std::to_string(GameData::DisplayLevelNumber()); }
}  // namespace

void UIManager::SetupLevelUI() {
  if (levelNumberDisplay) levelNumberDisplay->text = LevelTitle();
  UpdateLevelProgressBars();
  // This step comes last because it throws when the enemies do not fit the row; the title and
  // level bars are set by then.
  InitializeMissionProgressBars();
}

void UIManager::UpdateLevelProgressBars() {
  if (levelBars.empty()) return;
  int n = static_cast<int>(levelBars.size());
  // The bars stand for a repeating run of n levels: with 5 bars, level 7 gives (7 - 1) % 5 = 1,
  // the second bar. Adding n before the second remainder keeps the index in range for numbers
  // below 1, where C++ gives a negative remainder: level 0 gives (-1 + 5) % 5 = 4.
  int current = ((GameData::DisplayLevelNumber() - 1) % n + n) % n;
  for (int i = 0; i < n; ++i) {
    auto& bar = levelBars[static_cast<size_t>(i)];
    if (!bar) continue;
    // When the run wraps, the colours start over: level 6 with 5 bars makes the first bar current
    // and the other four next.
    bar->color = i < current ? completedLevelColor : i > current ? nextLevelColor : currentLevelColor;
    if (i == current) PlayCurrentLevelBarAnimation(*bar);
  }
}

void UIManager::PlayCurrentLevelBarAnimation(engine::Image& bar) {
  if (!levelBarAnimationClip) return;
  auto& anim = bar.gameObject().AddComponent<engine::Animation>();
  // Automatic play is turned off before the clip is added, leaving the start to the explicit Play
  // below.
  anim.playAutomatically = false;
  // The clip is stored and played under the same constant; the two names must match for Play to
  // find it.
  anim.AddClip(levelBarAnimationClip, levelBarAnimationString);
  anim.Play(levelBarAnimationString);
}

void UIManager::InitializeMissionProgressBars() {
  auto gm = GameManager::Instance;
  // A missing manager or level counts as 0 enemies and so ends in the throw below, as does a count
  // above the number of slots.
  int k = gm && gm->currentLevel ? gm->currentLevel->EnemyCount() : 0;
  int slots = static_cast<int>(missionProgressBars.size());
  if (k < 1 || k > slots) {
    throw engine::ContentError((gm ? gm->currentLevelResource() + ": " : std::string()) + "Fix enemy or bar count! (" +
                               std::to_string(k) + " enemies, " + std::to_string(slots) + " mission bars)");
  }
  // Hiding all slots and emptying the list lets a repeated call start from a bare row, with no
  // bars left from the last level.
  for (auto& slot : missionProgressBars) Show(slot._base, false);
  activeMissionBars.clear();
  for (int i = 0; i < k; ++i) {
    // The first and last bars take the row's end pieces; one enemy sits in slot 1.
    int slot = i == 0 ? (k == 1 ? std::min(1, slots - 1) : 0) : i == k - 1 ? slots - 1 : i;
    // With 5 slots, 3 enemies take slots 0, 1 and 4, two take 0 and 4, and one takes slot 1. As k
    // never exceeds the slots here, no slot is taken twice.
    const MissionProgressBar& bar = missionProgressBars[static_cast<size_t>(slot)];
    Show(bar._base, true);
    activeMissionBars.push_back(bar);
  }
  StartCoroutine(MissionProgressBarAnimation(activeMissionBars));
}

engine::Task UIManager::MissionProgressBarAnimation(std::vector<MissionProgressBar> activeBars) {
  for (auto& bar : activeBars) {
    co_await engine::WaitForSeconds(missionBarDelay);
    if (bar.animation) bar.animation->Play();
  }
}

void UIManager::UpdateMissionProgressBars(int enemyDeathToll) {
  // Each mark is set both ways: a toll of 2 with 4 bars shows the first two marks and hides the
  // rest, and a toll above the number of bars shows them all.
  for (size_t j = 0; j < activeMissionBars.size(); ++j) Show(activeMissionBars[j].killBase, static_cast<int>(j) < enemyDeathToll);
}

void UIManager::SetupTutorialUI() {
  auto gm = GameManager::Instance;
  // The index counts from 0, so the first tutorial reads "TUTORIAL 1", which is also the title
  // when there is no manager.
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
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  // Without an ads object the button is shown, so the plain reward can still be chosen.
  Show(noThanksBtn, !ads || ads->ShowNoThanksBtn);
  Show(levelCompletePanel, true);
}

void UIManager::TutorialLevelComplete() {
  CloseGameplayPanel();
  HideCash();
  Show(tutorialCompletePanel, true);
}

void UIManager::LevelFailed() {
  CloseGameplayPanel();
  // This must stay the opposite of the test in OnClickFailedReviveBtn, or the button would promise
  // one kind of revive and give the other. With a count above 0 the screen keeps the look it
  // already has.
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
  // The quit question may be open over the menu when play begins, so it is closed along with it.
  Show(quitPanel, false);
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
    // The time scale is reset ahead of the reload so that a change made during play is not carried
    // into the new run.
    gm->ResetTimeScale();
    gm->ReloadScene();
  }
}
}  // namespace

void UIManager::OnClickRestartBtn() { ReplayAfterInterstitial(StringsScript::RestartBtn); }

void UIManager::OnClickFailedContinueBtn() { ReplayAfterInterstitial(StringsScript::FailedContinueBtn); }

void UIManager::OnClickFailedReviveBtn() {
  auto gm = GameManager::Instance;
  if (!gm) return;
  // From a count of 1 on, the revive goes through the ad and nothing else changes here. At 0 the
  // code below calls the success step directly, with no ad in between.
  if (GameData::PlayerLevelFailCount() > 0) {
    gm->RevivePlayerWithAd();
    return;
  }
  gm->RevivePlayerWithAd_Success();
  // Raising the count, from 0 to 1 on the first revive, is what sends the next press down the ad
  // branch.
  GameData::SetPlayerLevelFailCount(GameData::PlayerLevelFailCount() + 1);
  // LevelFailed sets only the free look and never the other one, so its changes have to be undone
  // here, before a second failure in the same scene shows the panel again.
  for (auto& go : hideOnLevelFailedVideoBtn) Show(go, true);
  for (auto& go : showOnLevelFailedVideoBtn) Show(go, false);
  if (levelFailedNoThanksBtnText) levelFailedNoThanksBtnText->SetEnabled(true);
}

void UIManager::OnClickRateUsBtn() {
  // The panel closes whether or not there is an ads object to open the link.
  Show(rateUsPanel, false);
  if (auto ads = TarnwickMediation::CustomAdsScript::Instance) ads->OpenLink_RateUs();
}

void UIManager::OnClickTutorialContinueBtn() {
  // The mark is stored before the reload, so the scene that opens next can already find it.
  GameData::SetTutorialShown(GameData::DisplayLevelNumber());
  if (auto cash = CurrencyManager::Instance) cash->ShowGfx();
  if (auto gm = GameManager::Instance) {
    gm->ResetTimeScale();
    gm->ReloadScene();
  }
}

void UIManager::OpenShopPanel() {
  if (shopManager) shopManager->CharacterSelectionPanel();
}

void UIManager::ShowToast(const std::string& message) {
  if (!toastTemplate) return;
  // Each call makes its own copy under this object, so a second message does not overwrite the
  // text of the first.
  engine::Ref<engine::GameObject> go = engine::Instantiate(toastTemplate.resource, &transform());
  // A copy with no Toast component or no message text still appears, with whatever wording the
  // prefab has.
  if (auto toast = go->GetComponent<Orvel::Utilities::Toast>(); toast && toast->message) toast->message->text = message;
}

// Registers the parts of one slot by name, since missionProgressBars is a list of these structs
// and not of plain references.
void MissionProgressBar::Describe(engine::StructBuilder<MissionProgressBar>& b) {
  b.Field("_base", &MissionProgressBar::_base);
  b.Field("killBase", &MissionProgressBar::killBase);
  b.Field("animation", &MissionProgressBar::animation);
}

// activeMissionBars is left out of the registered fields because InitializeMissionProgressBars
// rebuilds it at run time from missionProgressBars.
static engine::Registration<UIManager> uiManagerReg("UIManager", [](auto& f) {
  f.Field("mainMenuPanel", &UIManager::mainMenuPanel);
  f.Field("settingsPanel", &UIManager::settingsPanel);
  f.Field("levelNumberDisplay", &UIManager::levelNumberDisplay);
  f.Field("gameplayPanel", &UIManager::gameplayPanel);
  f.Field("levelBars", &UIManager::levelBars);
  f.Field("currentLevelColor", &UIManager::currentLevelColor);
  f.Field("completedLevelColor", &UIManager::completedLevelColor);
  f.Field("nextLevelColor", &UIManager::nextLevelColor);
  f.Field("levelBarAnimationClip", &UIManager::levelBarAnimationClip);
  f.Field("missionProgressBars", &UIManager::missionProgressBars);
  f.Field("levelCompletePanel", &UIManager::levelCompletePanel);
  f.Field("levelCompleteLevelText", &UIManager::levelCompleteLevelText);
  f.Field("noThanksBtn", &UIManager::noThanksBtn);
  f.Field("levelFailedPanel", &UIManager::levelFailedPanel);
  f.Field("hideOnLevelFailedVideoBtn", &UIManager::hideOnLevelFailedVideoBtn);
  f.Field("showOnLevelFailedVideoBtn", &UIManager::showOnLevelFailedVideoBtn);
  f.Field("levelFailedNoThanksBtnText", &UIManager::levelFailedNoThanksBtnText);
  f.Field("hideOnTutorial", &UIManager::hideOnTutorial);
  f.Field("rateUsPanel", &UIManager::rateUsPanel);
  f.Field("fpsOverlay", &UIManager::fpsOverlay);
  f.Field("tutorialCompletePanel", &UIManager::tutorialCompletePanel);
  f.Field("tutorialCompleteTitleText", &UIManager::tutorialCompleteTitleText);
  f.Field("playBtn", &UIManager::playBtn);
  f.Field("settingsBtn", &UIManager::settingsBtn);
  f.Field("restartBtn", &UIManager::restartBtn);
  f.Field("failedContinueBtn", &UIManager::failedContinueBtn);
  f.Field("failedReviveBtn", &UIManager::failedReviveBtn);
  f.Field("tutorialContinueBtn", &UIManager::tutorialContinueBtn);
  f.Field("rateUsBtn", &UIManager::rateUsBtn);
  f.Field("shopManager", &UIManager::shopManager);
  f.Field("toastTemplate", &UIManager::toastTemplate);
  f.Field("shopBtn", &UIManager::shopBtn);
  f.Field("quitPanel", &UIManager::quitPanel);
  f.Field("quitYesBtn", &UIManager::quitYesBtn);
  f.Field("quitNoBtn", &UIManager::quitNoBtn);
});
