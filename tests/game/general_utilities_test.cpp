/*
 * Pins the edge cases of the stateless helpers for enums, text, lists, vectors and the transform
 * tree. The tests that shuffle or build objects start a Runtime first; the others call the helpers
 * directly.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/runtime.h"
#include "game/data/game_enums.h"
#include "game/utilities/general_utilities.h"
#include "game/utilities/vector3_extensions.h"

using Orvel::Utilities::GeneralUtilities;
using engine::Vector3;

TEST(GeneralUtilities, StringToEnumIsExactAndCaseSensitive) {
  EXPECT_EQ(GeneralUtilities::StringToEnum<CharacterCategoryType>("epic"), CharacterCategoryType::epic);
  EXPECT_THROW(GeneralUtilities::StringToEnum<CharacterCategoryType>("Epic"), std::invalid_argument);
  EXPECT_THROW(GeneralUtilities::StringToEnum<CharacterCategoryType>(" epic"), std::invalid_argument);
  EXPECT_EQ(GeneralUtilities::EnumToString(WallType::RightWall), "RightWall");
}

// Outer spaces and one sign are accepted, and the value must fit a 32-bit int: 2147483647 passes,
// 2147483648 is one too many.
TEST(GeneralUtilities, IsInteger) {
  struct Case {
    const char* text;
    bool expected;
  };
  for (const Case& c : {Case{"42", true}, {" -17 ", true}, {"+5", true}, {"2147483647", true},
                        {"-2147483648", true}, {"2147483648", false}, {"", false}, {"4.2", false},
                        {"12a", false}, {"+-5", false}, {"-", false}, {"1 2", false}}) {
    EXPECT_EQ(GeneralUtilities::IsInteger(c.text), c.expected) << "'" << c.text << "'";
  }
}

// Stronger than a fair shuffle: no element may stay at its own index. For two elements that leaves
// a single result, {1, 0}.
TEST(GeneralUtilities, ShuffleMovesEveryElement) {
  engine::Runtime rt;
  for (int n : {2, 3, 7, 20}) {
    for (int round = 0; round < 50; ++round) {
      std::vector<int> v(n);
      std::iota(v.begin(), v.end(), 0);
      GeneralUtilities::FisherYatesShuffle(v);
      // The list starts as 0, 1, 2 and so on, so a value equal to its index is one that did not
      // move.
      for (int i = 0; i < n; ++i) ASSERT_NE(v[i], i) << "n=" << n;
      // Sorting a copy must give the starting list back, which shows that nothing was lost or
      // doubled.
      std::vector<int> sorted = v;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[i], i);
    }
  }
  // A lone element has nowhere to go, so it comes back unchanged instead of looping or failing.
  std::vector<int> one{9};
  EXPECT_EQ(GeneralUtilities::FisherYatesShuffle(one), std::vector<int>{9});
}

// The search goes depth first. The Target under A and A1 lies three levels down and the one under
// B only two, yet the deeper one wins because A was created before B. A search level by level
// would return the other.
TEST(GeneralUtilities, FindRecursivelyPrefersSelfThenEarlierSubtrees) {
  engine::Runtime rt;
  auto& root = rt.CreateObject("Hand");
  auto& a = rt.CreateObject("A", &root.transform());
  auto& deep = rt.CreateObject("Target", &rt.CreateObject("A1", &a.transform()).transform());
  rt.CreateObject("Target", &rt.CreateObject("B", &root.transform()).transform());
  EXPECT_EQ(GeneralUtilities::FindRecursivelyInChildren("Hand", root.transform()), &root.transform());
  EXPECT_EQ(GeneralUtilities::FindRecursivelyInChildren("Target", root.transform()), &deep.transform());
  EXPECT_EQ(GeneralUtilities::FindRecursivelyInChildren("None", root.transform()), nullptr);

  GeneralUtilities::ChangeLayerRecursively(root, 2);
  EXPECT_EQ(deep.layer(), 2);
  // The second argument is a bit mask, not a layer number: 0 holds no layer, while the mask below
  // holds layers 2 and 9.
  EXPECT_FALSE(GeneralUtilities::CompareLayer(deep, 0));
  EXPECT_TRUE(GeneralUtilities::CompareLayer(deep, (1 << 2) | (1 << 9)));
}

TEST(GeneralUtilities, SmallHelpers) {
  EXPECT_EQ(GeneralUtilities::ReverseString("abc"), "cba");
  // The letter takes two bytes, C3 A9. Reversing byte by byte would give A9 C3, which is not valid
  // UTF-8.
  EXPECT_EQ(GeneralUtilities::ReverseString("h\xc3\xa9"), "\xc3\xa9h");  // é stays one unit
  EXPECT_EQ(GeneralUtilities::ListToString(std::vector<int>{1, 2, 3}), "1, 2, 3");
  EXPECT_EQ(GeneralUtilities::MaxValue(std::vector<int>{3, 9, 1}), 9);
  EXPECT_EQ(GeneralUtilities::MinValue(std::vector<float>{3, 9, 1}), 1);
  Vector3 v{1, 2, 3};
  // An omitted component keeps its value in With and adds nothing in Add.
  EXPECT_EQ(Vector3Extensions::With(v), v);
  EXPECT_EQ(Vector3Extensions::With(v, {}, 5.0f), Vector3(1, 5, 3));
  EXPECT_EQ(Vector3Extensions::Add(v, 1.0f, {}, -3.0f), Vector3(2, 2, 0));
  EXPECT_FLOAT_EQ(Vector3Extensions::DistanceFrom({0, 0, 0}, {3, 4, 0}), 5);
}
