// The MCSCF orbital side against dense sums on random matrices: the
// generalized Fock rows, the gradient blocks and preconditioner, natural
// orbitals and the end densities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "correlation/mcscf_orbitals.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Dense = std::vector<double>;

// Each call starts its own generator from the seed, so the matrices are the same from run to run.
Dense random_values_mcscf_orbitals(int64_t count, uint64_t seed) {
  fock_test::Random g(seed);
  Dense v(count);
  for (double& x : v) x = g.next();
  return v;
}

// Packed lower triangle of order m <-> square.
double packed_mcscf_orbitals(const Dense& A, int64_t p, int64_t q) {
  // Taking the larger index as the row makes the lookup symmetric: (1, 3) and (3, 1) both read
  // entry 3 * 4 / 2 + 1 = 7.
  return A[std::max(p, q) * (std::max(p, q) + 1) / 2 + std::min(p, q)];
}

// Gives a test named records and frees them at the end, newest first. Names enter the list through
// put; a test that frees its records itself must also clear the list, or TearDown would free them
// a second time.
class McscfOrbitalsTest : public ::testing::Test {
 protected:
  std::vector<std::string> names;
  void SetUp() override { fock_test::ensure_runtime(); }
  void TearDown() override {
    for (auto it = names.rbegin(); it != names.rend(); ++it) rec_free(it->c_str());
  }
  // Allocates on each call, so a test that loops frees a name before it puts it again. Lengths are
  // in bytes, 8 per double.
  void put(const char* name, const Dense& v) {
    rec_allocate(name, 8 * int64_t(v.size()));
    rec_write(name, 0, v.data(), 8 * int64_t(v.size()));
    names.push_back(name);
  }
  Dense get(const char* name, int64_t count) {
    Dense v(count);
    rec_read(name, 0, v.data(), 8 * count);
    return v;
  }
};

TEST_F(McscfOrbitalsTest, GeneralizedFockAndGradientEqualDenseSums) {
  // With Nb < Na < No all three active classes are non-empty, and the middle one holds two
  // orbitals, which gives an off-diagonal pair inside one class.
  const int32_t n = 9, Nc = 2, No = 4, Na = 3, Nb = 1;
  const int64_t N = n, d = N * (N + 1) / 2, m = No, o = Nc + No, Nv = N - o;
  const Dense C = random_values_mcscf_orbitals(N * N, 1), Fc = random_values_mcscf_orbitals(d, 2), Fo = random_values_mcscf_orbitals(d, 3),
              Dw = random_values_mcscf_orbitals(m * (m + 1) / 2, 4), Y0 = random_values_mcscf_orbitals(N * N, 5), ea = random_values_mcscf_orbitals(N, 6);
  put("Ca", C);
  put("mc.Fc", Fc);
  put("mc.Fo", Fo);
  put("ci.Dw", Dw);
  // Starts from random rows, not zeros, because the call has to add to the active rows but
  // overwrite the inactive ones.
  put("mc.Gno", Y0);
  put("ea", ea);
  const int64_t L = corr_mcscf_rotation_length(n, Nc, No);
  // The active-active part counts its diagonal, so the length is 8 + 10 + 6 + 12 = 36.
  EXPECT_EQ(L, Nc * m + m * (m + 1) / 2 + Nc * Nv + m * Nv);
  put("mc.g", Dense(L, 0.0));
  put("mc.pre", Dense(L, 7.0));
  // Must come before the gradient call, which reads the finished rows. It also replaces "mc.Fo" by
  // its sum with "mc.Fc", as checked below.
  corr_mcscf_generalized_fock("mc.Gno", "mc.Fc", "mc.Fo", "Ca", "ci.Dw", n, Nc, No);
  // A negative start cannot pass for a largest absolute value, so the check fails if the call
  // leaves gmax unset.
  double gmax = -1;
  corr_mcscf_orbital_gradient("mc.g", "mc.pre", "mc.Gno", "mc.Fo", "Ca", "ea", &gmax, n, Nc, No, Na, Nb, 0);
  // Dense: F = Fc + Fo; Y_t += 1/2 sum_u (Fc C_u) D(u, t); Y_i = F C_i.
  Dense Y = Y0;
  auto c = [&](int64_t p, int64_t mu) { return C[p * N + mu]; };
  for (int64_t t = 0; t < m; ++t)
    for (int64_t mu = 0; mu < N; ++mu)
      for (int64_t u = 0; u < m; ++u)
        for (int64_t nu = 0; nu < N; ++nu)
          Y[(Nc + t) * N + mu] += 0.5 * packed_mcscf_orbitals(Fc, mu, nu) * c(Nc + u, nu) * packed_mcscf_orbitals(Dw, u, t);
  // Inactive rows are assigned, so their start values in Y0 drop out, and they use the summed Fock
  // matrix. The active rows above use Fc alone and keep Y0.
  for (int64_t i = 0; i < Nc; ++i)
    for (int64_t mu = 0; mu < N; ++mu) {
      double s = 0;
      for (int64_t nu = 0; nu < N; ++nu) s += (packed_mcscf_orbitals(Fc, mu, nu) + packed_mcscf_orbitals(Fo, mu, nu)) * c(i, nu);
      Y[i * N + mu] = s;
    }
  const Dense F = get("mc.Fo", d), Yg = get("mc.Gno", N * N), g = get("mc.g", L), q = get("mc.pre", L);
  double err = 0;
  for (int64_t k = 0; k < d; ++k) err = std::max(err, std::fabs(F[k] - Fc[k] - Fo[k]));
  // The comparison stops after the o = 6 inactive and active rows; the virtual rows of the record
  // are not tested.
  for (int64_t k = 0; k < o * N; ++k) err = std::max(err, std::fabs(Yg[k] - Y[k]));
  EXPECT_LT(err, 1e-13);
  // Projects row p of Y on orbital r. Virtual rows count as zero, which is why the two virtual
  // blocks below hold a single term where the inactive-active block holds a difference.
  auto G = [&](int64_t p, int64_t r) {
    if (p >= o) return 0.0;
    double s = 0;
    for (int64_t mu = 0; mu < N; ++mu) s += Y[p * N + mu] * c(r, mu);
    return s;
  };
  auto cls = [&](int64_t t) { return t < Nb ? 0 : (t < Na ? 1 : 2); };
  // The push order is the layout under test: inactive-active, active-active as a packed triangle,
  // inactive-virtual, active-virtual, with the second index running fastest.
  Dense ref;
  for (int64_t i = 0; i < Nc; ++i)
    for (int64_t t = 0; t < m; ++t) ref.push_back(G(i, Nc + t) - G(Nc + t, i));
  for (int64_t t = 0; t < m; ++t)
    for (int64_t u = 0; u <= t; ++u) ref.push_back(cls(t) == cls(u) ? 0.0 : G(Nc + t, Nc + u) - G(Nc + u, Nc + t));
  for (int64_t i = 0; i < Nc; ++i)
    for (int64_t a = 0; a < Nv; ++a) ref.push_back(G(i, o + a));
  for (int64_t t = 0; t < m; ++t)
    for (int64_t a = 0; a < Nv; ++a) ref.push_back(G(Nc + t, o + a));
  // Ends the test on a length mismatch, since the next loop indexes ref up to L.
  ASSERT_EQ(int64_t(ref.size()), L);
  err = 0;
  double big = 0;
  for (int64_t k = 0; k < L; ++k) {
    err = std::max(err, std::fabs(g[k] - ref[k]));
    big = std::max(big, std::fabs(ref[k]));
  }
  EXPECT_LT(err, 1e-12);
  EXPECT_NEAR(gmax, big, 1e-12);
  // Inside one class ({0}, {1, 2}, {3}: pairs (0,0), (1,1), (2,1), (2,2),
  // (3,3)): exactly zero.
  const int64_t aa = Nc * m;
  // Entry 4 is the pair (2, 1), from 2 * 3 / 2 + 1. It is the telling one, because on the diagonal
  // the difference would cancel by itself.
  for (int64_t k : {0, 2, 4, 5, 9}) EXPECT_EQ(g[aa + k], 0.0) << k;
  // Not the first pass: the preconditioner is left alone.
  EXPECT_EQ(q[0], 7.0);
}

TEST_F(McscfOrbitalsTest, FirstPassCanonicalisesAndShiftsThePreconditioner) {
  // Orthonormal orbitals (the identity) and a symmetric Fock matrix: the
  // inactive and virtual blocks come out diagonal with ascending energies.
  for (const int32_t Nc : {0, 2}) {
    const int32_t n = 8, No = 3, Na = 2, Nb = 2;
    const int64_t N = n, d = N * (N + 1) / 2, o = Nc + No;
    Dense C(N * N, 0.0);
    for (int64_t p = 0; p < N; ++p) C[p * N + p] = 1.0;
    Dense F = random_values_mcscf_orbitals(d, 11 + Nc);
    for (int64_t p = 0; p < N; ++p) F[p * (p + 1) / 2 + p] += 0.6 * p;
    const int64_t L = corr_mcscf_rotation_length(n, Nc, No);
    put("Ca", C);
    // The generalized Fock call is not made in this test, so the record must already hold the full
    // Fock matrix.
    put("mc.Fo", F);
    put("mc.Gno", random_values_mcscf_orbitals(N * N, 13));
    put("ea", Dense(N, 0.0));
    put("mc.g", Dense(L, 0.0));
    put("mc.pre", Dense(L, 0.0));
    double gmax = 0;
    corr_mcscf_orbital_gradient("mc.g", "mc.pre", "mc.Gno", "mc.Fo", "Ca", "ea", &gmax, n, Nc, No, Na, Nb, 1);
    // Read after the call because the first pass rotates "Ca" and writes "ea". F remains the
    // matrix that was put in.
    const Dense Cn = get("Ca", N * N), e = get("ea", N), q = get("mc.pre", L), g = get("mc.g", L);
    const Dense Y = get("mc.Gno", N * N);
    double off = 0;
    // Start and length of the inactive and virtual blocks. For Nc = 0 the first length is 0 and
    // its loops do nothing.
    for (auto [s, len] : {std::pair<int64_t, int64_t>{0, Nc}, {o, N - o}})
      for (int64_t k = 0; k < len; ++k)
        for (int64_t l = 0; l < len; ++l) {
          double f = 0;
          for (int64_t mu = 0; mu < N; ++mu)
            for (int64_t nu = 0; nu < N; ++nu) f += Cn[(s + k) * N + mu] * packed_mcscf_orbitals(F, mu, nu) * Cn[(s + l) * N + nu];
          off = std::max(off, std::fabs(f - (k == l ? e[s + k] : 0.0)));
          // The test k > 0 keeps the comparison inside a block; no order is required between the
          // last inactive and the first virtual level.
          if (k == l && k > 0) {
            EXPECT_LE(e[s + k - 1], e[s + k]);
          }
        }
    EXPECT_LT(off, 1e-12) << "inactive " << Nc;
    // Active-active block (Na = Nb: classes [0,2) and [2,3)): the diagonal
    // element 1/shift with shift at least 0.125; pair (1,0) in one class is 0.
    const int64_t aa = int64_t{Nc} * No;
    EXPECT_EQ(g[aa + 1], 0.0);
    EXPECT_GT(q[aa], 0.0);
    EXPECT_LE(q[aa], 8.0);
    // Pairs inside one class must have a positive entry too, although their gradient is zero.
    for (int64_t k = 0; k < L; ++k) EXPECT_GT(q[k], 0.0) << k;
    // An active-virtual element equals G_ta with the canonical orbitals.
    double s = 0;
    for (int64_t mu = 0; mu < N; ++mu) s += Y[Nc * N + mu] * Cn[o * N + mu];
    // The offset skips three blocks: 6 + 6 + 2 * 3 = 18 for Nc = 2, and 6 for Nc = 0.
    EXPECT_NEAR(g[aa + No * (No + 1) / 2 + int64_t{Nc} * (N - o)], s, 1e-12);
    // The next pass puts the same names again, so the records are freed and the list emptied here.
    for (auto it = names.rbegin(); it != names.rend(); ++it) rec_free(it->c_str());
    names.clear();
  }
}

TEST_F(McscfOrbitalsTest, NaturalOrbitalsDiagonaliseTheDensityByBlocks) {
  // Identity active rows: the new rows are the eigenvectors themselves.
  const int32_t n = 6, Nc = 1, No = 5, Na = 3, Nb = 2;
  const int64_t N = n, m = No;
  Dense Dw = random_values_mcscf_orbitals(m * (m + 1) / 2, 21);
  for (int64_t t = 0; t < m; ++t) Dw[t * (t + 1) / 2 + t] += 2.0 - 0.4 * t;
  for (const int32_t nci : {4, 1}) {  // complete, then truncated
    Dense C(N * N, 0.0);
    for (int64_t p = 0; p < N; ++p) C[p * N + p] = 1.0;
    put("Ca", C);
    put("ci.Dw", Dw);
    testing::internal::CaptureStdout();
    corr_mcscf_natural_orbitals("Ca", "ci.Dw", n, Nc, No, Na, Nb, nci);
    const std::string out = testing::internal::GetCapturedStdout();
    const Dense V = get("Ca", N * N);
    const bool complete = nci == 4;
    // The complete space is one block. The truncated one has the blocks {0, 1}, {2} and {3, 4},
    // which the rotation may not mix.
    auto block = [&](int64_t t) { return complete ? 0 : (t < Nb ? 0 : (t < Na ? 1 : 2)); };
    double err = 0;
    std::vector<double> occ;
    for (int64_t k = 0; k < m; ++k)
      for (int64_t l = 0; l < m; ++l) {
        // Element (k, l) of the rotated density without the elements of Dw between blocks, which a
        // rotation inside the blocks cannot remove in general.
        double s = 0;
        for (int64_t t = 0; t < m; ++t)
          for (int64_t u = 0; u < m; ++u)
            if (block(t) == block(u)) s += V[(Nc + k) * N + Nc + t] * packed_mcscf_orbitals(Dw, t, u) * V[(Nc + l) * N + Nc + u];
        if (k == l) occ.push_back(s);
        if (k != l) err = std::max(err, std::fabs(s));
        // Looks for mixing in the rotation itself. In the complete case block() is constant and
        // this never applies.
        if (block(k) != block(l)) err = std::max(err, std::fabs(V[(Nc + k) * N + Nc + l]));
      }
    EXPECT_LT(err, 1e-12) << "excitation level " << nci;
    double sum = 0, trace = 0;
    for (int64_t k = 0; k < m; ++k) {
      sum += occ[k];
      trace += packed_mcscf_orbitals(Dw, k, k);
      // Occupations must fall inside a block; at a border, such as k = 2 in the truncated case,
      // they may rise.
      if (k > 0 && block(k) == block(k - 1)) {
        EXPECT_GE(occ[k - 1], occ[k]);
      }
    }
    // Rotations inside blocks keep the trace, and the elements left out are off the diagonal, so
    // the sum must match the full Dw.
    EXPECT_NEAR(sum, trace, 1e-12);
    EXPECT_EQ(out.rfind(" o:\n", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + No);
    for (auto it = names.rbegin(); it != names.rend(); ++it) rec_free(it->c_str());
    names.clear();
  }
}

TEST_F(McscfOrbitalsTest, FinalDensitiesEqualDenseSums) {
  const int32_t n = 7, Nc = 2, No = 3;
  const int64_t N = n, d = N * (N + 1) / 2, m = No, o = Nc + No, P = m * (m + 1) / 2;
  // The three active densities are drawn independently, so Dw is not Da + Db. A total density
  // summed over the spins instead of built from "ci.Dw" would fail.
  const Dense C = random_values_mcscf_orbitals(N * N, 31), Dw = random_values_mcscf_orbitals(P, 32), Da = random_values_mcscf_orbitals(P, 33),
              Db = random_values_mcscf_orbitals(P, 34), Y = random_values_mcscf_orbitals(N * N, 35);
  put("Ca", C);
  put("ci.Dw", Dw);
  put("ci.Daw", Da);
  put("ci.Dbw", Db);
  put("mc.Gno", Y);
  for (const char* name : {"mc.Do", "Da", "Db", "D", "W"}) put(name, Dense(d, 0.0));
  corr_mcscf_final_densities("mc.Do", "Da", "Db", "D", "W", "ci.Daw", "ci.Dbw", "ci.Dw", "mc.Gno", "Ca", n, Nc, No);
  const Dense half = get("mc.Do", d), a = get("Da", d), b = get("Db", d), D = get("D", d), W = get("W", d);
  auto c = [&](int64_t p, int64_t mu) { return C[p * N + mu]; };
  auto G = [&](int64_t q, int64_t p) {
    double s = 0;
    for (int64_t mu = 0; mu < N; ++mu) s += Y[q * N + mu] * c(p, mu);
    return s;
  };
  double err = 0;
  for (int64_t mu = 0, k = 0; mu < N; ++mu)
    for (int64_t nu = 0; nu <= mu; ++nu, ++k) {
      double core = 0, act[3] = {0, 0, 0}, w = 0;
      for (int64_t i = 0; i < Nc; ++i) core += c(i, mu) * c(i, nu);
      for (int64_t t = 0; t < m; ++t)
        for (int64_t u = 0; u < m; ++u) {
          const double x = c(Nc + t, mu) * c(Nc + u, nu);
          act[0] += x * packed_mcscf_orbitals(Dw, t, u);
          act[1] += x * packed_mcscf_orbitals(Da, t, u);
          act[2] += x * packed_mcscf_orbitals(Db, t, u);
        }
      // G is taken with the smaller index as the row of Y: (4, 1) and (1, 4) both use G(1, 4). W
      // is then symmetric although G from a random Y is not, so using the other triangle would
      // show.
      for (int64_t p = 0; p < o; ++p)
        for (int64_t q = 0; q < o; ++q) w -= 2 * c(p, mu) * (p >= q ? G(q, p) : G(p, q)) * c(q, nu);
      // The core part enters once in each spin density and twice in the total.
      err = std::max({err, std::fabs(D[k] - 2 * core - act[0]), std::fabs(half[k] - 0.5 * D[k]),
                      std::fabs(a[k] - core - act[1]), std::fabs(b[k] - core - act[2]), std::fabs(W[k] - w)});
    }
  EXPECT_LT(err, 1e-12);
}

}  // namespace
}  // namespace kelvane
