// Shared pieces of the analysis tests: molecules, inline basis sets, the
// shipped library and a fixture that runs Hartree-Fock evaluations.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/source_tree.h"
#include "tests/tools/engine_test_support.h"

namespace kelvane::test {

// The shipped basis library `name` (absolute path).
inline std::string shipped_basis(const char* name) {
  return source_tree_file(__FILE__, "/tests/", (std::string("basis/") + name).c_str());
}

// Water at the geometry of the reference programs (bohr).
inline constexpr const char* kWaterPeers =
    "$molecule units=b cartesian\n"
    " 8 0 0 0\n"
    " 1 0  1.430428809173 1.107157044534\n"
    " 1 0 -1.430428809173 1.107157044534\n"
    "$end\n";
inline constexpr const char* kWaterSto3g =
    "$molecule units=b cartesian\n"
    " 8  0 -0.143225816552 0\n"
    " 1  1.638036840407  1.136548822547 0\n"
    " 1 -1.638036840407  1.136548822547 0\n"
    "$end\n";
inline constexpr const char* kHydroxyl = "$molecule multiplicity=2 units=b cartesian\n 8 0 0 0\n 1 0 0 1.832\n$end\n";
inline constexpr const char* kHydrogen = "$molecule units=b cartesian\n 1 0 0 0\n 1 0 0 1.4\n$end\n";

// Helium with two s functions.
inline constexpr const char* kHelium = "$molecule units=b cartesian\n 2 0 0 0\n$end\n";
inline constexpr const char* kHeliumBasis = "$basis\n2 2\n0 1\n 3.0 1.0\n0 1\n 0.6 1.0\n$end\n";

// STO-3G of H (zeta 1.24) and O.
inline constexpr const char* kSto3g =
    "$basis\n"
    "1 1\n0 3\n 3.42525091 0.15432897\n 0.62391373 0.53532814\n 0.16885540 0.44463454\n"
    "8 3\n0 3\n 130.7093200 0.15432897\n 23.8088610 0.53532814\n 6.4436083 0.44463454\n"
    "0 3\n 5.0331513 -0.09996723\n 1.1695961 0.39951283\n 0.3803890 0.70011547\n"
    "1 3\n 5.0331513 0.15591627\n 1.1695961 0.60768372\n 0.3803890 0.39195739\n"
    "$end\n";

// The stop of an SCF that ended at its iteration limit with the orbital
// gradient above `threshold` (as printed, "1.0e-06").
inline std::string scf_limit_stop(const char* threshold, int iterations) {
  return std::string("\n SCF not converged: the orbital gradient is still above ") + threshold + " after " +
         std::to_string(iterations) + " iterations; no energy is reported\n";
}

// (A + shift 1) x = b for the packed symmetric A of order m, by Gaussian
// elimination on the full matrix.
inline std::vector<double> solve_packed(const std::vector<double>& packed, std::vector<double> b, double shift,
                                        int32_t m) {
  std::vector<double> V(static_cast<size_t>(m) * m);
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j <= i; ++j) V[i * m + j] = V[j * m + i] = packed[i * (i + 1) / 2 + j] + (i == j ? shift : 0);
  for (int32_t k = 0; k < m; ++k)
    for (int32_t i = k + 1; i < m; ++i) {
      const double f = V[i * m + k] / V[k * m + k];
      for (int32_t j = k; j < m; ++j) V[i * m + j] -= f * V[k * m + j];
      b[i] -= f * b[k];
    }
  for (int32_t i = m - 1; i >= 0; --i) {
    for (int32_t j = i + 1; j < m; ++j) b[i] -= V[i * m + j] * b[j];
    b[i] /= V[i * m + i];
  }
  return b;
}

class AnalysisTest : public EngineTest {
 protected:
  // Set-up and one evaluation of `control` (the text inside "$control ...
  // $end") for the molecule and basis given; returns what was printed.
  std::string energy(const std::string& control, const std::string& rest, int32_t level = 0) {
    set_up("$control " + control + " $end\n" + rest);
    return evaluate(level);
  }
  // A run expected to stop: the printed output.
  std::string stopped_run(const std::string& input, void (*step)()) {
    bool stopped = false;
    const std::string out = run(input, step, &stopped);
    EXPECT_TRUE(stopped) << out;
    return out;
  }
  static int32_t count(const std::string& out, const std::string& text) {
    int32_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  }
  // The number after each occurrence of `marker` (after the next `separator`
  // past it, when one is given).
  static std::vector<double> numbers_after(const std::string& out, const std::string& marker, char separator = 0) {
    std::vector<double> values;
    for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + 1)) {
      const size_t from = separator != 0 ? out.find(separator, at) + 1 : at + marker.size();
      values.push_back(std::atof(out.c_str() + from));
    }
    return values;
  }
  // The lines that begin with `prefix`, prefix removed.
  static std::string cut_lines(const std::string& out, const std::string& prefix) {
    std::string text;
    size_t at = 0;
    while (at < out.size()) {
      size_t end = out.find('\n', at);
      if (end == std::string::npos) end = out.size();
      const std::string line = out.substr(at, end - at);
      if (line.compare(0, prefix.size(), prefix) == 0) text += line.substr(prefix.size()) + "\n";
      at = end + 1;
    }
    return text;
  }
};

}  // namespace kelvane::test
