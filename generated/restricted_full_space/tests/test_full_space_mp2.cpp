// Full-space open-shell MP2 on the model system: the routine against a
// brute-force evaluation of its closed form (semicanonical orbitals of each
// spin, singles and the three doubles spin parts summed element by element),
// and its invariance under rotations within the doubly occupied, singly
// occupied and virtual spaces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_mp2.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "linalg/eigen.h"

namespace kelvane {
namespace {

using full_space_test::make_model;
using full_space_test::Model;
using full_space_test::random_vec;
using full_space_test::Vec;
using full_space_test::fock;

// Copies the Hamiltonian, integrals and orbitals into named records, runs the routine on them and
// returns the energy it writes to E. The rows of C are orbitals in the order Nc, No, Ns, virtual,
// the order brute_force also assumes. The sizes are in bytes, 8 per double, and are computed in 64
// bits.
double run_mp2(const Model& m, const Vec& C, int32_t Nc, int32_t No, int32_t Ns) {
  const int64_t n = m.N;
  rec_allocate("t_H", 8 * n * n);
  rec_allocate("t_V", 8 * n * n * n * n);
  rec_allocate("t_C", 8 * n * n);
  rec_write("t_H", 0, m.H.data(), 8 * n * n);
  rec_write("t_V", 0, m.V.data(), 8 * n * n * n * n);
  rec_write("t_C", 0, C.data(), 8 * n * n);
  double E = 0.0;
  oo_run_open_shell_mp2("t_H", "t_V", "t_C", &E, m.N, Nc, No, Ns);
  // The test calls this twice per shell set with the same names, so the records must be gone
  // before returning.
  for (const char* name : {"t_C", "t_V", "t_H"}) rec_free(name);
  return E;
}

// Semicanonical rows of one space: eigenvectors of c F c^T over the rows.
void semicanonical(const Vec& F, const double* rows, int32_t count, int32_t N, Vec* out, Vec* e) {
  out->assign(rows, rows + int64_t{count} * N);
  e->assign(count, 0.0);
  // An empty space leaves e with size zero, and the energy loops, which take their bounds from
  // that size, then skip it.
  if (count == 0) return;
  Vec packed;
  for (int32_t p = 0; p < count; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      double s = 0.0;
      for (int32_t a = 0; a < N; ++a)
        for (int32_t b = 0; b < N; ++b) s += rows[p * N + a] * F[a * N + b] * rows[q * N + b];
      packed.push_back(s);
    }
  // The packed lower triangle runs (0,0), (1,0), (1,1), and so on. The original rows go in as the
  // starting vectors, so out ends up as orbitals over the basis, not as coefficients over the
  // rows.
  la_jacobi_eigen(packed.data(), out->data(), e->data(), count, N);
}

// (pq|rs) over four orbitals, summed over the basis.
double mo_integral(const Model& m, const double* p, const double* q, const double* r, const double* s) {
  // The first index of V runs fastest. One call costs N^4 terms, which is why the shell sets stay
  // at N of 6 or 7.
  const int64_t n = m.N;
  double sum = 0.0;
  for (int64_t a = 0; a < n; ++a)
    for (int64_t b = 0; b < n; ++b)
      for (int64_t c = 0; c < n; ++c)
        for (int64_t d = 0; d < n; ++d) sum += p[a] * q[b] * r[c] * s[d] * m.V[a + n * (b + n * (c + n * d))];
  return sum;
}

double brute_force(const Model& m, const Vec& C, int32_t Nc, int32_t No, int32_t Ns) {
  const int32_t N = m.N;
  const int64_t n = N;
  Vec Db(n * n, 0.0), Da;
  for (int32_t p = 0; p < Nc + No; ++p)
    for (int64_t a = 0; a < n; ++a)
      for (int64_t b = 0; b < n; ++b) Db[a * n + b] += C[p * n + a] * C[p * n + b];
  Da = Db;
  for (int32_t p = Nc + No; p < Nc + No + Ns; ++p)
    for (int64_t a = 0; a < n; ++a)
      for (int64_t b = 0; b < n; ++b) Da[a * n + b] += C[p * n + a] * C[p * n + b];
  // The two Fock matrices differ in the last density alone, which is that of their own spin.
  const Vec Fa = fock(m, Da, Db, Da), Fb = fock(m, Da, Db, Db);
  struct Spin {
    Vec o, v, eo, ev;
    const Vec* F;
  } spin[2];
  // The first Nc rows enter both densities above but are skipped here, so they contribute to the
  // Fock matrices without being correlated.
  const double* base = C.data() + Nc * n;
  semicanonical(Fa, base, No + Ns, N, &spin[0].o, &spin[0].eo);
  semicanonical(Fa, base + (No + Ns) * n, N - Nc - No - Ns, N, &spin[0].v, &spin[0].ev);
  // A singly occupied row is occupied for spin 0 and virtual for spin 1. With {6, 1, 1, 1}, spin 0
  // has rows 1-2 occupied and 3-5 virtual, while spin 1 has row 1 occupied and 2-5 virtual.
  semicanonical(Fb, base, No, N, &spin[1].o, &spin[1].eo);
  semicanonical(Fb, base + No * n, N - Nc - No, N, &spin[1].v, &spin[1].ev);
  spin[0].F = &Fa;
  spin[1].F = &Fb;
  double E = 0.0;
  for (const Spin& s : spin) {
    const int32_t no = static_cast<int32_t>(s.eo.size()), nv = static_cast<int32_t>(s.ev.size());
    for (int32_t i = 0; i < no; ++i)
      for (int32_t a = 0; a < nv; ++a) {
        double f = 0.0;
        for (int64_t x = 0; x < n; ++x)
          for (int64_t y = 0; y < n; ++y) f += s.o[i * n + x] * (*s.F)[x * n + y] * s.v[a * n + y];
        // Diagonalising within the occupied and virtual spaces leaves the Fock coupling between
        // them, hence this singles term.
        E += f * f / (s.eo[i] - s.ev[a]);
      }
    for (int32_t i = 0; i < no; ++i)
      for (int32_t j = 0; j < no; ++j)
        for (int32_t a = 0; a < nv; ++a)
          for (int32_t b = 0; b < nv; ++b) {
            const double* oi = &s.o[i * n];
            const double* oj = &s.o[j * n];
            const double* va = &s.v[a * n];
            const double* vb = &s.v[b * n];
            const double x = mo_integral(m, va, oi, vb, oj) - mo_integral(m, vb, oi, va, oj);
            // The sums over i, j and a, b are unrestricted, so a distinct pair of pairs appears
            // four times, and 0.25 counts it once.
            E += 0.25 * x * x / (s.eo[i] + s.eo[j] - s.ev[a] - s.ev[b]);
          }
  }
  const Spin &A = spin[0], &B = spin[1];
  for (size_t i = 0; i < A.eo.size(); ++i)
    for (size_t J = 0; J < B.eo.size(); ++J)
      for (size_t a = 0; a < A.ev.size(); ++a)
        for (size_t b = 0; b < B.ev.size(); ++b) {
          const double x = mo_integral(m, &A.v[a * n], &A.o[i * n], &B.v[b * n], &B.o[J * n]);
          // Electrons of opposite spin have no exchange partner and no double counting, so the
          // square enters with weight one.
          E += x * x / (A.eo[i] + B.eo[J] - A.ev[a] - B.ev[b]);
        }
  return E;
}

struct ShellFullSpaceMp2 {
  int32_t N, Nc, No, Ns;
};
// The last set has no doubly occupied correlated orbital: spin 1 has nothing to excite and spin 0
// has one electron, so the singles of spin 0 are all that remains.
constexpr ShellFullSpaceMp2 kShellsFullSpaceMp2[] = {{6, 1, 1, 1}, {6, 0, 2, 2}, {7, 1, 0, 1}};

TEST(FullSpaceMp2, ClosedFormAndInvarianceWithinTheSpaces) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  for (const ShellFullSpaceMp2& sh : kShellsFullSpaceMp2) {
    const Model m = make_model(sh.N, 41);
    const double E = run_mp2(m, m.C, sh.Nc, sh.No, sh.Ns);
    EXPECT_NEAR(E, brute_force(m, m.C, sh.Nc, sh.No, sh.Ns), 1e-12) << "N " << sh.N << " Ns " << sh.Ns;
    // Rotations inside each space leave the densities, and so the energy, unchanged.
    Vec C = m.C;
    const int64_t n = sh.N;
    const int32_t starts[4] = {0, sh.Nc, sh.Nc + sh.No, sh.Nc + sh.No + sh.Ns};
    const int32_t ends[4] = {sh.Nc, sh.Nc + sh.No, sh.Nc + sh.No + sh.Ns, sh.N};
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t len = ends[k] - starts[k];
      // A space of fewer than two rows has no pair to rotate. In {6, 1, 1, 1} just the three
      // virtual rows are mixed; {6, 0, 2, 2} mixes all three of its nonempty spaces.
      if (len < 2) continue;
      const Vec K = random_vec(len, 42 + k, 0.7);
      // Turns the first row of the space against its remaining len - 1 rows, in place in the copy
      // C, so m.C stays the reference.
      oo_rotate_orbital_pairs(C.data() + starts[k] * n, C.data() + (starts[k] + 1) * n, K.data(), sh.N, 1,
                              len - 1);
    }
    EXPECT_NEAR(run_mp2(m, C, sh.Nc, sh.No, sh.Ns), E, 1e-12) << "N " << sh.N << " Ns " << sh.Ns;
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

}  // namespace
}  // namespace kelvane
