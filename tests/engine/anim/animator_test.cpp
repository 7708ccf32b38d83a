/*
 * Runs a two-state machine, Idle and Attack, on the Enemy, Body, ArmR skeleton and checks which
 * state it is in, how the arm is posed and when events arrive. The fixture writes the controller
 * and the attack clip to a temporary content folder, then builds the Runtime, the skeleton and the
 * Animator that loads them. Tests set triggers and floats, and these take effect in the next
 * Frame. The swing covers 90 degrees in 1 s, so the arm's angle doubles as a clock for the Attack
 * state. Two tests build their own objects, to cover loading from templates and parameters set
 * before Awake.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/object_tree.h"
#include "tests/engine/anim/anim_fixture.h"

using namespace engine;
using anim_test::Skeleton;

namespace {
// Attack swings the arm from 0 to 90 degrees over 1 s, strikes at 0.4 s and
// ends at 1 s, then the machine goes back to Idle.
const char* kController = R"({
  "parameters": [ { "name": "Attack", "type": "trigger" }, { "name": "Idle", "type": "trigger" },
                  { "name": "IdleBlend", "type": "float", "value": 0 } ],
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "blend": "IdleBlend", "variants": [
        { "threshold": 0, "clip": { "loop": true, "tracks": [ { "target": "Body", "property": "position.x", "keys": [[0, 1], [1, 1]] } ] } },
        { "threshold": 1, "clip": { "loop": true, "tracks": [ { "target": "Body", "property": "position.x", "keys": [[0, 2], [1, 2]] } ] } } ] },
    { "name": "Attack", "clip": "Animations/Attack" } ],
  "transitions": [
    { "anyState": true, "to": "Attack", "trigger": "Attack" },
    { "anyState": true, "to": "Idle", "trigger": "Idle" },
    { "from": "Attack", "to": "Idle", "exitTime": 1 } ]
})";
// The angle is 90 times the seconds played, or 1.8 degrees for a 0.02 s frame. AttackEnd lies at
// the same moment as the controller's exit time of 1, so leaving the state must not swallow it.
const char* kAttackClip = R"({
  "length": 1,
  "tracks": [ { "target": "ArmR", "property": "angle", "keys": [[0, 0], [1, 90]] } ],
  "events": [ { "time": 0.4, "function": "Strike" }, { "time": 1, "function": "AttackEnd", "int": 7 } ]
})";

// Members are destroyed from the last to the first, so the Runtime goes before the content folder
// it reads from. The skeleton and animator pointers are borrowed from the Runtime's objects.
struct AnimatorFixture : ::testing::Test {
  TempContent content{"animator"};
  std::unique_ptr<Runtime> rt;
  std::unique_ptr<Skeleton> skeleton;
  Animator* animator = nullptr;

  void SetUp() override {
    // Both files must exist before the controller is loaded below, as it refers to the attack clip
    // by path.
    content.Write("Animators/Enemy", kController);
    content.Write("Animations/Attack", kAttackClip);
    RuntimeOptions o;
    o.contentDir = content.path();
    o.rethrowErrors = true;
    rt = std::make_unique<Runtime>(o);
    skeleton = std::make_unique<Skeleton>(*rt);
    animator = &skeleton->root->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("Animators/Enemy"));
  }
};
}  // namespace

TEST_F(AnimatorFixture, TriggerChangesStateAndClipEventsFireAtTheirTimesAlsoUnderTimeScale) {
  for (float scale : {1.0f, 0.2f}) {
    SCOPED_TRACE(scale);
    // Puts the machine into the same state at the start of both rounds, whatever the round before
    // left behind.
    animator->Play("Idle");
    rt->Frame(0.02f);
    Time::SetTimeScale(scale);
    std::vector<std::pair<std::string, double>> events;  // name, game seconds since the trigger
    double start = 0;
    int endParameter = 0;
    // The handlers capture this round's locals by reference, so they have to be set again in each
    // round.
    animator->SetEventHandler("Strike", [&] { events.push_back({"Strike", rt->time().time - start}); });
    animator->SetEventHandler("AttackEnd", [&](const AnimationEvent& e) {
      events.push_back({"AttackEnd", rt->time().time - start});
      endParameter = e.intParameter;
    });

    // Read right before the trigger, so the first frame of the swing ends one scaled step after
    // it.
    start = rt->time().time;
    animator->SetTrigger("Attack");
    rt->Frame(0.02f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    // Half way (game time) through the swing the arm is at 45 degrees.
    while (rt->time().time - start < 0.5 - 1e-6) rt->Frame(0.02f);
    // At full speed one frame is 1.8 degrees, so the tolerance of 2 lets the swing be one frame
    // ahead or behind.
    EXPECT_NEAR(skeleton->armAngle(), 45, 2.0f);
    while (rt->time().time - start < 1.2) rt->Frame(0.02f);

    // Strike must come between 0.4 and 0.42 s at full speed, and between 0.4 and 0.404 s at scale
    // 0.2. The slack of 1e-4 is for rounding.
    float step = 0.02f * scale;  // an event fires in the frame that passes its time
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "Strike");
    EXPECT_GE(events[0].second, 0.4 - 1e-4);
    EXPECT_LE(events[0].second, 0.4 + step + 1e-4);
    EXPECT_EQ(events[1].first, "AttackEnd");
    EXPECT_NEAR(events[1].second, 1.0, step + 1e-4);
    EXPECT_EQ(endParameter, 7);
    EXPECT_TRUE(animator->IsInState("Idle"));  // left by exit time
    Time::SetTimeScale(1);
  }
}

TEST_F(AnimatorFixture, DisabledAnimatorLeavesThePoseToOthersAndContinuesWhenEnabled) {
  animator->SetTrigger("Attack");
  rt->RunFrames(10, 0.02f);
  float before = skeleton->armAngle();
  // Ten frames bring the arm to about 18 degrees; this makes sure the swing is under way before it
  // is interrupted.
  EXPECT_GT(before, 5);

  animator->SetEnabled(false);
  skeleton->arm->transform().SetLocalRotation(Quaternion::Euler(0, 0, -30));  // the rag doll moves the arm
  rt->RunFrames(20, 0.02f);
  EXPECT_NEAR(skeleton->armAngle(), -30, 1e-3f);
  EXPECT_TRUE(animator->IsInState("Attack"));

  animator->SetEnabled(true);
  rt->Frame(0.02f);
  // One frame further than before, about 1.8 degrees on. The 0.4 s spent disabled don't count, and
  // the -30 set by hand is overwritten.
  EXPECT_NEAR(skeleton->armAngle(), before + 90 * 0.02f, 0.5f);
}

TEST_F(AnimatorFixture, BlendValuePicksTheNearestVariantByNameOrId) {
  GameObject& body = skeleton->root->transform().Find("Body")->gameObject();
  rt->Frame(0.02f);
  EXPECT_FLOAT_EQ(body.transform().localPosition().x, 1);
  const int idleBlend = Animator::StringToHash("IdleBlend");
  // 0.8 is nearer to the threshold 1 than to 0, so the second variant is played alone and puts the
  // body at x = 2. A mix of the two would give 1.8.
  animator->SetFloat(idleBlend, 0.8f);
  rt->Frame(0.02f);
  EXPECT_FLOAT_EQ(body.transform().localPosition().x, 2);
  EXPECT_FLOAT_EQ(animator->GetFloat("IdleBlend"), 0.8f);
  // Unknown names are ignored rather than fatal.
  animator->SetTrigger("NoSuchTrigger");
  animator->SetFloat("NoSuchFloat", 3);
  // Setting an unknown float must not create it.
  EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("NoSuchFloat")));
}

TEST_F(AnimatorFixture, TriggerWaitsUntilATransitionUsesIt) {
  // Only the exit transition leaves Attack; a second Attack trigger set
  // during it is used by the any-state transition at once and restarts it.
  animator->SetTrigger("Attack");
  rt->RunFrames(10, 0.02f);
  float mid = skeleton->armAngle();
  animator->SetTrigger("Attack");
  rt->Frame(0.02f);
  // The arm was at about 18 degrees; one frame into a new swing it is near 2. Without the restart
  // it would have gone on to about 20.
  EXPECT_LT(skeleton->armAngle(), mid);
  EXPECT_FALSE(animator->GetTrigger(Animator::StringToHash("Attack")));
}

TEST(AnimatorContent, ComponentLoadsItsControllerFromTheTreeAndBadControllersNameFileAndFault) {
  TempContent content("animator-content");
  content.Write("Animations/Attack", kAttackClip);
  content.Write("Animators/Enemy", kController);
  // The children carry the names the clips look for, Body and ArmR, since tracks are bound by path
  // below the Animator's object.
  content.Write("Templates/Enemy", R"({ "name": "Enemy", "components": [ { "type": "Animator", "controller": "Animators/Enemy" } ],
      "children": [ { "name": "Body", "children": [ { "name": "ArmR" } ] } ] })");
  content.Write("Animators/Broken", R"({ "states": [ { "name": "Idle" } ], "transitions": [ { "from": "Idle", "to": "Run", "exitTime": 1 } ] })");
  content.Write("Templates/Broken", R"({ "name": "B", "components": [ { "type": "Animator", "controller": "Animators/Broken" } ] })");
  RuntimeOptions o;
  o.contentDir = content.path();
  Runtime rt(o);

  Ref<GameObject> enemy = Instantiate(Resources::Load("Templates/Enemy"));
  ASSERT_TRUE(enemy);
  Ref<Animator> a = enemy->GetComponent<Animator>();
  ASSERT_TRUE(a);
  // The default state is entered on waking, before any frame has run.
  EXPECT_TRUE(a->IsInState("Idle"));
  a->SetTrigger("Attack");
  rt.RunFrames(25, 0.02f);
  // 25 frames are 0.5 s, half of the swing. ArmR is a grandchild of the root, hence the deep
  // search.
  EXPECT_NEAR(enemy->transform().FindDeep("ArmR")->localRotation().angleZ(), 45, 1.0f);

  try {
    Instantiate(Resources::Load("Templates/Broken"));
    ADD_FAILURE() << "a transition to a missing state was accepted";
  } catch (const ContentError& e) {
    // The message has to name both the controller's file and the missing state, so that a designer
    // can find the faulty line.
    std::string m = e.what();
    EXPECT_NE(m.find("Broken.json"), std::string::npos) << m;
    EXPECT_NE(m.find("no state 'Run'"), std::string::npos) << m;
  }
}

TEST_F(AnimatorFixture, ParametersSetBeforeAwakeAreKeptNotWrittenOutOfBounds) {
  // A model under construction: the controller is assigned, Awake has not run.
  rt->BeginBuild();
  Skeleton other(*rt);
  auto& early = other.root->AddComponent<Animator>();
  // The field is assigned directly, so unlike in the fixture nothing has set up the parameters
  // when the calls below arrive.
  early.controller = AnimatorController::Load("Animators/Enemy");
  early.SetTrigger("Attack");
  early.SetFloat("IdleBlend", 1);
  EXPECT_TRUE(early.GetTrigger("Attack"));
  rt->EndBuild();  // Awake
  // Waking must not put back the controller's own start value of 0.
  EXPECT_FLOAT_EQ(early.GetFloat("IdleBlend"), 1);
  rt->Frame(0.02f);
  EXPECT_EQ(early.currentStateName(), "Attack");
}

TEST_F(AnimatorFixture, TriggersSetTwiceResetOrResetUnsetAreEachTakenOnlyWhileSet) {
  // A trigger is either set or not, it isn't counted: two sets give one attack, and one reset
  // undoes any number of sets.
  struct Case {
    std::vector<std::pair<const char*, bool>> calls;  // trigger, set (or reset)
    const char* state;                                // after one frame
  } cases[] = {
      {{{"Attack", true}, {"Attack", true}}, "Attack"},
      {{{"Attack", true}, {"Attack", false}}, "Idle"},
      {{{"Idle", false}, {"Attack", true}}, "Attack"},  // resetting an unset trigger hides no other
      {{{"Attack", true}, {"Attack", false}, {"Attack", true}}, "Attack"},
  };
  for (auto& c : cases) {
    animator->Play("Idle");
    for (auto& [name, set] : c.calls) set ? animator->SetTrigger(name) : animator->ResetTrigger(name);
    rt->Frame(0.02f);
    EXPECT_EQ(animator->currentStateName(), c.state);
    // Back to Idle by its exit time: the used trigger is gone and none is left set.
    rt->RunFrames(60, 0.02f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetTrigger(Animator::StringToHash("Attack")));
  }
}
