// HF2: the block-orthonormal orbital space, the second-order terms and
// their response solver against finite differences, and the whole method on
// water in STO-3G (no outer functions).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "scf/hf2.h"
#include "scf/hf_scf.h"
#include "scf/scf_records.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using scf_test::declare;
using scf_test::fatal_output;
using scf_test::get;
using scf_test::packed;
using scf_test::printed;
using scf_test::put;
using scf_test::TestAtom;



// ---------------------------------------------------------------- response solver

TEST(Hf2Response, SolverConvergesAtOnceForDiagonalBlocksAndStopsAtTheLimit) {
  scf_test::fresh_store();
  const int r = 2, c = 3;
  // Fock blocks are packed lower triangles: fo holds (0,0), (1,0), (1,1), and zero off-diagonals
  // leave each unknown in an equation of its own.
  std::vector<double> fo = {-1.0, 0.0, -0.5}, fv = {0.5, 0.0, 1.0, 0.0, 0.0, 2.0};
  std::vector<double> g = scf_test::random_values(r * c, 3), x(r * c);
  std::string out = printed([&] { scf_solve_response_pcg(x.data(), g.data(), fo.data(), fv.data(), r, c, 64, 1e-10); });
  // With diagonal blocks the exact answer is g / (eo - ev), for example a denominator of -1.0 -
  // 0.5 = -1.5 for the first element, and the solver has to find it in a single iteration.
  EXPECT_EQ(scf_test::count_occurrences(out, " it="), 1) << out;
  const double eo[2] = {-1.0, -0.5}, ev[3] = {0.5, 1.0, 2.0};
  for (int j = 0; j < r; ++j)
    for (int k = 0; k < c; ++k) EXPECT_NEAR(x[j * c + k], g[j * c + k] / (eo[j] - ev[k]), 1e-14);

  // coupled blocks: a tolerance that is never met runs the limit, no stop
  fo = {-1.0, 0.3, -0.5};
  // Nonzero off-diagonals couple the unknowns, so one division by the diagonal differences no
  // longer solves the system.
  fv = {0.5, 0.2, 1.0, -0.1, 0.3, 2.0};
  // A residual measure cannot fall below -1.0, so the solver runs through all 64 iterations; it
  // must then return normally with a usable solution.
  out = printed([&] { scf_solve_response_pcg(x.data(), g.data(), fo.data(), fv.data(), r, c, 64, -1.0); });
  EXPECT_EQ(scf_test::count_occurrences(out, " it="), 64);
  // Iterations are numbered from 0, so the last of 64 prints as 63.
  EXPECT_NE(out.find(" it=63: g="), std::string::npos);
  // and the solution solves Fo X - X Fv = G
  const std::vector<double> Fo = {-1.0, 0.3, 0.3, -0.5}, Fv = {0.5, 0.2, -0.1, 0.2, 1.0, 0.3, -0.1, 0.3, 2.0};
  for (int j = 0; j < r; ++j)
    for (int k = 0; k < c; ++k) {
      double v = 0;
      for (int l = 0; l < r; ++l) v += Fo[j * r + l] * x[l * c + k];
      for (int l = 0; l < c; ++l) v -= x[j * c + l] * Fv[l * c + k];
      EXPECT_NEAR(v, g[j * c + k], 1e-12);
    }
}

TEST(Hf2Response, EqualOccupiedAndOuterDiagonalsStopWithAMessage) {
  scf_test::fresh_store();
  // A single unknown with denominator 0.25 - 0.25 = 0 has to end in the message instead of a
  // division by zero.
  std::vector<double> fo = {0.25}, fv = {0.25}, g = {0.1}, x(1);
  const std::string out =
      fatal_output([&] { scf_solve_response_pcg(x.data(), g.data(), fo.data(), fv.data(), 1, 1, 64, 1e-10); });
  EXPECT_NE(out.find("equal diagonal Fock elements"), std::string::npos) << out;
}

// ---------------------------------------------------------------- derivative checks

// Random Fock matrices with well separated diagonals and random orbitals:
// the derivatives are pure algebra of the second-order terms.
struct Synthetic {
  // One core and six valence orbitals leave 9 - 1 - 6 = 2 outer ones, so the second-order terms
  // have a space to act on.
  int n = 9, nc = 1, no = 6;
  void load(bool same_fock) {
    scf_test::fresh_store();
    const int64_t np = scf_packed_size(n);
    std::vector<double> Fa = scf_test::random_values(np, 11), Fb = scf_test::random_values(np, 12);
    for (int i = 0; i < n; ++i) {
      // Diagonals climb from -2.0 to 1.6 in steps of 0.45, with beta 0.2 higher, which keeps the
      // differences of orbital diagonals away from zero.
      Fa[i * (i + 1) / 2 + i] = -2.0 + 0.45 * i;
      Fb[i * (i + 1) / 2 + i] = -1.8 + 0.45 * i;
    }
    for (const char* name : {"Fa", "Fb", "D1a", "D1b"}) declare(name, np);
    declare("C", int64_t{n} * n);
    declare("Y", int64_t{n} * n);
    put("Fa", Fa);
    // A closed shell needs the same matrix for both spins; the two random matrices would differ.
    put("Fb", same_fock ? Fa : Fb);
    std::vector<double> C = scf_test::random_values(int64_t{n} * n, 13);
    for (int i = 0; i < n; ++i) C[i * n + i] += 1.0;
    put("C", C);
  }
};

TEST(Hf2Response, FockAndOrbitalDerivativesAgreeWithCentralDifferences) {
  struct Case {
    int nd, ns, which;
  };
  for (const Case& k : {Case{4, 0, 0}, Case{3, 1, 0}, Case{3, 1, 1}, Case{2, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << "nd=" << k.nd << " ns=" << k.ns << " which=" << k.which);
    Synthetic s;
    s.load(k.ns == 0);
    // Starting at 1, above the 1e-6 bound, makes the test fail if a check never assigns its
    // result.
    double dmax = 1, ymax = 1;
    const std::string out = printed([&] {
      dmax = scf_check_fock_derivative("Fa", k.ns == 0 ? "Fa" : "Fb", "C", "D1a", "D1b", "Y", s.n, s.nc, s.no, k.nd,
                                       k.ns, k.which);
      ymax = scf_check_orbital_derivative("Fa", k.ns == 0 ? "Fa" : "Fb", "C", "D1a", "D1b", "Y", s.n, s.nc, s.no,
                                          k.nd, k.ns);
    });
    EXPECT_LT(dmax, 1e-6);
    EXPECT_LT(ymax, 1e-6);
    EXPECT_NE(out.find("D(diff): max="), std::string::npos);
    EXPECT_NE(out.find("Y(diff): max="), std::string::npos);
    if (k.ns == 0) {  // closed shell: E2s = 0 and D1a = D1b
      double e2a = 0, e2b = 1;
      printed([&] {
        // The start value 1 of e2b shows that the routine itself writes the zero. The singlet-free
        // case is compared exactly, including both spin densities, because the two spins see
        // identical input.
        scf_hf2_second_order_terms("Fa", "Fa", "C", "D1a", "D1b", "Y", &e2a, &e2b, s.n, s.nc, s.no, k.nd, 0);
      });
      EXPECT_LE(e2a, 0.0);
      EXPECT_EQ(e2b, 0.0);
      EXPECT_EQ(get("D1a", scf_packed_size(s.n)), get("D1b", scf_packed_size(s.n)));
    }
  }
}

TEST(Hf2Response, TotalOrbitalDerivativeAgreesWithCentralDifferences) {
  double nuclear = 0;
  // Water in 6-31G has 13 functions, so one core and six valence orbitals leave six outer ones.
  const int n = scf_test::load_hf_system(scf_test::reference_water(), "6-31g.bas", &nuclear);
  declare("Y", int64_t{n} * n);
  // Hartree-Fock orbitals (canonical, so that the second-order equations are
  // well conditioned); classes 1 core, 6 minimal valence
  double E = 0, e1, ej, ek;
  // This run fills the orbital, Fock and density records that the derivative check below takes by
  // name, so it has to come first.
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &E, &e1, &ej, &ek, &nuclear, 5, 5, n, 0, 1, 1e-10, 100);
  });
  // The open-shell case reuses the closed-shell orbitals; comparing derivatives does not require a
  // stationary point.
  for (int ns : {0, 1}) {
    SCOPED_TRACE(ns);
    double worst = 1;
    const std::string out = printed([&] {
      // Five occupied orbitals less the core leave four: 4 doubly occupied for ns = 0, or 3 doubly
      // and 1 singly occupied for ns = 1.
      worst = scf_check_total_orbital_derivative("H", "VNNNN", "Fa", "Fb", "Ca", "Da", "Db", "Y", n, 1, 6, 4 - ns,
                                                 ns);
    });
    EXPECT_LT(worst, 1e-6);
    EXPECT_NE(out.find(" E0="), std::string::npos);
  }
}

// ---------------------------------------------------------------- orbital space

TEST(Hf2Space, BlockOrthonormalOrbitalsSpanTheirBlocks) {
  const int n = 8, np = n * (n + 1) / 2;
  for (int nc : {0, 2}) {
    SCOPED_TRACE(nc);
    scf_test::fresh_store();
    declare("S", np);
    put("S", scf_test::random_metric(n, 5));
    // Records are declared in doubles: 8 indices of 4 bytes fill n / 2 = 4 of them.
    declare("n_cov", n / 2);
    // A shuffled list, so that block order and function order differ. For nc = 2 the core is {6,
    // 1}, the valence {3, 0, 7} and the outer block {2, 5, 4}; for nc = 0 the valence is {6, 1,
    // 3}.
    const std::vector<int32_t> classes = {6, 1, 3, 0, 7, 2, 5, 4};
    rec_write("n_cov", 0, classes.data(), 4 * n);
    declare("Bnn", n * n);
    const int no = 3;
    const std::string out = printed([&] { scf_block_orthonormal_basis("Bnn", "S", "n_cov", nc, no, n); });
    EXPECT_NE(out.find(" Nc=" + std::to_string(nc) + " No=3 Nv=" + std::to_string(n - nc - no)), std::string::npos);
    const std::vector<double> C = get("Bnn", n * n), S = get("S", np);
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q)
        EXPECT_NEAR(scf_test::metric_dot(S, &C[p * n], &C[q * n], n), p == q ? 1.0 : 0.0, 1e-12);
    // the first blocks have no weight on the functions of later blocks
    for (int p = 0; p < nc + no; ++p)
      for (int f = p < nc ? nc : nc + no; f < n; ++f) EXPECT_EQ(C[p * n + classes[f]], 0.0) << p << " " << f;
  }
}

TEST(Hf2Space, DependentFunctionsStopWithAMessage) {
  scf_test::fresh_store();
  const int n = 3;
  declare("S", 6);
  put("S", {1.0, 0.5, 1.0, 0.0, 0.0, 1.0});
  declare("n_cov", 3);
  // With nc = 1 and no = 2 the valence block is {1, 1}: once the first vector is projected out,
  // nothing remains of the second.
  const std::vector<int32_t> classes = {0, 1, 1};  // the valence list names function 1 twice
  rec_write("n_cov", 0, classes.data(), 12);
  declare("Bnn", n * n);
  const std::string out = fatal_output([&] { scf_block_orthonormal_basis("Bnn", "S", "n_cov", 1, 2, n); });
  EXPECT_NE(out.find("minimal valence functions are linearly dependent"), std::string::npos) << out;
}

TEST(Hf2Space, EnergyWeightedDensityOfCanonicalRows) {
  scf_test::fresh_store();
  const int n = 5, nb = 2, np = n * (n + 1) / 2;
  const std::vector<double> S = scf_test::random_metric(n, 7);
  std::vector<double> C = scf_test::random_values(n * n, 8), Y(n * n, 0.0);
  const double e[2] = {-1.3, -0.4};
  declare("Y", n * n);
  declare("C", n * n);
  declare("W", np);
  declare("S", np);
  put("S", S);
  put("C", C);
  scf_orthonormalize_orbitals("S", "C", n);
  // The routine rewrites the record, so the references below need the orthonormal rows and not the
  // random ones.
  C = get("C", n * n);
  // Builds the derivative rows Y_p = 4 e_p S C_p of canonical orbitals. Since the rows are
  // orthonormal in S, Y_p . C_q is 4 e_p for p = q and zero otherwise; the expected W carries -1/2
  // of that, so e = -1.3 gives -5.2 in Y and a weight of +2.6 in W.
  for (int p = 0; p < nb; ++p)
    for (int k = 0; k < n; ++k)
      for (int l = 0; l < n; ++l) Y[p * n + k] += 4 * e[p] * packed(S, k, l) * C[p * n + l];
  put("Y", Y);
  scf_hf2_energy_weighted_density("W", "Y", "C", 1, 2, n);
  const std::vector<double> W = get("W", np);
  for (int k = 0; k < n; ++k)
    for (int l = 0; l <= k; ++l) {
      double ref = 0;
      for (int p = 0; p < nb; ++p) ref -= 2 * e[p] * C[p * n + k] * C[p * n + l];
      EXPECT_NEAR(W[k * (k + 1) / 2 + l], ref, 1e-12);
    }
  // rows beyond k stay when Fock times orbitals overwrite the first k rows
  declare("F", np);
  put("F", scf_test::random_values(np, 9));
  // The factor 0.0 drops the old content and the last argument limits the work to one row, so the
  // exact comparison starts at element n, the second row.
  scf_add_fock_times_orbitals("F", "C", "Y", 2.0, 0.0, n, 1);
  const std::vector<double> Y2 = get("Y", n * n);
  for (int k = n; k < n * n; ++k) EXPECT_EQ(Y2[k], Y[k]);
}

// ---------------------------------------------------------------- the method

// Water in STO-3G: oxygen 1s core, the other six functions minimal valence,
// no outer functions; E2 is zero and the frozen core keeps the energy at or
// above the Hartree-Fock energy of the basis.
TEST(Hf2Method, WaterInAMinimalBasisHasNoSecondOrderTerm) {
  double nuclear = 0;
  const int n = scf_test::load_hf_system(scf_test::reference_water(), "sto-3g.bas", &nuclear);
  // The class list, the occupations and the split into 1 + 6 orbitals below are written for
  // exactly seven functions.
  ASSERT_EQ(n, 7);
  declare("n_cov", n / 2 + 1);
  const std::vector<int32_t> classes = {0, 1, 2, 3, 4, 5, 6};
  rec_write("n_cov", 0, classes.data(), 4 * n);
  declare("n_o1", n);
  // Starting occupations by function: 2 + 2 + 3 * 4/3 + 1 + 1 = 10 electrons.
  put("n_o1", {2.0, 2.0, 4.0 / 3, 4.0 / 3, 4.0 / 3, 1.0, 1.0});
  double E = 0, e1, ej, ek;
  const std::string out = printed([&] {
    scf_hf2("S", "H", "VNNNN", "n_cov", "n_o1", "Bnn", "Ca", "ea", "Y", "Fa", "Fb", "Da", "Db", "D", "W", "D0", "F0",
            "FJ", "F1a", "F1b", "D1a", "D1b", "X1a", "X1b", "scfG", "scfX", "scfZ", &E, &e1, &ej, &ek, &nuclear, 1e-9,
            5, 5, 1, 6, n, 50);
  });
  // The text is matched with its sign position, so a tiny negative value or a negative zero would
  // fail too.
  EXPECT_NE(out.find(" E2 =    0.0000000000\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" E2s =   0.0000000000\n"), std::string::npos);
  EXPECT_GE(E, -74.942079928192);
  // The window is about 0.012 wide: the frozen core may raise the energy a little, but a poorly
  // converged run would fall outside.
  EXPECT_LT(E, -74.93);
  const int64_t np = scf_packed_size(n);
  EXPECT_EQ(get("Da", np), get("Db", np));
  // the total density holds ten electrons
  const std::vector<double> D = get("D", np), S = get("S", np);
  // The trace of D S over the full matrices; packed() supplies both triangles, so each
  // off-diagonal pair counts twice as it must.
  double electrons = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) electrons += packed(D, i, j) * packed(S, i, j);
  EXPECT_NEAR(electrons, 10.0, 1e-10);
}

}  // namespace
}  // namespace kelvane
