#pragma once
// The level-complete screen's progress towards the next character that
// levels unlock: the first Fill shows the fill of the level just won, the
// next animates one more level's worth, and a full filler opens the shop's
// unlock screen for that character.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "game/shop/shop_manager.h"

namespace engine {
class Animation;
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine
class CharacterPreview;

class CharacterFiller : public engine::Component {
 public:
  engine::Ref<ShopManager> shopManager;
  engine::Ref<engine::Text> fillText;
  engine::Ref<engine::Image> characterImage;      // filled from 0 to 1
  engine::Ref<engine::Image> characterImageBase;  // the same picture, unfilled, behind it
  engine::Ref<CharacterPreview> characterPreview;  // the next character, drawn from its model
  float fillAnimationTime = 1;
  engine::Ref<engine::GameObject> fillerGfx;
  engine::Ref<engine::AudioSource> fillerSfx;
  // The screen's clip that calls Fill (its events named "Fill").
  engine::Ref<engine::Animation> fillEvents;
  FillerData fillerData;
  bool isFillerAvailable = false;
  bool updatedFiller = false;

  void Awake() override;
  void Start() override;

  void Fill();
  void UpdateFillData();
  engine::Task FillAnimation();
  float GetFillByLevel(int level) const;

 private:
  void ShowFill(float amount);
};
