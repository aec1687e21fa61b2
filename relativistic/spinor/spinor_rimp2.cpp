// Dirac-Coulomb RI-MP2: the fitted form of the second-order energy over the
// active spinors, three-index quantities distributed by occupied spinor
// (spinor i on node i mod nodes).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "relativistic/spinor/spinor_fit.h"
#include "relativistic/spinor/spinor_fit_layout.h"
#include "relativistic/spinor/spinor_products.h"
#include "relativistic/spinor/spinor_records.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// Blocks of the occupied spinors a node owns (spinor i on node i mod nodes).
int64_t owned_blocks(int32_t nocc) {
  const int32_t nodes = run_state.nodes;
  return std::max<int64_t>(1, (nocc - run_state.node + nodes - 1) / nodes);
}

// "Rmvo": R_i(m, a) = sum_mu (m|i mu) C(mu, a) for every occupied spinor i,
// M x Nv column by column, block of spinor i at complex element
// (i div nodes) M nv on its owner.
void fitted_vo_transform(const char* out, const char* layout, const char* values, const char* spinors, int32_t nocc,
                         int32_t n) {
  const DcFitLayout L = dc_read_fit_layout(layout, false);
  const int32_t M = L.M, nv = n - nocc, nodes = run_state.nodes;
  const int64_t block = static_cast<int64_t>(M) * nv;
  rec_allocate(out, 16 * block * owned_blocks(nocc));
  std::vector<double> Cv(static_cast<size_t>(2) * n * nv, 0.0);
  if (master()) Cv = dc_read(spinors, 2 * static_cast<int64_t>(n) * nocc, 2 * static_cast<int64_t>(n) * nv);
  dc_broadcast_doubles(Cv.data(), static_cast<int64_t>(Cv.size()));
  std::vector<int32_t> local;
  for (int32_t sh = 0; sh < L.nloc; ++sh)
    for (int32_t f = L.offs1[L.loc[sh]]; f < L.offs1[L.loc[sh] + 1]; ++f) local.push_back(f);
  const int32_t l = static_cast<int32_t>(local.size());
  // The local rows of the virtual coefficients, l x nv.
  std::vector<double> Clr(static_cast<size_t>(l) * nv), Cli(Clr.size());
  for (int32_t q = 0; q < l; ++q)
    for (int32_t a = 0; a < nv; ++a) {
      Clr[q + static_cast<size_t>(a) * l] = Cv[2 * (static_cast<size_t>(a) * n + local[q])];
      Cli[q + static_cast<size_t>(a) * l] = Cv[2 * (static_cast<size_t>(a) * n + local[q]) + 1];
    }
  // Spinors per batch: what the pool holds at 16 l M bytes each, the
  // smallest over the nodes.
  int64_t free = 0;
  mem_hook(&free, 0, 'm');
  int32_t nb = static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(std::max(nocc, 1), free / std::max<int64_t>(1, 16 * static_cast<int64_t>(l) * M))));
  msg_transfer(&nb, 1, 1, 0, '<');
  msg_transfer(&nb, 1, 1, 0, 'b');
  std::vector<double> R(static_cast<size_t>(2 * block));
  for (int32_t s = 0; s < nocc; s += nb) {
    const int32_t count = std::min(nb, nocc - s);
    // B_o(m, t) = (m|o t) over the local functions t, M x l each.
    const int64_t ml = static_cast<int64_t>(M) * l;
    std::vector<double> Br(static_cast<size_t>(count * ml), 0.0), Bi(Br.size(), 0.0);
    int64_t at = 0, t = 0;
    dc_walk_half_rows(L, values, nocc, at, [&](int32_t sh, const double* T) {
      const std::vector<int32_t>& F = L.fitting[sh];
      const int64_t v = static_cast<int64_t>(F.size());
      for (int32_t o = 0; o < count; ++o) {
        const double* col = T + 2 * static_cast<int64_t>(s + o) * v;
        double* br = Br.data() + o * ml + t * M;
        double* bi = Bi.data() + o * ml + t * M;
        for (int64_t m = 0; m < v; ++m) br[F[m]] = col[2 * m], bi[F[m]] = col[2 * m + 1];
      }
      ++t;
    });
    for (int32_t o = 0; o < count; ++o) {
      const int32_t i = s + o, owner = i % nodes;
      dc_complex_multiply(M, nv, l, 1.0, dc_split(Br.data() + o * ml, Bi.data() + o * ml, M),
                          dc_split(Clr.data(), Cli.data(), l), false, dc_interleaved_target(R.data(), M));
      dc_sum_doubles_onto(R.data(), 2 * block, owner);
      if (run_state.node == owner) rec_write(out, 16 * (i / nodes) * block, R.data(), 16 * block);
    }
  }
}

}  // namespace

void dc_run_mp2_fitted(const char* values, const char* layout, const char* inverse, const char* pmm_record,
                       const char* spinors, const char* energies, double* energy, int32_t nc, int32_t no, int32_t n,
                       int32_t M) {
  const int32_t nocc = nc + no, nv = n - nocc, nodes = run_state.nodes, node = run_state.node;
  const int64_t block = static_cast<int64_t>(M) * nv;
  tim_section("RI-MP2", '0');
  tim_section("RI-MP2", '-');
  if (master()) {
    std::printf("\n RI-MP2: Nc=%d No=%d Nv=%d N=%d M=%d\n", nc, no, nv, n, M);
    rec_allocate("po", 8 * static_cast<int64_t>(n));
  }
  dc_half_transform_fit("Imon", "Rmon", layout, values, spinors, 0, nocc);
  fitted_vo_transform("Rmvo", "Imon", "Rmon", spinors, nocc, n);
  // "Qmvo": Q_i = V^-1 R_i for the owned active spinors.
  const int64_t owned = owned_blocks(nocc), mp = static_cast<int64_t>(M) * (M + 1) / 2;
  std::vector<double> V(static_cast<size_t>(mp), 0.0), e(static_cast<size_t>(n), 0.0);
  if (master()) {
    V = dc_read(inverse, 0, mp);
    e = dc_read(energies, 0, n);
  }
  dc_broadcast_doubles(V.data(), mp);
  dc_broadcast_doubles(e.data(), n);
  const std::vector<double> Vf = dc_unpack(V.data(), M);
  rec_allocate("Qmvo", 16 * block * owned);
  std::vector<double> R(static_cast<size_t>(2 * block)), Q(static_cast<size_t>(2 * block));
  const auto apply_inverse_metric = [&](const char* out, const char* in) {
    for (int32_t i = nc; i < nocc; ++i) {
      if (i % nodes != node) continue;
      rec_read(in, 16 * (i / nodes) * block, R.data(), 16 * block);
      dc_complex_multiply(M, nv, M, 1.0, dc_real(Vf.data(), M), dc_interleaved(R.data(), M), false,
                          dc_interleaved_target(Q.data(), M));
      rec_write(out, 16 * (i / nodes) * block, Q.data(), 16 * block);
    }
  };
  apply_inverse_metric("Qmvo", "Rmvo");
  // "Pmvo": zero blocks for the owned core spinors.
  rec_allocate("Pmvo", 16 * block * owned);
  std::fill(R.begin(), R.end(), 0.0);
  for (int32_t i = node; i < nc; i += nodes) rec_write("Pmvo", 16 * (i / nodes) * block, R.data(), 16 * block);
  // The pairs: Q_i from its owner, K(a, b) = sum_m R_j(m, a) Q_i(m, b) on the
  // owner of j; P_i(m, b) = 2 sum_a R_j(m, a) conj(tau(a, b)) summed onto the
  // owner of i.
  double e2 = 0;
  std::vector<double> po(static_cast<size_t>(n), 0.0), P(static_cast<size_t>(2 * block));
  const int64_t v2 = static_cast<int64_t>(nv) * nv;
  std::vector<double> Kr(static_cast<size_t>(v2)), Ki(Kr.size()), taur(Kr.size(), 0.0), taui(Kr.size(), 0.0);
  for (int32_t i = nc; i < nocc; ++i) {
    if (node == i % nodes) rec_read("Qmvo", 16 * (i / nodes) * block, Q.data(), 16 * block);
    dc_broadcast_doubles_from(Q.data(), 2 * block, i % nodes);
    std::fill(P.begin(), P.end(), 0.0);
    for (int32_t j = nc; j < nocc; ++j) {
      if (j % nodes != node) continue;
      rec_read("Rmvo", 16 * (j / nodes) * block, R.data(), 16 * block);
      // K = R_j^T Q_i; tau_conj(a, b) = conj(tau(a, b)), column-major
      dc_complex_multiply(nv, nv, M, 1.0, dc_transposed(dc_interleaved(R.data(), M)), dc_interleaved(Q.data(), M),
                          false, dc_split_target(Kr.data(), Ki.data(), nv));
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < b; ++a) {
          const int64_t ab = a + static_cast<int64_t>(b) * nv, ba = b + static_cast<int64_t>(a) * nv;
          const double xr = Kr[ab] - Kr[ba], xi = Ki[ab] - Ki[ba];
          const double d = e[i] + e[j] - e[nocc + a] - e[nocc + b];
          const double tr = xr / d, ti = xi / d, q = 0.5 * (tr * tr + ti * ti);
          e2 += 0.5 * (xr * tr + xi * ti);
          po[i] -= q, po[j] -= q, po[nocc + a] += q, po[nocc + b] += q;
          taur[ab] = tr, taui[ab] = -ti;
          taur[ba] = -tr, taui[ba] = ti;
        }
      // P_i += 2 R_j tau_conj
      dc_complex_multiply(M, nv, nv, 2.0, dc_interleaved(R.data(), M), dc_split(taur.data(), taui.data(), nv), true,
                          dc_interleaved_target(P.data(), M));
    }
    dc_sum_doubles_onto(P.data(), 2 * block, i % nodes);
    if (node == i % nodes) rec_write("Pmvo", 16 * (i / nodes) * block, P.data(), 16 * block);
  }
  dc_sum_doubles(&e2, 1);
  dc_sum_doubles(po.data(), n);
  if (master()) scf_write_doubles("po", 0, po.data(), n);
  // P_i := V^-1 P_i, then the metric density -1/2 sum_a P_i(m, a) Q_i(m2, a),
  // m <= m2, real parts, summed onto the master ("Pmm"; no stage reads it).
  apply_inverse_metric("Pmvo", "Pmvo");
  std::vector<double> pmm(static_cast<size_t>(mp), 0.0);
  for (int32_t i = nc; i < nocc; ++i) {
    if (i % nodes != node) continue;
    rec_read("Pmvo", 16 * (i / nodes) * block, P.data(), 16 * block);
    rec_read("Qmvo", 16 * (i / nodes) * block, Q.data(), 16 * block);
    for (int32_t m2 = 0; m2 < M; ++m2)
      for (int32_t m = 0; m <= m2; ++m) {
        double sum = 0;
        for (int32_t a = 0; a < nv; ++a) {
          const double* x = P.data() + 2 * (static_cast<int64_t>(a) * M + m);
          const double* y = Q.data() + 2 * (static_cast<int64_t>(a) * M + m2);
          sum += x[0] * y[0] - x[1] * y[1];
        }
        pmm[static_cast<int64_t>(m2) * (m2 + 1) / 2 + m] -= 0.5 * sum;
      }
  }
  dc_sum_doubles(pmm.data(), mp);
  if (master()) scf_write_doubles(pmm_record, 0, pmm.data(), mp);
  rec_free("Pmvo");
  rec_free("Qmvo");
  rec_free("Rmvo");
  rec_free("Rmon");
  rec_free("Imon");
  if (master()) rec_free("po");
  if (master()) {
    const double e0 = *energy;
    *energy = e0 + e2;
    std::printf(" E0 = %15.8lf\n E2 = %15.8lf\n E  = %15.8lf\n", e0, e2, *energy);
    std::fflush(stdout);
  }
  tim_section("RI-MP2", '+');
  tim_section("RI-MP2", 'r');
}

}  // namespace kelvane
