#pragma once
// One call as the analytics back-ends store it, for comparing with what a test expects.
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

struct StoredCall {
  std::string service;
  std::string name;
  nlohmann::json params;
  bool operator==(const StoredCall&) const = default;
};

inline void PrintTo(const StoredCall& c, std::ostream* os) { *os << c.service << " " << c.name << " " << c.params.dump(); }
