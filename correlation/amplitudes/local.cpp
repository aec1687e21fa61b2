// Local MP2 ("LMP2_N5") and local CCD ("LCCD") in Boys-localised occupied
// and virtual orbitals: non-diagonal Fock blocks, orbital domains chosen by
// an energy estimate, pair domains as their unions; MP2 confined to the
// pair domains by a masked conjugate-gradient solve, CCD over all pairs.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <algorithm>
#include <string>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/amplitudes/block_diis.h"
#include "correlation/residuals/residuals.h"
#include "correlation/solvers.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/domains.h"
#include "correlation/tensor/doubles_cg.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/printing.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Z := beta Z + c X with the master's c.
void axpy(const char* Z, const char* X, double c, double beta, int32_t No, int32_t Nv) {
  ten_combine_vvoo_slots(Z, X, &c, beta, 0, 0, 1, No, Nv, 0);
}

// The master's convergence verdict (a norm that is not a finite number
// stops the run), shared with every node.
bool converged_now(double norm, double energy, double threshold, const char* name, int32_t pass) {
  int32_t state = run_state.master ? cc_pass_state(norm, energy, threshold) : 0;
  return cc_share_pass_verdict(state, name, "amplitude", pass) == 1;
}

// The local CCD header over the (fragment) sizes No, Nv, the term timers
// reset, and the first-order start of T over the space (NO, NV) with the
// Fock blocks Foo, Fvv and K; prints E(2).
void local_ccd_start(const char* Foo, const char* Fvv, const char* K, const char* T, int32_t NO, int32_t NV,
                     int32_t No, int32_t Nv, double threshold) {
  if (run_state.master) {
    const long long vo = static_cast<long long>(No) * Nv;
    std::printf("\n\n CCD:\n No=%2d, Nv=%3d, Nvvoo=%9lld\n", No, Nv, vo * vo);
    std::fflush(stdout);
  }
  for (const char* name : {"vvoooo terms", "vvvooo terms", "vvvvoo terms"}) tim_section(name, '0');
  ten_solve_doubles_cg(Foo, Fvv, "ci.eo", "ci.ev", K, T, NO, NV, threshold);
  const double e2 = cc_dot_doubles(T, K, NO, NV);
  if (run_state.master) {
    std::printf("     E(2)  =%14.10lf\n", e2);
    std::fflush(stdout);
  }
}

// The close of a local CCD amplitude loop: the stop at the limit, the total
// energy, the largest amplitudes and the term timers.
void local_ccd_finish(const char* name, const char* T, int32_t No, int32_t Nv, AmplitudeIterationResult* r,
                      const AmplitudeIterationSettings& s) {
  corr_stop_unless_converged(r->converged, name, r->passes, r->norm, s.threshold);
  msg_transfer(&r->E, 1, 2, 0, 'b');
  r->total = s.reference + r->E;
  if (run_state.master) {
    std::printf(" Total Energy = %15.8lf\n", r->total);
    std::fflush(stdout);
  }
  ten_print_largest_doubles(T, 0, No, Nv, 32, 0.1);
  for (const char* t : {"vvoooo terms", "vvvooo terms", "vvvvoo terms"}) tim_section(t, 'r');
}

// The response equations of a local CCD functional into Z over the space
// (No, Nv), from T / (1 + <T|T>) (t2 = <T|T> of the last amplitude pass):
// residual() leaves the residual in G; DIIS of depth 5, one " it." line
// per pass, a warning at the limit L (the response feeds the densities, not
// the energy).
template <typename Residual>
void local_ccd_response(const char* name, const char* T, const char* Z, const char* G, double t2, int32_t No,
                        int32_t Nv, int32_t L, double threshold, Residual residual) {
  BlockDiis diis({{Z, G, "ci.T2K", "ci.G2K", 0, 0, true}}, 5, No, Nv);
  axpy(Z, T, 1.0 / (t2 + 1.0), 0.0, No, Nv);
  bool converged = false;
  double norm = 0.0;
  int32_t n = 0;
  for (; n < L;) {
    residual();
    const double g = cc_dot_doubles(G, G, No, Nv);
    if (run_state.master) {
      norm = std::sqrt(g);
      std::printf(" it.%3d: G =%12.10lf\n", n, norm);
      std::fflush(stdout);
    }
    int32_t state = run_state.master ? cc_pass_state(norm, 0.0, threshold) : 0;
    if (cc_share_pass_verdict(state, name, "response", n) == 1) {
      converged = true;
      break;
    }
    if (++n == L) break;
    diis.step();
    ten_apply_denominator_vvoo(Z, G, "ci.eo", "ci.ev", 1.0, -1.0, No, Nv, -1);
  }
  if (run_state.master && !converged)
    corr_warn_not_converged((std::string(name) + " response").c_str(), n, norm, threshold);
}

}  // namespace

AmplitudeIterationResult cc_iterate_local_mp2(const char* Kvoo, const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv;
  const char* G = "Gvvoo_tmp";
  const char* X = "Xvvoo_tmp";
  const char* Y = "Yvvoo_tmp";
  const char* Z = "Zvvoo_tmp";
  for (const char* name : {G, X, Y, Z}) ten_size_record(name, Nv, Nv, No, No, 1);
  AmplitudeIterationResult r;
  axpy(G, "ci.Rvvoo", 1.0, 0.0, No, Nv);
  ten_mask_pair_domains(G, Kvoo, No, Nv);
  axpy("ci.Tvvoo", "ci.Tvvoo", 0.0, 0.0, No, Nv);
  if (s.iterations > 0) {
    ten_apply_denominator_vvoo(X, G, "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
    for (int32_t n = 0;;) {
      // Y := A X = sym(2 Fvv X - 2 X Foo), inside the domains.
      ten_contract_vvvoo_cbij_ca(Y, X, "ci.Fvv", 2.0, 0.0, No, Nv, 1);
      ten_contract_vvooo_abkj_ki(Y, X, "ci.Foo", -2.0, 1.0, No, Nv, 1);
      ten_symmetrize_vvoo_baji(Y, No, Nv, 0);
      ten_mask_pair_domains(Y, Kvoo, No, Nv);
      const double p = cc_dot_doubles(X, Y, No, Nv), q = cc_dot_doubles(X, G, No, Nv);
      const double alpha = p != 0.0 ? -q / p : 0.0;
      axpy("ci.Tvvoo", X, alpha, 1.0, No, Nv);
      axpy(G, Y, alpha, 1.0, No, Nv);
      const double e1 = cc_dot_doubles("ci.Tvvoo", "ci.Rvvoo", No, Nv), e2 = cc_dot_doubles("ci.Tvvoo", G, No, Nv);
      const double g = cc_dot_doubles(G, G, No, Nv);
      r.passes = n + 1;
      if (run_state.master) {
        r.norm = std::sqrt(g);
        r.E = e1 + e2;
        std::printf(" It=%2d: E=%16.12lf g=%7.1e\n", n, r.E, r.norm);
      }
      const bool done = converged_now(r.norm, r.E, s.threshold, "LMP2_N5", n);
      if (run_state.master) {
        if (done) std::printf(" converged.\n");
        std::fflush(stdout);
      }
      if (done) {
        r.converged = true;
        break;
      }
      axpy(Z, X, 1.0, 0.0, No, Nv);
      if (++n == s.iterations) break;
      ten_apply_denominator_vvoo(X, G, "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
      // Every node takes part in the product; only the master's p is set.
      const double xy = cc_dot_doubles(X, Y, No, Nv);
      const double beta = p != 0.0 ? -xy / p : 0.0;
      axpy(X, Z, beta, 1.0, No, Nv);
    }
    corr_stop_unless_converged(r.converged, "LMP2_N5", r.passes, r.norm, s.threshold);
  }
  ten_print_amplitude_histogram("ci.Tvvoo", 0, No, Nv);
  for (const char* name : {Z, Y, X, G}) rec_free(name);
  msg_transfer(&r.E, 1, 2, 0, 'b');
  r.total = s.reference + r.E;
  return r;
}

AmplitudeIterationResult cc_iterate_local_ccd(const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv, L = s.iterations;
  AmplitudeIterationResult r;
  const char* T = "ci.Tvvoo";
  const char* G = "ci.Gvvoo";
  const char* Z = "ci.Zvvoo";
  auto residual = [&] {
    cc_residual_ccd("ci.Foo", "ci.Fvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", T, G, "ci.Qoo", "ci.Qvv",
                    "ci.Qoooo", "ci.Qvvoo", No, Nv, 1);
  };
  {
    BlockDiis diis({{T, G, "ci.T2K", "ci.G2K", 0, 0, true}}, 5, No, Nv);
    local_ccd_start("ci.Foo", "ci.Fvv", "ci.Rvvoo", T, No, Nv, No, Nv, s.threshold);
    for (int32_t i = 0; i < L; ++i) {
      r.t2 = cc_dot_doubles(T, T, No, Nv);
      r.e2 = cc_dot_doubles(T, "ci.Rvvoo", No, Nv);
      residual();
      double E = (r.e2 + cc_dot_doubles(T, G, No, Nv)) / (r.t2 + 1.0);
      msg_transfer(&E, 1, 2, 0, 'b');
      r.E = E;
      axpy(G, T, -E, 1.0, No, Nv);
      const double g = cc_dot_doubles(G, G, No, Nv);
      r.passes = i + 1;
      if (run_state.master) {
        r.norm = std::sqrt(g);
        std::printf(" it.%3d: E =%14.10lf, T =%12.8lf, G =%12.10lf\n", i, E, std::sqrt(r.t2), r.norm);
        std::fflush(stdout);
      }
      if (converged_now(r.norm, E, s.threshold, "LCCD", i)) {
        r.converged = true;
        break;
      }
      if (i == L - 1) break;
      diis.step();
      ten_apply_denominator_vvoo(T, G, "ci.eo", "ci.ev", 1.0, -1.0, No, Nv, -1);
    }
  }
  local_ccd_finish("LCCD", T, No, Nv, &r, s);

  // The response equations of the same functional, from T / (1 + <T|T>).
  local_ccd_response("LCCD", T, Z, G, r.t2, No, Nv, L, s.threshold, [&] {
    axpy(G, "ci.Rvvoo", 1.0, 0.0, No, Nv);
    cc_residual_ccd_response("ci.Foo", "ci.Fvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", T, Z, G, "ci.Qoo",
                             "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", No, Nv, 1);
    axpy(G, Z, -r.E, 1.0, No, Nv);
  });
  return r;
}

}  // namespace kelvane

namespace kelvane {

AmplitudeIterationResult cc_iterate_lccd_mp2(int32_t NO, int32_t NV, int32_t response,
                                             const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv, L = s.iterations;
  const char* T = "ci.TVVOO";
  const char* G = "ci.GVVOO";
  AmplitudeIterationResult r;
  {
    BlockDiis diis({{T, G, "ci.T2K", "ci.G2K", 0, 0, true}}, 5, NO, NV);
    local_ccd_start("ci.FOO", "ci.FVV", "ci.RVVOO", T, NO, NV, No, Nv, s.threshold);
    for (int32_t i = 0; i < L; ++i) {
      cc_residual_ccd_two_spaces("ci.FOO", "ci.FVV", "ci.RVVOO", T, G, "ci.Roooo", "ci.Rvvoo", "ci.Rvovo",
                                 "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", NO, NV,
                                 No, Nv);
      const double e = cc_dot_doubles(T, "ci.RVVOO", NO, NV), t = cc_dot_doubles(T, T, NO, NV),
                   g = cc_dot_doubles(G, G, NO, NV);
      r.passes = i + 1;
      if (run_state.master) {
        r.E = e;
        r.t2 = t;
        r.norm = std::sqrt(g);
        std::printf(" it.%3d: E =%14.10lf, T =%12.8lf, G =%12.10lf\n", i, e, std::sqrt(t), r.norm);
        std::fflush(stdout);
      }
      if (converged_now(r.norm, r.E, s.threshold, "LCCD+MP2", i)) {
        r.converged = true;
        break;
      }
      if (i == L - 1) break;
      diis.step();
      ten_apply_denominator_vvoo(T, G, "ci.eo", "ci.ev", 1.0, -1.0, NO, NV, -1);
    }
  }
  local_ccd_finish("LCCD+MP2", T, NO, NV, &r, s);
  if (response == 0) return r;
  local_ccd_response("LCCD+MP2", T, "ci.ZVVOO", G, r.t2, NO, NV, L, s.threshold, [&] {
    cc_residual_ccd_response_two_spaces("ci.FOO", "ci.FVV", "ci.RVVOO", T, "ci.ZVVOO", G, "ci.Roooo", "ci.Rvvoo",
                                        "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo", "ci.Gvvoo", "ci.Qoo",
                                        "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", NO, NV, No, Nv);
  });
  return r;
}

void cc_sort_orbitals_by_population(const char* S, const char* C, int32_t N, int32_t M, int32_t first,
                                    int32_t count) {
  if (!run_state.master || count < 2) return;
  const int64_t n = N, packed = n * (n + 1) / 2;
  std::vector<double> s(static_cast<size_t>(packed)), c(static_cast<size_t>(n * count));
  rec_read(S, 0, s.data(), 8 * packed);
  rec_read(C, 8 * n * first, c.data(), 8 * n * count);
  auto overlap = [&](int64_t p, int64_t q) { return p >= q ? s[p * (p + 1) / 2 + q] : s[q * (q + 1) / 2 + p]; };
  std::vector<double> population(count, 0.0);
  for (int32_t k = 0; k < count; ++k) {
    const double* x = c.data() + n * k;
    double v = 0.0;
    for (int64_t mu = 0; mu < M; ++mu)
      for (int64_t nu = 0; nu < n; ++nu) v += x[mu] * overlap(mu, nu) * x[nu];
    population[k] = v;
  }
  std::vector<int32_t> order(count);
  for (int32_t k = 0; k < count; ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return population[a] > population[b]; });
  std::vector<double> sorted(c.size());
  for (int32_t k = 0; k < count; ++k)
    std::copy(c.begin() + n * order[k], c.begin() + n * (order[k] + 1), sorted.begin() + n * k);
  rec_write(C, 8 * n * first, sorted.data(), 8 * n * count);
}

}  // namespace kelvane
