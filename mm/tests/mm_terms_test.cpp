// Term families of the MM model on a small water-like cluster: gradients and
// packed Hessians against central differences, a direct sum of the published
// pair forms, the enumeration of angle arms, and the node-parallel
// coordination sums against the serial ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mm/mm0_topology.h"
#include "mm/mm_data.h"
#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

void ensure_pool() { static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true); (void)pool; }

MmData* read_mmdata(const char* text) {
  ensure_pool();
  std::FILE* f = std::tmpfile();
  std::fputs(text, f);
  std::rewind(f);
  testing::internal::CaptureStdout();
  MmData* d = mm_read_mmdata_group(f, "mmdata");
  if (d) d = mm_build_index_tables(d);
  const std::string log = testing::internal::GetCapturedStdout();
  if (!d) ADD_FAILURE() << log;
  std::fclose(f);
  return d;
}

const char* kModel = R"($mmdata
ta
  1 H
  8 O
fa { s ap op ae ce r0 }
 H 1.0 1.2 0.4 1.5 0.8 9.0
 O 2.0 0.9 0.6 1.1 1.3 10.0
qa { cq q a b }
 H 1.0 0.1 1.8 0.3
 O 6.0 -0.2 1.4 -0.2
eb { b0 b1 b2 a o ce ae mv m }
 O 1 H 0.2 0.5 -0.1 1.1 0.3 0.7 0.9 1 7
 H 0 H 0.3 -0.2 0.05 0.8 0.0 0.6 1.2 1 5
 O 0 H 0.1 0.2 0.3 0.0 0.0 0.5 1.0 1 4
sb { a o b k }
 O 1 H 1.3 1.8 0 1
 H 0 H 1.1 2.4 0 2
 O 0 H 0.9 2.6 0 3
ub { c c2 a o k }
 O 1 H 0.4 0 1.2 1.9 0
 H 1 O -0.3 0 0.9 1.8 0
 H 0 H 0.25 0 1.0 2.5 0
cb { a o m }
 O 1 H 1.0 1.8 2
 O 0 H 0.8 2.5 2
 H 1 O 0.0 0.0 0
ec { c0 c1 c2 c3 m }
 H 1 O 1 H 0.3 -0.4 0.2 0.1 0
 H 0 O 1 H 0.2 0.1 -0.3 0.05 -1
$end
)";

// O0 bonded to H1 and H2; H3 and H4 reach the others through the pair list.
struct Cluster {
  MmData* d = nullptr;
  int32_t n = 5;
  std::vector<int32_t> groups{1, 0, 0, 0, 0};
  std::vector<int32_t> bond_offsets{0, 2, 3, 4, 4, 4}, bond_partners{1, 2, 0, 0}, positions{1, 1, 1, 1};
  std::vector<int32_t> pair_offsets, pair_partners;
  Vec R{0.0, 0.0, 0.0, 1.8, 0.1, 0.2, -0.5, 1.7, -0.1, 0.3, -0.4, 2.3, -1.9, -1.2, 0.6};
  explicit Cluster(const char* text = kModel) {
    d = read_mmdata(text);
    if (!d) return;
    EXPECT_EQ(mm_match_bond_rows(positions.data(), bond_partners.data(), bond_offsets.data(), groups.data(), d, n), 0);
    // Every non-bonded pair, both rows.
    pair_offsets.push_back(0);
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t j = 0; j < n; ++j) {
        bool bonded = i == j;
        for (int32_t e = bond_offsets[i]; e < bond_offsets[i + 1]; ++e) bonded = bonded || bond_partners[e] == j;
        if (!bonded) pair_partners.push_back(j);
      }
      pair_offsets.push_back(static_cast<int32_t>(pair_partners.size()));
    }
  }
  ~Cluster() {
    if (d) mem_release(d);
  }
  MmNeighbours lists() const {
    return {bond_offsets.data(), bond_partners.data(), positions.data(), pair_offsets.data(), pair_partners.data()};
  }
};

using Energy = std::function<void(double* e, double* g, double* h, const double* x)>;

// Gradient and packed Hessian against Richardson-combined central
// differences of the energy and the gradient.
void check_derivatives(const Energy& f, Vec x, const std::string& what) {
  const int n3 = static_cast<int>(x.size());
  double e = 0.0;
  Vec g(n3, 0.0), h(n3 * (n3 + 1) / 2, 0.0);
  f(&e, g.data(), h.data(), x.data());
  double e1 = 0.0;
  Vec g1(n3, 0.0);
  f(&e1, g1.data(), nullptr, x.data());
  EXPECT_EQ(e1, e) << what;
  double scale = 1.0;
  for (double v : h) scale = std::max(scale, std::fabs(v));
  auto diff = [&](int i, double step, Vec& dg) {
    Vec gp(n3, 0.0), gm(n3, 0.0);
    double ep = 0.0, em = 0.0;
    const double x0 = x[i];
    x[i] = x0 + step;
    f(&ep, gp.data(), nullptr, x.data());
    x[i] = x0 - step;
    f(&em, gm.data(), nullptr, x.data());
    x[i] = x0;
    for (int k = 0; k < n3; ++k) dg[k] = (gp[k] - gm[k]) / (2.0 * step);
    return (ep - em) / (2.0 * step);
  };
  for (int i = 0; i < n3; ++i) {
    Vec d1(n3), d2(n3);
    const double s1 = diff(i, 1e-3, d1), s2 = diff(i, 5e-4, d2);
    EXPECT_NEAR(g[i], (4.0 * s2 - s1) / 3.0, 1e-7 * scale) << what << " gradient " << i;
    for (int k = 0; k < n3; ++k) {
      const double hk = k >= i ? h[k * (k + 1) / 2 + i] : h[i * (i + 1) / 2 + k];
      EXPECT_NEAR(hk, (4.0 * d2[k] - d1[k]) / 3.0, 1e-7 * scale) << what << " hessian " << i << " " << k;
    }
  }
}

TEST(MmTermFamilies, PairAngleAndCoordinationDerivatives) {
  Cluster c;
  ASSERT_NE(c.d, nullptr);
  const MmNeighbours L = c.lists();
  check_derivatives([&](double* e, double* g, double* h, const double* x) {
    mm_eval_pair_terms(e, g, h, x, c.groups.data(), L, c.d, c.n);
  }, c.R, "pair terms");
  check_derivatives([&](double* e, double* g, double* h, const double* x) {
    mm_eval_angle_terms(e, g, h, x, c.groups.data(), L, c.d, c.n);
  }, c.R, "angle terms");
  // The coordination potential w: E = w . n.
  const Vec w{0.7, -0.3, 0.45, 1.1, -0.8};
  check_derivatives([&](double* e, double* g, double* h, const double* x) {
    Vec s(c.n, 0.0);
    mm_eval_coordination(s.data(), nullptr, nullptr, nullptr, nullptr, x, c.groups.data(), L, c.d, c.n);
    for (int i = 0; i < c.n; ++i) *e += w[i] * s[i];
    mm_eval_coordination(nullptr, nullptr, g, h, w.data(), x, c.groups.data(), L, c.d, c.n);
  }, c.R, "coordination");
  // dn/dR against differences of the sums.
  const int n3 = 15;
  Vec dn(n3 * c.n, 0.0), n0(c.n, 0.0);
  mm_eval_coordination(n0.data(), dn.data(), nullptr, nullptr, nullptr, c.R.data(), c.groups.data(), L, c.d, c.n);
  for (int r = 0; r < n3; ++r) {
    Vec xp = c.R, xm = c.R, np(c.n, 0.0), nm(c.n, 0.0);
    xp[r] += 1e-5;
    xm[r] -= 1e-5;
    mm_eval_coordination(np.data(), nullptr, nullptr, nullptr, nullptr, xp.data(), c.groups.data(), L, c.d, c.n);
    mm_eval_coordination(nm.data(), nullptr, nullptr, nullptr, nullptr, xm.data(), c.groups.data(), L, c.d, c.n);
    for (int j = 0; j < c.n; ++j) EXPECT_NEAR(dn[r * c.n + j], (np[j] - nm[j]) / 2e-5, 1e-8) << r << " " << j;
  }
}

// The published pair forms written out for the cluster with the cut-offs far
// away (rc >= 9 bohr against distances below 3.5, where the smooth cut-off
// of the exponential is the plain exponential).
TEST(MmTermFamilies, PairTermsEqualTheDirectSum) {
  Cluster c;
  ASSERT_NE(c.d, nullptr);
  struct Fa { double s, ap, op, ae, ce, r0; };
  struct Qa { double cq, q, a, b; };
  const Fa fa[2] = {{1.0, 1.2, 0.4, 1.5, 0.8, 9.0}, {2.0, 0.9, 0.6, 1.1, 1.3, 10.0}};
  const Qa qa[2] = {{1.0, 0.1, 1.8, 0.3}, {6.0, -0.2, 1.4, -0.2}};
  auto hm = [](double x, double y) { return 2.0 * x * y / (x + y); };
  auto dist = [&](int i, int j) {
    double s = 0.0;
    for (int k = 0; k < 3; ++k) s += (c.R[3 * i + k] - c.R[3 * j + k]) * (c.R[3 * i + k] - c.R[3 * j + k]);
    return std::sqrt(s);
  };
  auto peak = [](double r, double a, double o) { return a <= 0.0 ? 1.0 : std::pow(r / o, a * o) * std::exp(-a * (r - o)); };
  double direct = 0.0;
  for (int i = 0; i < c.n; ++i)
    for (int j = 0; j < i; ++j) {
      const int gi = c.groups[i], gj = c.groups[j];
      const bool bonded = j == 0 && (i == 1 || i == 2);
      const bool oh = gi != gj;
      const double r = dist(i, j);
      // Penetration (every row here has mv = 1).
      const double s = hm(qa[gi].a, qa[gj].a);
      const double T = std::exp(-s * r);
      direct += -qa[gi].cq * qa[gj].cq * (0.5 * (qa[gi].b + qa[gj].b) * s * T - T / r);
      // "ub" shifts: O->H (0.4, 1.2, 1.9) acting on O, H->O (-0.3, 0.9, 1.8)
      // on H for the bonds; H-H contacts both (0.25, 1.0, 2.5).
      if (bonded) {
        direct += -qa[1].cq * 0.4 * peak(r, 1.2, 1.9) - qa[0].cq * -0.3 * peak(r, 0.9, 1.8);
      } else if (!oh) {
        direct += -2.0 * qa[0].cq * 0.25 * peak(r, 1.0, 2.5);
      }
      const Fa& fi = fa[gi];
      const Fa& fj = fa[gj];
      if (bonded) {  // m = 7: radial linear with s = a hm(ap), then the exponential
        const double sa = 1.1 * hm(fi.ap, fj.ap);
        const double dd = 0.5 * (fi.op + fj.op) + 0.3;
        direct += (0.2 + 0.5 * (r - dd)) * peak(r, sa, dd);
        direct += 0.7 * fi.ce * fj.ce * std::exp(-0.9 * hm(fi.ae, fj.ae) * r);
      } else if (!oh) {  // m = 5: polynomial with s = a hm(ap), exponential
        const double x = 0.8 * hm(fi.ap, fj.ap) * r;
        direct += (0.3 - 0.2 * x + 0.05 * x * x) * std::exp(-x);
        direct += 0.6 * fi.ce * fj.ce * std::exp(-1.2 * hm(fi.ae, fj.ae) * r);
      } else {  // m = 4: polynomial with the qa exponent, exponential
        const double x = s * r;
        direct += (0.1 + 0.2 * x + 0.3 * x * x) * std::exp(-x);
        direct += 0.5 * fi.ce * fj.ce * std::exp(-1.0 * hm(fi.ae, fj.ae) * r);
      }
    }
  double e = 0.0;
  mm_eval_pair_terms(&e, nullptr, nullptr, c.R.data(), c.groups.data(), c.lists(), c.d, c.n);
  EXPECT_NEAR(e, direct, 1e-12 * std::max(1.0, std::fabs(direct)));
}

// Angle arms: constant rows count the angles each centre sees.
TEST(MmTermFamilies, AngleEnumerationFollowsTheArmMaximum) {
  const std::string head = R"($mmdata
ta
  1 H
  8 O
fa { r0 }
 H 9.0
 O 9.0
eb { m }
 O 1 H 0
cb { a o m }
 O 1 H 0 0 0
 O 0 H 0 0 0
ec { c0 m }
)";
  struct Case {
    const char* rows;
    double angles;
  };
  // Centre O with two bonded and two non-bonded H: 1 bonded pair, 4 mixed, 1 non-bonded pair.
  const Case cases[] = {
      {" H 1 O 1 H 1.0 -1\n", 1.0},
      {" H 1 O 1 H 1.0 -1\n H 0 O 1 H 10.0 -1\n", 41.0},
      {" H 1 O 1 H 1.0 -1\n H 0 O 1 H 10.0 -1\n H 0 O 0 H 100.0 -1\n", 141.0},
  };
  for (const Case& k : cases) {
    const std::string text = head + k.rows + "$end\n";
    Cluster c(text.c_str());
    ASSERT_NE(c.d, nullptr);
    double e = 0.0;
    mm_eval_angle_terms(&e, nullptr, nullptr, c.R.data(), c.groups.data(), c.lists(), c.d, c.n);
    EXPECT_NEAR(e, k.angles, 1e-12) << k.rows;
  }
}

TEST(MmTermFamilies, ParallelCoordinationSumsEqualTheSerialOnes) {
  Cluster c;
  ASSERT_NE(c.d, nullptr);
  const MmNeighbours L = c.lists();
  const double s_of[2] = {1.0, 2.0};
  Vec serial(c.n), gs(15, 0.0);
  for (int i = 0; i < c.n; ++i) serial[i] = -s_of[c.groups[i]];
  mm_eval_coordination(serial.data(), nullptr, nullptr, nullptr, nullptr, c.R.data(), c.groups.data(), L, c.d, c.n);
  const Vec w{0.7, -0.3, 0.45, 1.1, -0.8};
  mm_eval_coordination(nullptr, nullptr, gs.data(), nullptr, w.data(), c.R.data(), c.groups.data(), L, c.d, c.n);
  for (int nodes = 1; nodes <= 4; ++nodes) {
    Vec total(c.n, 0.0), g(15, 0.0);
    for (int node = 0; node < nodes; ++node) {
      Vec part(c.n, 7.0);
      mm_eval_coordination_parallel(part.data(), nullptr, nullptr, c.R.data(), c.groups.data(), L, c.d, c.n, nodes, node);
      for (int i = 0; i < c.n; ++i) total[i] += part[i];
      mm_eval_coordination_parallel(nullptr, w.data(), g.data(), c.R.data(), c.groups.data(), L, c.d, c.n, nodes, node);
    }
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(total[i], serial[i], 1e-14) << nodes;
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(g[i], gs[i], 1e-14) << nodes;
  }
}

}  // namespace
}  // namespace kelvane
