#pragma once
// One tab of the shop (common, rare, epic): its buttons, whose position in
// the list is the character's index, the preview models by index, and the
// price of a random unlock. A plain record inside the shop's list.
#include <string>
#include <vector>

#include "engine/field_types.h"
#include "engine/ref.h"
#include "engine/ui/event.h"
#include "game/data/game_enums.h"

namespace engine {
class GameObject;
}
class CharacterSelectionBtn;
class ShopManager;

struct CharacterCategory {
  std::string name;  // kept equal to the type's name
  CharacterCategoryType type = CharacterCategoryType::common;
  int unlockPrice = 0;
  engine::Ref<engine::GameObject> categorySelectedBase;  // the tab's selected look
  engine::Ref<engine::GameObject> scroller;              // the list holding the buttons
  std::vector<engine::Ref<CharacterSelectionBtn>> selectionBtns;
  std::vector<engine::Ref<engine::GameObject>> characters;             // shop previews by index
  std::vector<engine::Ref<engine::GameObject>> unlockPanelCharacters;  // unlock-screen models by index
  engine::Ref<CharacterSelectionBtn> selectedBtn;
  engine::Ref<CharacterSelectionBtn> videoBtnReference;
  // Raised with the preview model of a newly selected character.
  engine::Event<engine::Ref<engine::GameObject>> OnSelectNewCharacter;

  // Gives each button its identity and binds its faces; `shop` owns this
  // record as its entry `self`, which the faces find again when pressed.
  void InitializeAllBtns(ShopManager& shop, int self);
  void Activate();
  void Deactivate();
  void SelectBtn(CharacterSelectionBtn& btn);
  void UnlockWithVideo(ShopManager& shop, int self, CharacterSelectionBtn& btn);
  void UnlockWithVideo_Success();
  // The buttons in the state video, in button order.
  std::vector<engine::Ref<CharacterSelectionBtn>> AvailableToUnlockBtns() const;
  engine::Ref<engine::GameObject> GetUnlockPanelCharacter(int index) const;

  static void Describe(engine::StructBuilder<CharacterCategory>& b);
};
