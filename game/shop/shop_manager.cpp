/*
 * Drives the shop's two screens, the character selection with its tabs and the offer of a single
 * character, on parts copied from a panel that is instantiated once. BuildPanel has to run before
 * those parts are used, so the entry points that can come first call it themselves. A tab click
 * moves activeCategory, and the random unlock, the price and the toast all read the category it
 * points to. Both ways of unlocking end in the button's Purchase. The two screens share one parent
 * for the models, which the unlock screen shifts and shrinks and ResetStage puts back.
 */
#include "game/shop/shop_manager.h"

#include <string>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/object_tree.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/cash/currency_manager.h"
#include "game/data/game_data.h"
#include "game/data/strings_script.h"
#include "game/shop/character_selection_btn.h"
#include "game/ui/ui_manager.h"
#include "game/utilities/show.h"
#include "mediation/custom_ads_script.h"

namespace {
void Toast(const std::string& message) {
  if (auto ui = UIManager::Instance) ui->ShowToast(message);
}
// An unassigned button is skipped, so a panel may leave one out. The listener holds a plain
// pointer to the shop, which therefore has to outlive the button; the panel is instantiated under
// the shop's own object.
void Bind(const engine::Ref<engine::Button>& button, ShopManager* shop, void (ShopManager::*handler)()) {
  if (button) button->onClick.AddListener([shop, handler] { (shop->*handler)(); });
}
}  // namespace

void ShopManager::Awake() {
  if (!Instance) Instance = ref<ShopManager>();
}

void ShopManager::BuildPanel() {
  if (built_ || !panel) return;
  // Set before the work starts, so a call that comes back here during the build returns at once
  // instead of making a second panel.
  built_ = true;
  engine::Ref<engine::GameObject> go = engine::Instantiate(panel.resource, &transform());
  auto parts = go ? go->GetComponent<ShopPanel>() : engine::Ref<ShopPanel>{};
  if (!parts) throw engine::ContentError(panel.path + ": the shop panel's root has no ShopPanel");
  // Copies only the ShopScreenParts half of the panel component. The references still point at the
  // same scene objects, but categories is a vector held by value, so from here on the shop works
  // on its own entries.
  static_cast<ShopScreenParts&>(*this) = *parts;
  if (characterModalsParent) {
    // Read before anything shifts the stage; ResetStage and the unlock screen both measure from
    // this value.
    if (auto rect = characterModalsParent->GetComponent<engine::RectTransform>()) stageHome_ = rect->anchoredPosition;
  }
  for (size_t i = 0; i < categoryBtns.size(); ++i) {
    if (categoryBtns[i]) categoryBtns[i]->onClick.AddListener([this, i] { OnClickSelectCategoryBtn(static_cast<int>(i)); });
  }
  Bind(closeBtn, this, &ShopManager::CloseCharacterSelectionPanel);
  Bind(unlockRandomWithCashBtn, this, &ShopManager::OnClickUnlockRandomWithCashBtn);
  Bind(unlockRandomWithVideoBtn, this, &ShopManager::OnClickUnlockRandomWithVideoBtn);
  Bind(unlockBtn, this, &ShopManager::OnClickUnlockBtn);
  Bind(unlockOnVideoBtn, this, &ShopManager::OnClickUnlockOnVideoBtn);
  Bind(loseBtn, this, &ShopManager::OnClickLoseBtn);
  InitializeCategories();
  SelectPreviousCategory();
}

void ShopManager::InitializeCategories() {
  for (size_t i = 0; i < categories.size(); ++i) {
    CharacterCategory& c = categories[i];
    c.name = engine::EnumName(c.type);
    c.OnSelectNewCharacter.AddListener([this](const engine::Ref<engine::GameObject>& model) { UpdateCharacterGfx(model); });
    c.InitializeAllBtns(*this, static_cast<int>(i));
  }
}

// Uses the category's enum value as a position in categories, which holds only while entry i has
// type i.
void ShopManager::SelectPreviousCategory() { OnClickSelectCategoryBtn(static_cast<int>(GameData::SelectedCharacter().category)); }

// Gives null while activeCategory is -1 or out of range. The pointer goes into the vector, so it
// must not be kept across a change to categories.
CharacterCategory* ShopManager::ActiveCategory() {
  return activeCategory >= 0 && activeCategory < static_cast<int>(categories.size()) ? &categories[static_cast<size_t>(activeCategory)]
                                                                                      : nullptr;
}

void ShopManager::ResetStage() {
  if (!characterModalsParent) return;
  if (auto rect = characterModalsParent->GetComponent<engine::RectTransform>()) rect->anchoredPosition = stageHome_;
  characterModalsParent->transform().SetLocalPosition(engine::Vector3::zero());
  characterModalsParent->transform().SetLocalScale(engine::Vector3::one());
}

void ShopManager::CharacterSelectionPanel() {
  BuildPanel();
  Show(PlayerShadow, true);
  ResetStage();
  Show(activeCharacter, true);  // the unlock screen may have hidden it
  Show(characterSelection, true);
  if (auto cash = CurrencyManager::Instance) cash->ShowGfx();
}

void ShopManager::CloseCharacterSelectionPanel() { Show(characterSelection, false); }

void ShopManager::OnClickSelectCategoryBtn(int categoryIndex) {
  if (categoryIndex < 0 || categoryIndex >= static_cast<int>(categories.size())) return;  // a tab without a category
  // The old tab is closed while activeCategory still names it; after the assignment ActiveCategory
  // would return the new one. Clicking the open tab again closes and reopens it.
  if (CharacterCategory* current = ActiveCategory()) current->Deactivate();
  activeCategory = categoryIndex;
  CharacterCategory& c = categories[static_cast<size_t>(categoryIndex)];
  c.Activate();
  if (randomUnlockPriceText) randomUnlockPriceText->text = std::to_string(c.unlockPrice);
}

void ShopManager::UpdateCharacterGfx(const engine::Ref<engine::GameObject>& character) {
  // Hiding comes before showing, so passing the model that is already active leaves it visible;
  // the other way round it would end up hidden.
  Show(activeCharacter, false);
  activeCharacter = character;
  Show(activeCharacter, true);
}

bool ShopManager::AnyToUnlock() {
  CharacterCategory* c = ActiveCategory();
  if (c && !c->AvailableToUnlockBtns().empty()) return true;
  Toast(StringsScript::KEEP_PLAYING_TO_UNLOCK);
  return false;
}

void ShopManager::OnClickUnlockRandomWithCashBtn() {
  if (!AnyToUnlock()) return;
  // AnyToUnlock returned true, so there is an active category to dereference. The price is copied
  // here and into the callback, so the amount charged is the one checked against the balance. A
  // balance equal to the price is enough.
  int price = ActiveCategory()->unlockPrice;
  auto cash = CurrencyManager::Instance;
  if (!cash || cash->Amount() < price) {
    Toast(StringsScript::NOT_ENOUGH_CASH);
    return;
  }
  // The cash leaves the balance only once the pick has ended.
  StartCoroutine(AnimateRandomSelection([price] {
    if (auto c = CurrencyManager::Instance) c->Deduct(price, 0);
  }));
}

void ShopManager::OnClickUnlockRandomWithVideoBtn() {
  if (!AnyToUnlock()) return;
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  if (!ads) return;
  // The ad ends at some later time, so the callback holds a reference it can test rather than a
  // bare this.
  engine::Ref<ShopManager> self = ref<ShopManager>();
  ads->ShowRewardedVideo(StringsScript::RandomUnlock, [self] {
    if (self) self->OnUnlockRandomWithVideo_Success();
  });
}

// An empty callback: the video was the payment, so no cash is deducted when the pick ends.
void ShopManager::OnUnlockRandomWithVideo_Success() { StartCoroutine(AnimateRandomSelection({})); }

// The callback is taken by value because the coroutine suspends: a reference to the caller's
// temporary would dangle after the first wait. The candidates are likewise gathered once, before
// the run.
engine::Task ShopManager::AnimateRandomSelection(std::function<void()> OnAnimationComplete) {
  CharacterCategory* category = ActiveCategory();
  if (!category) co_return;
  std::vector<engine::Ref<CharacterSelectionBtn>> candidates = category->AvailableToUnlockBtns();
  if (candidates.empty()) co_return;
  picking_ = true;
  if (canvasGroup) canvasGroup->interactable = false;
  engine::Ref<CharacterSelectionBtn> pick;
  float passed = 0;
  const float duration = 1;
  // Sums in single precision: the tenth step passes 1, so ten picks show.
  do {
    engine::Ref<CharacterSelectionBtn> next = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // Each round draws afresh, so the same button can come up twice in a row. Clearing the old
    // border before setting the new one keeps it lit in that case.
    if (pick) pick->ShowAnimationBorder(false);
    if (next) next->ShowAnimationBorder(true);
    pick = next;
    co_await engine::WaitForSeconds(0.1f);
    passed += 0.1f;
  } while (duration > passed);
  // The button highlighted last is the one unlocked: the run is the draw itself, not a show for a
  // choice made beforehand.
  if (pick) pick->Purchase();
  if (OnAnimationComplete) OnAnimationComplete();
  if (canvasGroup) canvasGroup->interactable = true;
  picking_ = false;
}

void ShopManager::ShowCharacterUnlockScreen(CharacterSelectionBtn& btnToUnlock) {
  BuildPanel();
  if (characterModalsParent) {
    // Clears the stage of every model, the shop's preview included, so only the offered character
    // is seen.
    for (engine::Transform* child : characterModalsParent->transform().children()) child->gameObject().SetActive(false);
  }
  unlockOnVideoReference = btnToUnlock.ref<CharacterSelectionBtn>();
  for (CharacterCategory& c : categories) {
    if (c.type != btnToUnlock.categoryType()) continue;
    activeUnlockScreenCharacter = c.GetUnlockPanelCharacter(btnToUnlock.categoryIndex());
    Show(activeUnlockScreenCharacter, true);
    break;
  }
  if (btnToUnlock.unlockWithoutAd) {
    // On a second free offer these references may already be empty, hence the test before each
    // Destroy.
    for (auto& go : hideOnFreeUnlock) {
      if (go) runtime().Destroy(*go);  // gone for the rest of the scene
    }
    for (auto& go : showOnFreeUnlock) Show(go, true);
  }
  if (characterModalsParent) {
    // Added to the stored home, not to the current position, so opening the screen twice does not
    // shift the models twice.
    if (auto rect = characterModalsParent->GetComponent<engine::RectTransform>()) rect->anchoredPosition = stageHome_ + unlockScreenOffset;
    characterModalsParent->transform().SetLocalScale(engine::Vector3::one() * 0.8f);
  }
  Show(PlayerShadow, false);
  Show(characterUnlock, true);
  Show(characterSelection, true);
  if (auto cash = CurrencyManager::Instance) cash->HideGfx();
}

void ShopManager::OnClickUnlockBtn() { UnlockOnVideo_Success(); }

void ShopManager::OnClickUnlockOnVideoBtn() {
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  if (!ads) return;
  engine::Ref<ShopManager> self = ref<ShopManager>();
  ads->ShowRewardedVideo(StringsScript::UnlockCharacterScreen, [self] {
    if (self) self->UnlockOnVideo_Success();
  });
}

void ShopManager::UnlockOnVideo_Success() {
  if (unlockOnVideoReference) unlockOnVideoReference->Purchase();
  CloseCharacterUnlockPanel();
}

void ShopManager::OnClickLoseBtn() { CloseCharacterUnlockPanel(); }

void ShopManager::CloseCharacterUnlockPanel() {
  Show(characterUnlock, false);
  Show(characterSelection, false);
  Show(activeUnlockScreenCharacter, false);
  ResetStage();
  Show(PlayerShadow, true);
}

// Finds the nearest unlock level on each side of the displayed level, across all categories. With
// buttons at 1, 3, 7 and 9 and level 5, previous is 3 and next is 7; at level 7 they are 7 and 9,
// since a level just reached counts as previous. With nothing behind, the start is 0.
FillerData ShopManager::GetFillerData() {
  BuildPanel();  // the buttons hold the catalogue
  int level = GameData::DisplayLevelNumber();
  engine::Ref<CharacterSelectionBtn> next, previous;
  for (const CharacterCategory& c : categories) {
    for (const auto& btn : c.selectionBtns) {
      if (!btn) continue;
      // Ties keep the first one walked.
      if (btn->unlockLevel > level) {
        if (!next || btn->unlockLevel - level < next->unlockLevel - level) next = btn;
      } else if (!previous || level - btn->unlockLevel < level - previous->unlockLevel) {
        previous = btn;
      }
    }
  }
  FillerData data;
  data.previousUnlockLevel = previous ? previous->unlockLevel : 0;
  // An owned next character leaves data.next empty; the search does not go on to a later one.
  if (next && !next->IsPurchased()) data.next = next;
  return data;
}

static engine::Registration<ShopManager> shopManagerReg("ShopManager", [](auto& f) { f.Field("panel", &ShopManager::panel); });
