/*
 * Turns an event and its fields into one JSON line and hands it to the current runtime's sink.
 * Both field-taking Emit forms reduce their input to an array of TraceField and meet in Write,
 * which sorts the fields, drops repeated names and builds the text. The fields hold views, so the
 * strings behind them must live until Write returns. Without a sink, Emit returns before any of
 * this work.
 */
#include "engine/trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/per_runtime.h"
#include "engine/runtime.h"

namespace engine {

void AppendJsonEscaped(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char ch : s) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the c <= 0x1f test
    // below; as unsigned they are copied unchanged, which keeps UTF-8 text whole.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c <= 0x1f) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
}

namespace {
struct TraceSink {
  Trace::Sink write;
  double origin = 0;
  // Reused from line to line, so a traced event costs no allocation.
  std::string line;
  std::vector<const TraceField*> order;
  bool writing = false;  // a sink that traces again gets a line of its own
};
const PerRuntime<TraceSink> sinkOf;

// Null both when the runtime has no slot and when its slot holds an empty function, so SetSink
// with an empty function turns the trace off.
TraceSink* ActiveSink() {
  TraceSink* s = sinkOf.find();
  return s && s->write ? s : nullptr;
}

// Numbers are written to six decimals: short lines, the same text on every run.
double Round6(double v) { return std::round(v * 1e6) / 1e6; }

// Written as nlohmann::json writes them, so a line reads the same whichever form built it.
void AppendNumber(std::string& out, double v) {
  // JSON has no form for NaN or infinity.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[64];
  // Returns the end of the text and writes no terminating zero, so the length must come from end.
  char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

template <class I>
void AppendInteger(std::string& out, I v) {
  // The longest 64-bit values, signed or unsigned, take 20 characters, so to_chars has room and
  // its error code needs no test.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendText(std::string& out, std::string_view s) {
  out += '"';
  AppendJsonEscaped(out, s);
  out += '"';
}

void AppendValue(std::string& out, const TraceField& f) {
  using K = TraceField::Kind;
  switch (f.kind) {
    case K::Null: out += "null"; break;
    case K::Bool: out += f.flag ? "true" : "false"; break;
    case K::Int: AppendInteger(out, f.integer); break;
    case K::Unsigned: AppendInteger(out, f.count); break;
    case K::Float: AppendNumber(out, Round6(f.number)); break;
    case K::Text: AppendText(out, f.text); break;
    // Already JSON text; sending it through AppendText would quote it into a string.
    case K::Json: out += f.text; break;
  }
}

// The comma can come first because Write has put the four leading entries in the line by then.
void AppendKey(std::string& out, std::string_view key) {
  out += ',';
  AppendText(out, key);
  out += ':';
}

// The line: the four leading entries, then the fields in name order, the first
// of equal names winning; a field named like a leading entry takes its place.
void Write(TraceSink& sink, std::string_view ev, const TraceField* first, const TraceField* last) {
  std::string local;
  std::vector<const TraceField*> localOrder;
  // While a sink runs it holds a reference to sink.line. If it traces again, building the inner
  // line there would overwrite the text it is still reading, so the inner call uses the local
  // buffers.
  bool nested = sink.writing;
  std::string& out = nested ? local : sink.line;
  std::vector<const TraceField*>& order = nested ? localOrder : sink.order;
  order.clear();
  for (const TraceField* f = first; f != last; ++f) order.push_back(f);
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer; a line has a few fields.
  for (size_t i = 1; i < order.size(); ++i) {
    for (size_t k = i; k > 0 && order[k]->key < order[k - 1]->key; --k) std::swap(order[k], order[k - 1]);
  }
  // unique keeps the first of each run, and the stable sort left equal names in call order: b=1,
  // a=2, b=3 sorts to a=2, b=1, b=3 and ends as a=2, b=1.
  order.erase(std::unique(order.begin(), order.end(), [](const TraceField* a, const TraceField* b) { return a->key == b->key; }),
              order.end());
  auto takeOver = [&](std::string_view key) -> const TraceField* {
    for (const TraceField*& f : order) {
      if (f && f->key == key) {
        const TraceField* found = f;
        // Cleared rather than erased, so the loop over the remaining fields skips it and the name
        // is not written twice.
        f = nullptr;
        return found;
      }
    }
    return nullptr;
  };

  const TimeState& t = Runtime::Current().time();
  out.clear();
  out += "{\"f\":";
  if (const TraceField* f = takeOver("f")) AppendValue(out, *f);
  else AppendInteger(out, t.frameCount);
  out += ",\"t\":";
  if (const TraceField* f = takeOver("t")) AppendValue(out, *f);
  else AppendNumber(out, Round6(t.time));
  out += ",\"rt\":";
  if (const TraceField* f = takeOver("rt")) AppendValue(out, *f);
  else AppendNumber(out, Round6(t.unscaledTime - sink.origin));
  out += ",\"ev\":";
  if (const TraceField* f = takeOver("ev")) AppendValue(out, *f);
  else AppendText(out, ev);
  for (const TraceField* f : order) {
    if (!f) continue;
    AppendKey(out, f->key);
    AppendValue(out, *f);
  }
  out += '}';

  sink.writing = true;
  try {
    sink.write(out);
  } catch (...) {
    sink.writing = nested;
    throw;
  }
  // Restores the earlier value instead of false: after a nested call the outer sink is still
  // reading sink.line, so the flag must stay true until that one returns. The catch above does the
  // same when the sink throws.
  sink.writing = nested;
}
}  // namespace

bool Trace::On() { return ActiveSink() != nullptr; }

void Trace::SetSink(Trace::Sink s, double realTimeOrigin) {
  TraceSink& slot = sinkOf.slot();
  slot.write = std::move(s);
  slot.origin = realTimeOrigin;
}

void Trace::Emit(std::string_view ev, std::initializer_list<TraceField> fields) {
  TraceSink* sink = ActiveSink();
  if (!sink) return;
  Write(*sink, ev, fields.begin(), fields.end());
}

void Trace::Emit(std::string_view ev, const nlohmann::json& fields) {
  TraceSink* sink = ActiveSink();
  if (!sink) return;
  std::vector<TraceField> out;
  std::vector<std::string> written;  // nested values, rounded and written out
  // The fields below keep views into these strings. Growth would move the strings and leave the
  // views dangling; at most one is added per field, so this reserve rules growth out.
  written.reserve(fields.size());
  // Rounds floats at any depth of nested arrays: [0.12345678] becomes [0.123457]. Plain top-level
  // floats skip this, as AppendValue rounds them.
  std::function<nlohmann::json(const nlohmann::json&)> tidy = [&](const nlohmann::json& v) -> nlohmann::json {
    if (v.is_number_float()) return Round6(v.get<double>());
    if (v.is_array()) {
      nlohmann::json a = nlohmann::json::array();
      for (auto& x : v) a.push_back(tidy(x));
      return a;
    }
    return v;
  };
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const nlohmann::json& v = it.value();
    std::string_view key = it.key();
    switch (v.type()) {
      case nlohmann::json::value_t::null: out.emplace_back(key, nullptr); break;
      case nlohmann::json::value_t::boolean: out.emplace_back(key, v.get<bool>()); break;
      case nlohmann::json::value_t::number_integer: out.emplace_back(key, v.get<int64_t>()); break;
      case nlohmann::json::value_t::number_unsigned: out.emplace_back(key, v.get<uint64_t>()); break;
      case nlohmann::json::value_t::number_float: out.emplace_back(key, v.get<double>()); break;
      case nlohmann::json::value_t::string: out.emplace_back(key, v.get_ref<const std::string&>()); break;
      default: {
        written.push_back(tidy(v).dump());
        // Built as null and then switched to Json, because the constructor taking text would mark
        // it as Text and it would be written in quotes.
        TraceField f(key, nullptr);
        f.kind = TraceField::Kind::Json;
        f.text = written.back();
        out.push_back(f);
      }
    }
  }
  Write(*sink, ev, out.data(), out.data() + out.size());
}

}  // namespace engine
