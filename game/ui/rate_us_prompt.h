#pragma once
// RateUsPrompt: when the rate-us panel comes up. It shows the panel over the
// menu when the scene first loads one of showOnLevels (a normal level; a
// replay of the same level does not ask again), until the player has once
// pressed its rate button; the later button closes it.
// The rate button itself is the screens' (UIManager.OnClickRateUsBtn).
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class RateUsPrompt : public engine::Component {
 public:
  static constexpr const char* RATED_KEY = "RateUsPressed";     // 1 once the rate button was pressed
  static constexpr const char* SHOWN_ON_KEY = "RateUsShownOn";  // the level it last came up on

  engine::Ref<engine::GameObject> rateUsPanel;
  std::vector<int> showOnLevels;  // displayed level numbers
  engine::Ref<engine::Button> rateUsBtn;
  engine::Ref<engine::Button> laterBtn;

  void Awake() override;
  void Start() override;
  // Whether the panel is due for this level.
  bool IsDue() const;
};
