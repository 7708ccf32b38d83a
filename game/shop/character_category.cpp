/*
 * Runs one shop tab: it binds the buttons' clicks, keeps the chosen button and announces its
 * preview model. A select click goes straight to SelectBtn, whereas a video click goes through the
 * rewarded ad to Purchase, which fires the select click in turn. The selection itself lives in
 * GameData and is shared by all tabs, so buttons work out their look from there.
 */
#include "game/shop/character_category.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "game/data/game_data.h"
#include "game/data/strings_script.h"
#include "game/level/game_manager.h"
#include "game/shop/character_selection_btn.h"
#include "game/shop/shop_manager.h"
#include "game/ui/ui_manager.h"
#include "game/utilities/show.h"
#include "mediation/custom_ads_script.h"

namespace {
// An index outside the list, negative ones included, yields an empty reference instead of reading
// out of bounds.
template <class T>
engine::Ref<T> At(const std::vector<engine::Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : engine::Ref<T>{};
}
}  // namespace

void CharacterCategory::InitializeAllBtns(ShopManager& shop, int self) {
  engine::Ref<ShopManager> owner = shop.ref<ShopManager>();
  for (size_t i = 0; i < selectionBtns.size(); ++i) {
    engine::Ref<CharacterSelectionBtn> btn = selectionBtns[i];
    if (!btn) continue;
    btn->Initialize(type, static_cast<int>(i));
    // Looks the record up by index at each press. A stored pointer would dangle if the shop's
    // vector moved its elements or the shop went away.
    auto category = [owner, self]() -> CharacterCategory* {
      return owner && self < static_cast<int>(owner->categories.size()) ? &owner->categories[static_cast<size_t>(self)] : nullptr;
    };
    if (btn->selectBtn) btn->selectBtn->onClick.AddListener([category, btn] {
      if (CharacterCategory* c = category(); c && btn) c->SelectBtn(*btn);
      if (auto gm = GameManager::Instance) gm->UpdatePlayerSelection();
    });
    if (btn->videoBtn) btn->videoBtn->onClick.AddListener([category, owner, self, btn] {
      if (CharacterCategory* c = category(); c && btn) c->UnlockWithVideo(*owner, self, *btn);
    });
    if (btn->lockedBtn) btn->lockedBtn->onClick.AddListener([btn] {
      if (auto ui = UIManager::Instance; ui && btn) ui->ShowToast("UNLOCKS ON LEVEL " + std::to_string(btn->unlockLevel));
    });
    // Restores the saved choice when the tab is set up. This raises OnSelectNewCharacter, so a
    // listener added later misses it.
    if (btn->ID() == GameData::SelectedCharacter()) SelectBtn(*btn);
    btn->UpdateState();
  }
}

void CharacterCategory::Activate() {
  Show(scroller, true);
  Show(categorySelectedBase, true);
  // selectedBtn still names this tab's last choice after a character from another tab is picked;
  // the update compares it with the shared selection again.
  if (selectedBtn) selectedBtn->UpdateState();
}

void CharacterCategory::Deactivate() {
  Show(scroller, false);
  Show(categorySelectedBase, false);
  if (selectedBtn) selectedBtn->UpdateState();
}

// The new selection is saved first because UpdateState reads it: only then does the previous
// button drop its selected look. selectedBtn is set before the event, so listeners already find
// the new button there. They may receive an empty reference when the index has no preview model.
void CharacterCategory::SelectBtn(CharacterSelectionBtn& btn) {
  GameData::SetSelectedCharacter(btn.ID());
  engine::Ref<CharacterSelectionBtn> previous = selectedBtn;
  if (previous) previous->UpdateState();
  selectedBtn = btn.ref<CharacterSelectionBtn>();
  btn.UpdateState();
  OnSelectNewCharacter.Invoke(At(characters, btn.categoryIndex()));
}

void CharacterCategory::UnlockWithVideo(ShopManager& shop, int self, CharacterSelectionBtn& btn) {
  // Remembered outside the callback, which purchases whichever button was recorded last. Without
  // an ads instance the request ends here and nothing is unlocked.
  videoBtnReference = btn.ref<CharacterSelectionBtn>();
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  if (!ads) return;
  engine::Ref<ShopManager> owner = shop.ref<ShopManager>();
  ads->ShowRewardedVideo(StringsScript::UnlockCharacterBtn, [owner, self] {
    if (owner && self < static_cast<int>(owner->categories.size())) owner->categories[static_cast<size_t>(self)].UnlockWithVideo_Success();
  });
}

void CharacterCategory::UnlockWithVideo_Success() {
  // Purchase invokes the select button's click, and so reaches SelectBtn through the listener
  // bound in InitializeAllBtns.
  if (videoBtnReference) videoBtnReference->Purchase();
}

// Goes by the state each button stored at its last UpdateState; nothing is recomputed here.
std::vector<engine::Ref<CharacterSelectionBtn>> CharacterCategory::AvailableToUnlockBtns() const {
  std::vector<engine::Ref<CharacterSelectionBtn>> out;
  for (auto& btn : selectionBtns) {
    if (btn && btn->State() == SelectionBtnState::video) out.push_back(btn);
  }
  return out;
}

engine::Ref<engine::GameObject> CharacterCategory::GetUnlockPanelCharacter(int index) const { return At(unlockPanelCharacters, index); }

// The chosen button, the video reference and the event are left out, being set while the game
// runs.
void CharacterCategory::Describe(engine::StructBuilder<CharacterCategory>& b) {
  b.Field("name", &CharacterCategory::name);
  b.Field("type", &CharacterCategory::type);
  b.Field("unlockPrice", &CharacterCategory::unlockPrice);
  b.Field("categorySelectedBase", &CharacterCategory::categorySelectedBase);
  b.Field("scroller", &CharacterCategory::scroller);
  b.Field("selectionBtns", &CharacterCategory::selectionBtns);
  b.Field("characters", &CharacterCategory::characters);
  b.Field("unlockPanelCharacters", &CharacterCategory::unlockPanelCharacters);
}
