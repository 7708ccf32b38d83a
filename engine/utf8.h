#pragma once
// UTF-8 to code points and back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Code points of UTF-8 text; a malformed byte stands for itself.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, uint32_t codePoint);

}  // namespace engine
