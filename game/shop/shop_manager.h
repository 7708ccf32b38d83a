#pragma once
// The character shop of the gameplay scene: the shop screen with its tabs,
// the preview of the selected character, the random unlock of a character of
// the open tab (for cash or a rewarded video) with its highlight run, and the
// unlock screen that offers the character the level filler has reached.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/math.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "game/shop/shop_panel.h"

namespace engine {
class GameObject;
}  // namespace engine
class CharacterSelectionBtn;

// The filler's next step: the unlock level it starts from and the character
// it leads to (none when there is no next character or it is owned already).
struct FillerData {
  int previousUnlockLevel = 0;
  engine::Ref<CharacterSelectionBtn> next;
};

class ShopManager : public engine::Component, public ShopScreenParts {
 public:
  static inline engine::RuntimeInstance<ShopManager> Instance;

  // The file of the shop's screens (a ShopPanel at its root), built under
  // this object the first time the shop is opened or asked for the filler's
  // next character; the parts fields read empty until then.
  engine::PrefabRef panel;
  int activeCategory = -1;  // the open tab's entry in categories; -1 before the first
  engine::Ref<engine::GameObject> activeCharacter;
  engine::Ref<CharacterSelectionBtn> unlockOnVideoReference;
  engine::Ref<engine::GameObject> activeUnlockScreenCharacter;

  void Awake() override;
  // Builds the panel once: takes its parts, binds its buttons, initialises
  // the categories and opens the stored selection's tab.
  void BuildPanel();
  bool panelBuilt() const { return built_; }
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

  FillerData GetFillerData();

 private:
  // False (and the toast) when the open tab has nothing left to unlock.
  bool AnyToUnlock();
  void ResetStage();
  engine::Vector2 stageHome_;
  bool picking_ = false;
  bool built_ = false;
};
