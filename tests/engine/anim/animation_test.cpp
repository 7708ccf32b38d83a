/*
 * Plays keyframed clips on small object trees and checks the poses, active flags and events that
 * come out after a counted number of frames. Each test builds its own Runtime, puts an Animation
 * on a root object and starts a clip with Play or by enabling the component; the tracks find their
 * objects by path under that root. Time moves through Frame and RunFrames in steps of 0.02 s, so
 * an expected value follows from the frame count. The later tests change the object tree while
 * clips run: bones are destroyed and players are added from an event.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/object_tree.h"
#include "tests/engine/anim/anim_fixture.h"

using namespace engine;

namespace {
// The bar doubles its width by 0.5 s and shrinks back by 1 s. Glow's keys at 0.49 and 0.5 squeeze
// the change from off to on into less than one 0.02 s frame. The second event sits exactly on the
// clip's length, the moment at which play also stops, so neither may hide the other.
ClipPtr Pulse() {
  auto c = AnimationClip::FromJson(Json::parse(R"({
    "length": 1,
    "tracks": [ { "target": "Bar", "property": "scale.x", "keys": [[0, 1], [0.5, 2], [1, 1]] },
                { "target": "Bar/Glow", "property": "active", "keys": [[0, 0], [0.49, 0], [0.5, 1]] } ],
    "events": [ { "time": 0.5, "function": "Multiplier", "int": 3 }, { "time": 1, "function": "SelfDestruct" } ] })"));
  return c;
}
}  // namespace

TEST(Animation, ClipAddedAtRunTimePlaysKeysAndEventsAndStopsAtItsEnd) {
  RuntimeOptions o;
  o.rethrowErrors = true;
  Runtime rt(o);
  GameObject& root = rt.CreateObject("Level Bar");
  GameObject& bar = rt.CreateObject("Bar", &root.transform());
  GameObject& glow = rt.CreateObject("Glow", &bar.transform());
  glow.SetActive(false);
  auto& anim = root.AddComponent<Animation>();
  // A name with no clip behind it is reported by the return value, not by an error, even with
  // rethrowErrors on.
  EXPECT_FALSE(anim.Play("levelBarAnimationClip"));
  anim.AddClip(Pulse(), "levelBarAnimationClip");
  int multiplier = 0, ended = 0;
  anim.SetEventHandler("Multiplier", [&](const AnimationEvent& e) { multiplier = e.intParameter; });
  anim.SetEventHandler("SelfDestruct", [&] { ++ended; });

  ASSERT_TRUE(anim.Play("levelBarAnimationClip"));
  EXPECT_TRUE(anim.IsPlaying("levelBarAnimationClip"));
  rt.RunFrames(13, 0.02f);  // 0.26 s
  // 0.26 s is 0.52 of the way from the key at 0 to the key at 0.5, so the scale is 1 + 0.52.
  EXPECT_NEAR(bar.transform().localScale().x, 1.52f, 0.01f);
  EXPECT_FALSE(glow.activeSelf());
  EXPECT_EQ(multiplier, 0);
  rt.RunFrames(13, 0.02f);  // past 0.5 s
  EXPECT_EQ(multiplier, 3);
  EXPECT_TRUE(glow.activeSelf());
  // 56 frames make 1.12 s, past the length of 1. The pose must be that of the last key, not of the
  // last frame before the end.
  rt.RunFrames(30, 0.02f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_FLOAT_EQ(bar.transform().localScale().x, 1);

  // Disabled, the player holds where it is (a needle stopped by a button).
  anim.Play("levelBarAnimationClip");
  // 0.2 s into the second run the scale is about 1.4, so a held pose can be told from one put back
  // to the start value of 1.
  rt.RunFrames(10, 0.02f);
  anim.SetEnabled(false);
  float held = bar.transform().localScale().x;
  rt.RunFrames(10, 0.02f);
  EXPECT_EQ(bar.transform().localScale().x, held);
  // The second run was halted well before its end event at 1 s, so the count is still that of the
  // first run.
  EXPECT_EQ(ended, 1);
}

TEST(Animation, DesignerClipsFromContentPlayAutomaticallyAndBadClipsNameTheFault) {
  TempContent content("animation");
  // With no target the track moves the player's own object, and with no length the clip is still
  // over within the 0.4 s run below. A clip listed by path is played under the last part of that
  // path, "Show".
  content.Write("Animations/Show", R"({ "tracks": [ { "property": "position.y", "keys": [[0, 0], [0.2, 5]] } ] })");
  content.Write("Screens/Bar", R"({ "name": "Health", "components": [
      { "type": "Animation", "clips": ["Animations/Show", { "name": "Hide", "tracks": [] }] } ] })");
  content.Write("Animations/Bad", R"({ "tracks": [ { "property": "colour.a", "keys": [[0, 0]] } ] })");
  content.Write("Screens/Bad", R"({ "name": "B", "components": [ { "type": "Animation", "clips": ["Animations/Bad"] } ] })");
  RuntimeOptions o;
  o.contentDir = content.path();
  Runtime rt(o);

  Ref<GameObject> bar = Instantiate(Resources::Load("Screens/Bar"));
  Ref<Animation> anim = bar->GetComponent<Animation>();
  EXPECT_EQ(anim->clipCount(), 2);
  EXPECT_TRUE(anim->IsPlaying("Show"));  // the first clip, on enable
  rt.RunFrames(20, 0.02f);
  EXPECT_FLOAT_EQ(bar->transform().localPosition().y, 5);
  EXPECT_FALSE(anim->isPlaying());

  SaveContext save;
  Json saved = SaveObjectTree(*bar, save);
  // A clip that came from a file is saved as its path again, not written out in full.
  EXPECT_EQ(saved["components"][0]["clips"][0], "Animations/Show");

  try {
    Instantiate(Resources::Load("Screens/Bad"));
    ADD_FAILURE() << "an unknown property was accepted";
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("Bad.json"), std::string::npos) << m;
    EXPECT_NE(m.find("no animatable property 'colour.a'"), std::string::npos) << m;
  }
}

// Every player of a clip file plays the one clip, and each is posed at its own
// time to the bit, whether another player read the clip at that time or not.
TEST(Animation, PlayersOfOneClipFileShareItAndEachIsPosedAtItsOwnTime) {
  TempContent content("shared clip");
  content.Write("Animations/Wave", R"({ "length": 2, "loop": true, "tracks": [
      { "target": "Arm", "property": "angle", "keys": [[0, 0], [0.7, 50], [1.3, -20], [2, 0]] } ] })");
  RuntimeOptions o;
  o.contentDir = content.path();
  o.rethrowErrors = true;
  Runtime rt(o);
  ClipPtr wave = AnimationClip::Load("Animations/Wave");
  // The same pointer is expected, not just equal content: a second load of a path hands out the
  // clip already loaded.
  EXPECT_EQ(AnimationClip::Load("Animations/Wave").get(), wave.get());

  struct Figure {
    GameObject* arm;
    Animation* anim;
  };
  std::vector<Figure> figures;
  for (const char* name : {"A", "B", "C"}) {
    GameObject& root = rt.CreateObject(name);
    GameObject& arm = rt.CreateObject("Arm", &root.transform());
    auto& anim = root.AddComponent<Animation>();
    anim.AddClip(AnimationClip::Load("Animations/Wave"), "Wave");
    figures.push_back({&arm, &anim});
  }
  figures[0].anim->Play("Wave");
  figures[1].anim->Play("Wave");  // in step with A
  // 150 frames are 3 s, so all three players pass the loop point at 2 s, C after starting 0.14 s
  // behind the others.
  for (int frame = 0; frame < 150; ++frame) {
    if (frame == 7) figures[2].anim->Play("Wave");  // out of step
    rt.Frame(0.02f);
    for (const Figure& f : figures) {
      // C has no pose of its own to compare until it starts at frame 7.
      if (!f.anim->isPlaying()) continue;
      // The expected turn is read without any kept position in the curve, so it can't depend on
      // what other players read before. Comparing bytes also catches a difference in the last bit,
      // which a tolerance would let through.
      Quaternion alone = Quaternion::EulerZ(wave->tracks[0].curve.Evaluate(f.anim->time()));
      EXPECT_EQ(std::memcmp(&alone, &f.arm->transform().localRotation(), sizeof alone), 0)
          << f.arm->transform().parent()->gameObject().name << " at frame " << frame;
    }
  }
  EXPECT_EQ(figures[0].anim->time(), figures[1].anim->time());
  EXPECT_NE(figures[0].anim->time(), figures[2].anim->time());
}

TEST(Animation, ABoneDestroyedMidClipIsLeftOutAndTheOthersAreStillPosed) {
  RuntimeOptions o;
  o.rethrowErrors = true;
  Runtime rt(o);
  GameObject& root = rt.CreateObject("Figure");
  GameObject& arm = rt.CreateObject("Arm", &root.transform());
  GameObject& leg = rt.CreateObject("Leg", &root.transform());
  auto& anim = root.AddComponent<Animation>();
  anim.AddClip(AnimationClip::FromJson(Json::parse(R"({ "length": 1, "loop": true, "tracks": [
      { "target": "Arm", "property": "angle", "keys": [[0, 0], [1, 90]] },
      { "target": "Leg", "property": "angle", "keys": [[0, 0], [1, -90]] } ] })")),
               "Walk");
  ASSERT_TRUE(anim.Play("Walk"));
  rt.RunFrames(10, 0.02f);
  EXPECT_NEAR(arm.transform().localRotation().angleZ(), 18, 0.5f);
  // From here on the reference arm must not be used; the Runtime frees the object. The clip still
  // has a track for it.
  rt.Destroy(arm);
  rt.RunFrames(10, 0.02f);
  EXPECT_NEAR(leg.transform().localRotation().angleZ(), -36, 0.5f);
  // A bone made again under the same name is found when the clip starts again.
  GameObject& newArm = rt.CreateObject("Arm", &root.transform());
  ASSERT_TRUE(anim.Play("Walk"));
  rt.RunFrames(10, 0.02f);
  // 18 degrees is 0.2 s of the swing. Had Play carried on from 0.4 s instead of starting over, the
  // new arm would stand at 54.
  EXPECT_NEAR(newArm.transform().localRotation().angleZ(), 18, 0.5f);
}

namespace {
// Turned on by a clip, it destroys a bone and runs a frame of its own, whose
// end frees the bone while the clip is still posing the figure.
bool g_boneFreed = false;
// Some of these addresses could belong to freed objects, so they are compared and never
// dereferenced.
std::vector<const GameObject*> g_probedAfterFree;
struct FreesABone : Component {
  GameObject* bone = nullptr;
  void OnEnable() override {
    if (!bone) return;
    runtime().Destroy(*bone);
    // Cleared before the inner frame, so that a further enable during that frame returns at once
    // instead of destroying the bone again.
    bone = nullptr;
    runtime().Frame(0.02f);
    // Set after the inner frame has ended, so Probe notes just the calls made once the bone is
    // gone.
    g_boneFreed = true;
  }
};
// A property that only notes which objects a clip sets it on.
void Probe(GameObject& g, float) {
  if (g_boneFreed) g_probedAfterFree.push_back(&g);
}
}  // namespace

TEST(Animation, ABoneFreedByAHookTheClipRunsIsLeftOutOfTheSameSample) {
  // Registered before the clip is read, because content that names an unknown property is refused.
  AnimatedProperties::Register("test.probe", &Probe);
  // These are globals, so a repeated run in the same process must start them afresh.
  g_boneFreed = false;
  g_probedAfterFree.clear();
  RuntimeOptions o;
  o.rethrowErrors = true;
  Runtime rt(o);
  GameObject& root = rt.CreateObject("Figure");
  GameObject& lever = rt.CreateObject("Lever", &root.transform());
  GameObject& arm = rt.CreateObject("Arm", &root.transform());
  GameObject& leg = rt.CreateObject("Leg", &root.transform());
  lever.SetActive(false);
  auto& anim = root.AddComponent<Animation>();
  // The order of the tracks matters: Lever comes first, so the sample that turns it on still has
  // Arm and Leg to set when the hook returns. The two keys at 0.1 make the switch a step.
  anim.AddClip(AnimationClip::FromJson(Json::parse(R"({ "length": 1, "loop": true, "tracks": [
      { "target": "Lever", "property": "active", "keys": [[0, 0], [0.1, 0], [0.1, 1], [1, 1]] },
      { "target": "Arm", "property": "test.probe", "keys": [[0, 0], [1, 1]] },
      { "target": "Leg", "property": "test.probe", "keys": [[0, 0], [1, 1]] },
      { "target": "Leg", "property": "angle", "keys": [[0, 0], [1, -90]] } ] })")),
               "Walk");
  // Both are taken while the arm lives: the address to compare with later, the Ref to see that the
  // object is really gone.
  const GameObject* armAt = &arm;
  Ref<GameObject> armRef = arm.ref();
  lever.AddComponent<FreesABone>().bone = &arm;
  ASSERT_TRUE(anim.Play("Walk"));
  rt.RunFrames(10, 0.02f);
  ASSERT_TRUE(g_boneFreed);
  EXPECT_FALSE(armRef);
  EXPECT_TRUE(lever.activeSelf());
  EXPECT_FALSE(g_probedAfterFree.empty()) << "the leg is still set";
  for (const GameObject* g : g_probedAfterFree) EXPECT_NE(g, armAt) << "a freed bone was set";
  // One frame turns the leg 1.8 degrees, so a tolerance of 1 tells eleven frames (-19.8) from ten
  // (-18).
  EXPECT_NEAR(leg.transform().localRotation().angleZ(), -90 * 0.22f, 1.0f);  // eleven frames, the hook's among them
}

TEST(Animation, PlayersMadeByAClipEventStartOnTheNextFrame) {
  RuntimeOptions o;
  o.rethrowErrors = true;
  Runtime rt(o);
  auto spin = AnimationClip::FromJson(Json::parse(R"({ "length": 1, "loop": true,
      "tracks": [ { "property": "angle", "keys": [[0, 0], [1, 90]] } ] })"));
  GameObject& spawner = rt.CreateObject("Spawner");
  auto& anim = spawner.AddComponent<Animation>();
  anim.AddClip(AnimationClip::FromJson(Json::parse(R"({ "length": 1,
      "events": [ { "time": 0, "function": "Spawn" } ] })")),
               "Spawn");
  // Enough new players that the system's list grows while it steps.
  std::vector<Animation*> spawned;
  // Runs in the middle of the animation step, so the 40 players join while the system is going
  // through its players. The kept pointers must stay good as more are added.
  anim.SetEventHandler("Spawn", [&] {
    for (int i = 0; i < 40; ++i) {
      auto& a = rt.CreateObject("Spun").AddComponent<Animation>();
      a.AddClip(spin, "Spin");
      a.Play("Spin");
      spawned.push_back(&a);
    }
  });
  ASSERT_TRUE(anim.Play("Spawn"));
  rt.Frame(0.02f);
  ASSERT_EQ(spawned.size(), 40u);
  // Exactly 0: a player added during the step is not advanced by what is left of that step.
  for (Animation* a : spawned) EXPECT_EQ(a->time(), 0);
  rt.Frame(0.02f);
  for (Animation* a : spawned) EXPECT_FLOAT_EQ(a->time(), 0.02f);
  EXPECT_EQ(spawned.size(), 40u);  // the event fired once
}
