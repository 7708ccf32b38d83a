#pragma once
// The parts of the shop's screens that ShopManager drives: the shop screen
// with its tabs, lists and preview stage, and the unlock screen. They live in
// a file of their own (the shop panel), built the first time the shop needs
// them, so a level that never opens the shop does not pay for ~200 objects.
// ShopPanel is the component at that file's root that carries them.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "game/shop/character_category.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

struct ShopScreenParts {
  engine::Ref<engine::GameObject> characterModalsParent;  // holds every preview and unlock-screen model
  engine::Ref<engine::GameObject> PlayerShadow;
  engine::Ref<engine::GameObject> characterSelection;  // the shop screen
  engine::Ref<engine::Text> randomUnlockPriceText;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::vector<CharacterCategory> categories;  // entry i has type i
  engine::Ref<engine::GameObject> characterUnlock;  // the unlock screen
  std::vector<engine::Ref<engine::GameObject>> hideOnFreeUnlock;
  std::vector<engine::Ref<engine::GameObject>> showOnFreeUnlock;
  // Where the models move on the unlock screen, in screen pixels.
  engine::Vector2 unlockScreenOffset{0, -360};

  // The buttons, bound to the shop's handlers when the panel is built.
  std::vector<engine::Ref<engine::Button>> categoryBtns;  // tab i opens entry i
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> unlockRandomWithCashBtn;
  engine::Ref<engine::Button> unlockRandomWithVideoBtn;
  engine::Ref<engine::Button> unlockBtn;
  engine::Ref<engine::Button> unlockOnVideoBtn;
  engine::Ref<engine::Button> loseBtn;
};

class ShopPanel : public engine::Component, public ShopScreenParts {};
