#pragma once
// The primary pointer (mouse or touch), in screen pixels of the reference
// screen with the origin at the bottom left. The platform layer or a script
// feeds events; each frame turns them into press / held / release states.
#include <vector>

#include "engine/math.h"

namespace engine {

struct PointerEvent {
  enum class Kind { Down, Move, Up } kind;
  Vector2 position;
};

class InputState {
 public:
  void Push(PointerEvent e) { queue_.push_back(e); }
  // The phone's back button (Escape on a desktop), seen in the next frame.
  void PushBack() { backQueued_ = true; }
  // Folds the queued events into this frame's state.
  void BeginFrame();
  // The UI claims a press that landed on one of its elements: the game sees
  // neither that press nor its release.
  void ClaimPress() { claimed_ = true; downThisFrame_ = false; }
  bool claimed() const { return claimed_; }

  bool down() const { return downThisFrame_; }
  bool held() const { return held_ && !claimed_; }
  bool up() const { return upThisFrame_; }
  Vector2 position() const { return position_; }
  // Raw state, including presses the UI has claimed (for the UI itself).
  bool rawDown() const { return rawDown_; }
  bool rawUp() const { return rawUp_; }
  bool rawHeld() const { return held_; }
  bool backPressed() const { return back_; }

 private:
  std::vector<PointerEvent> queue_;
  Vector2 position_;
  bool held_ = false, downThisFrame_ = false, upThisFrame_ = false;
  bool rawDown_ = false, rawUp_ = false, claimed_ = false;
  bool backQueued_ = false, back_ = false;
};

struct Input {
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vector3 mousePosition();
  // The back button was pressed this frame.
  static bool backPressed();
  static InputState& state();
};

}  // namespace engine
