#pragma once
// Names of an enumeration's values, for content files and the trace.
// Specialise with: static constexpr std::array names{"A", "B", ...}; in value order.
#include <array>
#include <cstddef>

namespace engine {

template <class E>
struct EnumNames;

template <class E>
const char* EnumName(E v) {
  return EnumNames<E>::names.at(static_cast<size_t>(v));
}

}  // namespace engine
