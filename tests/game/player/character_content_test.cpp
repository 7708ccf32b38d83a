// Every character in content/Characters loads, passes the model check, and
// behaves as a rag doll once its animation stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/object_tree.h"
#include "engine/physics/physics.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/player/player_animator.h"
#include "game/player/player_model.h"
#include "tests/support/engine_checks.h"

using namespace engine;

namespace {

// Gives resource names as Resources::Load takes them, without the extension, such as
// "Characters/epic 1". They are sorted because a directory is iterated in no specified order.
std::vector<std::string> CharacterResources(Runtime& rt) {
  std::vector<std::string> out;
  for (auto& entry : std::filesystem::directory_iterator(rt.resources().root() / "Characters")) {
    if (entry.path().extension() == ".json") out.push_back("Characters/" + entry.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

TEST(CharacterContent, EveryCharacterPassesTheModelCheck) {
  Runtime rt(Strict());
  std::vector<std::string> files = CharacterResources(rt);
  // Nine names are required, three in each category. Further files are allowed, and the loop below
  // puts them through the same checks.
  for (const char* category : {"common", "rare", "epic"}) {
    for (int index = 0; index < 3; ++index) {
      std::string name = "Characters/" + std::string(category) + " " + std::to_string(index);
      EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name << " is missing";
    }
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Ref<GameObject> go = Instantiate(Resources::Load(file));
    ASSERT_TRUE(go);
    Ref<PlayerModel> model = go->GetComponent<PlayerModel>();
    ASSERT_TRUE(model);
    // As written, before the check touches anything.
    EXPECT_EQ(model->Problems(), std::vector<std::string>{});
    // The check must clear this flag itself when it has run. Problems is asked again afterwards to
    // show that the check leaves a sound model sound.
    model->validate = true;
    model->RunModelCheck();
    EXPECT_FALSE(model->validate);
    EXPECT_EQ(model->Problems(), std::vector<std::string>{});

    // The identity is the file's name.
    std::string expected = std::string(EnumName(model->ID().category)) + " " + std::to_string(model->ID().index);
    // The category and index stored in the model must spell the file's name: epic with index 1
    // belongs in "Characters/epic 1". A copied file whose ID was not changed fails here.
    EXPECT_EQ("Characters/" + expected, file);

    ASSERT_EQ(model->parts.size(), 11u);
    for (auto& part : model->parts) {
      ASSERT_TRUE(part);
      EXPECT_TRUE(part->isKinematic);
      EXPECT_EQ(part->mass, 1);
      // Frozen in z, the bodies stay in the plane of play when the rag doll falls.
      EXPECT_EQ(part->constraints, RigidbodyConstraints::FreezePositionZ);
      EXPECT_TRUE(part->gameObject().name.starts_with("mixamorig:")) << part->gameObject().name;
    }
    EXPECT_EQ(model->deathFxSpawnPoint->gameObject().name, "mixamorig:Hips");
    // The hand points are children of the hand bones, not the bones themselves, hence the step up
    // to the parent.
    EXPECT_EQ(model->leftHandPos->parent()->gameObject().name, "mixamorig:LeftHand");
    EXPECT_EQ(model->rightHandPos->parent()->gameObject().name, "mixamorig:RightHand");

    // Every trigger leads to the state of that name, and every state poses the skeleton.
    Animator& animator = *model->animator;
    Transform* arm = go->transform().FindDeep("mixamorig:RightArm");
    // A new trigger needs a state of exactly the same name in every character, reached within one
    // frame of 0.02 s and holding a clip.
    for (const std::string& trigger : PlayerAnimator::AllTriggers()) {
      animator.SetTrigger(trigger);
      rt.Frame(0.02f);
      EXPECT_EQ(animator.currentStateName(), trigger);
      ASSERT_TRUE(animator.currentClip()) << trigger;
      EXPECT_EQ(animator.currentClip()->tracks.size(), 15u) << trigger;  // the hips' place, the 11 parts and both hands
    }
    animator.SetTrigger("Swing_Up_R");
    rt.Frame(0.02f);
    EXPECT_GT(arm->localRotation().angleZ(), 120) << "the rope arm is raised";
    // One runtime serves all the files, so each character is destroyed and a frame run before the
    // next one is loaded.
    rt.Destroy(*go);
    rt.Frame(0.02f);
  }
}

// A model built without references: the check finds the animator and the
// solvers, collects the bodies, makes the missing hand point under its bone.
TEST(CharacterContent, ModelCheckFillsABareModel) {
  Runtime rt(Strict());
  GameObject& root = rt.CreateObject("Bare");
  auto& model = root.AddComponent<PlayerModel>();
  auto& animator = root.AddComponent<Animator>();
  auto& arms = root.AddComponent<ArmIK>();
  auto& look = root.AddComponent<LookAtIK>();
  GameObject& hips = rt.CreateObject("mixamorig:Hips", &root.transform());
  GameObject* parent = &hips;
  std::vector<GameObject*> bodies{&hips};
  // With the hips these make the 11 bodies the check wants. Every third part becomes the next
  // parent: parts 1 to 3 hang from the hips, 4 to 6 from part 3, 7 to 9 from part 6, and part 10
  // from part 9. The bodies must therefore be found at several depths, not only among direct
  // children.
  for (int i = 1; i < 11; ++i) {
    GameObject& part = rt.CreateObject("Part " + std::to_string(i), &parent->transform());
    bodies.push_back(&part);
    if (i % 3 == 0) parent = &part;
  }
  for (GameObject* b : bodies) {
    auto& body = b->AddComponent<Rigidbody>();
    // Deliberately not 1, so that the mass of 1 expected below can only have been set by the
    // check.
    body.mass = 4;
  }
  GameObject& leftHand = rt.CreateObject("mixamorig:LeftHand", &bodies[4]->transform());
  GameObject& rightHand = rt.CreateObject("mixamorig:RightHand", &bodies[7]->transform());
  // Only the left hand gets a point beforehand, and it is off centre. The check must reuse this
  // object and move it to the bone's origin, whereas for the right hand it must create one.
  GameObject& existing = rt.CreateObject("LeftHandPos", &leftHand.transform());
  existing.transform().SetLocalPosition({0.3f, 0.2f, 0});
  // A stale list of the wrong length is replaced.
  model.parts = {bodies[2]->GetComponent<Rigidbody>()};

  model.validate = true;
  model.RunModelCheck();

  EXPECT_FALSE(model.validate);
  EXPECT_EQ(model.animator.get(), &animator);
  EXPECT_EQ(model.fullBodyIK.get(), &arms);
  EXPECT_EQ(model.lookAtIK.get(), &look);
  ASSERT_EQ(model.parts.size(), 11u);
  for (auto& part : model.parts) {
    EXPECT_EQ(part->mass, 1);
    EXPECT_TRUE(part->isKinematic);
    EXPECT_EQ(part->collisionDetectionMode, CollisionDetectionMode::Continuous);
  }
  EXPECT_EQ(model.leftHandPos.get(), &existing.transform());
  EXPECT_EQ(existing.transform().localPosition(), Vector3::zero());
  ASSERT_TRUE(model.rightHandPos);
  EXPECT_EQ(model.rightHandPos->gameObject().name, "RightHandPos");
  EXPECT_EQ(model.rightHandPos->parent(), &rightHand.transform());
  EXPECT_EQ(model.deathFxSpawnPoint.get(), &hips.transform());

  // No bone to hang a hand point on: the check leaves it empty and says so.
  GameObject& handless = rt.CreateObject("Handless");
  auto& other = handless.AddComponent<PlayerModel>();
  other.RunModelCheck();
  EXPECT_FALSE(other.rightHandPos);
  std::vector<std::string> problems = other.Problems();
  // The problems are searched for one by one, so their order and any others reported beside them
  // do not matter, but the wording does.
  EXPECT_NE(std::find(problems.begin(), problems.end(), "no right hand point"), problems.end());
  EXPECT_NE(std::find(problems.begin(), problems.end(), "no animator"), problems.end());
  EXPECT_NE(std::find(problems.begin(), problems.end(), "it has 0 rag-doll parts, not 11"), problems.end());
}

TEST(CharacterContent, RagdollFallsLimpOnceAnimationStops) {
  Runtime rt(Strict());
  GameObject& floor = rt.CreateObject("Floor");
  floor.transform().SetLocalPosition({0, -3, 0});
  // One unit high and centred at -3, the floor has its top at -2.5, well below the hips' start
  // near 0.
  floor.AddComponent<BoxCollider>().size = {20, 1, 1};

  Ref<GameObject> go = Instantiate(Resources::Load("Characters/epic 1"));
  ASSERT_TRUE(go);
  PlayerModel& model = *go->GetComponent<PlayerModel>();
  // These 0.2 s let the animation pose the skeleton before the knee angle and the hips' height are
  // taken as the starting values.
  rt.RunFrames(10, 0.02f);
  Transform& hips = *model.deathFxSpawnPoint;
  Transform& shin = *go->transform().FindDeep("mixamorig:LeftLeg");
  Transform& knee = *go->transform().FindDeep("mixamorig:LeftUpLeg");
  float kneeAngleBefore = shin.localRotation().angleZ();
  float hipsBefore = hips.position().y;
  EXPECT_NEAR(hipsBefore, 0, 0.3f) << "kinematic parts stay where the animation holds them (crouched at most)";

  // What the hero does at death.
  model.animator->SetEnabled(false);
  // The animator is switched off first, or it would go on posing the bones against the physics.
  // Each body must stop being kinematic before it is pushed, since forces do not move a kinematic
  // one. With a mass of 1, an impulse of 2 gives a speed of 2 along x.
  for (auto& part : model.parts) {
    part->isKinematic = false;
    part->SetVelocity(Vector3::zero());
    part->AddForce(Vector3{1, 0, 0} * 2, ForceMode::Impulse);
  }
  // 150 frames of 0.02 s are 3 s, time enough to fall and come to rest on the floor.
  rt.RunFrames(150, 0.02f);

  EXPECT_LT(hips.position().y, hipsBefore - 1.2f) << "the body dropped to the floor";
  EXPECT_GT(hips.position().y, -3) << "and lies on it";
  EXPECT_GT(hips.position().x, 0.05f) << "pushed along the impulse";
  // The joints hold the limbs together: the shin still starts at the thigh's end.
  Vector3 kneeWorld = knee.TransformPoint(shin.localPosition());
  EXPECT_LT(Vector3::Distance(kneeWorld.xy(), shin.position().xy()), 0.05f);
  // DeltaAngle takes the short way round, so 359 to 1 degrees counts as 2 and not 358. The knee's
  // change and the hips' tilt are added, so either one alone may supply the 5 degrees.
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(kneeAngleBefore, shin.localRotation().angleZ())) +
                std::fabs(Mathf::DeltaAngle(0, hips.rotation().angleZ())), 5)
      << "the limbs moved as the body fell";
}
