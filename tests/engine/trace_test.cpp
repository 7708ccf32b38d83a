// Trace lines: the leading entries, then the fields in name order, numbers to
// six decimals and text escaped as JSON, whichever form built the fields; a
// line of plain fields costs no allocation once the sink's buffer has grown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/alloc_count.h"
#include "engine/runtime.h"
#include "engine/trace.h"

using engine::Trace;

// The same fields go out once as a list and once as a JSON object, and both lines must match to
// the byte. No frame runs between the four calls, so their leading entries can be compared too.
TEST(Trace, PlainFieldsAndJsonObjectsWriteTheSameLine) {
  engine::Runtime rt;
  std::vector<std::string> lines;
  Trace::SetSink([&](const std::string& l) { lines.push_back(l); });
  rt.Frame(0.0123456789f);
  const std::string name = "Enemy \"1\"\t\\ \x01";
  Trace::Emit("probe", {{"name", name},
                        {"x", 1.23456789f},
                        {"whole", 2.0},
                        {"tiny", 1e-9},
                        {"big", 1e17},
                        {"nan", std::nan("")},
                        {"count", size_t{7}},
                        {"delta", -3},
                        {"shown", true},
                        {"none", nullptr},
                        {"kind", "sword"},
                        {"a", "first"},
                        {"a", "second"}});
  // The object holds only the first "a", which is what the list with its two entries must come
  // down to.
  nlohmann::json j{{"name", name}, {"x", 1.23456789f}, {"whole", 2.0},  {"tiny", 1e-9},  {"big", 1e17},
                   {"nan", std::nan("")}, {"count", size_t{7}}, {"delta", -3}, {"shown", true}, {"none", nullptr},
                   {"kind", "sword"}, {"a", "first"}};
  Trace::Emit("probe", j);
  Trace::Emit("bare");
  Trace::Emit("nested", nlohmann::json{{"path", {1.00000049, 2, "x"}}});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], lines[1]);
  nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["a"], "first") << "the first of two equal names wins";
  EXPECT_EQ(first["name"], name);
  EXPECT_EQ(lines[0].substr(0, lines[0].find(",\"ev\"")), lines[2].substr(0, lines[2].find(",\"ev\"")));
  // The large number is pinned to its exact digits, a double just below 1e17, so a change in how
  // numbers are rounded or printed shows here.
  EXPECT_NE(lines[0].find(",\"ev\":\"probe\",\"a\":\"first\",\"big\":9.999999999999998e+16,\"count\":7,\"delta\":-3,"), std::string::npos)
      << lines[0];
  // At six decimals 1e-9 becomes 0.0 and 1.23456789 becomes 1.234568. NaN has no JSON form and
  // turns into null, and 2.0 keeps its fraction so that it still reads as a float.
  EXPECT_NE(lines[0].find("\"nan\":null,\"none\":null,\"shown\":true,\"tiny\":0.0,\"whole\":2.0,\"x\":1.234568}"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find("\"Enemy \\\"1\\\"\\t\\\\ \\u0001\""), std::string::npos) << lines[0];
  // Rounding reaches into nested arrays: 1.00000049 becomes 1.0, while the integer 2 stays an
  // integer.
  EXPECT_NE(lines[3].find("\"ev\":\"nested\",\"path\":[1.0,2,\"x\"]}"), std::string::npos) << lines[3];

  std::string sink;
  // Storing lines in the vector would allocate on each call. Assigning to one string reuses its
  // capacity, so the sink adds nothing to the count below.
  Trace::SetSink([&](const std::string& l) { sink.assign(l); });
  auto steady = [&] {
    for (int i = 0; i < 100; ++i) Trace::Emit("steady", {{"name", name}, {"x", 1.5f * i}, {"i", i}});
  };
  steady();  // the buffers grow to the longest line
  long before = engine::AllocationsOnThisThread();
  // The second pass emits the same hundred lines, so it needs no more room than the first one
  // made.
  steady();
  EXPECT_EQ(engine::AllocationsOnThisThread() - before, 0);
  // The sink refers to a local string, so it has to be removed before that string goes out of
  // scope.
  Trace::SetSink(nullptr);
}
