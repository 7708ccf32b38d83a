/*
 * Measures a drag from where the press began to where the pointer is now, and keeps it as an angle
 * and a direction. Setup supplies the hands, Enable picks one and fixes the origin, and
 * UpdateRotation then follows the pointer. Enable has to precede UpdateRotation, or the drag is
 * measured from an old origin.
 */
#include "game/player/arrow_pointer.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/input.h"

using engine::Vector3;

Vector3 ArrowPointer::Direction() const {
  return direction.normalized();
}

// A drag of 3 pixels across and 4 up has length 5 and passes the default minimum of 1; a press
// that has not moved has length 0 and fails.
bool ArrowPointer::IsValidInput() const { return engine::Vector2::Distance(originPos, currentPos) >= minInputMagnitude; }

void ArrowPointer::Setup(engine::Ref<engine::Transform> left, engine::Ref<engine::Transform> right) {
  leftHand = std::move(left);
  rightHand = std::move(right);
}

void ArrowPointer::Enable(Hand aimHand) {
  Vector3 p = engine::Input::mousePosition();
  originPos = {p.x, p.y};
  currentPos = originPos;  // a press without a drag is no shot
  if (aimHand == Hand::right) anchor = rightHand;
  else if (aimHand == Hand::left) anchor = leftHand;
  ShowArrow(true);
}

void ArrowPointer::UpdateRotation() {
  Vector3 p = engine::Input::mousePosition();
  currentPos = {p.x, p.y};
  // A drag of (30, 30) gives 45 degrees and a direction of about (0.71, 0.71); the drag's length
  // does not affect the direction.
  angle = std::atan2(currentPos.y - originPos.y, currentPos.x - originPos.x) * engine::kRad2Deg;
  direction = Vector3{std::cos(angle * engine::kDeg2Rad), std::sin(angle * engine::kDeg2Rad), 0};
  if (!arrowBase) return;
  // Without a hand to anchor to, the arrow is placed at this component's own position.
  engine::Transform& at = anchor ? *anchor : transform();
  arrowBase->SetPosition(at.position());
  arrowBase->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90 - angle));
}

void ArrowPointer::Disable() { ShowArrow(false); }

void ArrowPointer::ShowArrow(bool on) {
  if (arrowBase) arrowBase->gameObject().SetActive(on);
}

static engine::Registration<ArrowPointer> arrowPointerReg("ArrowPointer", [](auto& f) {
  f.Field("arrowBase", &ArrowPointer::arrowBase);
  f.Field("minInputMagnitude", &ArrowPointer::minInputMagnitude);
  f.Field("leftHand", &ArrowPointer::leftHand);
  f.Field("rightHand", &ArrowPointer::rightHand);
});
