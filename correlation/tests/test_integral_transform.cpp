// The integral transformation drivers against brute-force transforms of
// the stored integrals, the records each flag and level touches, the MP2
// energy of water cc-pVDZ from the exchange class, and the density
// back-transformation as the coefficient derivative of the transformed
// energy.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "correlation/integral_transform.h"
#include "correlation/tensor/records.h"
#include "correlation/tests/transform_test_support.h"
#include "correlation/transform.h"
#include "scf/tests/gradient_test_support.h"
#include "scf/hf_scf.h"

namespace kelvane {
namespace {

using gradient_test::System;
using scf_test::get;
using scf_test::put;
using transform_test::ClassRule;

// Written into target records before a transformation; an element that still equals it exactly is
// taken as not written.
constexpr double kSentinel = 12345.0;

// Declares the targets of the closed-shell transformation (not the
// first-quarter records) filled with the sentinel, and the Fock blocks.
void declare_closed_targets(int32_t N, int32_t Nc, int32_t No, int32_t Nv) {
  // With Nc = 0, as in one of the MP2 cases, the core blocks and ci.ec are declared with zero
  // elements.
  const struct {
    const char* name;
    int64_t n;
  } fock[] = {{"ci.Fnc", int64_t{N} * Nc}, {"ci.Fno", int64_t{N} * No}, {"ci.Fnv", int64_t{N} * Nv},
              {"ci.Fcc", int64_t{Nc} * Nc}, {"ci.Foc", int64_t{No} * Nc}, {"ci.Fvc", int64_t{Nv} * Nc},
              {"ci.Foo", int64_t{No} * No}, {"ci.Fvo", int64_t{Nv} * No}, {"ci.Fvv", int64_t{Nv} * Nv},
              {"ci.ec", Nc},                {"ci.eo", No},                {"ci.ev", Nv}};
  for (const auto& f : fock) {
    scf_test::declare(f.name, f.n);
    put(f.name, std::vector<double>(f.n, kSentinel));
  }
  // Record dimensions and fill length come from the same rule the checks use, so a class cannot be
  // declared in one shape and compared in another.
  for (const ClassRule& r : transform_test::closed_classes(N, Nc, No, Nv)) {
    ten_size_record(r.name.c_str(), r.a, r.b, r.c, r.d, 1);
    put(r.name.c_str(), std::vector<double>(transform_test::class_size(r), kSentinel));
  }
}

// Frees what declare_closed_targets declared, newest first.
void free_closed_targets() {
  // Just the names are used here, so the dimensions are arbitrary; this relies on the list having
  // the same names for any dimensions.
  const std::vector<ClassRule> classes = transform_test::closed_classes(1, 0, 1, 1);
  for (auto r = classes.rbegin(); r != classes.rend(); ++r) rec_free(r->name.c_str());
  for (const char* name : {"ci.ev", "ci.eo", "ci.ec", "ci.Fvv", "ci.Fvo", "ci.Foo", "ci.Fvc", "ci.Foc", "ci.Fcc",
                           "ci.Fnv", "ci.Fno", "ci.Fnc"})
    rec_free(name);
}

// Mixed basis [AO unit vectors | orbitals of C].
std::vector<double> mixed_basis(const std::vector<double>& C, int32_t N) {
  // One vector of length N per row, 2N rows: index m below N means AO m, index N + p means orbital
  // p. The class rules give their index offsets in this numbering, which lets one tensor serve
  // half-transformed and fully transformed classes alike.
  std::vector<double> B(static_cast<size_t>(2) * N * N, 0.0);
  for (int32_t m = 0; m < N; ++m) B[m * N + m] = 1.0;
  for (size_t k = 0; k < C.size(); ++k) B[static_cast<size_t>(N) * N + k] = C[k];
  return B;
}

// One changed element within the first n is enough. A record that was written in part therefore
// counts as touched, and the comparison is exact on purpose.
bool touched(const char* name, int64_t n) {
  for (double v : get(name, n))
    if (v != kSentinel) return true;
  return false;
}

// One AO tensor is transformed over the mixed basis by brute force, and each class is then
// compared with the slice its rule selects. Singles flag 1 and level 4 are used because that
// combination fills all the class records.
TEST(IntegralTransform, ClosedShellClassesEqualBruteForce) {
  System s;
  s.load(gradient_test::water());
  s.scf(5, 5, 1);
  // Five doubly occupied orbitals: one core, four active. The rest, N - 5 = 2 for N = 7, are
  // virtual.
  const int32_t N = s.n, Nc = 1, No = 4, Nv = N - 5;
  declare_closed_targets(N, Nc, No, Nv);
  testing_support::printed(
      [&] { ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, N, Nc, No, Nv, 1, 4, 0); });
  // The reference has (2N)^4 = 14^4 = 38416 elements, small enough to keep whole.
  const std::vector<double> G =
      transform_test::mixed_integrals(transform_test::dense_integrals("VNNNN", N), mixed_basis(get("Ca", N * N), N),
                                      N, 2 * N);
  for (const ClassRule& r : transform_test::closed_classes(N, Nc, No, Nv))
    EXPECT_LT(transform_test::class_error(G, 2 * N, r), 1e-12) << r.name;
  // Pair symmetries of the final classes.
  const std::vector<double> k = get("ci.Rvvoo", int64_t{Nv} * Nv * No * No);
  const std::vector<double> j = get("ci.Rvovo", int64_t{Nv} * Nv * No * No);
  // Pair (i, jj) selects a block of Nv * Nv numbers in which a runs fastest.
  auto at = [&](int a, int b, int jj, int i) { return ((int64_t{i} * No + jj) * Nv + b) * Nv + a; };
  for (int i = 0; i < No; ++i)
    for (int jj = 0; jj < No; ++jj)
      for (int a = 0; a < Nv; ++a)
        for (int b = 0; b < Nv; ++b) {
          // Interchanging the two electrons swaps i with jj and a with b at once, since (ia|jb) =
          // (jb|ia). Swapping one pair alone gives a different exchange integral in general.
          EXPECT_NEAR(k[at(a, b, jj, i)], k[at(b, a, i, jj)], 1e-13);
          EXPECT_NEAR(j[at(a, b, jj, i)], j[at(b, a, i, jj)], 1e-13);
        }
  // Fock blocks: C^T F C between the ranges, energies on the diagonals.
  const std::vector<double> e = get("ea", N);
  const std::vector<double> foo = get("ci.Foo", No * No), fvv = get("ci.Fvv", Nv * Nv), fvo = get("ci.Fvo", Nv * No);
  const std::vector<double> eo = get("ci.eo", No), ev = get("ci.ev", Nv), ec = get("ci.ec", Nc);
  // Orbitals are ordered core, active occupied, virtual, so with Nc = 1 and No = 4 eo[p] is e[1 +
  // p] and ev[p] is e[5 + p].
  EXPECT_NEAR(ec[0], e[0], 1e-9);
  for (int p = 0; p < No; ++p) EXPECT_NEAR(eo[p], e[Nc + p], 1e-9);
  for (int p = 0; p < Nv; ++p) EXPECT_NEAR(ev[p], e[Nc + No + p], 1e-9);
  // By Brillouin's theorem the virtual-occupied block vanishes at the converged solution, and so
  // just as far as the SCF has converged; hence a looser bound than for the energies.
  for (int p = 0; p < Nv; ++p)
    for (int q = 0; q < No; ++q) EXPECT_NEAR(fvo[q * Nv + p], 0.0, 1e-7);
  EXPECT_NEAR(foo[1], 0.0, 1e-7);
  EXPECT_NEAR(fvv[1], 0.0, 1e-7);
}

// Both directions are tested: a record in the expected sets must have lost the sentinel, and one
// outside them must still hold it.
TEST(IntegralTransform, FlagsAndLevelTouchExactlyTheirRecords) {
  System s;
  s.load(gradient_test::water());
  s.scf(5, 5, 1);
  const int32_t N = s.n, Nc = 1, No = 4, Nv = N - 5;
  const std::vector<std::string> base = {"ci.Fno",   "ci.Fnv",   "ci.Foo",   "ci.eo",    "ci.Fvv",
                                         "ci.ev",    "ci.Rnnno", "ci.Rnnoo", "ci.Rnono", "ci.Rnooo",
                                         "ci.Rnvoo", "ci.Rnovo", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo"};
  const std::vector<std::string> singles = {"ci.Fnc", "ci.Fcc", "ci.ec", "ci.Foc", "ci.Fvc", "ci.Fvo", "ci.Rvooo"};
  const std::vector<std::string> three = {"ci.Rnvno", "ci.Rnvvo", "ci.Rvvvo"};
  const std::vector<std::string> four = {"ci.Rnnnv", "ci.Rnvnv", "ci.Rnvvv", "ci.Rvvvv"};
  // The set three needs the singles flag and level 3 or more together, which is why the case 0, 3
  // expects the base records alone. The set four depends on level 4 and not on the flag.
  const struct {
    int32_t singles, level;
    std::vector<const std::vector<std::string>*> on;
  } cases[] = {{0, 2, {&base}},
               {1, 2, {&base, &singles}},
               {1, 3, {&base, &singles, &three}},
               {0, 4, {&base, &four}},
               {0, 3, {&base}},
               {1, 4, {&base, &singles, &three, &four}}};
  for (const auto& c : cases) {
    // Sentinels overwritten by the previous case would make later records look touched, so each
    // case rebuilds the store, the SCF and the targets.
    scf_test::fresh_store();
    s.load(gradient_test::water());
    s.scf(5, 5, 1);
    declare_closed_targets(N, Nc, No, Nv);
    const std::string out = testing_support::printed([&] {
      ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, N, Nc, No, Nv, c.singles, c.level, 1);
    });
    EXPECT_NE(out.find("\n Integral Transformation:\n N=  7, Nc= 1, No= 4, Nv=  2\n"), std::string::npos);
    std::vector<std::string> names = {"ci.Fnc", "ci.Fno", "ci.Fnv", "ci.Fcc", "ci.Foc", "ci.Fvc",
                                      "ci.Foo", "ci.Fvo", "ci.Fvv", "ci.ec",  "ci.eo",  "ci.ev"};
    for (const ClassRule& r : transform_test::closed_classes(N, Nc, No, Nv)) names.push_back(r.name);
    for (const std::string& name : names) {
      bool want = false;
      for (const auto* set : c.on)
        for (const std::string& x : *set) want = want || x == name;
      // Counts elements, not bytes. It stays 0 for names that are not integral classes.
      int64_t bytes = 0;
      for (const ClassRule& r : transform_test::closed_classes(N, Nc, No, Nv))
        if (r.name == name) bytes = transform_test::class_size(r);
      if (bytes == 0) bytes = 1;  // a Fock block or energy: its first element
      EXPECT_EQ(touched(name.c_str(), bytes), want) << name << " singles " << c.singles << " level " << c.level;
    }
  }
  // Print level 0: nothing printed.
  const std::string quiet = testing_support::printed([&] {
    ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, N, Nc, No, Nv, 0, 2, 0);
  });
  EXPECT_EQ(quiet, "");
}

// Water cc-pVDZ at the peers' geometry, Hartree-Fock converged; returns
// the total energy.
double water_cc_pvdz(int32_t* N) {
  double nuclear = 0;
  const std::vector<basis_test::TestAtom> atoms = {
      {8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}};
  *N = scf_test::load_hf_system(atoms, "cc-pvdz.bas", &nuclear);
  double total = 0, e1, ej, ek;
  // Captured text is dropped, which keeps the SCF iterations out of the test output.
  testing_support::printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &total, &e1, &ej, &ek, &nuclear, 5, 5, *N, 0, 1, 1e-11, 200);
  });
  return total;
}

// sum K_ij(a,b) [2 K_ij(a,b) - K_ij(b,a)] / (e_i + e_j - e_a - e_b).
double mp2_from_exchange_class(int32_t No, int32_t Nv) {
  // The closed-shell MP2 energy needs nothing beyond this class and the orbital energies. With x =
  // 0.3 and y = 0.1 the numerator is 0.3 * (0.6 - 0.1) = 0.15; the denominator is negative because
  // occupied levels lie below virtual ones.
  const std::vector<double> k = get("ci.Rvvoo", int64_t{Nv} * Nv * No * No);
  const std::vector<double> eo = get("ci.eo", No), ev = get("ci.ev", Nv);
  double e2 = 0;
  for (int i = 0; i < No; ++i)
    for (int j = 0; j < No; ++j)
      for (int a = 0; a < Nv; ++a)
        for (int b = 0; b < Nv; ++b) {
          const int64_t blk = (int64_t{i} * No + j) * Nv * Nv;
          // x is K_ij(a,b) with a running fastest, and y is its transpose within the same block,
          // so no second pair block has to be looked up.
          const double x = k[blk + int64_t{b} * Nv + a], y = k[blk + int64_t{a} * Nv + b];
          e2 += x * (2 * x - y) / (eo[i] + eo[j] - ev[a] - ev[b]);
        }
  return e2;
}

// The absolute energies tie the transformation to numbers from outside the brute-force helper,
// which the other tests share.
TEST(IntegralTransform, WaterCcPvdzMp2FromTheExchangeClass) {
  int32_t N = 0;
  const double ehf = water_cc_pvdz(&N);
  // The reference energies hold for this basis alone: 14 functions on oxygen and 5 on each
  // hydrogen. A different count ends the test here.
  ASSERT_EQ(N, 24);
  // Freezing the core orbital removes its pairs from the sum, so the second energy lies about
  // 0.00234 higher.
  const struct {
    int32_t Nc;
    double want;
  } cases[] = {{0, -76.23075863616774}, {1, -76.22841984357541}};
  for (const auto& c : cases) {
    // Core and active occupied add up to 5 in both cases, which leaves Nv = 19.
    const int32_t No = 5 - c.Nc, Nv = N - 5;
    declare_closed_targets(N, c.Nc, No, Nv);
    // Singles flag 0 and level 2 suffice, since ci.Rvvoo, ci.eo and ci.ev belong to the base set.
    ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, N, c.Nc, No, Nv, 0, 2, 0);
    EXPECT_NEAR(ehf + mp2_from_exchange_class(No, Nv), c.want, 1e-8) << "Nc " << c.Nc;
    // No changes from 5 to 4 between the cases, so the records must be declared again with the new
    // sizes.
    free_closed_targets();
  }
}

// A random MO "density" with the eight-fold symmetry of the integrals.
std::vector<double> symmetric_random(int32_t M, unsigned seed) {
  // Averaging over the eight index permutations makes elements that stand for the same integral
  // carry the same density. Pieces cut from this tensor are then consistent with each other,
  // within one class and between classes.
  const std::vector<double> r = scf_test::random_values(int64_t{M} * M * M * M, seed);
  std::vector<double> g(r.size());
  auto at = [&](int64_t p, int64_t q, int64_t s, int64_t t) { return ((p * M + q) * M + s) * M + t; };
  for (int64_t p = 0; p < M; ++p)
    for (int64_t q = 0; q < M; ++q)
      for (int64_t s = 0; s < M; ++s)
        for (int64_t t = 0; t < M; ++t)
          g[at(p, q, s, t)] = (r[at(p, q, s, t)] + r[at(q, p, s, t)] + r[at(p, q, t, s)] + r[at(q, p, t, s)] +
                               r[at(s, t, p, q)] + r[at(t, s, p, q)] + r[at(s, t, q, p)] + r[at(t, s, q, p)]) /
                              8;
  return g;
}

// The six final classes (density pieces) of the closed-shell rules.
std::vector<ClassRule> final_classes(int32_t N, int32_t Nc, int32_t No, int32_t Nv) {
  // Depends on closed_classes listing the final classes last; a class appended there would shift
  // this selection.
  std::vector<ClassRule> all = transform_test::closed_classes(N, Nc, No, Nv);
  return std::vector<ClassRule>(all.end() - 6, all.end());
}

// sum over the final classes of piece . class, the classes as now stored.
double piece_energy(const std::vector<std::vector<double>>& pieces, const std::vector<ClassRule>& classes) {
  // Classes are read from the store at each call while the pieces stay fixed. After a new
  // transformation the same call therefore gives the energy for the new coefficients. Pieces and
  // classes must match in order and size.
  double e = 0;
  for (size_t k = 0; k < classes.size(); ++k) {
    const std::vector<double> v = get(classes[k].name.c_str(), transform_test::class_size(classes[k]));
    for (size_t x = 0; x < v.size(); ++x) e += pieces[k][x] * v[x];
  }
  return e;
}

// Largest |W - dE/dC| and largest |dE/dC| over every coefficient of the
// orbital record C (central differences, E from `energy` after `forward`
// at each displaced C; C restored afterwards).
std::pair<double, double> derivative_error(const char* C, int32_t N, const std::vector<double>& W,
                                           const std::function<void()>& forward,
                                           const std::function<double()>& energy) {
  // Varies the coefficients as free numbers, without restoring orthonormality, which is what makes
  // the result a plain partial derivative. The Fock and integral records stay as they are, so E
  // depends on C through the transformation alone.
  const std::vector<double> C0 = get(C, N * N);
  const double h = 1e-4;
  double worst = 0, largest = 0;
  // Takes 2 * N * N transformations, 98 for N = 7. Row p of the record is orbital p, and W is
  // indexed the same way.
  for (int32_t p = 0; p < N; ++p)
    for (int32_t mu = 0; mu < N; ++mu) {
      double e[2];
      for (int k = 0; k < 2; ++k) {
        std::vector<double> c = C0;
        c[p * N + mu] += k == 0 ? h : -h;
        put(C, c);
        forward();
        e[k] = energy();
      }
      // The error of the central difference goes with h * h = 1e-8 times the third derivative,
      // which fits the relative bound of 1e-7 the callers set.
      const double d = (e[0] - e[1]) / (2 * h);
      worst = std::max(worst, std::fabs(W[p * N + mu] - d));
      largest = std::max(largest, std::fabs(d));
    }
  // Only the coefficients are put back. The class records still belong to the last displaced C, so
  // a caller that reads them must transform again first.
  put(C, C0);
  return {worst, largest};
}

// Random pieces define an energy linear in the integrals. The test checks the back-transformed W
// against differences of that energy, and then the AO list, whose contraction with the integrals
// must give the same energy.
TEST(DensityTransform, LagrangianIsTheCoefficientDerivativeAndTheAoListGivesTheEnergy) {
  System s;
  s.load(gradient_test::water());
  s.scf(5, 5, 1);
  const int32_t N = s.n, Nc = 1, No = 4, Nv = N - 5, M = 2 * N;
  // Copied now because the same list later holds densities in place of the integrals.
  const std::vector<double> ints = transform_test::stored_values("VNNNN");
  declare_closed_targets(N, Nc, No, Nv);
  ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, N, Nc, No, Nv, 1, 4, 0);
  const std::vector<ClassRule> fin = final_classes(N, Nc, No, Nv);
  // M = 2N matches the offsets in the class rules, so class_value picks the orbital part of R.
  const std::vector<double> R = symmetric_random(M, 7);
  std::vector<std::vector<double>> pieces;
  for (const ClassRule& r : fin) {
    std::vector<double> p(transform_test::class_size(r));
    // each_element supplies the storage position and the indices belonging to it, so a piece has
    // the memory layout of its class.
    transform_test::each_element(r, [&](int64_t at, const int64_t* x) { p[at] = transform_test::class_value(R, M, r, x); });
    pieces.push_back(p);
  }
  // Must come before the next loop, which overwrites the integrals in these same records with the
  // pieces.
  const double E = piece_energy(pieces, fin);
  for (size_t k = 0; k < fin.size(); ++k) put(fin[k].name.c_str(), pieces[k]);
  scf_test::declare("ci.Wno", int64_t{N} * N);
  // The sentinel makes sure that zeros found in the core column were written by the
  // back-transformation, and that nothing was added onto old contents.
  put("ci.Wno", std::vector<double>(N * N, kSentinel));
  const std::string out = testing_support::printed([&] {
    ten_backtransform_density("VNNNN", "Ca", "ci.Wno", ClosedTransformNames{}, nullptr, nullptr, nullptr,
                              ClosedDensityPieces{}, N, Nc, No, Nv, 1, 4);
  });
  EXPECT_EQ(out.rfind("\n Density Matrix Transformation:\n", 0), 0u) << out;
  const std::vector<double> W = get("ci.Wno", N * N);

  // W(mu, p) = dE/dC(mu, p) by central differences (core columns zero).
  const auto [worst, largest] = derivative_error(
      "Ca", N, W,
      [&] { ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, N, Nc, No, Nv, 1, 4, 0); },
      [&] { return piece_energy(pieces, fin); });
  // Keeps the relative bound meaningful: with a vanishing derivative, rounding noise would decide
  // the result.
  EXPECT_GT(largest, 1e-2);
  EXPECT_LT(worst, 1e-7 * largest) << "largest " << largest;
  // Orbital 0 is the frozen core, absent from all final classes, so its column is compared with an
  // exact zero.
  for (int32_t mu = 0; mu < N; ++mu) EXPECT_EQ(W[mu], 0.0);
  // The AO two-particle density: contracted with the integrals it gives E.
  ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, N, Nc, No, Nv, 1, 4, 0);
  // The finite differences and the transformation just above left integrals in these records, so
  // the pieces go in once more.
  for (size_t k = 0; k < fin.size(); ++k) put(fin[k].name.c_str(), pieces[k]);
  testing_support::printed([&] {
    ten_backtransform_density("VNNNN", "Ca", "ci.Wno", ClosedTransformNames{}, nullptr, nullptr, nullptr,
                              ClosedDensityPieces{}, N, Nc, No, Nv, 1, 4);
  });
  // ci.Wno still held the first result when the second run began, so exact equality also shows
  // that the record is overwritten and not accumulated.
  EXPECT_EQ(get("ci.Wno", N * N), W);
  for (const char* name : {"D0", "D1"}) {
    scf_test::declare(name, s.np);
    put(name, std::vector<double>(s.np, 0.0));
  }
  testing_support::printed([&] {
    // Reads ci.Rnnno and ci.Rnnnv as the back-transformation left them; a forward transformation
    // in between would replace them with integrals.
    ten_density_ao_direct_terms("VNNNN", "Ca", "D0", "D1", "ci.Rnnno", "ci.Rnnnv", nullptr, nullptr, nullptr,
                                nullptr, N, Nc, No, Nv, 4, 0, 0);
  });
  const std::vector<double> dens = transform_test::stored_values("VNNNN");
  double eao = 0;
  // A plain product without factors for permuted indices, so any such weights must already be in
  // the stored numbers.
  for (size_t k = 0; k < ints.size(); ++k) eao += ints[k] * dens[k];
  EXPECT_NEAR(eao, E, 1e-9 * std::max(1.0, std::fabs(E))) << "ratio " << eao / E;

}

// OH STO-3G, unrestricted: the Fock blocks and every open-shell record
// declared; returns the class rules.
std::vector<ClassRule> declare_open_targets(int32_t N, int32_t Nc, const int32_t* No, const int32_t* Nv) {
  // The names run parallel to sizes, alpha before beta, and both lists must keep the same 14
  // entries in the same order.
  const char* fock[] = {"ci.Fnoa", "ci.Fnob", "ci.Fnva", "ci.Fnvb", "ci.Fooa", "ci.Foob", "ci.Fvoa",
                        "ci.Fvob", "ci.Fvva", "ci.Fvvb", "ci.eoa",  "ci.eob",  "ci.eva",  "ci.evb"};
  const int64_t sizes[] = {int64_t{N} * No[0], int64_t{N} * No[1], int64_t{N} * Nv[0], int64_t{N} * Nv[1],
                           No[0] * No[0],      No[1] * No[1],      Nv[0] * No[0],      Nv[1] * No[1],
                           Nv[0] * Nv[0],      Nv[1] * Nv[1],      No[0],              No[1],
                           Nv[0],              Nv[1]};
  for (int k = 0; k < 14; ++k) scf_test::declare(fock[k], sizes[k]);
  const std::vector<ClassRule> rules = transform_test::open_classes(N, Nc, No, Nv);
  for (const ClassRule& r : rules) ten_size_record(r.name.c_str(), r.a, r.b, r.c, r.d, 1);
  return rules;
}

TEST(IntegralTransform, OpenShellBlocksEqualBruteForce) {
  System s;
  s.load(gradient_test::hydroxyl());
  s.scf(5, 4, 0);
  // With N = 6, alpha has 1 + 4 + 1 orbitals and beta 1 + 3 + 2. The unequal counts reveal a
  // mix-up of the two spins that equal ranges would hide.
  const int32_t N = s.n, Nc = 1, No[2] = {4, 3}, Nv[2] = {N - 5, N - 4}, M = 3 * N;
  const OpenTransformNames names;
  const std::vector<ClassRule> rules = declare_open_targets(N, Nc, No, Nv);
  const std::string out = testing_support::printed(
      [&] { ten_transform_integrals_open("VNNNN", "Fa", "Fb", "Ca", "Cb", names, N, Nc, No[0], No[1], Nv[0], Nv[1], 4); });
  EXPECT_NE(out.find("\n Integral Transformation:\n N=  6, Nc= 1, No= 4, 3, Nv=  1,  2\n"), std::string::npos) << out;
  // Here the mixed basis has three parts: AOs from 0, alpha orbitals from N = 6, beta orbitals
  // from 2N = 12. A mixed-spin block takes indices from both orbital parts.
  std::vector<double> B(static_cast<size_t>(N) * M, 0.0);
  for (int32_t m = 0; m < N; ++m) B[m * N + m] = 1.0;
  const std::vector<double> ca = get("Ca", N * N), cb = get("Cb", N * N);
  std::copy(ca.begin(), ca.end(), B.begin() + N * N);
  std::copy(cb.begin(), cb.end(), B.begin() + 2 * N * N);
  const std::vector<double> G = transform_test::mixed_integrals(transform_test::dense_integrals("VNNNN", N), B, N, M);
  for (const ClassRule& r : rules) EXPECT_LT(transform_test::class_error(G, M, r), 1e-12) << r.name;
  // Same-spin final blocks vanish on equal first two indices.
  const std::vector<double> k = get("ci.Rvvoobb", int64_t{Nv[1]} * Nv[1] * No[1] * No[1]);
  // For Nv = 2, pair block 1 covers elements 4 to 7 and its diagonal is at 4 and 7. The two terms
  // of an antisymmetrised element are equal there, so the result is exactly zero.
  for (int32_t blk = 0; blk < No[1] * No[1]; ++blk)
    for (int32_t a = 0; a < Nv[1]; ++a) EXPECT_EQ(k[(int64_t{blk} * Nv[1] + a) * Nv[1] + a], 0.0);
  const std::vector<double> eb = get("eb", N), evb = get("ci.evb", Nv[1]);
  EXPECT_NEAR(evb[1], eb[Nc + No[1] + 1], 1e-9);
}

TEST(DensityTransform, OpenShellLagrangianIsTheWeightedCoefficientDerivativeAndTheAoListHalfTheEnergy) {
  System s;
  s.load(gradient_test::hydroxyl());
  s.scf(5, 4, 0);
  const int32_t N = s.n, Nc = 1, No[2] = {4, 3}, Nv[2] = {N - 5, N - 4};
  const std::vector<double> ints = transform_test::stored_values("VNNNN");
  const std::vector<ClassRule> rules = declare_open_targets(N, Nc, No, Nv);
  const OpenTransformNames names;
  // Shared by the first transformation and by the finite differences, so both use identical
  // arguments.
  auto forward = [&] {
    testing_support::printed([&] {
      ten_transform_integrals_open("VNNNN", "Fa", "Fb", "Ca", "Cb", names, N, Nc, No[0], No[1], Nv[0], Nv[1], 4);
    });
  };
  forward();
  // Random pieces over the 21 final blocks, with the weights the
  // back-transformation applies to them.
  std::vector<ClassRule> fin;
  std::vector<double> weight;
  for (const ClassRule& r : rules) {
    // The first eight characters name the class and the rest the spin block: ci.Rvvooab gives
    // ci.Rvvoo and ab.
    const std::string cls = r.name.substr(0, 8), blk = r.name.substr(8);
    const bool same = blk == "aa" || blk == "bb";
    double w = 0;
    // By this rule ci.Rvvooab gets 4, ci.Rvvoobb gets 2 and ci.Rvvvobb gets 2.
    if (cls == "ci.Roooo" || cls == "ci.Rvvoo" || cls == "ci.Rvvvv") w = same ? 2 : 4;
    else if (cls == "ci.Rvovo" || cls == "ci.Rvooo") w = 1;
    else if (cls == "ci.Rvvvo") w = same ? 2 : 1;
    // Drops the intermediate classes, and names whose spin suffix is not two letters long.
    if (w == 0 || r.name.size() != 10) continue;
    fin.push_back(r);
    weight.push_back(w);
  }
  // Selection goes by name, so a renamed class would drop out silently; the count catches that
  // before any energy is formed.
  ASSERT_EQ(fin.size(), 21u);
  // Pieces from a symmetric spin-orbital density over [AO | Ca | Cb] with
  // the rules of the classes (same-spin final blocks antisymmetric, as the
  // density builders write them); the antisymmetrised blocks' Lagrangian is
  // then the plain coefficient derivative, the other blocks' twice it.
  const int32_t M = 3 * N;
  const std::vector<double> R = symmetric_random(M, 13);
  std::vector<std::vector<double>> pieces;
  double E = 0;  // sum of the weighted pieces times the classes
  for (size_t k = 0; k < fin.size(); ++k) {
    const ClassRule& r = fin[k];
    std::vector<double> p(transform_test::class_size(r));
    transform_test::each_element(r, [&](int64_t at, const int64_t* x) { p[at] = transform_test::class_value(R, M, r, x); });
    // The integrals must be read before the piece goes into the same record.
    const std::vector<double> integrals = get(r.name.c_str(), transform_test::class_size(r));
    put(r.name.c_str(), p);
    const std::string cls = r.name.substr(0, 8);
    // ci.Rvooo and ci.Rvovo are left out by name, whatever their rule says about antisymmetry.
    const bool antisym = r.antisym && cls != "ci.Rvooo" && cls != "ci.Rvovo";
    // The record received the bare piece; just the copy kept for the energy is scaled. A ci.Rvooo
    // block counts 1 * 2 = 2, and an antisymmetrised ci.Rvvoo block of equal spins 2 * 1 = 2.
    for (double& v : p) v *= weight[k] * (antisym ? 1.0 : 2.0);
    for (size_t x = 0; x < p.size(); ++x) E += p[x] * integrals[x];
    pieces.push_back(p);
  }
  for (const char* name : {"ci.Wnoa", "ci.Wnob"}) scf_test::declare(name, int64_t{N} * N);
  testing_support::printed([&] {
    ten_backtransform_density_open("VNNNN", "Ca", "Cb", "ci.Wnoa", "ci.Wnob", names, OpenDensityPieces{}, N, Nc,
                                   No[0], No[1], Nv[0], Nv[1], 1, 4);
  });
  // W, orbitals and Fock matrices are copied out before the reload below. W belongs to exactly
  // these orbitals; a second SCF could return some with the opposite sign.
  const std::vector<double> W[2] = {get("ci.Wnoa", N * N), get("ci.Wnob", N * N)};
  const std::vector<double> Cs[2] = {get("Ca", N * N), get("Cb", N * N)};
  const std::vector<double> Fs[2] = {get("Fa", s.np), get("Fb", s.np)};
  // The AO two-particle density of both spins: contracted with the
  // integrals it gives half the weighted energy (W is twice its derivative).
  for (const char* name : {"D0a", "D0b", "D1a", "D1b"}) {
    scf_test::declare(name, s.np);
    put(name, std::vector<double>(s.np, 0.0));
  }
  testing_support::printed([&] {
    // Placed directly after the back-transformation because the transformations of the finite
    // differences would overwrite the class records it works from.
    ten_density_ao_direct_terms_open("VNNNN", "Ca", "Cb", "D0a", "D0b", "D1a", "D1b", names, OpenPairRecords{}, N,
                                     Nc, No[0], No[1], Nv[0], Nv[1], 0);
  });
  const std::vector<double> dens = transform_test::stored_values("VNNNN");
  double eao = 0;
  for (size_t k = 0; k < ints.size(); ++k) eao += ints[k] * dens[k];
  EXPECT_NEAR(eao, E / 2, 1e-9 * std::max(1.0, std::fabs(E))) << "ratio " << eao / E;
  // The list holds densities now: the differences need the integrals again.
  s.load(gradient_test::hydroxyl());
  for (const char* name : {"Ca", "Cb"}) scf_test::declare(name, int64_t{N} * N);
  for (const char* name : {"Fa", "Fb"}) scf_test::declare(name, s.np);
  // Filling in the saved matrices avoids another SCF and keeps the point at which W was computed.
  put("Ca", Cs[0]);
  put("Cb", Cs[1]);
  put("Fa", Fs[0]);
  put("Fb", Fs[1]);
  declare_open_targets(N, Nc, No, Nv);
  const char* Cname[2] = {"Ca", "Cb"};
  // One spin's coefficients are displaced while the other's stay fixed. Mixed-spin blocks depend
  // on both sets and so contribute to both derivatives.
  for (int sp = 0; sp < 2; ++sp) {
    const auto [worst, largest] =
        derivative_error(Cname[sp], N, W[sp], forward, [&] { return piece_energy(pieces, fin); });
    EXPECT_GT(largest, 1e-2);
    EXPECT_LT(worst, 1e-7 * largest) << Cname[sp] << " largest " << largest;
  }
}

// Water STO-3G with two nested spaces: NO = 4, NV = 2 (large), No = 3,
// Nv = 1 (small, the leading orbitals of each range), oxygen 1s frozen.
struct TwoSpaces {
  // N has no usable default and must be set before declare() or forward() runs. For water N = 7 =
  // Nc + NO + NV, so the large spaces hold all orbitals outside the core.
  int32_t N = 0, Nc = 1, No = 3, Nv = 1, NO = 4, NV = 2;
  std::vector<ClassRule> small, large;

  void declare() {
    // Virtuals start after the large occupied space. With S = 5 the small occupied range is
    // orbitals 1 to 3 and the small virtual is orbital 5, while 4 and 6 belong to the large spaces
    // alone.
    const int32_t S = Nc + NO;
    small = transform_test::closed_classes(N, Nc, No, Nv, S);
    // Relies on ci.Rnnno being the first entry of closed_classes.
    small.erase(small.begin());  // "ci.Rnnno": the large first quarter instead
    // Offsets in the mixed basis: for N = 7, AOs start at 0, occupied orbitals at 7 + 1 = 8 and
    // virtual ones at 7 + 5 = 12.
    const int32_t n = 0, o = N + Nc, v = N + S;
    large = {{"ci.RnnnO", N, -1, N, NO, {n, n, n, o}, 'P'},
             {"ci.RnnOO", N, N, NO, NO, {n, n, o, o}, 'X'},
             {"ci.RnVOO", N, NV, NO, NO, {n, v, o, o}, 'X'},
             {"ci.RVVOO", NV, NV, NO, NO, {v, v, o, o}, 'X'}};
    const struct {
      const char* name;
      int64_t n;
    } fock[] = {{"ci.FnO", int64_t{N} * NO}, {"ci.FnV", int64_t{N} * NV}, {"ci.FOO", NO * NO},
                {"ci.FVV", NV * NV},         {"ci.Foo", No * No},         {"ci.Fvo", Nv * No},
                {"ci.Fvv", Nv * Nv},         {"ci.eo", NO},               {"ci.ev", NV}};
    for (const auto& f : fock) scf_test::declare(f.name, f.n);
    for (const auto* set : {&large, &small})
      for (const ClassRule& r : *set) ten_size_record(r.name.c_str(), r.a, r.b, r.c, r.d, 1);
  }
  // Output is swallowed because the finite differences call this twice per coefficient.
  void forward() {
    testing_support::printed([&] {
      ten_transform_integrals_two_spaces("VNNNN", "Fa", "Ca", TwoSpaceTransformNames{}, N, Nc, No, Nv, NO, NV, 1,
                                         4);
    });
  }
};

TEST(IntegralTransform, TwoSpacesEqualBruteForce) {
  System s;
  s.load(gradient_test::water());
  s.scf(5, 5, 1);
  TwoSpaces t;
  t.N = s.n;
  t.declare();
  const std::string out = testing_support::printed([&] {
    ten_transform_integrals_two_spaces("VNNNN", "Fa", "Ca", TwoSpaceTransformNames{}, t.N, t.Nc, t.No, t.Nv, t.NO,
                                       t.NV, 1, 4);
  });
  // rfind with position 0 matches at the start alone, so the header must be the very first text
  // printed.
  EXPECT_EQ(out.rfind("\n Integral Transformation:\n N=  7, Nc= 1, No= 3, Nv=  1, NO= 4, NV=  2\n", 0), 0u)
      << out;
  const int32_t N = t.N, M = 2 * N;
  const std::vector<double> G =
      transform_test::mixed_integrals(transform_test::dense_integrals("VNNNN", N), mixed_basis(get("Ca", N * N), N),
                                      N, M);
  // Both sets are checked against one reference tensor, since their rules differ just in ranges
  // and offsets.
  for (const auto* set : {&t.large, &t.small})
    for (const ClassRule& r : *set) EXPECT_LT(transform_test::class_error(G, M, r), 1e-12) << r.name;
  const std::vector<double> e = get("ea", N), eo = get("ci.eo", t.NO), ev = get("ci.ev", t.NV);
  for (int p = 0; p < t.NO; ++p) EXPECT_NEAR(eo[p], e[t.Nc + p], 1e-9);
  for (int p = 0; p < t.NV; ++p) EXPECT_NEAR(ev[p], e[t.Nc + t.NO + p], 1e-9);
  // With Nv = 1 the small virtual block is one number, the energy of the lowest virtual orbital.
  EXPECT_NEAR(get("ci.Fvv", 1)[0], e[t.Nc + t.NO], 1e-9);
}

TEST(IntegralTransform, TwoVirtualSpacesEqualBruteForce) {
  System s;
  s.load(gradient_test::water());
  s.scf(5, 5, 1);
  // NU counts all virtuals and contains the Nv leading ones. The header checked below prints Nv
  // and the remainder, 2 - 1 = 1.
  const int32_t N = s.n, Nc = 1, No = 4, Nv = 1, NU = 2, M = 2 * N;
  std::vector<ClassRule> rules = transform_test::closed_classes(N, Nc, No, Nv);
  // The range u starts at the first virtual, the same place as v, and is merely longer.
  rules.push_back({"ci.Rnuoo", N, NU, No, No, {0, N + Nc + No, N + Nc, N + Nc}, 'X'});
  rules.push_back({"ci.Ruuoo", NU, NU, No, No, {N + Nc + No, N + Nc + No, N + Nc, N + Nc}, 'X'});
  // N * N is an upper bound for all these blocks, so one size serves them all, the energy vectors
  // included.
  for (const char* f : {"ci.Fno", "ci.Fnu", "ci.Foo", "ci.Fuu", "ci.eo", "ci.eu"}) scf_test::declare(f, N * N);
  // No record is declared for ci.Rnvoo, so the comparison loop has to skip it as well.
  for (const ClassRule& r : rules)
    if (r.name != "ci.Rnvoo") ten_size_record(r.name.c_str(), r.a, r.b, r.c, r.d, 1);
  const std::string out = testing_support::printed([&] {
    ten_transform_integrals_two_virtual_spaces("VNNNN", "Fa", "Ca", TwoVirtualTransformNames{}, N, Nc, No, Nv, NU);
  });
  EXPECT_EQ(out.rfind("\n integral transformation: N=  7, Nc= 1, No= 4, Nv=  1,  1\n", 0), 0u) << out;
  const std::vector<double> G =
      transform_test::mixed_integrals(transform_test::dense_integrals("VNNNN", N), mixed_basis(get("Ca", N * N), N),
                                      N, M);
  for (const ClassRule& r : rules) {
    if (r.name != "ci.Rnvoo") {
      EXPECT_LT(transform_test::class_error(G, M, r), 1e-12) << r.name;
    }
  }
  const std::vector<double> e = get("ea", N), eu = get("ci.eu", NU);
  for (int p = 0; p < NU; ++p) EXPECT_NEAR(eu[p], e[Nc + No + p], 1e-9);
}

TEST(DensityTransform, TwoSpacesLagrangianIsTheCoefficientDerivative) {
  System s;
  s.load(gradient_test::water());
  s.scf(5, 5, 1);
  TwoSpaces t;
  t.N = s.n;
  t.declare();
  const int32_t N = t.N, M = 2 * N;
  t.forward();
  // Pieces from a symmetric MO density over the small final classes and the
  // large exchange class; symmetric one-particle blocks D_OO, D_VV.
  const std::vector<double> R = symmetric_random(M, 9);
  // The small final classes come first and the large exchange class seventh; the loops below count
  // on this order.
  std::vector<ClassRule> fin(t.small.end() - 6, t.small.end());
  fin.push_back(t.large.back());
  std::vector<std::vector<double>> pieces;
  for (const ClassRule& r : fin) {
    std::vector<double> p(transform_test::class_size(r));
    transform_test::each_element(r, [&](int64_t at, const int64_t* x) { p[at] = transform_test::class_value(R, M, r, x); });
    pieces.push_back(p);
  }
  auto symmetric = [](int32_t n, unsigned seed) {
    std::vector<double> d = scf_test::random_values(int64_t{n} * n, seed);
    // Copies the lower triangle into the upper one, so element (1, 0) also becomes (0, 1).
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < i; ++j) d[j * n + i] = d[i * n + j];
    return d;
  };
  const std::vector<double> DOO = symmetric(t.NO, 61), DVV = symmetric(t.NV, 62);
  pieces.push_back(DOO);
  pieces.push_back(DVV);
  // Treating the Fock blocks as classes lets piece_energy add the products D_OO . F_OO and D_VV .
  // F_VV. Two dimensions of 1 reduce the size to n * n, and no offsets are needed because
  // class_value is not used on them.
  fin.push_back({"ci.FOO", t.NO, t.NO, 1, 1, {}, 'P'});
  fin.push_back({"ci.FVV", t.NV, t.NV, 1, 1, {}, 'P'});
  // Stops at seven: the last two entries are Fock blocks, and their densities travel through DOO
  // and DVV instead.
  for (size_t k = 0; k < 7; ++k) put(fin[k].name.c_str(), pieces[k]);
  // Declared with N * N elements; the 16 numbers of DOO and the 4 of DVV fill just the front.
  for (const char* name : {"DOO", "DVV", "ci.Wno", "Pnn"}) scf_test::declare(name, int64_t{N} * N);
  put("DOO", DOO);
  put("DVV", DVV);
  testing_support::printed([&] {
    ten_backtransform_density_two_spaces("VNNNN", "Ca", "ci.Wno", TwoSpaceTransformNames{}, "Pnn", "DOO", "DVV",
                                         "ci.RVVOO", ClosedDensityPieces{}, N, t.Nc, t.No, t.Nv, t.NO, t.NV, 1, 4);
  });
  const std::vector<double> W = get("ci.Wno", N * N);
  // The energy differentiated here includes the one-particle products, so W must also contain the
  // response of the Fock blocks to the coefficients.
  const auto [worst, largest] =
      derivative_error("Ca", N, W, [&] { t.forward(); }, [&] { return piece_energy(pieces, fin); });
  EXPECT_GT(largest, 1e-2);
  EXPECT_LT(worst, 1e-7 * largest) << "largest " << largest;
}

}  // namespace
}  // namespace kelvane
