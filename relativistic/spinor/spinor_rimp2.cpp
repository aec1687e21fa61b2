// Dirac-Coulomb RI-MP2: the fitted form of the second-order energy over the
// active spinors, three-index quantities distributed by occupied spinor
// (spinor i on node i mod nodes).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "linalg/matrix.h"
#include "relativistic/kohn_sham/complex_matrix.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "relativistic/spinor/spinor_fit.h"
#include "relativistic/spinor/spinor_fit_layout.h"
#include "relativistic/spinor/spinor_records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// "Rmvo": R_i(m, a) = sum_mu (m|i mu) C(mu, a) for the active occupied
// spinors i (from spinor nc), M x Nv column by column, block of spinor i at
// complex element (i div nodes) M nv on its owner.
void fitted_vo_transform(const char* out, const char* layout, const char* values, const char* spinors, int32_t nc,
                         int32_t no, int32_t nocc, int32_t n) {
  const DcFitLayout L = dc_read_fit_layout(layout, false);
  const int32_t M = L.M, nv = n - nocc, nodes = run_state.nodes;
  const int64_t block = static_cast<int64_t>(M) * nv;
  rec_allocate(out, 16 * block * std::max<int64_t>(1, (no + nodes - 1) / nodes));
  std::vector<double> Cv(static_cast<size_t>(2) * n * nv, 0.0);
  if (master()) Cv = dc_read(spinors, 2 * static_cast<int64_t>(n) * nocc, 2 * static_cast<int64_t>(n) * nv);
  dc_broadcast_doubles(Cv.data(), static_cast<int64_t>(Cv.size()));
  std::vector<int32_t> local;
  for (int32_t sh = 0; sh < L.nloc; ++sh)
    for (int32_t f = L.offs1[L.loc[sh]]; f < L.offs1[L.loc[sh] + 1]; ++f) local.push_back(f);
  const int32_t l = static_cast<int32_t>(local.size());
  ComplexMatrix Cl(l, nv);  // the local rows of the virtual coefficients
  for (int32_t q = 0; q < l; ++q)
    for (int32_t a = 0; a < nv; ++a) {
      Cl.re[Cl.at(q, a)] = Cv[2 * (static_cast<size_t>(a) * n + local[q])];
      Cl.im[Cl.at(q, a)] = Cv[2 * (static_cast<size_t>(a) * n + local[q]) + 1];
    }
  // Spinors per batch: what the pool holds at 16 l M bytes each, the
  // smallest over the nodes.
  int64_t free = 0;
  mem_hook(&free, 0, 'm');
  int32_t nb = static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(std::max(no, 1), free / std::max<int64_t>(1, 16 * static_cast<int64_t>(l) * M))));
  msg_transfer(&nb, 1, 1, 0, '<');
  msg_transfer(&nb, 1, 1, 0, 'b');
  std::vector<double> R(static_cast<size_t>(2 * block));
  for (int32_t s = 0; s < no; s += nb) {
    const int32_t count = std::min(nb, no - s);
    std::vector<ComplexMatrix> B(static_cast<size_t>(count), ComplexMatrix(M, l));
    int64_t at = 0, t = 0;
    dc_walk_half_rows(L, values, nocc, at, [&](int32_t sh, const double* T) {
      const std::vector<int32_t>& F = L.fitting[sh];
      const int64_t v = static_cast<int64_t>(F.size());
      for (int32_t o = 0; o < count; ++o) {
        const double* col = T + 2 * static_cast<int64_t>(nc + s + o) * v;
        for (int64_t m = 0; m < v; ++m) {
          B[o].re[B[o].at(F[m], static_cast<int32_t>(t))] = col[2 * m];
          B[o].im[B[o].at(F[m], static_cast<int32_t>(t))] = col[2 * m + 1];
        }
      }
      ++t;
    });
    for (int32_t o = 0; o < count; ++o) {
      const int32_t i = s + o, owner = i % nodes;
      const ComplexMatrix P = l > 0 ? cm_multiply(B[o], 'N', Cl, 'N') : ComplexMatrix(M, nv);
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t m = 0; m < M; ++m) {
          R[2 * (static_cast<size_t>(a) * M + m)] = P.re[P.at(m, a)];
          R[2 * (static_cast<size_t>(a) * M + m) + 1] = P.im[P.at(m, a)];
        }
      dc_sum_doubles_onto(R.data(), 2 * block, owner);
      if (run_state.node == owner) rec_write(out, 16 * (i / nodes) * block, R.data(), 16 * block);
    }
  }
}

}  // namespace

void dc_run_mp2_fitted(const char* values, const char* layout, const char* inverse, const char*,
                       const char* spinors, const char* energies, double* energy, int32_t nc, int32_t no, int32_t n,
                       int32_t M) {
  const int32_t nocc = nc + no, nv = n - nocc, nodes = run_state.nodes, node = run_state.node;
  const int64_t block = static_cast<int64_t>(M) * nv;
  tim_section("RI-MP2", '0');
  tim_section("RI-MP2", '-');
  if (master()) std::printf("\n RI-MP2: Nc=%d No=%d Nv=%d N=%d M=%d\n", nc, no, nv, n, M);
  dc_half_transform_fit("Imon", "Rmon", layout, values, spinors, 0, nocc);
  fitted_vo_transform("Rmvo", "Imon", "Rmon", spinors, nc, no, nocc, n);
  // "Qmvo": Q_i = V^-1 R_i for the owned spinors.
  const int64_t owned = std::max<int64_t>(1, (no + nodes - 1) / nodes), mp = static_cast<int64_t>(M) * (M + 1) / 2;
  std::vector<double> V(static_cast<size_t>(mp), 0.0), e(static_cast<size_t>(n), 0.0);
  if (master()) {
    V = dc_read(inverse, 0, mp);
    e = dc_read(energies, 0, n);
  }
  dc_broadcast_doubles(V.data(), mp);
  dc_broadcast_doubles(e.data(), n);
  rec_allocate("Qmvo", 16 * block * owned);
  std::vector<double> R(static_cast<size_t>(2 * block)), Q(static_cast<size_t>(2 * block));
  for (int32_t i = node; i < no; i += nodes) {
    rec_read("Rmvo", 16 * (i / nodes) * block, R.data(), 16 * block);
    if (block > 0) la_multiply_real_complex(V.data(), R.data(), Q.data(), M, M, nv, 0, 1, 1, 1.0, 0.0);
    rec_write("Qmvo", 16 * (i / nodes) * block, Q.data(), 16 * block);
  }
  // The pairs: Q_i from its owner, K(a, b) = sum_m R_j(m, a) Q_i(m, b) on
  // the owner of j.
  double e2 = 0;
  for (int32_t i = 0; i < no; ++i) {
    if (node == i % nodes) rec_read("Qmvo", 16 * (i / nodes) * block, Q.data(), 16 * block);
    dc_broadcast_doubles_from(Q.data(), 2 * block, i % nodes);
    for (int32_t j = node; j < no; j += nodes) {
      rec_read("Rmvo", 16 * (j / nodes) * block, R.data(), 16 * block);
      const double ei = e[nc + i], ej = e[nc + j];
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < b; ++a) {
          double kr = 0, ki = 0, lr = 0, li = 0;  // K(a, b) and K(b, a)
          const double *ra = R.data() + 2 * static_cast<int64_t>(a) * M, *rb = R.data() + 2 * static_cast<int64_t>(b) * M;
          const double *qa = Q.data() + 2 * static_cast<int64_t>(a) * M, *qb = Q.data() + 2 * static_cast<int64_t>(b) * M;
          for (int32_t m = 0; m < M; ++m) {
            kr += ra[2 * m] * qb[2 * m] - ra[2 * m + 1] * qb[2 * m + 1];
            ki += ra[2 * m] * qb[2 * m + 1] + ra[2 * m + 1] * qb[2 * m];
            lr += rb[2 * m] * qa[2 * m] - rb[2 * m + 1] * qa[2 * m + 1];
            li += rb[2 * m] * qa[2 * m + 1] + rb[2 * m + 1] * qa[2 * m];
          }
          const double xr = kr - lr, xi = ki - li;
          const double d = ei + ej - e[nocc + a] - e[nocc + b];
          e2 += 0.5 * (xr * xr + xi * xi) / d;
        }
    }
  }
  dc_sum_doubles(&e2, 1);
  rec_free("Qmvo");
  rec_free("Rmvo");
  rec_free("Rmon");
  rec_free("Imon");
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
