#pragma once
// One character's button in the shop: its identity, the level from which it
// can be had, whether it is owned (stored under "{category}_{index}"), and
// which of four looks it shows: locked (its level is ahead), video (ready to
// unlock), unlocked (owned) or selected (the hero wears it).
#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/enum_names.h"
#include "engine/ref.h"
#include "engine/render/types.h"
#include "game/data/game_data.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class CharacterPreview;

enum class SelectionBtnState { locked = 0, video = 1, unlocked = 2, selected = 3 };
template <>
struct engine::EnumNames<SelectionBtnState> {
  static constexpr std::array names{"locked", "video", "unlocked", "selected"};
};

class CharacterSelectionBtn : public engine::Component {
 public:
  bool purchasedByDefault = false;
  bool unlockWithoutAd = false;  // the unlock screen offers it free
  int unlockLevel = 1;           // the displayed level number from which it is available
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::GameObject> locked, video, unlocked, selected;
  engine::SpritePtr lockedSprite, unlockedSprite, fillerSprite;
  std::vector<engine::Ref<engine::Image>> lockedImages, unlockedImages;
  // The character's pictures on the button and in the filler, drawn from its model.
  std::vector<engine::Ref<CharacterPreview>> portraits;
  engine::Ref<engine::GameObject> animationFrame;  // the random pick's highlight
  engine::Ref<engine::Button> selectBtn, videoBtn, lockedBtn;

  SelectionBtnState State() const { return state_; }
  CharacterId ID() const { return id_; }
  CharacterCategoryType categoryType() const { return id_.category; }
  int categoryIndex() const { return id_.index; }
  // Owned: the stored key when there is one, else purchasedByDefault.
  bool IsPurchased() const;
  void SetIsPurchased(bool owned);

  // Takes its identity and writes its level text and pictures.
  void Initialize(CharacterCategoryType category, int index);
  void UpdateState();
  // Owned and selected; presses its select face (which also dresses the hero).
  void Purchase();
  void ShowAnimationBorder(bool active);

 private:
  CharacterId id_;
  SelectionBtnState state_ = SelectionBtnState::locked;
};
