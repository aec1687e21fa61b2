// The orbital restart file: binary layout read back bit for bit, the text
// groups on "ce>" lines, and failures to write that stop the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scf/restart.h"
#include "scf/tests/scf_test_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace scf_test;

class OrbitalFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_store();
    path_ = testing_support::temporary_path("kelvane_scf_restart_", ".bin");
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::vector<char> file_bytes() {
    std::vector<char> bytes;
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) return bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
    return bytes;
  }
  std::string path_;
};

TEST_F(OrbitalFile, BinaryLayoutReadsBackBitForBit) {
  const int n = 3;
  const std::vector<double> ca = random_values(n * n, 1), cb = random_values(n * n, 2), ea = {-1, 0.5, 2},
                            eb = {-0.75, 0.25, 1e-300};
  put("Ca", ca);
  put("Cb", cb);
  put("ea", ea);
  put("eb", eb);
  scf_write_orbital_file(path_.c_str(), "Ca", "Cb", "ea", "eb", n);
  std::vector<char> bytes = file_bytes();
  ASSERT_EQ(static_cast<int64_t>(bytes.size()), scf_orbital_file_bytes(n));
  ASSERT_EQ(bytes.size(), 4u + 16 * n + 16 * n * n);
  int32_t stored_n;
  std::memcpy(&stored_n, bytes.data(), 4);
  EXPECT_EQ(stored_n, n);
  std::vector<double> expected;
  for (const auto* part : {&ea, &ca, &eb, &cb}) expected.insert(expected.end(), part->begin(), part->end());
  EXPECT_EQ(std::memcmp(bytes.data() + 4, expected.data(), 8 * expected.size()), 0);
  // A restricted call names the alpha records twice: both halves are equal;
  // the file is truncated to the new content.
  scf_write_orbital_file(path_.c_str(), "Ca", "Ca", "ea", "ea", n);
  bytes = file_bytes();
  ASSERT_EQ(static_cast<int64_t>(bytes.size()), scf_orbital_file_bytes(n));
  const size_t half = 8 * (n + n * n);
  EXPECT_EQ(std::memcmp(bytes.data() + 4, bytes.data() + 4 + half, half), 0);
  // Spinors: N, N energies, N^2 complex coefficients.
  put("Z", random_values(2 * n * n, 3));
  scf_write_spinor_file(path_.c_str(), "Z", "ea", n);
  EXPECT_EQ(file_bytes().size(), 4u + 8 * n + 16 * n * n);
  // An empty name writes nothing.
  std::remove(path_.c_str());
  EXPECT_EQ(printed([] { scf_write_orbital_file("", "Ca", "Cb", "ea", "eb", 3); }), "");
  EXPECT_NE(::access(path_.c_str(), F_OK), 0);
}

TEST_F(OrbitalFile, UnwritablePathStopsTheRun) {
  put("Ca", random_values(4, 1));
  put("ea", {1, 2});
  const std::string out =
      fatal_output([] { scf_write_orbital_file("/nonexistent-dir/orbitals", "Ca", "Ca", "ea", "ea", 2); });
  EXPECT_EQ(out.rfind("\n orbital file '/nonexistent-dir/orbitals': open failed", 0), 0u) << out;
  if (::access("/dev/full", W_OK) == 0) {
    const std::string full = fatal_output([] { scf_write_orbital_file("/dev/full", "Ca", "Ca", "ea", "ea", 2); });
    EXPECT_NE(full.find("write failed"), std::string::npos) << full;
  }
}

TEST_F(OrbitalFile, TextGroups) {
  // N = 1: the coefficient stands on its own prefixed line.
  put("C1", {0.5});
  put("e1", {-0.25});
  EXPECT_EQ(printed([] { scf_write_orbital_file(".", "C1", "C1", "e1", "e1", 1); }),
            "ce>$ca\nce> N=1\nce> e(1)=-2.500000000000000e-01 C(1)=\nce> +5.000000000000000e-01\nce>$end\n");
  // Five coefficients fill one line; a different beta record adds "$cb".
  std::vector<double> c(25, 0.0), c2(25, 0.0);
  for (int k = 0; k < 25; ++k) c[k] = k, c2[k] = -k;
  put("C5", c);
  put("C5b", c2);
  put("e5", {1, 2, 3, 4, 5});
  const std::string text = printed([] { scf_write_orbital_file(".", "C5", "C5b", "e5", "e5", 5); });
  EXPECT_NE(text.find("ce> e(2)=+2.000000000000000e+00 C(6)=\nce> +5.000000000000000e+00 +6.000000000000000e+00 "
                      "+7.000000000000000e+00 +8.000000000000000e+00 +9.000000000000000e+00\nce> e(3)="),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("ce>$end\nce>$cb\nce> N=5\n"), std::string::npos);
  // "$ce" with a label.
  EXPECT_EQ(printed([] { scf_print_ce_orbitals("C1", "e1", "ce>", "a", 1); }),
            "ce>$ce\nce> N=1\nce> ea(1)=-0.2500000000 Ca(1)=\nce> +0.5000000000\nce>$end\n");
  // Spinors: pairs (real, imaginary), no N line.
  put("Z1", {0.5, -0.5});
  EXPECT_EQ(printed([] { scf_write_spinor_file(".", "Z1", "e1", 1); }),
            "ce>$vector\nce> e(1)=-2.500000000000000e-01 C(1)=\nce> +5.000000000000000e-01 "
            "-5.000000000000000e-01\nce>$end\n");
}

}  // namespace
}  // namespace kelvane
