// Content that includes itself, nests without end, spreads very wide or links
// out of its folder fails with a message, never with a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/object_tree.h"
#include "engine/runtime.h"
#include "tests/support/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Points a runtime at the temporary folder, which must still exist whenever that runtime loads
// something.
RuntimeOptions In(const TempContent& c) {
  RuntimeOptions o;
  o.contentDir = c.path();
  return o;
}

// Takes no runtime, so the caller must have one alive. Only ContentError becomes text; another
// kind of exception escapes and fails the test.
std::string LoadError(const std::string& resource) {
  try {
    Instantiate(Resources::Load(resource));
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(no error)";
}

// Wraps an empty object in the given number of parents, so the tree is depth + 1 levels deep.
// Chain(2) is a parent, its child and the innermost object.
std::string Chain(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name":"n","children":[)";
  s += "{}";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}
}  // namespace

TEST(ContentLimits, TemplatesThatIncludeThemselvesAreRefusedWithTheirChain) {
  TempContent c("limits");
  c.Write("Templates/Self", R"({"name":"S","children":[{"template":"Templates/Self"}]})");
  c.Write("Templates/A", R"({"name":"A","children":[{"template":"Templates/B"}]})");
  c.Write("Templates/B", R"({"name":"B","children":[{"template":"Templates/A"}]})");
  c.Write("Levels/Self", R"({"name":"L","children":[{"template":"Levels/Self"}]})");
  c.Write("Levels/Pair", R"({"name":"L","children":[{"template":"Templates/A"}]})");
  struct Case {
    const char* resource;
    // The chain begins where the loop does, not at the file asked for: Levels/Pair only leads into
    // the loop, so its message starts at Templates/A.
    const char* chain;
  };
  for (Case k : {Case{"Templates/Self", "Templates/Self -> Templates/Self"},
                 {"Levels/Pair", "Templates/A -> Templates/B -> Templates/A"},
                 {"Levels/Self", "Levels/Self -> Levels/Self"}}) {
    Runtime rt(In(c));
    std::string e = LoadError(k.resource);
    EXPECT_NE(e.find("include themselves: " + std::string(k.chain)), std::string::npos) << e;
    // Destruction waits for the end of a frame, so one has to run before the count can show that a
    // refused tree leaves nothing behind.
    rt.Frame(0.01f);
    EXPECT_EQ(rt.objectCount(), 0u);
  }
}

TEST(ContentLimits, NestingIsCappedWithAnErrorNamingTheFile) {
  TempContent c("limits");
  c.Write("Levels/Deep", Chain(20000));
  // kMaxTreeDepth - 1 parents and the innermost object make exactly kMaxTreeDepth levels, the
  // deepest tree that still loads.
  c.Write("Levels/AtTheCap", Chain(kMaxTreeDepth - 1));
  Runtime rt(In(c));
  std::string e = LoadError("Levels/Deep");
  EXPECT_NE(e.find("Deep.json"), std::string::npos) << e;
  EXPECT_NE(e.find("nest deeper than " + std::to_string(kMaxTreeDepth)), std::string::npos) << e;
  EXPECT_EQ(LoadError("Levels/AtTheCap"), "(no error)");
}

TEST(ContentLimits, AWideTreeLoadsAndGoesWhole) {
  TempContent c("limits");
  std::string kids;
  // The comma goes before each entry but the first, since JSON allows none at the end.
  for (int i = 0; i < 5000; ++i) kids += std::string(i ? "," : "") + R"({"name":"c"})";
  c.Write("Levels/Wide", R"({"name":"W","children":[)" + kids + "]}");
  Runtime rt(In(c));
  Ref<GameObject> wide = Instantiate(Resources::Load("Levels/Wide"));
  // Stops the test if the count is wrong, because the next line asks for the last index.
  ASSERT_EQ(wide->transform().childCount(), 5000);
  // A handle to the last child shows that the destruction reaches the far end of the list.
  Ref<GameObject> child = wide->transform().GetChild(4999).gameObject().ref();
  rt.Destroy(*wide);
  rt.Frame(0.01f);
  EXPECT_FALSE(wide);
  EXPECT_FALSE(child);
  EXPECT_EQ(rt.objectCount(), 0u);
}

TEST(ContentLimits, ALinkInsideTheContentFolderCannotLeadOutOfIt) {
  TempContent c("limits");
  TempDir elsewhere("outside");
  fs::path outside = elsewhere / "Outside.json";
  std::ofstream(outside) << R"({"name":"Outside"})";
  c.Write("Templates/In", R"({"name":"In"})");
  fs::create_symlink(outside, c / "Templates" / "Out.json");
  // Also a link, but to a file within the folder: where the link ends decides, not that it is one.
  fs::create_symlink(c / "Templates" / "In.json", c / "Templates" / "Alias.json");
  Runtime rt(In(c));
  EXPECT_NE(LoadError("Templates/Out").find("leaves the content folder"), std::string::npos);
  // Exists must agree with Load, or a caller would be told of a file it cannot have.
  EXPECT_FALSE(rt.resources().Exists("Templates/Out"));
  EXPECT_EQ(LoadError("Templates/Alias"), "(no error)") << "a link that stays inside is fine";
}
