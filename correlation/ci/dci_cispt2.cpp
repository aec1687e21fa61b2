// CISPT2: CIS states and their second-order corrections from the doubles
// and triples of the reference, with orbital-energy denominators.
#include "correlation/ci/dci_cispt2.h"

#include <cmath>
#include <cstdio>

#include "correlation/ci/dci_frame.h"
#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/dci_kernels.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using dci::elem4;
using dci::pair;

// Each spin chooses its holes among the occupied orbitals and as many particles among the empty
// ones, independently of the other spin. With Na = Nb = 2 and n = 4, block (1, 0) has 2*2*1*1 = 4
// determinants and block (1, 1) has 16.
int64_t block_count(int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb) {
  return dci_binomial(Na, ka) * dci_binomial(n - Na, ka) * dci_binomial(Nb, kb) * dci_binomial(n - Nb, kb);
}

}  // namespace

// Built directly from Fock elements and integrals, without the sigma kernels. The order of the
// singles here must match the c10 and c01 split that dci_cispt2 makes of each eigenvector.
void dci_singles_matrix(double* A, const double* Fa, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                        int32_t Norb) {
  if (!run_state.master) return;
  const int64_t va = Norb - Na, vb = Norb - Nb, na = Na * va, ns = na + int64_t{Nb} * vb;
  vec_fill(A, 0.0, ns * (ns + 1) / 2);
  // Single k of the list: spin, hole and particle orbital.
  auto single = [&](int64_t k, int& spin, int& i, int& a) {
    // With Na = 2 and Norb = 5, va is 3 and k = 4 gives i = 1, a = 3. A spin without empty
    // orbitals has no singles, so a division by a zero va or vb is never reached.
    if (k < na) {
      spin = 0;
      i = static_cast<int>(k / va);
      a = static_cast<int>(Na + k % va);
    } else {
      spin = 1;
      i = static_cast<int>((k - na) / vb);
      a = static_cast<int>(Nb + (k - na) % vb);
    }
  };
  for (int64_t r = 0; r < ns; ++r) {
    int s1, i, a;
    single(r, s1, i, a);
    for (int64_t c = 0; c <= r; ++c) {
      int s2, j, b;
      single(c, s2, j, b);
      // (ai|bj) couples singles of either spin; the exchange and Fock terms below need equal
      // spins. A diagonal element comes out as F(a,a) - F(i,i) + (ai|ai) - (aa|ii).
      double x = V[elem4(a, i, b, j)];
      if (s1 == s2) {
        const double* F = s1 == 0 ? Fa : Fb;
        x -= V[elem4(a, b, i, j)];
        if (i == j) x += F[pair(a, b)];
        if (a == b) x -= F[pair(i, j)];
      }
      A[r * (r + 1) / 2 + c] = x;
    }
  }
}

void dci_cispt2(const char* h_record, const char* v_record, const double* core_energy, int32_t Na, int32_t Nb,
                int32_t Norb, int32_t nstates) {
  const bool master = run_state.master;
  const int64_t n10 = block_count(Na, Nb, Norb, 1, 0), n01 = block_count(Na, Nb, Norb, 0, 1), ns = n10 + n01;
  // Every node computes the same counts, so all take the same branch. The limit also keeps the
  // per-state reads inside the ns columns of vectors.
  if (nstates < 0 || nstates > ns)
    run_fatal_stop_printf("\n CISPT2: %d states were asked for, but there are %lld single excitations.\n", nstates,
                          static_cast<long long>(ns));
  // The seven first-order blocks.
  const int32_t levels[7][2] = {{2, 0}, {0, 2}, {1, 1}, {3, 0}, {0, 3}, {2, 1}, {1, 2}};
  int64_t size[7], total = 0;
  // The index b has one meaning for size, R, X and e: 0 to 2 are doubles, 3 to 6 triples, in the
  // order of levels.
  for (int b = 0; b < 7; ++b) total += size[b] = block_count(Na, Nb, Norb, levels[b][0], levels[b][1]);
  const int64_t np = int64_t{Norb} * (Norb + 1) / 2, nv = np * (np + 1) / 2;
  // One request covers all the arrays carved off below, so a new take needs its count added here.
  double* store = master ? mem_take(4 * np + nv + ns * ns + ns + ns * (ns + 1) / 2 + 2 * ns + 2 * total + 1)
                         : nullptr;
  // Off the master this hands out null pointers. The offset lives in the closure, so the order of
  // calls sets the layout.
  auto take = [&, at = int64_t{0}](int64_t count) mutable {
    double* p = store ? store + at : nullptr;
    at += count;
    return p;
  };
  double* h = take(np);
  double* V = take(nv);
  double* Fa = take(np);
  double* Fb = take(np);
  double* vectors = take(ns * ns);
  double* omega = take(ns);
  double* A = take(ns * (ns + 1) / 2);
  double* s10 = take(n10);
  double* s01 = take(n01);
  double* c10 = take(n10);
  double* c01 = take(n01);
  double* R[7];
  double* X[7];
  for (int b = 0; b < 7; ++b) R[b] = take(size[b]);
  for (int b = 0; b < 7; ++b) X[b] = take(size[b]);
  double E_ref = 0.0;
  if (master) {
    rec_read(h_record, 0, h, 8 * np);
    rec_read(v_record, 0, V, 8 * nv);
  }
  dci_reference_fock(Fa, Fb, &E_ref, h, V, Na, Nb, Norb);
  const double E0 = master ? *core_energy + E_ref : 0.0;
  if (master) {
    std::printf(" E0 = %12.8lf\n", E0);
    dci_singles_matrix(A, Fa, Fb, V, Na, Nb, Norb);
    if (ns > 0) la_eigen_symmetric(A, vectors, omega, static_cast<int32_t>(ns));
    std::printf("E1:\n");
    if (nstates > 0) vec_print_matrix(omega, 1, nstates, 0);
    std::printf("C11:\n");
    if (nstates > 0) vec_print_matrix(vectors, static_cast<int32_t>(ns), nstates, 0);
    std::fflush(stdout);
  }
  // A kernel runs only when both of its blocks have determinants; the sizes
  // are the same on every node.
  auto run = [&](int64_t a, int64_t b, auto&& kernel) {
    if (a > 0 && b > 0) kernel();
  };
  for (int32_t k = 0; k < nstates; ++k) {
    double w = master ? omega[k] : 0.0;
    // omega is filled only on the master, but every node passes w to the denominator step.
    msg_transfer(&w, 1, 2, 0, 'b');
    if (master) {
      std::printf(" STATE %2d:\n", k + 1);
      std::fflush(stdout);
      // Eigenvector k fills ns consecutive values, alpha singles first, so its beta part starts
      // n10 further on.
      vec_copy(c10, vectors + int64_t{k} * ns, n10);
      vec_copy(c01, vectors + int64_t{k} * ns + n10, n01);
      // s10, s01, R[2], R[5] and R[6] can each collect from two kernels, so the targets are
      // cleared once per state and not between calls.
      vec_fill(s10, 0.0, n10);
      vec_fill(s01, 0.0, n01);
      for (int b = 0; b < 7; ++b) vec_fill(R[b], 0.0, size[b]);
    }
    run(n10, n10, [&] { dci_sigma_same_block(s10, c10, Fa, Fb, V, Na, Nb, Norb, 1, 0); });
    run(n01, n01, [&] { dci_sigma_same_block(s01, c01, Fa, Fb, V, Na, Nb, Norb, 0, 1); });
    run(n10, n01, [&] { dci_sigma_shift_down(s10, c01, V, Na, Nb, Norb, 0, 1); });
    run(n01, n10, [&] { dci_sigma_shift_up(s01, c10, V, Na, Nb, Norb, 1, 0); });
    // One replacement reaches the doubles and needs the Fock matrix of the spin being raised; the
    // triples take two replacements and use V alone.
    run(size[0], n10, [&] { dci_sigma_alpha_up(R[0], c10, Fa, V, Na, Nb, Norb, 2, 0); });
    run(size[1], n01, [&] { dci_sigma_beta_up(R[1], c01, Fb, V, Na, Nb, Norb, 0, 2); });
    run(size[2], n01, [&] { dci_sigma_alpha_up(R[2], c01, Fa, V, Na, Nb, Norb, 1, 1); });
    run(size[2], n10, [&] { dci_sigma_beta_up(R[2], c10, Fb, V, Na, Nb, Norb, 1, 1); });
    run(size[3], n10, [&] { dci_sigma_alpha_up2(R[3], c10, V, Na, Nb, Norb, 3, 0); });
    run(size[4], n01, [&] { dci_sigma_beta_up2(R[4], c01, V, Na, Nb, Norb, 0, 3); });
    run(size[5], n10, [&] { dci_sigma_both_up(R[5], c10, V, Na, Nb, Norb, 2, 1); });
    run(size[5], n01, [&] { dci_sigma_alpha_up2(R[5], c01, V, Na, Nb, Norb, 2, 1); });
    run(size[6], n01, [&] { dci_sigma_both_up(R[6], c01, V, Na, Nb, Norb, 1, 2); });
    run(size[6], n10, [&] { dci_sigma_beta_up2(R[6], c10, V, Na, Nb, Norb, 1, 2); });
    if (master) {
      // s becomes Hc - wc. Since c is an eigenvector of the explicit matrix, norms near zero show
      // that the kernels agree with it.
      vec_axpy(s10, c10, -w, n10);
      vec_axpy(s01, c01, -w, n01);
      std::printf(" ra   = %15.8lf\n rb   = %15.8lf\n", std::sqrt(vec_dot(s10, s10, n10)),
                  std::sqrt(vec_dot(s01, s01, n01)));
      for (int b = 0; b < 7; ++b) vec_fill(X[b], 0.0, size[b]);
    }
    for (int b = 0; b < 7; ++b)
      if (size[b] > 0)
        dci_divide_by_denominators(X[b], R[b], Fa, Fb, w, Na, Nb, Norb, levels[b][0], levels[b][1]);
    if (master) {
      double e[7];
      // Each piece is minus the dot product of R with its divided copy X; their sum is the state's
      // correction.
      for (int b = 0; b < 7; ++b) e[b] = -vec_dot(R[b], X[b], size[b]);
      const double evv = e[0] + e[1] + e[2], evvv = e[3] + e[4] + e[5] + e[6], e2 = evv + evvv;
      std::printf(
          " Eaa  = %15.8lf\n Ebb  = %15.8lf\n Eab  = %15.8lf\n Eaaa = %15.8lf\n Ebbb = %15.8lf\n Eaab = %15.8lf\n"
          " Eabb = %15.8lf\n Evv  = %15.8lf\n Evvv = %15.8lf\n E2   = %15.8lf\n E    = %15.8lf\n",
          e[0], e[1], e[2], e[3], e[4], e[5], e[6], evv, evvv, e2, E0 + w + e2);
      std::fflush(stdout);
    }
  }
  if (store) mem_release(store);
}

}  // namespace kelvane
