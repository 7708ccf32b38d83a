#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/field_codec.h"

using namespace engine;

TEST(AnimationCurve, HermiteAtKeysBetweenKeysAndClampedOutside) {
  // Flat at 0, rising with slope 2 out of the first key, flat into the second.
  AnimationCurve c({{0, 0, 0, 2}, {1, 1, 0, 0}, {3, -1, 0, 0}});
  struct Case {
    float t, expected;
  } cases[] = {
      {0, 0},       {1, 1},    {3, -1},            // at the keys
      {0.5f, 0.75f},                               // h10 * span * 2 + h01 * 1 = 0.25 + 0.5
      {2, 0},                                      // flat tangents: the midpoint value
      {-5, 0},      {10, -1},  {3.0001f, -1},      // held outside the keys
  };
  for (auto [t, expected] : cases) EXPECT_NEAR(c.Evaluate(t), expected, 1e-5f) << "t = " << t;
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
  EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 10).Evaluate(1), 4, 1e-5f);
}

TEST(AnimationCurve, ContentPairsMakeAPolylineAndExplicitTangentsAreKept) {
  AnimationCurve poly = AnimationCurve::FromJson(Json::parse("[[0, 0], [1, 10], [3, 0]]"));
  EXPECT_NEAR(poly.Evaluate(0.5f), 5, 1e-4f);
  EXPECT_NEAR(poly.Evaluate(2), 5, 1e-4f);
  EXPECT_NEAR(poly.Evaluate(2.5f), 2.5f, 1e-4f);

  AnimationCurve full = AnimationCurve::FromJson(
      Json::parse(R"({"keys": [{"time": 0, "value": 0, "outTangent": 2, "inTangent": 0}, [1, 1, 0, 0]]})"));
  EXPECT_NEAR(full.Evaluate(0.5f), 0.75f, 1e-5f);

  // Round trip through the designer-field codec.
  SaveContext save;
  LoadContext load;
  AnimationCurve back;
  FieldCodec<AnimationCurve>::Read(back, FieldCodec<AnimationCurve>::Write(full, save), load);
  EXPECT_NEAR(back.Evaluate(0.5f), 0.75f, 1e-5f);
}

TEST(AnimationCurve, MalformedContentNamesTheKeyAtFault) {
  struct Case {
    const char* json;
    const char* fault;
  } cases[] = {
      {"[[0, 0], [2, 1], [1, 3]]", "key 2: times must not decrease"},
      {"[[0, 0], [1]]", "key 1: expected [time, value]"},
      {"[[0, \"a\"]]", "key 0: value must be a number"},
      {"[{\"time\": 0}]", "key 0: a key needs a time and a value"},
      {"{\"frames\": []}", "expected a list of keys"},
  };
  for (auto [json, fault] : cases) {
    try {
      AnimationCurve::FromJson(Json::parse(json));
      ADD_FAILURE() << json << " was accepted";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
    }
  }
}

namespace {
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

TEST(AnimationCurve, ReadingOnFromTheLastSegmentGivesTheBitsOfAFreshSearch) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve curves[] = {
      AnimationCurve::FromJson(Json::parse("[[0, 0], [0.3, 10], [0.3, 12], [0.45, 8], [0.7, 0], [1, -3]]")),
      AnimationCurve::FromJson(Json::parse("[[0, -0.0], [0, 4], [0, 5], [0.6, 1], [1, 2]]")),  // keys sharing the first time
      AnimationCurve({{0, 1, 0, inf}, {0.3f, 4, 0, 0}, {0.6f, 2, inf, -1}, {1, 3, 1, 1}}),     // steps
  };
  // Forward in small steps, backward, jumps over several keys, onto keys,
  // outside the keys and back: each read through the kept segment equals a
  // read from scratch.
  std::vector<float> times;
  for (float t = -0.1f; t < 1.1f; t += 0.0137f) times.push_back(t);
  for (float t = 1.1f; t > -0.1f; t -= 0.0213f) times.push_back(t);
  for (float t : {0.0f, 0.3f, 0.9f, 0.45f, 0.05f, 0.0f, 0.7f, 0.7f, 1.0f, 0.3f, 0.31f, -2.0f, 0.6f, 0.0f}) times.push_back(t);
  for (size_t i = 0; i < std::size(curves); ++i) {
    int segment = 0;
    for (float t : times) {
      float kept = curves[i].Evaluate(t, segment), fresh = curves[i].Evaluate(t);
      EXPECT_TRUE(SameBits(kept, fresh)) << "curve " << i << ", t = " << t << ": " << kept << " vs " << fresh;
    }
  }
  // A step holds the value of its key up to the next one.
  EXPECT_EQ(curves[2].Evaluate(0.2f), 1.0f);
  EXPECT_EQ(curves[2].Evaluate(0.5f), 4.0f);
  EXPECT_TRUE(SameBits(curves[1].Evaluate(0.0f), -0.0f)) << "on the first key's time, the first key's value";
}

TEST(AnimationCurve, ACurveReadAsConstantGivesTheBitsOfTheCubic) {
  struct Case {
    std::vector<Keyframe> keys;
    bool constant;
  } cases[] = {
      {{}, true},
      {{{0.2f, 7.5f, 3, 1}}, true},                                    // one key
      {{{0, 0, 0, 0}, {0.5f, 0, -0.0f, 0}, {1.2f, 0, 0, 0}}, true},     // zeros, flat
      {{{0, 0, 0, 0}, {1, 0, 0, 0.5f}}, false},                        // a slope
      {{{0, -0.0f, 0, 0}, {1, 0, 0, 0}}, false},                       // -0 is read as -0 before the first key
      {{{0, 12, 0, 0}, {1, 12, 0, 0}}, false},                         // the cubic may round off a value not 0
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    AnimationCurve c(cases[i].keys);
    EXPECT_EQ(c.constant(), cases[i].constant) << "case " << i;
  }
  // The zero curve beside one that reads the same segments through the cubic
  // (a key far later keeps it from being constant).
  std::vector<Keyframe> zeros = {{0, 0, 0, 0}, {0.3f, 0, 0, -0.0f}, {0.45f, 0, -0.0f, 0}, {0.7f, 0, 0, 0}};
  std::vector<Keyframe> more = zeros;
  more.push_back({1000, 5, 0, 0});
  AnimationCurve flat(zeros), cubic(more);
  ASSERT_TRUE(flat.constant());
  ASSERT_FALSE(cubic.constant());
  int segment = 0;
  for (float t = -0.05f; t <= 0.7f; t += 0.0003f) {
    EXPECT_TRUE(SameBits(flat.Evaluate(t), cubic.Evaluate(t, segment))) << "t = " << t;
  }
}
