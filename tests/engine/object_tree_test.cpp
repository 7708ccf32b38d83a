/*
 * Checks how JSON content becomes a live object tree, how a live tree is copied, and how bad
 * content is reported. Two small components are registered under the names the JSON uses: one
 * records in Awake whether its reference was already filled, the other holds references to other
 * objects. Tests that build trees start a Runtime first, then instantiate, then read fields and
 * pointers back. The error table passes hand-made resources to the same Instantiate call, so its
 * messages come from the ordinary build path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/component_registry.h"
#include "engine/object_tree.h"
#include "engine/runtime.h"
#include "tests/support/files.h"

using namespace engine;

namespace {
enum class TestHand { left, right };
}  // namespace

// A specialization has to be declared in a namespace that encloses the template, so the unnamed
// namespace closes before it and reopens after. The names follow the enumerator order: left is 0,
// right is 1.
template <>
struct engine::EnumNames<TestHand> {
  static constexpr std::array names{"left", "right"};
};

namespace {

struct TestMover : Component {
  float speed = 1;
  TestHand hand = TestHand::left;
  Ref<Transform> target;
  // Left out of the registration below, so content has no name for it; a true value comes from
  // Awake.
  bool targetSetAtAwake = false;
  void Awake() override { targetSetAtAwake = bool(target); }
};

struct TestWatcher : Component {
  Ref<TestMover> watched;
  Ref<Transform> spawn;
  std::vector<Vector3> waypoints;
  PrefabRef crate;
};

// Namespace-scope objects, so the types are registered at start-up, before a test asks for them by
// name. JSON must use the field names given here: "sped" is rejected in the error table below.
Registration<TestMover> moverReg("TestMover", [](auto& f) {
  f.Field("speed", &TestMover::speed);
  f.Field("hand", &TestMover::hand);
  f.Field("target", &TestMover::target);
});
Registration<TestWatcher> watcherReg("TestWatcher", [](auto& f) {
  f.Field("watched", &TestWatcher::watched);
  f.Field("spawn", &TestWatcher::spawn);
  f.Field("waypoints", &TestWatcher::waypoints);
  f.Field("crate", &TestWatcher::crate);
});

RuntimeOptions FixtureContent() {
  RuntimeOptions o;
  // Derived from the path the compiler was given for this source; if that path is relative, the
  // fixtures are found only from a matching working directory.
  o.contentDir = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "content";
  return o;
}
}  // namespace

TEST(ObjectTree, LevelWithTemplateInstanceOverridesAndReferences) {
  Runtime rt(FixtureContent());
  Ref<GameObject> level = Instantiate(Resources::Load("Levels/Small"));
  ASSERT_TRUE(level);
  Transform* crate = level->transform().Find("Crate 1");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->gameObject().tag, "Crate");
  EXPECT_EQ(crate->position(), Vector3(4, 0, 0));
  auto mover = crate->gameObject().GetComponent<TestMover>();
  ASSERT_TRUE(mover);
  // 7 and right differ from the member defaults, 1 and left, so a field that content failed to set
  // would show here.
  EXPECT_FLOAT_EQ(mover->speed, 7);
  EXPECT_EQ(mover->hand, TestHand::right);
  EXPECT_EQ(mover->target.get(), crate->Find("Lid")) << "template references resolve inside the template";
  EXPECT_TRUE(mover->targetSetAtAwake) << "references are in place before Awake";

  auto watcher = level->transform().Find("Watcher")->gameObject().GetComponent<TestWatcher>();
  EXPECT_EQ(watcher->watched.get(), mover.get());
  EXPECT_EQ(watcher->spawn->position(), Vector3(1, 2, 0));
  ASSERT_EQ(watcher->waypoints.size(), 2u);
  EXPECT_EQ(watcher->waypoints[1], Vector3(1, 1, 0));
  EXPECT_EQ(watcher->crate.path, "Templates/Crate");
}

TEST(ObjectTree, CopyKeepsFieldsRemapsInnerReferencesKeepsOuterOnes) {
  Runtime rt(FixtureContent());
  Ref<GameObject> level = Instantiate(Resources::Load("Levels/Small"));
  GameObject& watcherObj = level->transform().Find("Watcher")->gameObject();
  // Point the watcher at an object outside of what we copy.
  Ref<GameObject> copy = Instantiate(watcherObj, Vector3(9, 9, 0), Quaternion::identity());
  auto w = copy->GetComponent<TestWatcher>();
  EXPECT_EQ(copy->name, "Watcher(Clone)");
  EXPECT_EQ(copy->transform().position(), Vector3(9, 9, 0));
  EXPECT_EQ(w->spawn.get(), level->transform().Find("Spawn")) << "outside references keep their target";
  EXPECT_EQ(w->waypoints.size(), 2u);

  GameObject& crate = level->transform().Find("Crate 1")->gameObject();
  Ref<GameObject> crateCopy = Instantiate(crate);
  auto m = crateCopy->GetComponent<TestMover>();
  EXPECT_FLOAT_EQ(m->speed, 7);
  // Lid is a child of the crate and is copied with it, so a target still pointing at the first
  // crate's Lid would compare unequal.
  EXPECT_EQ(m->target.get(), crateCopy->transform().Find("Lid")) << "inside references point into the copy";
}

TEST(ObjectTree, BadContentNamesTheFileTheObjectAndTheField) {
  struct Case {
    const char* json;
    // A fragment of the message, not all of it; the file name is checked separately for each case.
    const char* expected;
  };
  // The large integers are picked to look valid once cut to 32 bits: 4294967304 is 2^32 + 8 and
  // would become layer 8, -4294967288 would also become 8, and 4294967296 would become 0, which is
  // left. 1e39 is beyond the range of a float, while -3e38 still fits one and has to fail on the
  // world limit instead.
  const Case cases[] = {
      {R"({"name":"L","components":[{"type":"Nope"}]})", "object 'L', component 'Nope': unknown component type"},
      {R"({"name":"L","components":[{"type":"TestMover","sped":1}]})", "field 'sped': unknown field"},
      {R"({"name":"L","components":[{"type":"TestMover","speed":"fast"}]})", "field 'speed': expected a number"},
      {R"({"name":"L","components":[{"type":"TestMover","hand":"middle"}]})", "'middle' is none of left, right"},
      {R"({"name":"L","children":[{"name":"A","components":[{"type":"TestMover","target":"B"}]}]})",
       "object 'L/A', component 'TestMover', field 'target': no object at path 'B'"},
      {R"({"name":"L","colour":"red"})", "object 'L': unknown key 'colour'"},
      {R"({"name":"L","layer":40})", "outside 0-31"},
      {R"({"name":"L","children":[{"template":"Templates/Missing"}]})", "no such resource 'Templates/Missing'"},
      {R"({"name":"L","children":[{"template":"../../etc/passwd"}]})", "leaves the content folder"},
      // Numbers are checked before they are narrowed, and kept within the world.
      {R"({"name":"L","layer":4294967304})", "'layer': 4294967304 is outside"},
      {R"({"name":"L","layer":-4294967288})", "is outside"},
      {R"({"name":"L","children":[{"name":"S","position":[1e12,0,0]}]})", "object 'L/S': 'position'"},
      {R"({"name":"L","position":[0,1e39,0]})", "'position': 1e+39 is outside"},
      {R"({"name":"L","scale":[18446744073709551615,1,1]})", "'scale':"},
      {R"({"name":"L","position":[20000,0,0]})", "'position': 20000.0 is outside -10000.0 to 10000.0"},
      {R"({"name":"L","scale":[1,1e4,1]})", "'scale': 10000.0 is outside"},
      {R"({"name":"L","rotation":1e39})", "'rotation':"},
      {R"({"name":"L","components":[{"type":"TestMover","speed":1e39}]})", "field 'speed': 1e+39 is outside"},
      {R"({"name":"L","components":[{"type":"TestMover","hand":4294967296}]})", "field 'hand': value 4294967296"},
      {R"({"name":"L","components":[{"type":"TestWatcher","waypoints":[[0,-3e38,0]]}]})", "field 'waypoints': item 0"},
  };
  for (const Case& c : cases) {
    // A fresh runtime for each case keeps the object count below free of leftovers from earlier
    // ones.
    Runtime rt(FixtureContent());
    auto res = std::make_shared<Resource>();
    res->path = "Levels/Bad";
    res->file = "Levels/Bad.json";
    res->data = Json::parse(c.json);
    try {
      Instantiate(res);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const ContentError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("Levels/Bad.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
    // The count is taken after a frame, so a failed build may finish removing its objects there
    // rather than at the throw.
    rt.Frame(0.01f);
    EXPECT_EQ(rt.objectCount(), 0u) << "a failed build leaves nothing behind: " << c.json;
  }
}

TEST(ObjectTree, MalformedFileIsAContentErrorWithItsPath) {
  TempContent dir;
  dir.Write("Levels/Broken", "{ \"name\": ");
  // No Runtime is needed: the text breaks off after the colon, and the error has to come from Get
  // itself, before anything is instantiated.
  Resources res(dir.path());
  try {
    res.Get("Levels/Broken");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Broken.json: malformed JSON"), std::string::npos) << e.what();
  }
}
