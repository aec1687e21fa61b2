// The NDDO matrix elements against the program's own integral drivers: water
// in STO-3G, with the oxygen 1s as a core shell and the 2s, 2p and hydrogen
// 1s functions as the o sets. Overlap, kinetic energy, nuclear attraction,
// the core Coulomb, exchange and projector blocks and the two-electron
// supermatrix must agree with the driver matrices over the same functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/fock/incore_integrals.h"
#include "molecule/basis.h"
#include "molecule/molecule.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"

namespace kelvane {
namespace {

using driver_test::packed;
using driver_test::System;

constexpr double kTolerance = 1e-10;

// STO-3G of oxygen and hydrogen as published (coefficients of normalised
// primitives), the same numbers as the shipped basis library.
const std::vector<double> kOxygen1sExponents = {130.7093200, 23.8088610, 6.4436083};
const std::vector<double> kOxygen1sCoefficients = {0.15432897, 0.53532814, 0.44463454};
const std::vector<double> kOxygenSpExponents = {5.0331513, 1.1695961, 0.3803890};
const std::vector<double> kOxygen2sCoefficients = {-0.09996723, 0.39951283, 0.70011547};
const std::vector<double> kOxygen2pCoefficients = {0.15591627, 0.60768372, 0.39195739};
const std::vector<double> kHydrogenExponents = {3.42525091, 0.62391373, 0.16885540};
const std::vector<double> kHydrogenCoefficients = {0.15432897, 0.53532814, 0.44463454};

constexpr double kCoreEnergy = -20.25;  // any negative orbital energy

// 1 / sqrt of the norm of a contraction of normalised primitives of shell l.
double contraction_scale(const std::vector<double>& e, const std::vector<double>& c, int32_t l) {
  double s = 0.0;
  for (size_t i = 0; i < e.size(); ++i)
    for (size_t j = 0; j < e.size(); ++j)
      s += c[i] * c[j] * std::pow(2 * std::sqrt(e[i] * e[j]) / (e[i] + e[j]), l + 1.5);
  return 1.0 / std::sqrt(s);
}

// Appends the primitive lines "exponent c1 c2 ..." of one shell.
void append_primitives(std::string& text, const std::vector<double>& exponents,
                       const std::vector<std::vector<double>>& functions) {
  char line[64];
  for (size_t p = 0; p < exponents.size(); ++p) {
    std::snprintf(line, sizeof line, " %.17g", exponents[p]);
    text += line;
    for (const std::vector<double>& c : functions) {
      std::snprintf(line, sizeof line, " %.17g", c[p]);
      text += line;
    }
    text += "\n";
  }
}

std::vector<double> scaled(const std::vector<double>& c, double f) {
  std::vector<double> out = c;
  for (double& x : out) x *= f;
  return out;
}

// The data file of the two species: hydrogen 1s as its o set; oxygen with
// o shells 2s, 2p (6 electrons) and the 1s as a core shell, the s shell over
// the union of the s exponents (each function zero on the other's). The
// reader takes the coefficients as they stand, so every function is written
// already scaled to unit norm.
std::string water_data_file() {
  const double f1s = contraction_scale(kOxygen1sExponents, kOxygen1sCoefficients, 0);
  const double f2s = contraction_scale(kOxygenSpExponents, kOxygen2sCoefficients, 0);
  const double f2p = contraction_scale(kOxygenSpExponents, kOxygen2pCoefficients, 1);
  const double fh = contraction_scale(kHydrogenExponents, kHydrogenCoefficients, 0);
  std::string text =
      "$nddo\neq=0 df=0 vo=0 bf=0 nr=0,0 s=0\n"
      "atom=1 L=0 ne=1 E0=-0.5\n"
      "atom=8 L=1 ne=2,4 nc=1 E0=-75.0\n"
      "$end\n$basis\n1 0\n 3 1\n -0.5\n";
  append_primitives(text, kHydrogenExponents, {scaled(kHydrogenCoefficients, fh)});
  char line[64];
  std::snprintf(line, sizeof line, "8 1\n 6 2\n %.17g -1.25\n", kCoreEnergy);
  text += line;
  const std::vector<double> zero(3, 0.0);
  append_primitives(text, kOxygen1sExponents, {scaled(kOxygen1sCoefficients, f1s), zero});
  append_primitives(text, kOxygenSpExponents, {zero, scaled(kOxygen2sCoefficients, f2s)});
  text += " 3 1\n -0.5\n";
  append_primitives(text, kOxygenSpExponents, {scaled(kOxygen2pCoefficients, f2p)});
  return text + "$end\n";
}

struct FreeImage {
  void operator()(NddoData* d) const { std::free(d); }
};

// The species of H and O as the reader makes them from water_data_file().
std::unique_ptr<NddoData, FreeImage> read_water_species() {
  std::unique_ptr<NddoData, FreeImage> d(static_cast<NddoData*>(std::calloc(1, sizeof(NddoData))));
  std::FILE* f = std::tmpfile();
  std::fputs(water_data_file().c_str(), f);
  int32_t in_use[kNddoMaxAtomicNumber + 1] = {};
  in_use[1] = in_use[8] = 1;
  driver_test::printed([&] { nddo_parse_data_file(f, d.get(), in_use); });
  std::fclose(f);
  return d;
}

// Water off its symmetric geometry (bohr), the same for both sides.
struct NddoSto3gWater : ::testing::Test {
  System sys;
  std::unique_ptr<NddoData, FreeImage> data = read_water_species();
  const NddoSpecies* species[3] = {};
  std::vector<double> xyz;
  // Driver function of o function k: O 2s, 2p (the driver's 1s is 0), H, H.
  static constexpr int64_t kDriverIndex[6] = {1, 2, 3, 4, 5, 6};
  static constexpr int64_t kCore = 0;
  static constexpr int32_t kFirst[3] = {0, 4, 5};
  void SetUp() override {
    sys.load(driver_test::distorted_water(), driver_test::shipped_library("sto-3g.bas"));
    ASSERT_EQ(sys.n, 7);
    xyz.assign(sys.mol->xyz, sys.mol->xyz + 9);
    const int32_t Z[3] = {8, 1, 1};
    int32_t electrons = 0, no = 0;
    nddo_set_up_atoms(species, data.get(), Z, nullptr, nullptr, nullptr, nullptr, nullptr, &electrons, &no, nullptr,
                      nullptr, 3);
    ASSERT_EQ(electrons, 8);
    ASSERT_EQ(no, 6);
    ASSERT_EQ(species[0]->ncore, 1);
    ASSERT_EQ(species[0]->ncore_el, 2);
    ASSERT_EQ(species[0]->no, 4);
    ASSERT_EQ(species[0]->nv, 0);
  }
  const double* centre(int32_t atom) const { return xyz.data() + 3 * atom; }
  int32_t size(int32_t atom) const { return species[atom]->no; }
  // Largest difference of a packed o matrix from the driver's matrix D.
  double packed_difference(const std::vector<double>& M, const std::vector<double>& D) const {
    double worst = 0.0;
    for (int64_t p = 0; p < 6; ++p)
      for (int64_t q = 0; q <= p; ++q)
        worst = std::fmax(worst, std::fabs(M[p * (p + 1) / 2 + q] - packed(D, kDriverIndex[p], kDriverIndex[q])));
    return worst;
  }
  // Largest difference of the pair blocks of `block(a, b, out)` from want(p, q)
  // over all atom pairs (rows: functions of b, columns: functions of a).
  template <class Block, class Want>
  double block_difference(Block&& block, Want&& want) const {
    double worst = 0.0;
    std::vector<double> out(16);
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t b = 0; b < 3; ++b) {
        block(a, b, out.data());
        for (int32_t q = 0; q < size(b); ++q)
          for (int32_t p = 0; p < size(a); ++p)
            worst = std::fmax(worst, std::fabs(out[q * size(a) + p] - want(kFirst[a] + p, kFirst[b] + q)));
      }
    return worst;
  }
};

TEST_F(NddoSto3gWater, OneElectronMatricesMatchTheDrivers) {
  std::vector<double> S(sys.np), T(sys.np), V(sys.np);
  intd_overlap(S.data(), sys.bas, 0.0);
  intd_kinetic(T.data(), sys.bas, 0.0);
  V.assign(sys.np, 0.0);
  intd_nuclear_attraction(V.data(), sys.bas, sys.mol, 0.0);
  // The driver normalises its contractions as the species functions are.
  for (int64_t k = 0; k < 7; ++k) ASSERT_NEAR(packed(S, k, k), 1.0, 1e-12);

  std::vector<double> Sn(21, -7.0), Tn(21, -7.0);
  nddo_overlap_matrix(Sn.data(), xyz.data(), species, 3, 0);
  nddo_kinetic_matrix(Tn.data(), xyz.data(), species, 3, 0);
  EXPECT_LT(packed_difference(Sn, S), kTolerance);
  EXPECT_LT(packed_difference(Tn, T), kTolerance);
  EXPECT_GT(std::fabs(packed(S, 1, 5)), 0.1);  // the comparison is not empty

  // The attraction of every nucleus, the core electrons' charge included.
  const double worst = block_difference(
      [&](int32_t a, int32_t b, double* out) {
        std::vector<double> part(16);
        std::fill(out, out + 16, 0.0);
        for (int32_t c = 0; c < 3; ++c) {
          nddo_nuclear_attraction_block(part.data(), centre(a), centre(b), centre(c), species[a], species[b],
                                        species[c], 0, 0, 0);
          for (int32_t k = 0; k < size(a) * size(b); ++k) out[k] += part[k];
        }
      },
      [&](int32_t p, int32_t q) { return packed(V, kDriverIndex[p], kDriverIndex[q]); });
  EXPECT_LT(worst, kTolerance);
  // The overlap blocks agree too where a and b are different sets.
  EXPECT_LT(block_difference(
                [&](int32_t a, int32_t b, double* out) {
                  nddo_overlap_block(out, centre(a), centre(b), species[a], species[b], 0, 0, 0);
                },
                [&](int32_t p, int32_t q) { return packed(S, kDriverIndex[p], kDriverIndex[q]); }),
            kTolerance);
}

TEST_F(NddoSto3gWater, TwoElectronSupermatrixMatchesTheDrivers) {
  const int64_t m = sys.np;
  std::vector<double> eri(m * (m + 1) / 2);
  jk_two_electron_incore(sys.bas, eri.data(), 1e-16);
  std::vector<double> G(21 * 22 / 2, -7.0);
  nddo_two_electron_supermatrix(G.data(), xyz.data(), species, 3, 0);
  double worst = 0.0, largest = 0.0;
  const int64_t* d = kDriverIndex;
  for (int64_t p = 0, P = 0; p < 6; ++p)
    for (int64_t q = 0; q <= p; ++q, ++P)
      for (int64_t r = 0, Q = 0; r < 6 && Q <= P; ++r)
        for (int64_t s = 0; s <= r && Q <= P; ++s, ++Q) {
          const double want = eri[jk_incore_slot(d[p], d[q], d[r], d[s])];
          worst = std::fmax(worst, std::fabs(G[P * (P + 1) / 2 + Q] - want));
          largest = std::fmax(largest, std::fabs(want));
        }
  EXPECT_LT(worst, kTolerance);
  EXPECT_GT(largest, 0.5);

  // One quartet block over four different sets: (O H1 | O H2).
  std::vector<double> block(4 * 1 * 4 * 1);
  nddo_two_electron_block(block.data(), centre(0), centre(1), centre(0), centre(2), species[0], species[1], species[0],
                          species[2], 0, 0, 0, 0, 0, 0, 0, 0, 0);
  double quartet = 0.0;
  for (int64_t a = 0; a < 4; ++a)
    for (int64_t c = 0; c < 4; ++c)
      quartet = std::fmax(quartet, std::fabs(block[c * 4 + a] - eri[jk_incore_slot(d[a], d[4], d[c], d[5])]));
  EXPECT_LT(quartet, kTolerance);
  EXPECT_GT(std::fabs(block[0]), 0.05);
}

// The oxygen core seen from every pair: Coulomb 2 (pq|kk), exchange -(pk|qk)
// and projector (-e_k) <p|k><k|q> with k the driver's oxygen 1s.
TEST_F(NddoSto3gWater, CoreShellBlocksMatchTheDriverIntegrals) {
  const int64_t m = sys.np;
  std::vector<double> eri(m * (m + 1) / 2), S(m);
  jk_two_electron_incore(sys.bas, eri.data(), 1e-16);
  intd_overlap(S.data(), sys.bas, 0.0);
  const int64_t* d = kDriverIndex;
  const int64_t k = kCore;
  // (2s 1s|H 1s) is not small: the exchange comparison is not empty.
  ASSERT_GT(std::fabs(eri[jk_incore_slot(d[0], k, d[4], k)]), 1e-3);
  auto block = [&](auto builder) {
    return [&, builder](int32_t a, int32_t b, double* out) {
      builder(out, centre(a), centre(b), centre(0), species[a], species[b], species[0], 0, 0, 0);
    };
  };
  EXPECT_LT(block_difference(block(nddo_core_coulomb_block),
                             [&](int32_t p, int32_t q) { return 2.0 * eri[jk_incore_slot(d[p], d[q], k, k)]; }),
            kTolerance);
  EXPECT_LT(block_difference(block(nddo_core_exchange_block),
                             [&](int32_t p, int32_t q) { return -eri[jk_incore_slot(d[p], k, d[q], k)]; }),
            kTolerance);
  EXPECT_LT(
      block_difference(block(nddo_core_projector_block),
                       [&](int32_t p, int32_t q) { return -kCoreEnergy * packed(S, d[p], k) * packed(S, k, d[q]); }),
      kTolerance);
}

}  // namespace
}  // namespace kelvane
