#pragma once
// One selectable character under the hero: its animation state machine, the
// hand points the web leaves from, its rag-doll bodies and its IK solvers.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/ik.h"
#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/data/game_data.h"
#include "game/data/game_enums.h"

class PlayerModel : public engine::Component {
 public:
  static constexpr int kPartCount = 11;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> leftHandPos;
  engine::Ref<engine::Transform> rightHandPos;
  std::vector<engine::Ref<engine::Rigidbody>> parts;  // the rag-doll bodies
  engine::Ref<engine::Transform> deathFxSpawnPoint;   // the hips bone
  engine::Ref<engine::ArmIK> fullBodyIK;
  engine::Ref<engine::LookAtIK> lookAtIK;
  int index = 0;
  CharacterCategoryType type = CharacterCategoryType::common;
  bool validate = false;  // runs the model check once when the model loads

  // The identity stored as the selected character and shared with the shop.
  CharacterId ID() const { return {type, index}; }

  // The model check: fills a missing animator and IK from the model's own
  // components, collects and sets up the 11 rag-doll parts, finds or makes the
  // hand points and points deathFxSpawnPoint at the hips. Clears validate.
  void RunModelCheck();

  // What a complete model still lacks, one line per fault; empty when complete.
  std::vector<std::string> Problems() const;

  void Awake() override;
};
