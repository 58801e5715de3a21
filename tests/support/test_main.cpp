#include "test_registry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {
std::map<std::string, keldaTests::Runner> &runners() {
  static std::map<std::string, keldaTests::Runner> all;
  return all;
}
}  // namespace

bool keldaTests::add(const char *name, Runner run) { return runners().emplace(name, run).second; }

// `program TestClass [QtTest arguments]` runs that class; with one class in the program the name may
// be left out.
int main(int argc, char *argv[]) {
  auto &all = runners();
  if (argc >= 2) {
    const auto it = all.find(argv[1]);
    if (it != all.end()) {
      argv[1] = argv[0];
      return it->second(argc - 1, argv + 1);
    }
  }
  if (all.size() == 1) return all.begin()->second(argc, argv);
  std::fprintf(stderr, "usage: %s TestClass [test arguments]; the classes here:\n", argv[0]);
  for (const auto &[name, run] : all) std::fprintf(stderr, "  %s\n", name.c_str());
  return 2;
}
