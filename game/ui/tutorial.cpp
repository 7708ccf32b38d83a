/*
 * Plays the hint card's frames and runs the pointing hand as a tween sequence that starts itself
 * again. Setup picks the card and the two transforms, Show opens it, Update advances the frames,
 * and the continue button sets the gameplay state to play and calls AnimateHand. Each pass of the
 * hand starts the next on completion, and the chain stops at the first pass that finds this object
 * inactive, as it is after Hide.
 */
#include "game/ui/tutorial.h"

#include "engine/anim/animation.h"
#include "engine/anim/tweens.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/data/strings_script.h"

using engine::Vector2;

void Tutorial::Awake() {
  if (continueBtn) continueBtn->onClick.AddListener([this] { OnClickContinueBtn(); });
}

void Tutorial::Setup(engine::Ref<engine::Transform> p, engine::Ref<engine::Transform> t, int i) {
  player = std::move(p);
  target = std::move(t);
  // An index outside the list keeps the earlier frames and hint, though player and target have
  // already been replaced.
  if (i >= 0 && i < static_cast<int>(tutorials.size())) {
    activeTutorialFrames = tutorials[static_cast<size_t>(i)].frames;
    if (hintText) hintText->text = tutorials[static_cast<size_t>(i)].hint;
  }
}

void Tutorial::Show() {
  gameObject().SetActive(true);
  if (animationPlayer) animationPlayer->Play(StringsScript::Tutorial_Start);
}

void Tutorial::Hide() { gameObject().SetActive(false); }

void Tutorial::UpdateVideoImage() {
  if (activeTutorialFrames.empty()) return;
  if (targetImage) targetImage->sprite = activeTutorialFrames[static_cast<size_t>(index)];
  // A frame is due once 1 / fps seconds have built up, 0.05 at 20 fps. The timer goes back to 0,
  // dropping any excess, so one call advances by one frame at most; with fps at 0 or below the
  // picture stands still.
  if (fps > 0 && elapsedTime >= 1.0f / static_cast<float>(fps)) {
    ++index;
    elapsedTime = 0;
  }
  elapsedTime += engine::Time::deltaTime();
  // With 12 frames, index 12 goes back to 0 here, before the next call reads the list.
  if (index >= static_cast<int>(activeTutorialFrames.size())) index = 0;
}

void Tutorial::OnClickContinueBtn() {
  if (animationPlayer) animationPlayer->Play(StringsScript::Tutorial_Adjust);
  if (handTutorial) handTutorial->gameObject().SetActive(true);
  GameData::GameplayState = GameplayState::play;
  AnimateHand();
}

namespace {
Vector2 ToScreen(const engine::Ref<engine::Transform>& t) {
  auto cam = engine::Camera::main();
  // Without a transform or a main camera the result is a default Vector2, so callers need no check
  // of their own.
  if (!t || !cam) return {};
  return cam->WorldToScreenPoint(t->position()).xy();
}
}  // namespace

Vector2 Tutorial::PlayerScreenPosition() const { return ToScreen(player); }
Vector2 Tutorial::TargetScreenPosition() const { return ToScreen(target); }

// The hand is anchored at the screen's lower left corner, so its anchored
// position is a point in reference-screen pixels.
void Tutorial::PlaceHand(Vector2 screen) {
  if (!handTutorial) return;
  if (auto rect = handTutorial->gameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = screen;
}

Vector2 Tutorial::HandPosition() const {
  auto rect = handTutorial ? handTutorial->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->anchoredPosition : Vector2{};
}

void Tutorial::AnimateHand() {
  if (!handTutorial || !handImage || !gameObject().activeInHierarchy()) return;  // hidden: the loop ends
  // The previous pass faded the image to alpha 0, so it has to be made opaque again before the
  // hand moves.
  handImage->color = engine::Color::white();
  PlaceHand(PlayerScreenPosition());
  auto& tweens = engine::Tweens::Current();
  // Both ends are fixed as the pass begins; a target that moves during the glide is followed only
  // from the next pass on. The start is read back after PlaceHand has put the hand on the player.
  Vector2 from = HandPosition(), to = TargetScreenPosition();
  // The glide runs a fraction from 0 to 1 along the line from hero to target.
  auto& glide = tweens.Float([] { return 0.0f; }, [this, from, to](float v) { PlaceHand(from + (to - from) * v); },
                             1.0f, duration);
  // Linear easing keeps the hand's speed even: with a duration of 2 it is at the middle of the
  // line after one second.
  glide.SetEase(engine::Ease::Linear).SetLink(handTutorial->gameObject());
  // The fade's two callbacks hold this Ref and test it, so they do nothing harmful to an image
  // that has gone.
  engine::Ref<engine::Image> image = handImage;
  auto& fade = tweens.Fade([image] { return image ? image->color : engine::Color::clear(); },
                           [image](engine::Color c) {
                             if (image) image->color = c;
                           },
                           0.0f, 0.5f);
  fade.SetLink(handImage->gameObject());
  // The fade follows the glide, so a pass lasts duration plus 0.5 seconds, 2.5 by default.
  auto& loop = tweens.Sequence().Append(glide).Append(fade);
  loop.SetLink(gameObject());
  // Each pass builds a new sequence, which is how the screen positions get measured again and how
  // the check at the top gets its chance to end the chain.
  loop.OnComplete([this] { AnimateHand(); });
}

void Tutorials::Describe(engine::StructBuilder<Tutorials>& b) {
  // This label plays no part in choosing a card: Setup goes by position in the list.
  b.Field("level", &Tutorials::level);
  b.Field("hint", &Tutorials::hint);
  b.Field("frames", &Tutorials::frames);
}

static engine::Registration<Tutorial> tutorialReg("Tutorial", [](auto& f) {
  f.Field("animationPlayer", &Tutorial::animationPlayer);
  f.Field("handTutorial", &Tutorial::handTutorial);
  f.Field("handImage", &Tutorial::handImage);
  f.Field("duration", &Tutorial::duration);
  f.Field("targetImage", &Tutorial::targetImage);
  f.Field("hintText", &Tutorial::hintText);
  f.Field("fps", &Tutorial::fps);
  f.Field("tutorials", &Tutorial::tutorials);
  f.Field("continueBtn", &Tutorial::continueBtn);
});
