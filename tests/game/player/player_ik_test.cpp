#include <gtest/gtest.h>

#include "engine/object_tree.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/player/player_ik.h"
#include "game/player/player_model.h"

using namespace engine;

namespace {

// A hero with its aim and look targets and one character model under it.
struct PlayerIKTest : ::testing::Test {
  Runtime rt;
  GameObject& hero = rt.CreateObject("Hero");
  PlayerIK& ik = hero.AddComponent<PlayerIK>();
  GameObject& aim = rt.CreateObject("Aim Effector", &hero.transform());
  GameObject& look = rt.CreateObject("Look Effector", &hero.transform());
  PlayerModel* model = nullptr;

  void SetUp() override {
    hero.transform().SetLocalPosition({3, 2, 0});
    ik.aimEffector = aim.transform().ref();
    ik.lookAtEffector = look.transform().ref();
    Ref<GameObject> m = Instantiate(Resources::Load("Characters/common 0"), &hero.transform());
    model = m->GetComponent<PlayerModel>().get();
    ik.bodyIK = model->fullBodyIK;
    ik.lookAtIK = model->lookAtIK;
    ik.Disable();
  }
};

}  // namespace

TEST_F(PlayerIKTest, EnableGivesTheAimingHandTheWeights) {
  ik.handPositionWeight = 0.9f;
  ik.handRotationWeight = 0.4f;
  ik.Enable(Hand::right, -1);
  EXPECT_TRUE(model->fullBodyIK->enabled());
  EXPECT_TRUE(model->lookAtIK->enabled());
  EXPECT_EQ(ik.zMultiplier, -1);
  EXPECT_EQ(ik.RightHand().positionWeight, 0.9f);
  EXPECT_EQ(ik.RightHand().rotationWeight, 0.4f);
  EXPECT_EQ(ik.LeftHand().positionWeight, 0);
  EXPECT_EQ(ik.LeftHand().rotationWeight, 0);

  ik.Enable(Hand::left, 1);
  EXPECT_EQ(ik.LeftHand().positionWeight, 0.9f);
  EXPECT_EQ(ik.RightHand().positionWeight, 0);

  // A value outside the two hands leaves the weights alone.
  ik.Enable(static_cast<Hand>(5), 1);
  EXPECT_EQ(ik.LeftHand().positionWeight, 0.9f);

  ik.Disable();
  EXPECT_FALSE(model->fullBodyIK->enabled());
  EXPECT_FALSE(model->lookAtIK->enabled());
}

TEST_F(PlayerIKTest, EffectorsFollowTheAimAndTheHandReachesIt) {
  ik.distance = 0.5f;
  ik.Enable(Hand::right, -1);
  Vector3 direction = Vector3{1, 1, 0}.normalized();
  ik.UpdadeEffectors(direction);
  Vector3 v = direction * 0.5f;
  EXPECT_EQ(aim.transform().localPosition(), (v + Vector3{0, 0, -0.5f}));
  EXPECT_EQ(look.transform().localPosition(), v * 2);

  // The aim point is within the right arm's reach: the hand is on it.
  Transform& hand = *model->rightHandPos;
  EXPECT_LT(Vector2::Distance(hand.position().xy(), aim.transform().position().xy()), 0.01f);
  // It stays there through the frames' animation, and the hand's turn does not creep.
  rt.Frame(0.02f);
  EXPECT_LT(Vector2::Distance(hand.position().xy(), aim.transform().position().xy()), 0.01f);
  float handAngle = hand.rotation().angleZ();
  ik.UpdadeEffectors(direction);
  rt.RunFrames(5, 0.02f);
  EXPECT_NEAR(hand.rotation().angleZ(), handAngle, 0.5f);
  // The head looks up toward the look target.
  Transform& head = *model->lookAtIK->head;
  Vector2 toTarget = (look.transform().position() - head.position()).xy();
  Vector2 headUp = head.up().xy();
  EXPECT_GT(Vector2::Dot(headUp, toTarget.normalized()), 0.8f);

  // Released: the animation has the arm back.
  ik.Disable();
  rt.RunFrames(3, 0.02f);
  EXPECT_GT(Vector2::Distance(hand.position().xy(), aim.transform().position().xy()), 0.1f);
}
