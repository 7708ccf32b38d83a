/*
 * Folds queued pointer events into one frame's state, which the static Input calls read from the
 * current runtime. Events replay in arrival order, so a quick tap can set both down and up in one
 * frame. Only button 0 exists; others report false.
 */
#include "engine/input.h"

#include "engine/runtime.h"

namespace engine {

void InputState::BeginFrame() {
  bool wasClaimed = claimed_;
  downThisFrame_ = upThisFrame_ = rawDown_ = rawUp_ = false;
  // Tests held_ before the queue is replayed, so a claim outlasts the frame of its release and
  // hides that release from up().
  if (!held_) claimed_ = false;
  for (const PointerEvent& e : queue_) {
    position_ = e.position;
    if (e.kind == PointerEvent::Kind::Down && !held_) {
      held_ = true;
      rawDown_ = downThisFrame_ = true;
      claimed_ = false;
    } else if (e.kind == PointerEvent::Kind::Up && held_) {
      held_ = false;
      rawUp_ = true;
      upThisFrame_ = !(claimed_ || (wasClaimed && !rawDown_));
    }
  }
  queue_.clear();
  back_ = backQueued_;
  backQueued_ = false;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && state().down(); }
bool Input::GetMouseButton(int button) { return button == 0 && state().held(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && state().up(); }
bool Input::backPressed() { return state().backPressed(); }
Vector3 Input::mousePosition() { return Vector3(state().position()); }
InputState& Input::state() { return Runtime::Current().input(); }

}  // namespace engine
