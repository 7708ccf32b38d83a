#pragma once
// The reward widget of the level-complete screen: a needle sweeps over zones
// labelled with the level's reward times 1, 2, 3...; its clip reports the
// zone under it (Multiplier) and ticks (PlaySfx). Claim takes the factor
// under the needle (above 1 it costs a rewarded video), no-thanks the plain
// reward; once paid, the cash burst plays and both buttons go quiet.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animation;
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine
class CashRewardAnimation;

class RewardMultiplier : public engine::Component {
 public:
  int multiplier = 1;
  engine::Ref<engine::Text> rewardText;
  std::vector<engine::Ref<engine::Text>> rewardTexts;  // label i: factor i + 1
  engine::Ref<engine::GameObject> adBanner;
  engine::Ref<engine::Animation> _animation;
  engine::Ref<engine::AudioSource> sfx;
  engine::Ref<engine::Button> claimBtn;
  engine::Ref<engine::Button> noThanksBtn;
  engine::Ref<CashRewardAnimation> cashAnimation;

  void Awake() override;
  void OnEnable() override;

  void Multiplier(int factor);
  void PlaySfx();
  void OnClickClaimRewardBtn();
  void OnClickNoThanksBtn();
  void OnClaimReward();

 private:
  void Claim(int factor);
};
