/*
 * Completes a character model from its own hierarchy and reports what is still lacking. Awake runs
 * the check only when validate is set; the check fills gaps, prepares the rag-doll bodies and
 * clears the flag. Problems changes nothing and repairs nothing, so it describes the model as the
 * check, or the content, left it.
 */
#include "game/player/player_model.h"

#include "engine/anim/animator_controller.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "game/data/strings_script.h"
#include "game/player/player_animator.h"

static engine::Registration<PlayerModel> playerModelReg("PlayerModel", [](auto& f) {
  f.Field("animator", &PlayerModel::animator);
  f.Field("leftHandPos", &PlayerModel::leftHandPos);
  f.Field("rightHandPos", &PlayerModel::rightHandPos);
  f.Field("parts", &PlayerModel::parts);
  f.Field("deathFxSpawnPoint", &PlayerModel::deathFxSpawnPoint);
  f.Field("fullBodyIK", &PlayerModel::fullBodyIK);
  f.Field("lookAtIK", &PlayerModel::lookAtIK);
  f.Field("index", &PlayerModel::index);
  f.Field("modelType", &PlayerModel::type);  // "type" names the component in content
  f.Field("validate", &PlayerModel::validate);
});

namespace {

// Turns a failed search into an empty reference, so callers test just the reference.
engine::Ref<engine::Transform> FindBone(engine::Transform& root, const std::string& name) {
  engine::Transform* t = root.FindDeep(name);
  return t ? t->ref() : engine::Ref<engine::Transform>{};
}

}  // namespace

void PlayerModel::Awake() {
  if (validate) RunModelCheck();
}

void PlayerModel::RunModelCheck() {
  engine::GameObject& go = gameObject();
  engine::Transform& root = transform();
  if (!animator) animator = go.GetComponent<engine::Animator>();
  if (!fullBodyIK) fullBodyIK = go.GetComponent<engine::ArmIK>();
  if (!lookAtIK) lookAtIK = go.GetComponent<engine::LookAtIK>();

  // The listed parts are kept only if there are exactly kPartCount and none is empty; a single gap
  // discards the list and collects the bodies anew. The new count is not checked here, Problems
  // reports it.
  bool allParts = parts.size() == kPartCount;
  for (auto& p : parts) allParts = allParts && p;
  if (!allParts) {
    parts.clear();
    go.GetComponentsInChildren(parts, true);
  }
  for (auto& p : parts) {
    if (!p) continue;
    p->mass = 1;
    // Kinematic bodies ignore forces, so the rag doll does not pull against the animation until
    // something releases it. The frozen z keeps it in the plane of play, and continuous detection
    // keeps fast limbs from passing through thin colliders.
    p->isKinematic = true;
    p->constraints = engine::RigidbodyConstraints::FreezePositionZ;
    p->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
  }

  // Tries the reference already set, then an object with the point's name, and only then creates
  // one for the hand bone. Because of the search by name, a repeated check finds the earlier point
  // instead of adding a second. With no hand bone either, the point stays empty.
  auto handPoint = [&](engine::Ref<engine::Transform>& point, const std::string& name, const std::string& bone) {
    if (!point) point = FindBone(root, name);
    if (!point) {
      if (auto hand = FindBone(root, bone)) point = runtime().CreateObject(name, hand.get()).transform().ref();
    }
    if (point) {
      // Applies to points that already existed as well, so an offset set in content is lost.
      point->SetLocalPosition(engine::Vector3::zero());
      point->SetLocalRotation(engine::Quaternion::identity());
    }
  };
  handPoint(leftHandPos, StringsScript::LeftHandPos, StringsScript::mixamorig_LeftHand);
  handPoint(rightHandPos, StringsScript::RightHandPos, StringsScript::mixamorig_RightHand);

  // Unlike the references above, this one is replaced even when already set, and becomes empty if
  // the model has no hips bone.
  deathFxSpawnPoint = FindBone(root, StringsScript::mixamorig_Hips);
  validate = false;
}

std::vector<std::string> PlayerModel::Problems() const {
  std::vector<std::string> out;
  if (!animator) {
    out.push_back("no animator");
  } else if (!animator->controller) {
    out.push_back("the animator has no controller");
  } else {
    const engine::AnimatorController& c = *animator->controller;
    for (const std::string& trigger : PlayerAnimator::AllTriggers()) {
      int i = c.FindParameter(engine::AnimatorParameterId(trigger));
      // A parameter with the right name but another type counts as missing too.
      if (i < 0 || c.parameters[i].type != engine::AnimatorParameterType::Trigger) {
        out.push_back("the animator defines no trigger '" + trigger + "'");
      }
    }
  }
  int bodies = 0;
  for (auto& p : parts) bodies += p ? 1 : 0;
  // Empty entries do not count as bodies: a list of 11 with one gap has 10 and is reported.
  if (bodies != kPartCount || parts.size() != kPartCount) {
    out.push_back("it has " + std::to_string(bodies) + " rag-doll parts, not " + std::to_string(kPartCount));
  }
  if (!leftHandPos) out.push_back("no left hand point");
  if (!rightHandPos) out.push_back("no right hand point");
  if (!deathFxSpawnPoint) out.push_back("no hips bone");
  // The arms are examined only when the solver exists, so one cause gives one line.
  if (!fullBodyIK) {
    out.push_back("no arm IK");
  } else if (!fullBodyIK->leftArm.complete() || !fullBodyIK->rightArm.complete()) {
    out.push_back("the arm IK lacks a bone");
  }
  if (!lookAtIK || !lookAtIK->head) out.push_back("no head look-at IK");
  return out;
}
