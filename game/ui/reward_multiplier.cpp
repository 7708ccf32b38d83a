/*
 * Turns the needle clip's events into a current factor and passes the chosen factor to the game
 * manager. Awake wires events and buttons, OnEnable writes the label amounts, and each Multiplier
 * event stores the factor that a later claim press hands on. The payout comes back through a
 * callback into OnClaimReward, so the burst and the button lock wait for the manager and not for
 * the press.
 */
#include "game/ui/reward_multiplier.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/ui/cash_reward_animation.h"

void RewardMultiplier::Awake() {
  if (_animation) {
    _animation->SetEventHandler("Multiplier", [this](const engine::AnimationEvent& e) { Multiplier(e.intParameter); });
    _animation->SetEventHandler("PlaySfx", [this] { PlaySfx(); });
  }
  if (claimBtn) claimBtn->onClick.AddListener([this] { OnClickClaimRewardBtn(); });
  if (noThanksBtn) noThanksBtn->onClick.AddListener([this] { OnClickNoThanksBtn(); });
}

void RewardMultiplier::OnEnable() {
  auto gm = GameManager::Instance;
  int reward = gm ? gm->GetLevelRewardValue() : 0;
  for (size_t i = 0; i < rewardTexts.size(); ++i) {
    // Label i shows the reward times i + 1, so a reward of 50 reads 50, 100, 150. With no game
    // manager the reward is 0 and so is each label.
    if (rewardTexts[i]) rewardTexts[i]->text = std::to_string(reward * static_cast<int>(i + 1));
  }
}

void RewardMultiplier::Multiplier(int factor) {
  // The needle clip names the zones 1..labels; another number is a slip of the clip and is passed over.
  if (factor < 1 || factor > static_cast<int>(rewardTexts.size())) return;
  multiplier = factor;
  if (adBanner) adBanner->SetActive(factor != 1);
  for (auto& label : rewardTexts) {
    if (label) label->gameObject().SetActive(false);
  }
  // Factors count from 1 and labels from 0, so factor 3 lights rewardTexts[2], the only label left
  // visible after the loop above.
  if (auto& label = rewardTexts[static_cast<size_t>(factor - 1)]) label->gameObject().SetActive(true);
}

void RewardMultiplier::PlaySfx() {
  if (sfx) sfx->Play();
  if (auto gm = GameManager::Instance) gm->Vibrate(services::HapticType::SoftImpact);
}

void RewardMultiplier::Claim(int factor) {
  if (_animation) _animation->SetEnabled(false);  // the needle stops where it is
  // The callback may run after this widget is gone, so it carries a Ref and tests it instead of
  // capturing this.
  engine::Ref<RewardMultiplier> self = ref<RewardMultiplier>();
  if (auto gm = GameManager::Instance) gm->ClaimReward(factor, [self] {
    if (self) self->OnClaimReward();
  });
}

// Pays the last factor the clip reported; before the first event that is the field's own value, 1
// by default.
void RewardMultiplier::OnClickClaimRewardBtn() { Claim(multiplier); }
void RewardMultiplier::OnClickNoThanksBtn() { Claim(1); }

void RewardMultiplier::OnClaimReward() {
  if (cashAnimation) cashAnimation->Burst();
  // Paid once: neither button answers again.
  if (claimBtn) claimBtn->interactable = false;
  if (noThanksBtn) noThanksBtn->interactable = false;
}

static engine::Registration<RewardMultiplier> rewardMultiplierReg("RewardMultiplier", [](auto& f) {
  f.Field("multiplier", &RewardMultiplier::multiplier);
  f.Field("rewardText", &RewardMultiplier::rewardText);
  f.Field("rewardTexts", &RewardMultiplier::rewardTexts);
  f.Field("adBanner", &RewardMultiplier::adBanner);
  f.Field("_animation", &RewardMultiplier::_animation);
  f.Field("sfx", &RewardMultiplier::sfx);
  f.Field("claimBtn", &RewardMultiplier::claimBtn);
  f.Field("noThanksBtn", &RewardMultiplier::noThanksBtn);
  f.Field("cashAnimation", &RewardMultiplier::cashAnimation);
});
