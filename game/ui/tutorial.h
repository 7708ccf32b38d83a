#pragma once
// The tutorial overlay: after the play button of a tutorial level, a card with
// a hint and a looping frame-by-frame video of the move to learn. Its continue
// button starts play and sends a pointing hand from the hero to the target
// (the level's first enemy) again and again, until the first enemy dies.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render/sprite.h"
#include "engine/transform.h"

namespace engine {
class Animation;
class Button;
class Image;
class Text;
}  // namespace engine

struct Tutorials {
  std::string level;  // a label for the designer
  std::string hint;
  std::vector<engine::SpritePtr> frames;
  static void Describe(engine::StructBuilder<Tutorials>& b);
};

class Tutorial : public engine::Component {
 public:
  engine::Ref<engine::Animation> animationPlayer;
  engine::Ref<engine::Transform> handTutorial;
  engine::Ref<engine::Image> handImage;
  float duration = 2;
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Image> targetImage;
  engine::Ref<engine::Text> hintText;
  int fps = 20;
  std::vector<Tutorials> tutorials;
  std::vector<engine::SpritePtr> activeTutorialFrames;
  int index = 0;
  float elapsedTime = 0;
  engine::Ref<engine::Button> continueBtn;

  void Awake() override;
  void Update() override { UpdateVideoImage(); }

  void Setup(engine::Ref<engine::Transform> player, engine::Ref<engine::Transform> target, int index);
  void Show();
  void Hide();
  void OnClickContinueBtn();
  void AnimateHand();
  engine::Vector2 PlayerScreenPosition() const;
  engine::Vector2 TargetScreenPosition() const;

 private:
  void UpdateVideoImage();
  void PlaceHand(engine::Vector2 screen);
  engine::Vector2 HandPosition() const;
};
