#pragma once
// The gameplay scene's screens. For now: the main menu with the level's title
// and its play button.
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Button;
class Text;
class GameObject;
}  // namespace engine

class UIManager : public engine::Component {
 public:
  static inline engine::Ref<UIManager> Instance;

  engine::Ref<engine::GameObject> mainMenu;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Text> levelTitle;

  void Awake() override;
  void SetupLevelUI();
  void SetupTutorialUI();
  void OnClickPlayBtn();
};
