#pragma once
// The gameplay scene's screens: the main menu, the in-level display, and the
// level-complete (its reward widget is RewardMultiplier), level-failed and
// tutorial-complete screens with their buttons. It owns no game rules: the level controller tells it what happened
// and its buttons call back into the level controller.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/component.h"
#include "engine/render/types.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"

namespace engine {
class Button;
class Image;
class Text;
class GameObject;
}  // namespace engine
class ShopManager;

// One slot of the mission row: the slot, its kill mark, its appearance.
struct MissionProgressBar {
  engine::Ref<engine::GameObject> _base;
  engine::Ref<engine::GameObject> killBase;
  engine::Ref<engine::Animation> animation;
  static void Describe(engine::StructBuilder<MissionProgressBar>& b);
};

class UIManager : public engine::Component {
 public:
  static inline engine::RuntimeInstance<UIManager> Instance;

  engine::Ref<engine::GameObject> mainMenuPanel;
  engine::Ref<engine::GameObject> settingsPanel;
  engine::Ref<engine::Text> levelNumberDisplay;
  engine::Ref<engine::GameObject> gameplayPanel;
  std::vector<engine::Ref<engine::Image>> levelBars;
  engine::Color currentLevelColor = engine::Color::white();
  engine::Color completedLevelColor = engine::Color::white();
  engine::Color nextLevelColor = engine::Color::white();
  engine::ClipPtr levelBarAnimationClip;
  static constexpr const char* levelBarAnimationString = "levelBarAnimationClip";
  std::vector<MissionProgressBar> missionProgressBars;
  std::vector<MissionProgressBar> activeMissionBars;
  static constexpr float missionBarDelay = 0.08f;
  engine::Ref<engine::GameObject> levelCompletePanel;
  engine::Ref<engine::Text> levelCompleteLevelText;
  engine::Ref<engine::GameObject> noThanksBtn;
  engine::Ref<engine::GameObject> levelFailedPanel;
  std::vector<engine::Ref<engine::GameObject>> hideOnLevelFailedVideoBtn;
  std::vector<engine::Ref<engine::GameObject>> showOnLevelFailedVideoBtn;
  engine::Ref<engine::Text> levelFailedNoThanksBtnText;
  std::vector<engine::Ref<engine::GameObject>> hideOnTutorial;
  engine::Ref<engine::GameObject> rateUsPanel;
  engine::Ref<engine::GameObject> fpsOverlay;  // shown while the stored setting FpsOverlay is 1
  engine::Ref<engine::GameObject> tutorialCompletePanel;
  engine::Ref<engine::Text> tutorialCompleteTitleText;
  engine::Ref<ShopManager> shopManager;
  engine::PrefabRef toastTemplate;  // each toast is a copy, on top of every screen

  // The buttons, bound to their handlers when the screens wake.
  engine::Ref<engine::Button> playBtn;
  engine::Ref<engine::Button> settingsBtn;
  engine::Ref<engine::Button> restartBtn;
  engine::Ref<engine::Button> failedContinueBtn;
  engine::Ref<engine::Button> failedReviveBtn;
  engine::Ref<engine::Button> tutorialContinueBtn;
  engine::Ref<engine::Button> rateUsBtn;
  // The back button closes the panel on top; on the menu with none open it asks before quitting.
  engine::Ref<engine::GameObject> quitPanel;
  engine::Ref<engine::Button> quitYesBtn;
  engine::Ref<engine::Button> quitNoBtn;
  engine::Ref<engine::Button> shopBtn;

  void Awake() override;
  void Update() override;

  void SetupLevelUI();
  void SetupTutorialUI();
  void LevelComplete();
  void TutorialLevelComplete();
  void LevelFailed();
  void OnRevivePlayer();
  void CloseGameplayPanel();
  void UpdateLevelProgressBars();
  void PlayCurrentLevelBarAnimation(engine::Image& bar);
  // Throws engine::ContentError "Fix enemy or bar count!" when the level's
  // enemies do not fit the row.
  void InitializeMissionProgressBars();
  engine::Task MissionProgressBarAnimation(std::vector<MissionProgressBar> activeBars);
  void UpdateMissionProgressBars(int enemyDeathToll);

  void OnClickPlayBtn();
  void OnClickSettingsBtn();
  void OnClickRestartBtn();
  void OnClickFailedContinueBtn();
  void OnClickFailedReviveBtn();
  void OnClickTutorialContinueBtn();
  void OnClickRateUsBtn();
  void OnBackPressed();
  void OnClickQuitYesBtn();
  void OnClickQuitNoBtn();
  void OpenShopPanel();
  void ShowToast(const std::string& message);
};
