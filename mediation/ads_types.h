#pragma once
// The ad layer's enumerations, values in their binding order.
#include "engine/field_codec.h"

namespace TarnwickMediation {

enum class InterstitialType { Admob = 0, Mediation = 1 };
enum class BannerPosition { TopCenter = 0, BottomCenter = 1, TopLeft = 2, TopRight = 3 };
enum class BannerType { NONE = 0, SimpleBanner = 1, SqaureBanner = 2, Both = 3 };
enum class AdsType { Admob = 0, Mediation = 1 };
enum class AdFormat { AppOpen = 0, Banner = 1, SqaureBanner = 2, Interstitial = 3, Rewarded = 4, RewardedIntersititial = 5 };
enum class MissionOverValue { Win = 0, lose = 1 };

}  // namespace TarnwickMediation

template <>
struct engine::EnumNames<TarnwickMediation::BannerPosition> {
  static constexpr std::array names{"TopCenter", "BottomCenter", "TopLeft", "TopRight"};
};
template <>
struct engine::EnumNames<TarnwickMediation::AdFormat> {
  static constexpr std::array names{"AppOpen", "Banner", "SqaureBanner", "Interstitial", "Rewarded", "RewardedIntersititial"};
};
template <>
struct engine::EnumNames<TarnwickMediation::BannerType> {
  static constexpr std::array names{"NONE", "SimpleBanner", "SqaureBanner", "Both"};
};

namespace TarnwickMediation {

// Cash the ad layer pays the player (the resume offer's reward), published on
// the runtime's event channel; the game's cash manager adds it after `delay`
// seconds, and without one nothing is added.
struct AdCashReward {
  int amount = 0;
  float delay = 0;
};

}  // namespace TarnwickMediation
