#pragma once
// The character shop of the gameplay scene: the shop screen with its tabs,
// the preview of the selected character, the random unlock of a character of
// the open tab (for cash or a rewarded video) with its highlight run, and the
// unlock screen that offers the character the level filler has reached.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "game/shop/character_category.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
class CharacterSelectionBtn;

// The filler's next step: the unlock level it starts from and the character
// it leads to (none when there is no next character or it is owned already).
struct FillerData {
  int previousUnlockLevel = 0;
  engine::Ref<CharacterSelectionBtn> next;
};

class ShopManager : public engine::Component {
 public:
  static inline engine::RuntimeInstance<ShopManager> Instance;

  engine::Ref<engine::GameObject> characterModalsParent;  // holds every preview and unlock-screen model
  engine::Ref<engine::GameObject> PlayerShadow;
  int activeCategory = -1;  // the open tab's entry in categories; -1 before the first
  engine::Ref<engine::GameObject> activeCharacter;
  engine::Ref<engine::GameObject> characterSelection;  // the shop screen
  engine::Ref<engine::Text> randomUnlockPriceText;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::vector<CharacterCategory> categories;  // entry i has type i
  engine::Ref<engine::GameObject> characterUnlock;  // the unlock screen
  std::vector<engine::Ref<engine::GameObject>> hideOnFreeUnlock;
  std::vector<engine::Ref<engine::GameObject>> showOnFreeUnlock;
  engine::Ref<CharacterSelectionBtn> unlockOnVideoReference;
  engine::Ref<engine::GameObject> activeUnlockScreenCharacter;
  // Where the models move on the unlock screen, in screen pixels.
  engine::Vector2 unlockScreenOffset{0, -360};

  // The buttons, bound to their handlers when the shop wakes.
  std::vector<engine::Ref<engine::Button>> categoryBtns;  // tab i opens entry i
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> unlockRandomWithCashBtn;
  engine::Ref<engine::Button> unlockRandomWithVideoBtn;
  engine::Ref<engine::Button> unlockBtn;
  engine::Ref<engine::Button> unlockOnVideoBtn;
  engine::Ref<engine::Button> loseBtn;

  void Awake() override;  // InitializeCategories and the buttons
  void Start() override { SelectPreviousCategory(); }

  void InitializeCategories();
  void SelectPreviousCategory();
  CharacterCategory* ActiveCategory();

  void CharacterSelectionPanel();
  void CloseCharacterSelectionPanel();
  void OnClickSelectCategoryBtn(int categoryIndex);
  void UpdateCharacterGfx(const engine::Ref<engine::GameObject>& character);
  void OnClickUnlockRandomWithCashBtn();
  void OnClickUnlockRandomWithVideoBtn();
  void OnUnlockRandomWithVideo_Success();
  engine::Task AnimateRandomSelection(std::function<void()> OnAnimationComplete);
  bool isPicking() const { return picking_; }

  void ShowCharacterUnlockScreen(CharacterSelectionBtn& btnToUnlock);
  void OnClickUnlockBtn();
  void OnClickUnlockOnVideoBtn();
  void UnlockOnVideo_Success();
  void OnClickLoseBtn();
  void CloseCharacterUnlockPanel();

  FillerData GetFillerData() const;

 private:
  // False (and the toast) when the open tab has nothing left to unlock.
  bool AnyToUnlock();
  void ResetStage();
  engine::Vector2 stageHome_;
  bool picking_ = false;
};
