// The NDDO1 engine on its integral variants: the Hartree-Fock limit of a
// published minimal basis, analytic gradients against central differences,
// rotational invariance, the field derivative and the refused inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "linalg/eigen.h"
#include "molecule/molecule.h"
#include "nddo/engine_nddo1.h"
#include "nddo/four_l_tensors.h"
#include "nddo/nddo_data.h"
#include "nddo/param_matrices.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::fatal_output;
using testing_support::printed;

// Builds data-file text in memory, parses it into a zeroed NddoData image, runs the engine on it
// through one wrapper, and compares the results with reference energies, central differences, a
// rotated geometry or an expected fatal message. The header string passed to the text builders
// selects the model variant; the rest of the text supplies species and basis. For the fitted
// model, fill_parameter_tables has to run between parsing and an engine call that is meant to
// compute, because the text holds no parameter tables. The pool is the only state shared between
// tests, and the wrapper sets it up before each engine call.
void ensure_pool_engine_nddo1() {
  // The function-local static calls mem_hook once, on first use; the comma operator drops its
  // result and stores true, so later calls do nothing.
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// The image comes from calloc, so it must go back through free; the default deleter of unique_ptr
// would call delete on it, which is undefined.
struct FreeImageEngineNddo1 {
  void operator()(NddoData* d) const { std::free(d); }
};
using ImageEngineNddo1 = std::unique_ptr<NddoData, FreeImageEngineNddo1>;

// Goes through a temporary file because the parser takes a FILE*. calloc zeroes the image first,
// so a field the parser does not write reads as zero.
ImageEngineNddo1 parse_engine_nddo1(const std::string& text) {
  ImageEngineNddo1 d(static_cast<NddoData*>(std::calloc(1, sizeof(NddoData))));
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  // Indexed by atomic number, hence one entry more than the highest number. Entry 2 is also
  // flagged although neither text builder writes a species 2.
  int32_t in_use[kNddoMaxAtomicNumber + 1] = {};
  in_use[1] = in_use[2] = in_use[3] = 1;
  printed([&] { nddo_parse_data_file(f, d.get(), in_use); });
  std::fclose(f);
  return d;
}

// STO-3G hydrogen (published) as the whole model, E0 = 0.
const char* kHydrogenSto3g =
    "$basis\n1 0\n 3 1\n -0.5\n"
    " 3.42525091 0.15432897\n 0.62391373 0.53532814\n 0.16885540 0.44463454\n$end\n";

// The header is inserted verbatim as the model line. Only atom 1 is defined, so the resulting
// image serves hydrogen systems alone.
std::string hartree_fock_limit(const char* header) {
  return std::string("$nddo\n") + header + "\natom=1 L=0 ne=1 E0=0.0\n$end\n" + kHydrogenSto3g;
}

// Two synthetic species: hydrogen-like "1" (one s o function; with v sets an
// s and a p v function) and lithium-like "3" (1s core shell, 2s and 2p o
// functions; with v sets an s and a p v function).
std::string synthetic(const char* header, bool v) {
  std::string t = std::string("$nddo\n") + header + "\n";
  // The L= lists here and the function counts in the basis block below describe the same
  // functions, so the two branches of each conditional have to change together.
  t += v ? "atom=1 L=0,1 ne=1 E0=-0.4\natom=3 L=1,1 ne=1,0 nc=1 E0=-7.2\n$end\n$basis\n"
         : "atom=1 L=0 ne=1 E0=-0.4\natom=3 L=1 ne=1,0 nc=1 E0=-7.2\n$end\n$basis\n";
  // For the s block, "3 2" announces three primitives and two functions: one line with a number
  // per function, then three rows of an exponent and two coefficients. The v set then adds a p
  // block of one primitive and one function.
  t += v ? "1 1\n 3 2\n -0.5 0.3\n 3.4 0.15 -0.3\n 0.62 0.53 0.2\n 0.17 0.44 0.9\n 1 1\n 0.4\n 0.8 1.0\n"
         : "1 0\n 3 1\n -0.5\n 3.4 0.15\n 0.62 0.53\n 0.17 0.44\n";
  t += v ? "3 1\n 6 3\n -2.4 -0.2 0.3\n" : "3 1\n 6 2\n -2.4 -0.2\n";
  // Six exponents shared by all s functions of atom 3. The core function uses the first three, the
  // o function the last three, and the v function overlaps both ranges.
  const double e[6] = {16.12, 2.936, 0.7947, 0.6363, 0.1479, 0.04809};
  const double core[6] = {0.154, 0.535, 0.445, 0.0, 0.0, 0.0};
  const double o[6] = {0.0, 0.0, 0.0, -0.0997, 0.400, 0.700};
  const double vs[6] = {0.0, 0.0, 0.3, 0.5, -0.6, 0.0};
  char line[128];
  for (int32_t p = 0; p < 6; ++p) {
    std::snprintf(line, sizeof line, " %.6f %.6f %.6f", e[p], core[p], o[p]);
    t += line;
    // The fourth column exists only with v, matching the "6 3" announced above; without it the
    // block says "6 2" and a further column would be read as the next row's exponent.
    if (v) {
      std::snprintf(line, sizeof line, " %.6f", vs[p]);
      t += line;
    }
    t += "\n";
  }
  // The p block reuses the last three s exponents, so the 2s and 2p o functions span the same
  // primitives.
  t += v ? " 3 2\n -0.1 0.4\n 0.6363 0.156 0.3\n 0.1479 0.608 -0.2\n 0.04809 0.392 0.8\n"
         : " 3 1\n -0.1\n 0.6363 0.156\n 0.1479 0.608\n 0.04809 0.392\n";
  return t + "$end\n";
}

// Gradient entries are ordered x, y, z atom by atom, so g[5] is z of the second atom. The first
// three moments are the dipole. E and moments start uninitialised and hold only what the engine
// writes.
struct EngineRun {
  double E;
  std::vector<double> g;
  double moments[9];
};

// One engine call; `z` the atomic numbers, `xyz` in bohr.
EngineRun run_engine_nddo1(const NddoData* data, const std::vector<int32_t>& z, std::vector<double> xyz, int32_t charge,
        int32_t multiplicity, int32_t level = 2, const double* field = nullptr, const double* guess = nullptr,
        const int32_t* order = nullptr) {
  ensure_pool_engine_nddo1();
  // The molecule borrows pointers to the local copies below, which outlive the engine call; the
  // caller's geometry is untouched because xyz came by value.
  Molecule mol{};
  std::vector<int32_t> Z(z);
  int32_t q[2] = {charge, 0}, m[2] = {multiplicity, 0};
  mol.natom = static_cast<int32_t>(Z.size());
  mol.atomic_number = Z.data();
  mol.xyz = xyz.data();
  mol.frag_charge = q;
  mol.frag_mult = m;
  const double zero[3] = {0.0, 0.0, 0.0};
  // The start array holds 256 doubles per atom pair, 1024 for two atoms. A guess must be at least
  // that long, since the copy reads the full size whatever the number of functions; left at zero
  // it means no guess.
  std::vector<double> start(256 * Z.size() * Z.size(), 0.0);
  if (guess != nullptr) std::copy(guess, guess + start.size(), start.begin());
  EngineRun r;
  r.g.assign(xyz.size(), 0.0);
  // Starts at -1 so that the check for 0 below also fails if the engine never sets it.
  int32_t unconverged = -1;
  // Level 2 is used where a test reads the gradient, level 1 where it needs only the energy or the
  // moments. A null field becomes the zero vector, while a null order is passed on as it is.
  nddo_engine_nddo1(&mol, data, field ? field : zero, &r.E, r.g.data(), r.moments, nullptr, nullptr, nullptr,
                    start.data(), order, &unconverged, 256, level, 0);
  EXPECT_EQ(unconverged, 0);
  return r;
}

TEST(NddoEngine1, IntegralVariantIsHartreeFockInTheFileBasis) {
  const ImageEngineNddo1 d = parse_engine_nddo1(hartree_fock_limit("eq=1 df=0 vo=0 bf=1 nr=4,0 s=1"));
  const EngineRun h2 = run_engine_nddo1(d.get(), {1, 1}, {0.0, 0.0, 0.0, 0.0, 0.0, 1.4}, 0, 1);
  EXPECT_NEAR(h2.E, -1.116714325063, 1e-9);
  const EngineRun h = run_engine_nddo1(d.get(), {1}, {0.0, 0.0, 0.0}, 0, 2);
  EXPECT_NEAR(h.E, -0.466581849557, 1e-9);
  // The gradient at 1.4 bohr by central differences.
  const double step = 1e-4;
  // Energies at 1.4001 and 1.3999 bohr; their difference over 0.0002 approximates the derivative
  // with an error of order step squared.
  const double ep = run_engine_nddo1(d.get(), {1, 1}, {0, 0, 0, 0, 0, 1.4 + step}, 0, 1, 1).E;
  const double em = run_engine_nddo1(d.get(), {1, 1}, {0, 0, 0, 0, 0, 1.4 - step}, 0, 1, 1).E;
  EXPECT_NEAR(h2.g[5], (ep - em) / (2 * step), 1e-8);
  // Moving both atoms together leaves the energy unchanged, so the two z components must cancel.
  // This needs no finite difference and can be held to a much tighter limit.
  EXPECT_NEAR(h2.g[2], -h2.g[5], 1e-12);
}

// One variant with its function set and electron count. The multiplicity must fit the valence
// electrons: lithium and two hydrogens have 3, so charge 0 goes with a doublet and charge 1,
// leaving 2, with a singlet.
struct GradientCase {
  const char* header;
  bool v;
  int32_t charge, multiplicity;
  bool field = true;  // the variant has a field term (the integral variants)
};

class NddoEngine1Gradient : public ::testing::TestWithParam<GradientCase> {};

// Puts a single level 2 run through four tests: finite differences, zero net force, a quarter turn
// and, where the variant has one, the field term.
TEST_P(NddoEngine1Gradient, MatchesCentralDifferencesAndIsInvariant) {
  const GradientCase c = GetParam();
  const ImageEngineNddo1 d = parse_engine_nddo1(synthetic(c.header, c.v));
  const std::vector<int32_t> z = {3, 1, 1};
  // No two atoms share a coordinate, so no gradient component vanishes by symmetry and hides an
  // error.
  const std::vector<double> xyz = {0.1, -0.2, 0.05, 0.3, 0.2, 3.0, 2.8, -0.4, 0.6};
  const EngineRun r = run_engine_nddo1(d.get(), z, xyz, c.charge, c.multiplicity);
  const double h = 1e-4;
  double sum[3] = {0.0, 0.0, 0.0};
  for (size_t k = 0; k < xyz.size(); ++k) {
    // Summed before the skip below, so the net force still covers all three atoms when only the
    // first one is differenced.
    sum[k % 3] += r.g[k];
    // Under the sanitizers the first atom's differences alone (the
    // optimised build differences every coordinate).
    if (k >= 3 && rt_pool_poisons()) continue;
    std::vector<double> p(xyz), m(xyz);
    p[k] += h;
    m[k] -= h;
    // The division by 2h = 0.0002 magnifies energy noise 5000 times: an error of 1e-10 in the
    // difference already gives 5e-7, so the 1e-6 limit depends on tightly converged energies.
    const double fd = (run_engine_nddo1(d.get(), z, p, c.charge, c.multiplicity, 1).E -
                       run_engine_nddo1(d.get(), z, m, c.charge, c.multiplicity, 1).E) / (2 * h);
    EXPECT_NEAR(r.g[k], fd, 1e-6) << "coordinate " << k;
  }
  for (double s : sum) EXPECT_NEAR(s, 0.0, 1e-9);
  // A rotation about z by 90 degrees keeps the energy and turns the dipole.
  std::vector<double> turned(xyz.size());
  for (size_t a = 0; a < 3; ++a) {
    // Maps (x, y, z) to (-y, x, z); the first atom goes from (0.1, -0.2, 0.05) to (0.2, 0.1,
    // 0.05).
    turned[3 * a] = -xyz[3 * a + 1];
    turned[3 * a + 1] = xyz[3 * a];
    turned[3 * a + 2] = xyz[3 * a + 2];
  }
  const EngineRun t = run_engine_nddo1(d.get(), z, turned, c.charge, c.multiplicity, 1);
  EXPECT_NEAR(t.E, r.E, 1e-10);
  // The dipole follows the same map as the coordinates, so the new x is the old -y and the new y
  // is the old x.
  EXPECT_NEAR(t.moments[0], -r.moments[1], 1e-7);
  EXPECT_NEAR(t.moments[1], r.moments[0], 1e-7);
  EXPECT_NEAR(t.moments[2], r.moments[2], 1e-7);
  // The field: E(F) - E(-F) = 2 F . mu.
  if (!c.field) return;
  for (double f : {1e-4, 1e-7}) {
    // All three components are non-zero and differ, so a swapped axis or wrong sign shows up.
    // Taking opposite fields cancels the terms even in F, such as the polarisation energy.
    const double F[3] = {f, -0.5 * f, 2.0 * f}, G[3] = {-f, 0.5 * f, -2.0 * f};
    const double dE = run_engine_nddo1(d.get(), z, xyz, c.charge, c.multiplicity, 1, F).E -
                      run_engine_nddo1(d.get(), z, xyz, c.charge, c.multiplicity, 1, G).E;
    const double mu = F[0] * r.moments[0] + F[1] * r.moments[1] + F[2] * r.moments[2];
    // The tolerance shrinks with the field: about 1e-9 at f = 1e-4 and 2e-12 at f = 1e-7. The
    // small field thus catches a term lost to rounding or to a threshold.
    EXPECT_NEAR(dE, 2.0 * mu, 1e-9 * f / 1e-4 + 1e-12) << f;
  }
}

// The field check stays on exactly for the rows with nr=4,0 and s=1; the other rows pass false.
// With eq=1, vo=0 goes with v = false, because the engine refuses v functions there.
INSTANTIATE_TEST_SUITE_P(Variants, NddoEngine1Gradient,
                         ::testing::Values(GradientCase{"eq=1 df=0 vo=0 bf=1 nr=4,0 s=1", false, 0, 2},
                                           GradientCase{"eq=1 df=0 vo=0 bf=1 nr=4,0 s=1", false, 1, 1},
                                           GradientCase{"eq=1 df=0 vo=4 bf=1 nr=4,0 s=1", true, 1, 1},
                                           GradientCase{"eq=1 df=0 vo=4 bf=1 nr=4,0 s=1", true, 0, 2},
                                           GradientCase{"eq=1 df=0 vo=0 bf=1 nr=2,0 s=0", false, 0, 2, false},
                                           GradientCase{"eq=1 df=0 vo=0 bf=1 nr=3,0 s=0", false, 1, 1, false},
                                           GradientCase{"eq=1 df=0 vo=4 bf=1 nr=2,0 s=0", true, 1, 1, false},
                                           GradientCase{"eq=1 df=0 vo=4 bf=1 nr=4,0 s=0", true, 0, 2, false},
                                           GradientCase{"eq=0 df=0 vo=0 bf=1 nr=2,0 s=0", true, 0, 2, false},
                                           GradientCase{"eq=0 df=0 vo=0 bf=1 nr=2,0 s=1", false, 1, 1, false},
                                           GradientCase{"eq=1 df=0 vo=0 bf=1 nr=2,0 s=1", false, 0, 2, false},
                                           GradientCase{"eq=1 df=0 vo=0 bf=1 nr=3,0 s=1", false, 1, 1, false},
                                           GradientCase{"eq=1 df=0 vo=4 bf=1 nr=2,0 s=1", true, 1, 1, false},
                                           GradientCase{"eq=1 df=0 vo=4 bf=1 nr=3,0 s=1", true, 0, 2, false},
                                           GradientCase{"eq=1 df=0 vo=1 bf=1 nr=4,0 s=1", true, 1, 1},
                                           GradientCase{"eq=1 df=0 vo=1 bf=1 nr=4,0 s=1", true, 0, 2},
                                           GradientCase{"eq=1 df=0 vo=2 bf=1 nr=4,0 s=1", true, 1, 1},
                                           GradientCase{"eq=1 df=0 vo=2 bf=1 nr=4,0 s=1", true, 0, 2},
                                           GradientCase{"eq=1 df=0 vo=3 bf=1 nr=4,0 s=1", true, 1, 1},
                                           GradientCase{"eq=1 df=0 vo=3 bf=1 nr=4,0 s=1", true, 0, 2},
                                           GradientCase{"eq=1 df=0 vo=1 bf=1 nr=2,0 s=1", true, 1, 1, false},
                                           GradientCase{"eq=1 df=0 vo=1 bf=1 nr=3,0 s=1", true, 0, 2, false}));

// With the exchange-correlation term of the superposed atoms (energies):
// every path through the superposition or the cluster expansion gives a
// rotation-invariant energy that differs from the one without it.
TEST(NddoEngine1, ExchangeCorrelationEnergiesAreInvariant) {
  const std::vector<int32_t> z = {3, 1};
  const std::vector<double> xyz = {0.1, -0.2, 0.05, 0.3, 0.2, 3.0};
  std::vector<double> turned(xyz.size());
  for (size_t a = 0; a < 2; ++a) {
    turned[3 * a] = -xyz[3 * a + 1];
    turned[3 * a + 1] = xyz[3 * a];
    turned[3 * a + 2] = xyz[3 * a + 2];
  }
  // Each row pairs a df=1 header with its df=0 baseline. In the second row the baseline also has 0
  // as the second nr number.
  const char* headers[][2] = {{"eq=1 df=1 vo=0 bf=1 nr=4,0 s=1", "eq=1 df=0 vo=0 bf=1 nr=4,0 s=1"},
                              {"eq=1 df=1 vo=0 bf=1 nr=4,2 s=1", "eq=1 df=0 vo=0 bf=1 nr=4,0 s=1"},
                              {"eq=1 df=1 vo=0 bf=1 nr=2,0 s=1", "eq=1 df=0 vo=0 bf=1 nr=2,0 s=1"},
                              {"eq=1 df=1 vo=0 bf=1 nr=2,0 s=0", "eq=1 df=0 vo=0 bf=1 nr=2,0 s=0"}};
  for (const auto& h : headers) {
    const ImageEngineNddo1 d = parse_engine_nddo1(synthetic(h[0], false)), d0 = parse_engine_nddo1(synthetic(h[1], false));
    const double E = run_engine_nddo1(d.get(), z, xyz, 0, 1, 1).E;
    EXPECT_NEAR(run_engine_nddo1(d.get(), z, turned, 0, 1, 1).E, E, 1e-8) << h[0];
    // Guards against a term that is silently left out: an engine ignoring df would still pass the
    // rotation check above.
    EXPECT_GT(std::fabs(E - run_engine_nddo1(d0.get(), z, xyz, 0, 1, 1).E), 1e-3) << h[0];
  }
}

// Gradients with the exchange-correlation term (LiH, one coordinate and the
// sum): its cluster expansion over the integral variant, the
// reference-density variant with the v correction, and the orthonormal
// functions (the superposition itself is checked in its own tests).
class NddoEngine1XcGradient : public ::testing::TestWithParam<GradientCase> {};

TEST_P(NddoEngine1XcGradient, MatchesCentralDifferences) {
  const GradientCase c = GetParam();
  const std::vector<int32_t> z = {3, 1};
  const std::vector<double> xyz = {0.1, -0.2, 0.05, 0.3, 0.2, 3.0};
  const double h = 1e-4;
  const ImageEngineNddo1 d = parse_engine_nddo1(synthetic(c.header, c.v));
  const EngineRun r = run_engine_nddo1(d.get(), z, xyz, c.charge, c.multiplicity);
  std::vector<double> p(xyz), m(xyz);
  // Index 5 is z of the second atom, the direction in which the two atoms are furthest apart.
  p[5] += h;
  m[5] -= h;
  const double fd = (run_engine_nddo1(d.get(), z, p, c.charge, c.multiplicity, 1).E -
                     run_engine_nddo1(d.get(), z, m, c.charge, c.multiplicity, 1).E) / (2 * h);
  EXPECT_NEAR(r.g[5], fd, 1e-6);
  // With two atoms, translation invariance means that their gradients are opposite in each
  // direction.
  for (int32_t x = 0; x < 3; ++x) EXPECT_NEAR(r.g[x] + r.g[3 + x], 0.0, 1e-8);
}

// All rows are neutral LiH, two valence electrons in a singlet. The field flag keeps its default
// and is not read by this test.
INSTANTIATE_TEST_SUITE_P(Variants, NddoEngine1XcGradient,
                         ::testing::Values(GradientCase{"eq=1 df=1 vo=0 bf=1 nr=4,2 s=1", false, 0, 1},
                                           GradientCase{"eq=1 df=1 vo=1 bf=1 nr=2,2 s=1", true, 0, 1},
                                           GradientCase{"eq=1 df=1 vo=4 bf=1 nr=2,0 s=0", true, 0, 1}));

// Start orbitals from group "ce" (guess coefficients over the guess
// functions) lead to the SCF ground state of Li2 as the Hückel start does;
// group "order" chooses which Hückel orbitals start occupied: with the first
// two swapped the symmetric minimisation stays on a higher solution.
TEST(NddoEngine1, GuessGroupsGiveStartOrbitals) {
  const ImageEngineNddo1 d = parse_engine_nddo1(synthetic("eq=1 df=0 vo=0 bf=1 nr=4,0 s=1", false));
  const std::vector<double> xyz = {0.0, 0.0, 0.0, 0.2, 0.1, 5.0};
  const double E = run_engine_nddo1(d.get(), {3, 3}, xyz, 0, 1, 1).E;
  // Sized 256 times 2 times 2 to match the start array in the wrapper, which copies the full
  // length although only the first 64 entries are used here.
  std::vector<double> unit(256 * 4, 0.0);
  // Writes an 8 by 8 identity with stride 8, at entries 0, 9, 18 up to 63, so each start orbital
  // is one guess function.
  for (int32_t i = 0; i < 8; ++i) unit[i * 8 + i] = 1.0;  // 8 guess functions (2s 2p of each atom)
  EXPECT_NEAR(run_engine_nddo1(d.get(), {3, 3}, xyz, 0, 1, 1, nullptr, unit.data()).E, E, 1e-9);
  std::vector<int32_t> order(32);
  for (int32_t i = 0; i < 32; ++i) order[i] = i;
  // Li2 has two valence electrons and so one occupied orbital; the swap puts the second Hückel
  // orbital in its place.
  std::swap(order[0], order[1]);
  EXPECT_GT(run_engine_nddo1(d.get(), {3, 3}, xyz, 0, 1, 1, nullptr, nullptr, order.data()).E, E + 0.1);
}

TEST(NddoEngine1, RefusesImpossibleCountsAndUnbuiltVariants) {
  const ImageEngineNddo1 d = parse_engine_nddo1(synthetic("eq=1 df=0 vo=0 bf=1 nr=4,0 s=1", false));
  const std::vector<double> xyz = {0.0, 0.0, 0.0, 0.0, 0.0, 3.0, 2.8, 0.0, 0.0};
  // Three electrons as a singlet, and a quintet with three electrons.
  EXPECT_NE(fatal_output([&] { run_engine_nddo1(d.get(), {3, 1, 1}, xyz, 0, 1); }).find("3 electrons cannot have multiplicity 1"),
            std::string::npos);
  EXPECT_NE(fatal_output([&] { run_engine_nddo1(d.get(), {3, 1, 1}, xyz, 0, 5); }).find("multiplicity 5"), std::string::npos);
  const ImageEngineNddo1 v0 = parse_engine_nddo1(synthetic("eq=1 df=0 vo=0 bf=1 nr=4,0 s=1", true));
  EXPECT_NE(fatal_output([&] { run_engine_nddo1(v0.get(), {3, 1, 1}, xyz, 0, 2); }).find("v functions"), std::string::npos);
  // The fitted rows that do compute use nr=2; here nr=3 must be refused. The parameter tables are
  // left unfilled because no energy is expected.
  const ImageEngineNddo1 fitted = parse_engine_nddo1(synthetic("eq=1 df=0 vo=0 bf=0 nr=3,0 s=1", false));
  EXPECT_NE(fatal_output([&] { run_engine_nddo1(fitted.get(), {3, 1, 1}, xyz, 0, 2); }).find("no variant of the fitted model"),
            std::string::npos);
  for (const char* header : {"eq=1 df=0 vo=0 bf=1 nr=-3,0 s=1"}) {
    const ImageEngineNddo1 u = parse_engine_nddo1(synthetic(header, false));
    EXPECT_NE(fatal_output([&] { run_engine_nddo1(u.get(), {3, 1, 1}, xyz, 0, 2); }).find("is not available in this build"),
              std::string::npos)
        << header;
  }
}

// The fitted model: the species of the synthetic data set with parameter
// tables filled by smooth constructed functions (small overlaps, positive
// one-centre repulsions).
void fill_parameter_tables(NddoData* d) {
  // The fixed seed makes the tables repeatable, but each value depends on the order of draws, so
  // reordering the loops changes the whole model. The tests compare the engine with itself or with
  // its own matrices, not with stored energies.
  std::mt19937 gen(29);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  // Sets a two-coefficient function with a slightly scattered a. For scale 0.3 and a 0.7, a lies
  // in 0.7 to 0.8, c[0] within 0.3 of zero and c[1] within 0.06.
  const auto fill2 = [&](NddoFunction2* f, double scale, double a) {
    f->n = 2;
    f->a = a + 0.1 * std::fabs(u(gen));
    f->c[0] = scale * u(gen);
    f->c[1] = 0.2 * scale * u(gen);
    f->m = 0;
    f->q = 0.0;
  };
  // Atomic numbers are turned into table slots through the parsed image, so parsing must have come
  // first and must have defined both species.
  const int32_t slots[2] = {d->species_index[1], d->species_index[3]};
  for (int32_t s : slots) {
    NddoOneCentre& oc = d->one_centre[s];
    int32_t counts[6];
    nddo_one_centre_counts(counts, d->species[s].Lo, d->species[s].Lv);
    double* lists[6] = {oc.goooo, oc.gvooo, oc.gvvoo, oc.gvovo, oc.gvvvo, oc.gvvvv};
    for (int32_t k = 0; k < 6; ++k) {
      // The list lengths follow from the species' Lo and Lv and are stored from count[3] on. The
      // first element of a non-empty list lies in 0.48 to 0.52, the others within 0.02 of zero.
      oc.count[3 + k] = counts[k];
      for (int32_t e = 0; e < counts[k]; ++e) lists[k][e] = (e == 0 ? 0.5 : 0.0) + 0.02 * u(gen);
    }
    for (int32_t l = 0; l < 4; ++l) {
      oc.foo[l] = -0.6 + 0.2 * l + 0.05 * u(gen);
      oc.fvo[l] = 0.05 * u(gen);
      oc.fvv[l] = 0.3 + 0.05 * u(gen);
    }
  }
  // Visits each unordered pair once: hydrogen with itself, lithium with hydrogen, lithium with
  // itself.
  for (int32_t a = 0; a < 2; ++a)
    for (int32_t b = 0; b <= a; ++b) {
      NddoPair& pair = d->pair[nddo_pair_index(slots[a], slots[b])];
      fill2(&pair.eij, 0.3, 0.7);
      // Replaces the random leading coefficient with a fixed positive one; the second coefficient
      // stays within 0.06 of zero.
      pair.eij.c[0] = 0.5;
      for (int32_t k = 0; k < kNddoPairLists; ++k) {
        // Capped by the list's own capacity, so the fill cannot run into the next list in the
        // shared functions array.
        pair.count[k] = std::min(nddo_pair_list_capacity(k), 60);
        for (int32_t e = 0; e < pair.count[k]; ++e)
          fill2(pair.functions + nddo_pair_list_start(k) + e, k < 4 ? 0.2 : (k < 14 ? 0.3 : 0.03), 0.6);
      }
      // The third atom runs over both species for each pair, including one already in it, which
      // gives six triples.
      for (int32_t c = 0; c < 2; ++c) {
        NddoTriple& tr = d->triple[nddo_triple_index(d, slots[a], slots[b], slots[c])];
        for (int32_t area = 0; area < 4; ++area) {
          tr.count[area] = kNddoTripleFunctions;
          for (NddoFunction3& f : tr.list[area]) {
            f.n[0] = f.n[1] = f.n[2] = 2;
            f.a[0] = 0.3;
            f.a[1] = 0.5;
            for (int32_t q = 0; q < 8; ++q) f.c[q] = 0.03 * u(gen);
          }
        }
      }
    }
}

struct FittedCase {
  const char* header;
  bool v;
  int32_t charge, multiplicity;
};

// Unlike the integral-variant tests, there is no field check here.
class NddoEngine1Fitted : public ::testing::TestWithParam<FittedCase> {};

TEST_P(NddoEngine1Fitted, GradientMatchesCentralDifferences) {
  const FittedCase c = GetParam();
  const ImageEngineNddo1 d = parse_engine_nddo1(synthetic(c.header, c.v));
  fill_parameter_tables(d.get());
  const std::vector<int32_t> z = {3, 1, 1};
  const std::vector<double> xyz = {0.1, -0.2, 0.05, 0.3, 0.2, 3.0, 2.8, -0.4, 0.6};
  const EngineRun r = run_engine_nddo1(d.get(), z, xyz, c.charge, c.multiplicity);
  // The fitted variants must report exactly zero for all nine moments; since the wrapper leaves
  // them uninitialised, the engine has to write the zeros itself.
  for (double m : r.moments) EXPECT_EQ(m, 0.0);
  const double h = 1e-4;
  double sum[3] = {0.0, 0.0, 0.0};
  for (size_t k = 0; k < xyz.size(); ++k) {
    std::vector<double> p(xyz), m(xyz);
    p[k] += h;
    m[k] -= h;
    const double fd = (run_engine_nddo1(d.get(), z, p, c.charge, c.multiplicity, 1).E -
                       run_engine_nddo1(d.get(), z, m, c.charge, c.multiplicity, 1).E) / (2 * h);
    EXPECT_NEAR(r.g[k], fd, 1e-6) << "coordinate " << k;
    sum[k % 3] += r.g[k];
  }
  for (double s : sum) EXPECT_NEAR(s, 0.0, 1e-9);
  // A rotation about z keeps the energy.
  std::vector<double> turned(xyz.size());
  for (size_t a = 0; a < 3; ++a) {
    turned[3 * a] = -xyz[3 * a + 1];
    turned[3 * a + 1] = xyz[3 * a];
    turned[3 * a + 2] = xyz[3 * a + 2];
  }
  // Only the energy is compared, as the moments are zero and have nothing to turn.
  EXPECT_NEAR(run_engine_nddo1(d.get(), z, turned, c.charge, c.multiplicity, 1).E, r.E, 1e-10);
}

// The row with charge -1 has 4 valence electrons and multiplicity 3, which covers an open shell
// with two unpaired electrons.
INSTANTIATE_TEST_SUITE_P(Variants, NddoEngine1Fitted,
                         ::testing::Values(FittedCase{"eq=0 df=0 vo=0 bf=0 nr=2,0 s=0", true, 0, 2},
                                           FittedCase{"eq=1 df=0 vo=0 bf=0 nr=2,0 s=1", false, 1, 1},
                                           FittedCase{"eq=1 df=0 vo=0 bf=0 nr=2,0 s=1", false, -1, 3},
                                           FittedCase{"eq=1 df=0 vo=4 bf=0 nr=2,0 s=1", true, 1, 1},
                                           FittedCase{"eq=1 df=0 vo=1 bf=0 nr=2,0 s=1", true, 0, 2}));

TEST(NddoEngine1, FittedDiagonalisationIsThePairEnergyPlusTheOrbitalSum) {
  const ImageEngineNddo1 d = parse_engine_nddo1(synthetic("eq=0 df=0 vo=0 bf=0 nr=2,0 s=0", false));
  fill_parameter_tables(d.get());
  const std::vector<int32_t> z = {3, 1};
  std::vector<double> xyz = {0.0, 0.0, 0.0, 0.0, 0.0, 3.0};
  const EngineRun r = run_engine_nddo1(d.get(), z, xyz, 0, 1);
  // One doubly occupied level of the model one-electron matrix.
  const int32_t nf = 5;
  std::vector<double> H(nf * (nf + 1) / 2);
  nddo_param_one_electron_matrix(H.data(), xyz.data(), z.data(), d.get(), 2);
  double E0 = 0.0;
  nddo_param_pair_energy(&E0, xyz.data(), z.data(), d.get(), 2);
  // The solver works on a copy of H. The final check takes e[0] as the lowest level, which the two
  // valence electrons fill.
  std::vector<double> A(H), V(nf * nf), e(nf);
  la_eigen_symmetric(A.data(), V.data(), e.data(), nf);
  EXPECT_NEAR(r.E, E0 + 2.0 * e[0], 1e-12);
}

// The parameter check prints its matrices and then stops the run: the set
// computes no energy, and a run that ended normally would pass for one.
TEST(NddoEngine1, FittedCheckPrintsThenStopsWithoutAnEnergy) {
  const ImageEngineNddo1 d = parse_engine_nddo1(synthetic("eq=0 df=0 vo=0 bf=0 nr=2,0 s=1", true));
  fill_parameter_tables(d.get());
  const std::string out =
      fatal_output([&] { run_engine_nddo1(d.get(), {3, 1}, {0.0, 0.0, 0.0, 0.4, 0.0, 2.9}, 0, 1); });
  // H is searched from the position of S, which fixes the order of the two matrices. If S is
  // absent, the search from npos also yields npos.
  const size_t s = out.find("S:\n"), h = out.find("H:\n", s);
  ASSERT_NE(s, std::string::npos) << out;
  ASSERT_NE(h, std::string::npos) << out;
  EXPECT_NE(out.find("max=", s), std::string::npos) << out;
  EXPECT_NE(out.find("max=", h), std::string::npos) << out;
  // Searched from the H heading on, so the closing message has to come after the matrices have
  // been printed.
  EXPECT_NE(out.find("\n theory NDDO1: the parameter-check set (eq=0 s=1) computes no energy: it prints the model "
                     "matrices against the Gaussian ones (above) and stops the run, whatever the task\n", h),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace kelvane
