#pragma once
// The gameplay scene's screens: the main menu, the in-level display, and the
// level-complete, level-failed and tutorial-complete screens with their
// buttons. It owns no game rules: the level controller tells it what happened
// and its buttons call back into the level controller.
#include <vector>

#include "engine/component.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"

namespace engine {
class Button;
class Text;
class GameObject;
}  // namespace engine

class UIManager : public engine::Component {
 public:
  static inline engine::RuntimeInstance<UIManager> Instance;

  engine::Ref<engine::GameObject> mainMenuPanel;
  engine::Ref<engine::GameObject> settingsPanel;
  engine::Ref<engine::Text> levelNumberDisplay;
  engine::Ref<engine::GameObject> gameplayPanel;
  engine::Ref<engine::GameObject> levelCompletePanel;
  engine::Ref<engine::Text> levelCompleteLevelText;
  engine::Ref<engine::GameObject> levelFailedPanel;
  std::vector<engine::Ref<engine::GameObject>> hideOnLevelFailedVideoBtn;
  std::vector<engine::Ref<engine::GameObject>> showOnLevelFailedVideoBtn;
  engine::Ref<engine::Text> levelFailedNoThanksBtnText;
  std::vector<engine::Ref<engine::GameObject>> hideOnTutorial;
  engine::Ref<engine::GameObject> tutorialCompletePanel;
  engine::Ref<engine::Text> tutorialCompleteTitleText;

  // The buttons, bound to their handlers when the screens wake.
  engine::Ref<engine::Button> playBtn;
  engine::Ref<engine::Button> settingsBtn;
  engine::Ref<engine::Button> restartBtn;
  engine::Ref<engine::Button> levelCompleteClaimBtn;
  engine::Ref<engine::Button> failedContinueBtn;
  engine::Ref<engine::Button> failedReviveBtn;
  engine::Ref<engine::Button> tutorialContinueBtn;

  void Awake() override;

  void SetupLevelUI();
  void SetupTutorialUI();
  void LevelComplete();
  void TutorialLevelComplete();
  void LevelFailed();
  void OnRevivePlayer();
  void CloseGameplayPanel();

  void OnClickPlayBtn();
  void OnClickSettingsBtn();
  void OnClickRestartBtn();
  void OnClickLevelCompleteClaimBtn();
  void OnClickFailedContinueBtn();
  void OnClickFailedReviveBtn();
  void OnClickTutorialContinueBtn();
};
