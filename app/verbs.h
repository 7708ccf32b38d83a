#pragma once
// One entry per verb of the executable. Each verb lives in its own file and
// adds itself to the table with a VerbRegistration.
#include <functional>
#include <string>
#include <vector>

namespace app {

struct Verb {
  std::string name;
  std::string summary;
  std::string usage;  // options after the verb
  std::function<int(int argc, char** argv)> run;  // argv[0] is the verb
};

std::vector<Verb>& Verbs();

struct VerbRegistration {
  explicit VerbRegistration(Verb v) { Verbs().push_back(std::move(v)); }
};

}  // namespace app
