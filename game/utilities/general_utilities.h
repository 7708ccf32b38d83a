#pragma once
// Small shared functions free of game state.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/enum_names.h"
#include "engine/game_object.h"
#include "engine/random.h"

namespace Orvel::Utilities {

struct GeneralUtilities {
  // The value whose name is exactly str (case-sensitive); anything else throws.
  template <class E>
  static E StringToEnum(std::string_view str) {
    const auto& names = engine::EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i) {
      if (str == names[i]) return static_cast<E>(i);
    }
    throw std::invalid_argument("'" + std::string(str) + "' is no value of the enumeration");
  }
  template <class E>
  static std::string EnumToString(E value) {
    return engine::EnumName(value);
  }

  // A 32-bit signed decimal integer with optional sign and surrounding white space.
  static bool IsInteger(std::string_view str);

  template <class T>
  static T MaxValue(const std::vector<T>& items) {
    if (items.empty()) throw std::invalid_argument("MaxValue of an empty list");
    return *std::max_element(items.begin(), items.end());
  }
  template <class T>
  static T MinValue(const std::vector<T>& items) {
    if (items.empty()) throw std::invalid_argument("MinValue of an empty list");
    return *std::min_element(items.begin(), items.end());
  }

  // Reverses the UTF-16 code units of str (given and returned as UTF-8).
  static std::string ReverseString(std::string_view str);

  template <class T>
  static std::string ListToString(const std::vector<T>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) out += ", ";
      if constexpr (std::is_convertible_v<T, std::string>) {
        out += items[i];
      } else {
        out += std::to_string(items[i]);
      }
    }
    return out;
  }

  // True when the mask already holds the object's layer bit.
  static bool CompareLayer(const engine::GameObject& go, int layerMask) {
    int bit = 1 << (go.layer() % 32);
    return (layerMask | bit) == layerMask;
  }

  // Shuffles in place so that every element leaves its place (j is drawn from
  // 0 to i - 1): the result is one cycle through all positions.
  template <class T>
  static std::vector<T>& FisherYatesShuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i >= 1; --i) {
      int j = engine::Random::Range(0, i);
      std::swap(items[i], items[j]);
    }
    return items;
  }

  // obj itself when its name matches, else the first match depth-first.
  static engine::Transform* FindRecursivelyInChildren(std::string_view name, engine::Transform& obj);
  static void ChangeLayerRecursively(engine::GameObject& obj, int newLayer);
};

}  // namespace Orvel::Utilities
