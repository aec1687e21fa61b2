// Coupled-cluster ionised states in spin orbitals, CCSDSD(I).
#include "generated/higher_drivers/ccsdsdi.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/frame.h"
#include "generated/ionised_kernels/ccsd_ionised_row.h"
#include "generated/ionised_kernels/ionised_updates.h"
#include "linalg/diis.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxPasses = 32;
constexpr int32_t kHistory = 5;
constexpr double kThreshold = 1e-6;

// The ionised inner product: x1 weighs 1, the antisymmetric x2 one half.
double ip_dot(const double* x, const double* y, int64_t m1, int64_t m2) {
  return vec_dot(x, y, m1) + 0.5 * vec_dot(x + m1, y + m1, m2);
}

}  // namespace

void gen_s_ccsdsdi(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                   int32_t nv, int32_t ne, int32_t ie) {
  const char* const label = "CCSDSD(I)";
  gen_frame_header("CCSDSD(I)");
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, m1 = no, m2 = int64_t{nv} * no * no, L = m1 + m2;
  std::printf(" N1=%2d, N2=%4d\n", static_cast<int>(n1), static_cast<int>(n2));
  std::printf(" M1=%2d, M2=%4d\n", static_cast<int>(m1), static_cast<int>(m2));

  // First block: the nine blocks (Rvvvv left out), T1, T2, the dressed
  // blocks, X, S and C.
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  size9[kG9vvvv] = 0;
  int64_t bare = 0;
  for (int k = 0; k < kG9Count; ++k) bare += size9[k];
  GenPoolCarver pool = gen_frame_take(bare + n1 + n2 + s_ip_dressed_size(no, nv) + 3 * L, label);
  double* B9[kG9Count];
  gen_carve(pool.take(bare), size9, kG9Count, B9);
  for (int k = 0; k < kG9Count; ++k)
    if (size9[k] > 0) gen_read_array(blocks[k], B9[k], size9[k]);
  double* T1 = pool.take(n1);
  double* T2 = pool.take(n2);
  gen_read_array(tvo, T1, n1);
  gen_read_array(tvvoo, T2, n2);
  double* store = pool.take(s_ip_dressed_size(no, nv));
  double* X = pool.take(L);
  double* S = pool.take(L);
  double* C = pool.take(L);
  const SIpDressed d = s_ip_dress(store, T1, B9[kG9oo], B9[kG9vo], B9[kG9vv], B9[kG9oooo], B9[kG9vooo],
                                  B9[kG9vvoo], B9[kG9vovo], B9[kG9vvvo], no, nv);
  const double *Foo = B9[kG9oo], *Fvv = B9[kG9vv];

  // Guess: the one-hole states of minus Foo.
  const int64_t o = no;
  GenPoolCarver guess = gen_frame_take(o * (o + 1) / 2 + o * o + o, label);
  double* P = guess.take(o * (o + 1) / 2);
  double* V = guess.take(o * o);
  double* e = guess.take(o);
  gk_s_ip_h11_pack(P, Foo, no);
  la_jacobi_eigen(P, V, e, no, 0);
  std::puts(" E1:");
  vec_print_matrix(e, 1, ne - 1, 0);
  std::puts(" T1:");
  vec_print_matrix(V, no, ne - 1, 0);
  std::fflush(stdout);

  GenPoolCarver sub = gen_frame_take(2 * kHistory * L + kHistory * kHistory + kHistory, label);
  double* Xh = sub.take(kHistory * L);
  double* Sh = sub.take(kHistory * L);
  double* B = sub.take(kHistory * kHistory);
  double* w = sub.take(kHistory);

  for (int32_t s = 1; s < ne; ++s) {
    std::printf(" State %2d:\n", s);
    vec_fill(X, 0.0, L);
    vec_copy(X, V + o * (s - 1), o);
    int32_t stored = 0, slot = 0;
    double E = 0.0;
    bool converged = false;
    for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
      vec_copy(C, X, L);
      s_ip_ccsd_sigma(S, S + m1, C, C + m1, d, T2, B9[kG9vvoo], no, nv);
      E = ip_dot(C, S, m1, m2) / ip_dot(C, C, m1, m2);
      vec_axpy(S, C, -E, L);
      const double g = std::sqrt(ip_dot(S, S, m1, m2));
      std::printf(" iter=%2d: E=%12.9lf, g=%10.8lf\n", pass, E, g);
      std::fflush(stdout);
      if (g <= kThreshold) {
        converged = true;
        break;
      }
      // DIIS on the pairs (X, S), then the Jacobi step.
      vec_copy(Xh + slot * L, X, L);
      vec_copy(Sh + slot * L, S, L);
      if (stored < kHistory) ++stored;
      slot = (slot + 1) % kHistory;
      for (int32_t j = 0; j < stored; ++j)
        for (int32_t k = 0; k <= j; ++k) B[j * (j + 1) / 2 + k] = ip_dot(Sh + k * L, Sh + j * L, m1, m2);
      la_diis_coefficients(B, w, stored);
      std::puts("w:");
      vec_print_matrix(w, 1, stored, 0);
      vec_fill(X, 0.0, L);
      vec_fill(S, 0.0, L);
      for (int32_t j = 0; j < stored; ++j) {
        vec_axpy(X, Xh + j * L, w[j], L);
        vec_axpy(S, Sh + j * L, w[j], L);
      }
      gk_s_ip_x1_update(X, S, Foo, 0.0, no);
      gk_s_ip_x2_update(X + m1, S + m1, Foo, Fvv, 0.0, no, nv);
    }
    if (!converged) gen_frame_cap_warning(label, kMaxPasses);
    std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", s, E, std::sqrt(vec_dot(X, X, m1)),
                std::sqrt(0.5 * vec_dot(X + m1, X + m1, m2)));
    std::fflush(stdout);
    if (s == ie) *energy = E;
  }
  gen_frame_release(sub);
  gen_frame_release(guess);
  gen_frame_release(pool);
}

}  // namespace kelvane
