/*
 * Pins down when component hooks run, when destroyed objects go, and how scene loads, scaled time,
 * errors and component lookups behave across frames. Many tests have components write each hook
 * call into one shared log, run a frame and compare the log with the exact order expected.
 * Requests to destroy an object or load a scene take effect only at the end of a frame, so handles
 * are checked both before and after it. Frame lengths matter too: a fixed step is due after each
 * 0.02 s of game time by default, and short frames keep it out of the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

using namespace engine;

namespace {
// Outlives the single test, so each test that reads it clears it first.
std::vector<std::string> g_log;

// Entries carry the object's name, not id; id is there as a field to be read through a handle.
struct Logger : Component {
  std::string id;
  void Log(const char* what) { g_log.push_back(gameObject().name + "." + what); }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

Logger& MakeLogger(Runtime& rt, const std::string& id, Transform* parent = nullptr) {
  auto& l = rt.CreateObject(id, parent).AddComponent<Logger>();
  l.id = id;
  return l;
}

// Empties the log as it returns it, so each check sees only the calls made since the last one.
std::vector<std::string> Take() {
  auto out = g_log;
  g_log.clear();
  return out;
}
}  // namespace

TEST(Lifecycle, AwakeStartUpdateOrderAndDeferredDestroy) {
  g_log.clear();
  Runtime rt;
  rt.BeginBuild();
  Logger& a = MakeLogger(rt, "a");
  a.id = "a";
  rt.EndBuild();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  rt.Frame(0.02f);  // one fixed step of 0.02
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

  rt.Destroy(a.gameObject());
  // A handle taken after the request is still good, as the component lives through one more frame
  // and gets its updates before OnDisable and OnDestroy.
  Ref<Logger> handle = a.ref<Logger>();
  EXPECT_TRUE(handle) << "destroy waits for the end of the frame";
  rt.Frame(0.01f);  // no fixed step: accumulator below 0.02
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.get(), nullptr);
  // get() gives null for a lost object, but reaching through the handle throws, so a stale use
  // cannot pass unnoticed.
  EXPECT_THROW(handle->id, MissingReferenceError);
}

TEST(Lifecycle, ActivationCallsEnableDisableAndWakesLate) {
  g_log.clear();
  Runtime rt;
  GameObject& parent = rt.CreateObject("p");
  parent.SetActive(false);
  Logger& child = MakeLogger(rt, "c", &parent.transform());
  EXPECT_TRUE(Take().empty()) << "an inactive object does not wake";
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // Disabled before its first frame, so Start is still owed and has to wait for the component to
  // be enabled.
  child.SetEnabled(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
  // 0.001 s stays far below the 0.02 s step, so no FixedUpdate enters the log.
  rt.Frame(0.001f);
  EXPECT_TRUE(Take().empty()) << "a disabled component neither starts nor updates";
  child.SetEnabled(true);
  rt.Frame(0.001f);
  // Being enabled again brings OnEnable but no second Awake. Start comes once, just before the
  // first Update.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
  // Destroying a parent takes its children along.
  Ref<GameObject> childObj = child.gameObject().ref();
  rt.Destroy(parent);
  rt.Frame(0.001f);
  EXPECT_FALSE(childObj);
  EXPECT_EQ(rt.objectCount(), 0u);
}

TEST(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  g_log.clear();
  struct Spawner : Component {
    // Lets the spawner act once; otherwise the second frame would add another object and more log
    // entries.
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      auto& l = runtime().CreateObject("late").AddComponent<Logger>();
      l.id = "late";
    }
  };
  Runtime rt;
  rt.CreateObject("s").AddComponent<Spawner>();
  rt.Frame(0.001f);
  // Awake and OnEnable run at once inside AddComponent, but the new component takes no further
  // part in the frame that made it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  rt.Frame(0.001f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, SceneReloadKeepsPersistentObjects) {
  Runtime rt;
  int builds = 0;
  Ref<GameObject> persistent;
  rt.RegisterScene(0, [&](Runtime& r) {
    ++builds;
    r.CreateObject("level object");
    // The builder runs on every load, so it must look whether the persistent object is still there
    // or it would add a second one.
    if (!persistent) {
      GameObject& p = r.CreateObject("services");
      r.DontDestroyOnLoad(p);
      persistent = p.ref();
    }
  });
  // Builds at once, unlike LoadScene below.
  rt.LoadSceneNow(0);
  Ref<GameObject> levelObject = rt.Find("level object")->ref();
  rt.LoadScene(0);
  EXPECT_TRUE(levelObject) << "the load waits for the end of the frame";
  rt.Frame(0.01f);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(levelObject);
  EXPECT_TRUE(persistent);
  EXPECT_NE(rt.Find("level object"), nullptr);
  // The new level object and the one kept; the old level object is gone.
  EXPECT_EQ(rt.objectCount(), 2u);
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  Runtime rt;
  auto& c = rt.CreateObject("c").AddComponent<Counter>();
  rt.RunFrames(60, 1.0f / 60);  // one second of normal time: 50 steps of 0.02
  EXPECT_NEAR(c.fixed, 50, 1);
  Time::SetTimeScale(0.2f);
  // Shrinking the step along with the time scale keeps the steps per real second the same: 0.2 s
  // of game time in steps of 0.004 s is again 50.
  Time::SetFixedDeltaTime(0.2f * 0.02f);
  c.fixed = 0;
  rt.RunFrames(60, 1.0f / 60);  // 0.2 s of game time in steps of 0.004
  EXPECT_NEAR(c.fixed, 50, 1);
  // 1 s at full speed and 0.2 s from the slow second make 1.2 s of game time against 2 s of real
  // time.
  EXPECT_NEAR(rt.time().time, 1.2, 1e-3);
  EXPECT_NEAR(rt.time().unscaledTime, 2.0, 1e-3);
}

TEST(Lifecycle, AHoldStopsGameTimeForItsRealSecondsThenTheScaleRunsOn) {
  struct Counter : Component {
    int fixed = 0, updates = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
  };
  Runtime rt;
  auto& c = rt.CreateObject("c").AddComponent<Counter>();
  Time::SetTimeScale(0.5f);
  // The step becomes 0.01 s of game time.
  Time::SetFixedDeltaTime(0.5f * 0.02f);
  rt.Frame(0.1f);
  Time::Hold(0.05f);
  Time::Hold(0.01f);  // a shorter one keeps the longer
  c.fixed = 0, c.updates = 0;
  double before = rt.time().time;
  rt.RunFrames(5, 0.01f);  // 0.05 s of real time, all held
  EXPECT_EQ(c.fixed, 0);
  EXPECT_EQ(c.updates, 5) << "frames go on while time stands still";
  EXPECT_DOUBLE_EQ(rt.time().time, before);
  // The hold leaves the time scale itself alone, so nothing has to be restored when it ends.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  rt.RunFrames(10, 0.01f);  // then half speed again: 0.05 s of game time
  EXPECT_NEAR(rt.time().time - before, 0.05, 1e-4);
  // 0.05 s in steps of 0.01 s makes 5; one either way allows for what was left over before the
  // hold.
  EXPECT_NEAR(c.fixed, 5, 1);
}

TEST(Lifecycle, HookExceptionsAreReportedAndPlayGoesOn) {
  struct Thrower : Component {
    int updates = 0;
    void Update() override {
      ++updates;
      throw std::runtime_error("Unhandled Case");
    }
  };
  Runtime rt;
  auto& t = rt.CreateObject("t").AddComponent<Thrower>();
  rt.Frame(0.01f);
  rt.Frame(0.01f);
  // A component that throws is not switched off: it is called again in the next frame, and each
  // throw adds an error.
  EXPECT_EQ(t.updates, 2);
  ASSERT_EQ(rt.errors().size(), 2u);
  EXPECT_NE(rt.errors()[0].find("Unhandled Case"), std::string::npos);
}

// What a full-screen ad or a quit button does from a handler: add objects,
// then pause or quit, while the frame is still walking its components.
TEST(Lifecycle, HooksThatAddComponentsThenPauseOrQuitLeaveTheFrameWhole) {
  struct Counter : Component {
    int updates = 0, pauses = 0, quits = 0;
    void Update() override { ++updates; }
    // Adds 1 for a pause and nothing for a resume.
    void OnApplicationPause(bool paused) override { pauses += paused; }
    void OnApplicationQuit() override { ++quits; }
  };
  struct AdShower : Counter {
    bool quit = false;
    void Update() override {
      Counter::Update();
      // Acts in the second frame only, when the counters on both sides have already been through a
      // full one.
      if (updates != 2) return;
      // Far more than any list holds in reserve, so a shared buffer would move.
      for (int i = 0; i < 600; ++i) runtime().CreateObject("overlay").AddComponent<Counter>();
      if (quit) {
        runtime().Quit();
      } else {
        runtime().SetApplicationPaused(true);
      }
    }
  };
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "pause");
    Runtime rt;
    // Plain pointers, read after 600 more components have been added, so the test relies on
    // components staying where they are.
    std::vector<Counter*> before;
    for (int i = 0; i < 10; ++i) before.push_back(&rt.CreateObject("before").AddComponent<Counter>());
    // Created between the two groups, so when it acts the earlier counters have updated in this
    // frame and the later ones have not.
    auto& shower = rt.CreateObject("ad").AddComponent<AdShower>();
    shower.quit = quit;
    std::vector<Counter*> after;
    for (int i = 0; i < 10; ++i) after.push_back(&rt.CreateObject("after").AddComponent<Counter>());
    rt.Frame(0.01f);
    rt.Frame(0.01f);  // the ad shows here
    for (Counter* c : before) EXPECT_EQ(c->updates, 2);
    for (Counter* c : after) EXPECT_EQ(c->updates, 2) << "every component of the frame still updates once";
    // The pause or quit reaches each component once, even when it is raised in the middle of the
    // update pass.
    for (Counter* c : after) EXPECT_EQ(quit ? c->quits : c->pauses, 1);
    // 10 before, the ad, 10 after and 600 overlays.
    EXPECT_EQ(rt.objectCount(), 621u);
    EXPECT_TRUE(rt.errors().empty());
  }
}

TEST(Lifecycle, OnlyTheMostRecentErrorsAreKept) {
  struct Thrower : Component {
    int updates = 0;
    void Update() override { throw std::runtime_error("fault " + std::to_string(++updates)); }
  };
  Runtime rt;
  rt.CreateObject("t").AddComponent<Thrower>();
  // One error a frame, 20 more than are kept: the first 20 drop out and the list begins at fault
  // 21. The last one, 120, follows from a kKeptErrors of 100.
  rt.RunFrames(static_cast<int>(Runtime::kKeptErrors) + 20, 0.01f);
  ASSERT_EQ(rt.errors().size(), Runtime::kKeptErrors);
  EXPECT_NE(rt.errors().front().find("fault 21"), std::string::npos) << rt.errors().front();
  EXPECT_NE(rt.errors().back().find("fault 120"), std::string::npos) << rt.errors().back();
}

namespace {
// Frame hooks declared by a base class other than Component are the class's
// own: they must run, for a class left inactive at first as for any other.
struct UpdatesOnly : Component {
  void Update() override { g_log.push_back(gameObject().name + ".Update"); }
};
// Declares only LateUpdate; its Update comes from a base that is not Component and must still be
// found.
struct InheritsUpdate : UpdatesOnly {
  void LateUpdate() override { g_log.push_back(gameObject().name + ".LateUpdate"); }
};
}  // namespace

TEST(Lifecycle, HooksInheritedFromABaseOtherThanComponentRun) {
  g_log.clear();
  Runtime rt;
  rt.CreateObject("only").AddComponent<UpdatesOnly>();
  GameObject& late = rt.CreateObject("late");
  // Switched off before the component is added, so the first frame must leave it out and the
  // activation must bring in both hooks.
  late.SetActive(false);
  late.AddComponent<InheritsUpdate>();
  rt.Frame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"only.Update"}));
  late.SetActive(true);
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  // Two frames in a row. Within each, both updates run in order of creation before the late
  // update.
  EXPECT_EQ(Take(), (std::vector<std::string>{"only.Update", "late.Update", "late.LateUpdate", "only.Update",
                                              "late.Update", "late.LateUpdate"}));
}

namespace {
// Roles are plain interfaces outside the Component family. The virtual destructor makes them
// polymorphic, which a dynamic_cast from a component needs.
struct RoleA {
  virtual ~RoleA() = default;
};
struct RoleB {
  virtual ~RoleB() = default;
};
struct PlaysA : Component, RoleA {};
struct PlaysB : Component, RoleB {};
}  // namespace

// FindRole keeps its answers (misses too), and componentsVersion tells
// others when to work theirs out again, so each must follow the components
// as they come and go, and an object asked more roles than it
// keeps still answers each one rightly.
TEST(Lifecycle, AKeptRoleAnswerFollowsComponentsComingAndGoing) {
  Runtime rt;
  GameObject& go = rt.CreateObject("thing");
  // Asked before there are components, so that a miss is on record. Adding PlaysA must then undo
  // the miss for RoleA and leave RoleB's as it is.
  EXPECT_EQ(go.FindRole<RoleA>(), nullptr);
  EXPECT_EQ(go.FindRole<RoleB>(), nullptr);
  PlaysA& a = go.AddComponent<PlaysA>();
  // The role is a second base and may lie at another address within the object than the component,
  // hence the cast before comparing.
  EXPECT_EQ(go.FindRole<RoleA>(), static_cast<RoleA*>(&a));
  EXPECT_EQ(go.FindRole<RoleB>(), nullptr);
  EXPECT_EQ(go.FindRole<Logger>(), nullptr);  // a third role pushes the oldest answer out
  PlaysB& b = go.AddComponent<PlaysB>();
  // Goes round twice, so that each role is asked again after the others have had a chance to push
  // its answer out.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(go.FindRole<RoleA>(), static_cast<RoleA*>(&a));
    EXPECT_EQ(go.FindRole<RoleB>(), static_cast<RoleB*>(&b));
    EXPECT_EQ(go.FindRole<Logger>(), nullptr);
  }
  uint32_t version = go.componentsVersion();
  rt.Destroy(a);
  EXPECT_EQ(go.FindRole<RoleA>(), static_cast<RoleA*>(&a)) << "destroy waits for the end of the frame, as GetComponent does";
  // The version must not change on the request, because the component still counts until the frame
  // ends.
  EXPECT_EQ(go.componentsVersion(), version);
  rt.Frame(0.02f);
  EXPECT_NE(go.componentsVersion(), version) << "what was worked out from the components must be worked out again";
  EXPECT_EQ(go.FindRole<RoleA>(), nullptr);
  EXPECT_EQ(go.FindRole<RoleB>(), static_cast<RoleB*>(&b));
}

namespace {
// Covers the case where there is no registered type to tell the class by.
struct Unlisted final : Component {};  // final, with no registered type
}  // namespace

TEST(Lifecycle, ComponentsOfFinalClassesAreFoundAsByDynamicCast) {
  // Final classes are told apart by their registered type: each lookup must
  // still give what a dynamic_cast gives, for every kind of component.
  Runtime rt;
  auto& go = rt.CreateObject("Panel");
  Logger& logger = go.AddComponent<Logger>();
  Unlisted& unlisted = go.AddComponent<Unlisted>();
  CanvasGroup& group = go.AddComponent<CanvasGroup>();
  Canvas& canvas = go.AddComponent<Canvas>();
  // Asks each component for all four types, so most answers must be null; a match by the wrong
  // type shows as a pointer where dynamic_cast gives none.
  for (auto& c : go.components()) {
    EXPECT_EQ(c->As<CanvasGroup>(), dynamic_cast<CanvasGroup*>(c.get())) << c->typeName();
    EXPECT_EQ(c->As<Canvas>(), dynamic_cast<Canvas*>(c.get())) << c->typeName();
    EXPECT_EQ(c->As<Unlisted>(), dynamic_cast<Unlisted*>(c.get())) << c->typeName();
    EXPECT_EQ(c->As<Logger>(), dynamic_cast<Logger*>(c.get())) << c->typeName();
  }
  EXPECT_EQ(go.GetComponent<CanvasGroup>().get(), &group);
  EXPECT_EQ(go.GetComponent<Canvas>().get(), &canvas);
  EXPECT_EQ(go.GetComponent<Unlisted>().get(), &unlisted);
  EXPECT_EQ(go.FindRole<CanvasGroup>(), &group);
  EXPECT_EQ(logger.As<CanvasGroup>(), nullptr);
  EXPECT_EQ(group.ref<CanvasGroup>().get(), &group);
  rt.Destroy(group);
  rt.Frame(0.02f);
  // Both FindRole and GetComponent found the group before; once the frame has removed it, the
  // lookup must come back empty.
  EXPECT_EQ(go.GetComponent<CanvasGroup>().get(), nullptr);
}
