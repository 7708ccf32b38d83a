/*
 * Implements the helpers that need no template: a strict integer test, a string reversal and two
 * operations on an object's hierarchy. They keep no state between calls, so they can be used in
 * any order.
 */
#include "game/utilities/general_utilities.h"

#include "engine/utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace Orvel::Utilities {

bool GeneralUtilities::IsInteger(std::string_view str) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!str.empty() && space(str.front())) str.remove_prefix(1);
  while (!str.empty() && space(str.back())) str.remove_suffix(1);
  // std::from_chars accepts a leading minus but no plus, so the minus is kept and the plus
  // dropped: " +42 " is parsed as "42".
  std::string text;
  if (!str.empty() && (str.front() == '+' || str.front() == '-')) {
    if (str.front() == '-') text = "-";
    str.remove_prefix(1);
  }
  // Refuses a lone sign, a second sign as in "+-5" and inner spaces before anything is parsed.
  if (str.empty() || !std::all_of(str.begin(), str.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  text += str;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only the range is still open here: "2147483647" passes, while "2147483648" sets an error code
  // and gives false.
  return ec == std::errc() && end == text.data() + text.size();
}

std::string GeneralUtilities::ReverseString(std::string_view str) {
  // UTF-8 -> UTF-16 units, reversed, -> UTF-8 (a reversed surrogate pair
  // becomes two lone surrogates, written as U+FFFD).
  std::u16string units;
  for (uint32_t cp : engine::DecodeUtf8(str)) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // U+1F600 less 0x10000 is 0xF600, which splits into the units 0xD83D and 0xDE00.
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }
  std::reverse(units.begin(), units.end());
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      engine::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      engine::AppendUtf8(out, 0xFFFD);
    } else {
      engine::AppendUtf8(out, u);
    }
  }
  return out;
}

engine::Transform* GeneralUtilities::FindRecursivelyInChildren(std::string_view name, engine::Transform& obj) {
  return obj.FindDeep(name);
}

void GeneralUtilities::ChangeLayerRecursively(engine::GameObject& obj, int newLayer) {
  obj.SetLayer(newLayer);
  // Every descendant gets the new layer whatever it had before; the recursion goes as deep as the
  // hierarchy.
  for (engine::Transform* child : obj.transform().children()) ChangeLayerRecursively(child->gameObject(), newLayer);
}

}  // namespace Orvel::Utilities
