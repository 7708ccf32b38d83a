/*
 * Keeps one character's ownership in the player prefs and works out which of four faces its shop
 * button shows. Initialize must run first, because the identity it sets forms the prefs key and is
 * compared with the saved selection. The state is derived on demand, so UpdateState has to be
 * called after the selection, level or ownership changes.
 */
#include "game/shop/character_selection_btn.h"

#include <string>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/character_preview.h"
#include "game/utilities/show.h"

bool CharacterSelectionBtn::IsPurchased() const {
  std::string key = GameData::CharacterKey(id_);
  // The default counts only while nothing is stored; a stored 0 means not owned even for a
  // character purchased by default.
  if (!engine::PlayerPrefs::HasKey(key)) return purchasedByDefault;
  return engine::PlayerPrefs::GetInt(key) == 1;
}

void CharacterSelectionBtn::SetIsPurchased(bool owned) { engine::PlayerPrefs::SetInt(GameData::CharacterKey(id_), owned ? 1 : 0); }

void CharacterSelectionBtn::Initialize(CharacterCategoryType category, int index) {
  id_ = {category, index};
  if (levelText) levelText->text = "LEVEL " + std::to_string(unlockLevel);
  for (auto& image : lockedImages) {
    if (image) image->sprite = lockedSprite;
  }
  for (auto& image : unlockedImages) {
    if (image) image->sprite = unlockedSprite;
  }
  for (auto& portrait : portraits) {
    if (portrait) portrait->SetCharacter(id_);
  }
}

// The order of the tests decides. Selection beats everything, and the level beats ownership: with
// unlockLevel 10, an owned character is locked at level 7 and unlocked at level 10, where one not
// owned offers the video.
void CharacterSelectionBtn::UpdateState() {
  if (id_ == GameData::SelectedCharacter()) {
    state_ = SelectionBtnState::selected;  // also one not owned, as the first character is
  } else if (GameData::DisplayLevelNumber() < unlockLevel) {
    state_ = SelectionBtnState::locked;
  } else if (IsPurchased()) {
    state_ = SelectionBtnState::unlocked;
  } else {
    state_ = SelectionBtnState::video;
  }
  // Exactly one of the four conditions holds, so each update also clears the face shown before.
  Show(locked, state_ == SelectionBtnState::locked);
  Show(video, state_ == SelectionBtnState::video);
  Show(unlocked, state_ == SelectionBtnState::unlocked);
  Show(selected, state_ == SelectionBtnState::selected);
}

// Ownership is saved before the click is invoked, since the listeners refresh the button from it.
// This method does not refresh the faces itself: without a select button they stay as they were
// until the next UpdateState.
void CharacterSelectionBtn::Purchase() {
  SetIsPurchased(true);
  GameData::SetSelectedCharacter(id_);
  if (selectBtn) selectBtn->onClick.Invoke();
}

void CharacterSelectionBtn::ShowAnimationBorder(bool active) { Show(animationFrame, active); }

// The identity and the state are not bound here, as Initialize and UpdateState set them at run
// time.
static engine::Registration<CharacterSelectionBtn> characterSelectionBtnReg("CharacterSelectionBtn", [](auto& f) {
  f.Field("purchasedByDefault", &CharacterSelectionBtn::purchasedByDefault);
  f.Field("unlockWithoutAd", &CharacterSelectionBtn::unlockWithoutAd);
  f.Field("unlockLevel", &CharacterSelectionBtn::unlockLevel);
  f.Field("levelText", &CharacterSelectionBtn::levelText);
  f.Field("locked", &CharacterSelectionBtn::locked);
  f.Field("video", &CharacterSelectionBtn::video);
  f.Field("unlocked", &CharacterSelectionBtn::unlocked);
  f.Field("selected", &CharacterSelectionBtn::selected);
  f.Field("lockedSprite", &CharacterSelectionBtn::lockedSprite);
  f.Field("unlockedSprite", &CharacterSelectionBtn::unlockedSprite);
  f.Field("fillerSprite", &CharacterSelectionBtn::fillerSprite);
  f.Field("lockedImages", &CharacterSelectionBtn::lockedImages);
  f.Field("unlockedImages", &CharacterSelectionBtn::unlockedImages);
  f.Field("portraits", &CharacterSelectionBtn::portraits);
  f.Field("animationFrame", &CharacterSelectionBtn::animationFrame);
  f.Field("selectBtn", &CharacterSelectionBtn::selectBtn);
  f.Field("videoBtn", &CharacterSelectionBtn::videoBtn);
  f.Field("lockedBtn", &CharacterSelectionBtn::lockedBtn);
});
