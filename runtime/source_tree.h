#pragma once
// Files shipped beside the sources (basis libraries), as tests and benchmarks
// find them.

#include <sys/stat.h>
#include <unistd.h>

#include <string>

// The path of `relative` (for example "basis/cc-pvdz.bas") in the source tree
// that holds `here`, the caller's __FILE__; `folder` is the caller's top-level
// folder between slashes ("/scf/"). A compiler cache can hand the compiler
// source paths relative to the build directory, so __FILE__ may be relative
// ("../scf/tests/x.h"): the tree is then found from the executable's directory
// upwards, as the test runner starts executables in folders of their own.
inline std::string source_tree_file(const char* here, const char* folder, const char* relative) {
  const std::string file = here;
  const std::string root = file.substr(0, file.rfind(folder));
  const std::string tail = "/" + std::string(relative);
  if (!root.empty() && root[0] == '/') return root + tail;
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = 0;
    std::string dir = exe;
    for (size_t slash = dir.rfind('/'); slash != std::string::npos && slash > 0; slash = dir.rfind('/')) {
      dir.resize(slash);
      const std::string candidate = dir + "/" + root + tail;
      struct stat st;
      if (stat(candidate.c_str(), &st) == 0) return candidate;
    }
  }
  return root + tail;
}
