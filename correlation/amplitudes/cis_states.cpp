// Singlet CIS roots of the closed-shell reference and their CIS0 densities.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "correlation/amplitudes/series.h"
#include "correlation/solvers.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

// Finds the lowest singlet excitations by a Davidson iteration: unit start vectors, then
// alternating sigma products and subspace steps until no new direction is left. Needs nroots of at
// least one. The roots stay in the record `roots` on return, while E is filled on the master only,
// so callers broadcast it themselves.
void cc_iterate_cis(const char* eo, const char* ev, const char* K, const char* J, const char* roots, double* E,
                    int32_t No, int32_t Nv, int32_t nroots, double threshold) {
  const int32_t L = No * Nv;
  // The subspace cannot outgrow the No * Nv single excitations. With No = 5, Nv = 10 and nroots =
  // 2, L = 50, M = min(50, 64) = 50 and start = 8.
  const int32_t M = std::min(L, 32 * nroots);
  const int32_t start = std::min(M, 4 * nroots);
  if (run_state.master) {
    std::printf("\n CIS:\n");
    std::fflush(stdout);
  }
  ten_size_record("cis.Evo", Nv, No, 0, 0, 1);
  // a step may append 3 nroots directions beyond M
  ten_size_record("cis.TK", Nv, No, 0, 0, 3 * nroots + M);
  ten_size_record("cis.GK", Nv, No, 0, 0, 3 * nroots + M);
  // Packed triangle of the subspace matrix, 1275 elements for M = 50; the product is formed in 64
  // bits before it is halved.
  ten_size_record("cis.H", static_cast<int32_t>(int64_t{M} * (M + 1) / 2), 1, 0, 0, 1);
  ten_cis_diagonal(K, J, eo, ev, "cis.Evo", No, Nv);
  corr_unit_start_vectors("cis.TK", "cis.Evo", L, start);
  int32_t nsub = 0, nnew = start, steps = 0;
  std::vector<double> w(nroots, 0.0), g(nroots, 0.0);
  while (true) {
    ++steps;
    // Only the nnew vectors after the first nsub are multiplied; earlier products stay in
    // "cis.GK".
    ten_cis_sigma_vectors(K, J, eo, ev, "cis.TK", "cis.GK", nsub, nnew, No, Nv);
    corr_davidson_step(roots, "cis.TK", "cis.GK", "cis.Evo", "cis.H", w.data(), g.data(), &threshold, &nsub, &nnew,
                       L, nroots, nroots, 1);
    if (run_state.master) {
      std::printf(" K=%3d: E=", nsub);
      for (int32_t k = 0; k < nroots; ++k) std::printf("%10.8lf,", w[k]);
      std::printf(" g=");
      for (int32_t k = 0; k < nroots; ++k) std::printf("%5.0e%c", g[k], k + 1 < nroots ? ',' : '\n');
      std::fflush(stdout);
    }
    // The step has already updated both counts. nnew = 0 means converged; otherwise the loop ends
    // once the next block would pass M, as 48 + 4 > 50 does.
    if (!(nnew != 0 && nsub + nnew <= M)) break;
  }
  // Roots still unconverged when the subspace is full are no result.
  corr_stop_unless_converged(nnew == 0, "CIS", steps, *std::max_element(g.begin(), g.end()), threshold);
  // Scales each root by 1/sqrt(2), which the factors 2 and -2 in cc_density_cis rely on: a root of
  // unit norm before scaling gives D_vv trace 1 and D_oo trace -1.
  for (int32_t k = 0; k < nroots; ++k)
    ten_combine_replicated_slots(roots, roots, nullptr, 0.7071067811865476, k, 0, 0, Nv, No);
  if (run_state.master)
    for (int32_t k = 0; k < nroots; ++k) E[k] = w[k];
  for (const char* name : {"cis.H", "cis.GK", "cis.TK", "cis.Evo"}) rec_free(name);
}

// States count from 1 and 0 is the ground state, so state k sits in slot k - 1 of `roots`. The
// outputs are overwritten, and `t` is scratch used only for an excited state.
void cc_density_cis(const char* Doo, const char* Dvv, const char* Dvo, const char* Pvvoo, const char* Pvovo,
                    const char* t, const char* roots, int32_t No, int32_t Nv, int32_t state, int32_t state2) {
  const bool ground = state == 0 && state2 == 0;
  const bool excited = state > 0 && state2 == state;
  // The ground state must come first: (0, 2) is accepted, (2, 0) and (1, 2) stop the run.
  const bool transition = state == 0 && state2 > 0;
  if (!ground && !excited && !transition) {
    if (run_state.master)
      std::printf("\n theory CIS0: the density of the state pair (%d, %d) is not defined; it needs a state with "
                  "itself or the ground state (0) with an excited state\n",
                  state, state2);
    run_fatal_stop();
  }
  auto zero_replicated = [](const char* X, int32_t rows, int32_t cols) {
    ten_combine_replicated_slots(X, X, nullptr, 0.0, 0, 0, 0, rows, cols);
  };
  auto zero_doubles = [&](const char* X) { ten_combine_vvoo_slots(X, X, nullptr, 0.0, 0, 0, 0, No, Nv, 0); };
  // Stays zero for a state with itself; only a transition fills it below.
  zero_replicated(Dvo, Nv, No);
  if (excited) {
    const double one = 1.0;
    ten_combine_replicated_slots(t, roots, &one, 0.0, 0, state - 1, 1, Nv, No);
    ten_contract_voo_ai_aj(Doo, t, t, -2.0, 0.0, No, Nv);
    ten_contract_vvo_ai_bi(Dvv, t, t, 2.0, 0.0, No, Nv);
    ten_product_vvoo_ai_bj(Pvvoo, t, t, 2.0, 0.0, No, Nv, 1);
    ten_product_vvoo_ai_bj(Pvovo, t, t, -1.0, 0.0, No, Nv, -1);
    // Leaves before the zeroing below, which would wipe the blocks just formed.
    return;
  }
  zero_replicated(Doo, No, No);
  zero_replicated(Dvv, Nv, Nv);
  zero_doubles(Pvvoo);
  zero_doubles(Pvovo);
  if (transition) {
    const double two = 2.0;
    ten_combine_replicated_slots(Dvo, roots, &two, 0.0, 0, state2 - 1, 1, Nv, No);
  }
}

}  // namespace kelvane
