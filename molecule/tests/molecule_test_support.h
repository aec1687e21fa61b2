// Helpers of the molecule tests: the shared pool and record store, group
// text in temporary files, and small geometric helpers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "molecule/molecule.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane::molecule_test {

using testing_support::fatal_output;
using testing_support::printed;

constexpr double kBohr = 1.8897259885789233;  // bohr per angstrom

// One pool and one memory-mode store serve the whole test program.
inline void ensure_runtime() { basis_test::ensure_runtime(); }

inline std::FILE* text_file(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

// Reads the first "molecule" group of the text (null when absent).
inline Molecule* read_group(const std::string& text, int32_t print = 0,
                            int32_t occurrence = 1) {
  std::FILE* f = text_file(text);
  Molecule* mol = mol_read_input_stream(f, "test", "molecule", occurrence, print);
  std::fclose(f);
  return mol;
}

// Output of mol_write_input_group as a string.
inline std::string written_group(const Molecule* mol, const char* prefix, int32_t cartesian) {
  std::FILE* f = std::tmpfile();
  mol_write_input_group(f, mol, prefix, cartesian);
  std::string text(static_cast<size_t>(std::ftell(f)), '\0');
  std::rewind(f);
  size_t got = std::fread(text.data(), 1, text.size(), f);
  text.resize(got);
  std::fclose(f);
  return text;
}

inline double distance(const Molecule* mol, int32_t i, int32_t j) {
  const double* a = mol->xyz + 3 * i;
  const double* b = mol->xyz + 3 * j;
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Angle i-j-k at j in degrees.
inline double angle(const Molecule* mol, int32_t i, int32_t j, int32_t k) {
  const double* a = mol->xyz + 3 * i;
  const double* b = mol->xyz + 3 * j;
  const double* c = mol->xyz + 3 * k;
  double u[3], v[3];
  for (int x = 0; x < 3; ++x) u[x] = a[x] - b[x], v[x] = c[x] - b[x];
  double cosine = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) /
                  std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) *
                            (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
  return std::acos(cosine) * 57.29577951308232;
}

}  // namespace kelvane::molecule_test
