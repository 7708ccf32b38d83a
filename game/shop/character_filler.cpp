/*
 * Shows how far the player has come between two unlock levels and animates the step to the next
 * level. Start fetches the span from the shop and must find a next character, or Fill does
 * nothing. After that the clip's Fill events drive it: the first sets the standing amount, and
 * later ones start the coroutine.
 */
#include "game/shop/character_filler.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/shop/character_selection_btn.h"
#include "game/ui/character_preview.h"

void CharacterFiller::Awake() {
  if (fillEvents) fillEvents->SetEventHandler("Fill", [this] { Fill(); });
}

void CharacterFiller::Start() {
  if (shopManager) fillerData = shopManager->GetFillerData();
  // Reached with no shop assigned as well as with no character left to unlock; isFillerAvailable
  // then stays false.
  if (!fillerData.next) {
    if (fillerGfx) fillerGfx->SetActive(false);
    return;
  }
  isFillerAvailable = true;
  CharacterSelectionBtn& next = *fillerData.next;
  for (auto& image : {characterImage, characterImageBase}) {
    if (image) image->sprite = next.fillerSprite;
  }
  if (characterPreview) characterPreview->SetCharacter(next.ID());
  if (characterImageBase && next.fillerSprite) {
    if (auto rect = characterImageBase->GetComponent<engine::RectTransform>()) {
      rect->sizeDelta = {static_cast<float>(next.fillerSprite->width), static_cast<float>(next.fillerSprite->height)};
    }
  }
}

// The share of the span covered. With the previous unlock at 5 and the next at 10, level 7 gives 2
// / 5 = 0.4 and level 10 gives 1. The next unlock level must lie above the previous one, since
// their difference is the divisor.
float CharacterFiller::GetFillByLevel(int level) const {
  if (!fillerData.next) return 0;
  float span = static_cast<float>(fillerData.next->unlockLevel - fillerData.previousUnlockLevel);
  return static_cast<float>(level - fillerData.previousUnlockLevel) / span;
}

void CharacterFiller::ShowFill(float amount) {
  if (characterImage) characterImage->fillAmount = amount;
  // The cast drops the fraction, so two thirds reads 66% and 100% appears only at a full amount.
  if (fillText) fillText->text = std::to_string(static_cast<int>(amount * 100)) + "%";
}

void CharacterFiller::UpdateFillData() {
  ShowFill(GetFillByLevel(GameData::DisplayLevelNumber()));
  updatedFiller = true;
}

void CharacterFiller::Fill() {
  if (!isFillerAvailable) return;
  // updatedFiller separates the first event, which only shows the current amount, from those that
  // animate.
  if (!updatedFiller) {
    UpdateFillData();
    return;
  }
  StartCoroutine(FillAnimation());
}

engine::Task CharacterFiller::FillAnimation() {
  int level = GameData::DisplayLevelNumber();  // the level just won; it advances when the next one loads
  float start = GetFillByLevel(level), end = GetFillByLevel(level + 1);
  float elapsed = 0;
  if (fillerSfx) fillerSfx->Play();
  while (elapsed < fillAnimationTime) {
    elapsed += engine::Time::deltaTime();
    // The last frame usually overshoots the duration; clamping the ratio to 1 makes the animation
    // finish at end.
    float amount = start + std::clamp(elapsed / fillAnimationTime, 0.0f, 1.0f) * (end - start);
    ShowFill(amount);
    co_await engine::WaitForEndOfFrame();
  }
  if (fillerSfx) fillerSfx->Stop();
  // Exact comparison works because at the unlock level the division is of two equal numbers. With
  // unlocks at 5 and 10, winning level 9 animates from 0.8 to 1 and opens the screen; winning
  // level 8 ends at 0.8 and does not.
  if (end == 1 && shopManager && fillerData.next) shopManager->ShowCharacterUnlockScreen(*fillerData.next);
}

static engine::Registration<CharacterFiller> characterFillerReg("CharacterFiller", [](auto& f) {
  f.Field("shopManager", &CharacterFiller::shopManager);
  f.Field("fillText", &CharacterFiller::fillText);
  f.Field("characterImage", &CharacterFiller::characterImage);
  f.Field("characterImageBase", &CharacterFiller::characterImageBase);
  f.Field("characterPreview", &CharacterFiller::characterPreview);
  f.Field("fillAnimationTime", &CharacterFiller::fillAnimationTime);
  f.Field("fillerGfx", &CharacterFiller::fillerGfx);
  f.Field("fillerSfx", &CharacterFiller::fillerSfx);
  f.Field("fillEvents", &CharacterFiller::fillEvents);
});
