#pragma once
// Turns a press-and-drag into an aiming direction in the level plane and shows
// the arrow at the aiming hand while the finger is down. The web goes the way
// the finger is dragged.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/data/game_enums.h"

class ArrowPointer : public engine::Component {
 public:
  engine::Ref<engine::Transform> arrowBase;  // the arrow graphic, pointing along its local up
  float minInputMagnitude = 1;               // shortest drag (screen pixels) that fires
  engine::Ref<engine::Transform> anchor;     // the hand the arrow is drawn at
  engine::Vector2 originPos;                 // where the press began
  engine::Vector2 currentPos;                // the pointer at the last update
  engine::Ref<engine::Transform> leftHand;
  engine::Ref<engine::Transform> rightHand;
  float angle = 0;                           // degrees, counter-clockwise from screen right
  engine::Vector3 direction;

  engine::Vector3 Direction() const;
  bool IsValidInput() const;

  void Setup(engine::Ref<engine::Transform> left, engine::Ref<engine::Transform> right);
  void Enable(Hand aimHand);
  void UpdateRotation();
  // Hides the arrow; the drag is kept, so Direction and IsValidInput still read it.
  void Disable();

 private:
  void ShowArrow(bool on);
};
