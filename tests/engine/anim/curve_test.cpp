#include <gtest/gtest.h>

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
