/*
 * Passes each line to the sink if set, otherwise to stderr, unless disabled.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {

void Log::Info(std::string_view line) {
  if (!enabled) return;
  if (sink) {
    sink(line);
  } else {
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

}  // namespace engine
