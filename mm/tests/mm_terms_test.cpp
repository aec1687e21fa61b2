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
#include "mm/tests/mm_test_support.h"
#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

using mm_test::read_mmdata;

// Runs the evaluators of the MM term families on one five-atom cluster and compares what they
// return with independently obtained numbers. A model text is parsed into the cluster, which also
// builds the neighbour arrays; lists() then hands both bonded and non-bonded partners to the
// evaluators. Vector results such as charges are contracted with fixed weights to a scalar energy,
// so that one derivative check also serves them. Full Jacobians are compared separately, and the
// node-parallel variants are run node by node in one process and summed against the serial result.
const char* kModelMmTerms = R"($mmdata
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
struct ClusterMmTerms {
  // Owned by the cluster and released in the destructor. It stays null when the text can't be
  // read, so a test asserts on it before it evaluates anything.
  MmData* d = nullptr;
  int32_t n = 5;
  // Indices into the type order of the "ta" group: 0 is H and 1 is O. The parameter tables written
  // out in the tests below rely on the same order.
  std::vector<int32_t> groups{1, 0, 0, 0, 0};
  // Bonds are stored as compressed rows, each bond in the rows of both its atoms: entries 0 and 1
  // belong to O0 (partners 1 and 2), entry 2 to H1 and entry 3 to H2, while H3 and H4 have empty
  // rows. "positions" runs parallel to the partners, one value per entry.
  std::vector<int32_t> bond_offsets{0, 2, 3, 4, 4, 4}, bond_partners{1, 2, 0, 0}, positions{1, 1, 1, 1};
  std::vector<int32_t> pair_offsets, pair_partners;
  Vec R{0.0, 0.0, 0.0, 1.8, 0.1, 0.2, -0.5, 1.7, -0.1, 0.3, -0.4, 2.3, -1.9, -1.2, 0.6};
  // The default text has the energy terms; charge and angle tests pass their own. The text is
  // parsed here, so a different parameter set needs a new cluster.
  explicit ClusterMmTerms(const char* text = kModelMmTerms) {
    d = read_mmdata(text);
    // A constructor can't use the fatal gtest assertions, which return from the function, so a
    // failed read just stops here with empty pair lists and the caller reports it.
    if (!d) return;
    // The positions are passed writable and must go through this match before lists() is used. A
    // return value of 0 is the success the tests require.
    EXPECT_EQ(mm_match_bond_rows(positions.data(), bond_partners.data(), bond_offsets.data(), groups.data(), d, n), 0);
    // Every non-bonded pair, both rows.
    pair_offsets.push_back(0);
    // The rows come out as 0: {3, 4}, 1: {2, 3, 4}, 2: {1, 3, 4}, 3: {0, 1, 2, 4} and 4: {0, 1, 2,
    // 3}, so the offsets are {0, 2, 5, 8, 12, 16}: 16 entries for the 8 non-bonded pairs out of
    // 10.
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t j = 0; j < n; ++j) {
        bool bonded = i == j;
        // The atom itself counts as bonded, which keeps self pairs out. Bonded partners are left
        // out too, since they reach the evaluators through the bond list and would otherwise stand
        // in both lists.
        for (int32_t e = bond_offsets[i]; e < bond_offsets[i + 1]; ++e) bonded = bonded || bond_partners[e] == j;
        if (!bonded) pair_partners.push_back(j);
      }
      pair_offsets.push_back(static_cast<int32_t>(pair_partners.size()));
    }
  }
  // Pass clusters by reference: a default copy would hold the same pointer and release it a second
  // time.
  ~ClusterMmTerms() {
    if (d) mem_release(d);
  }
  // The result holds bare pointers into the vectors of this object. It is valid only while the
  // cluster lives and none of those vectors is resized or reassigned, so take it after the last
  // change to the topology.
  MmNeighbours lists() const {
    return {bond_offsets.data(), bond_partners.data(), positions.data(), pair_offsets.data(), pair_partners.data()};
  }
};

using Energy = std::function<void(double* e, double* g, double* h, const double* x)>;

// Gradient and packed Hessian against Richardson-combined central
// differences of the energy and the gradient.
void check_derivatives_mm_terms(const Energy& f, Vec x, const std::string& what) {
  const int n3 = static_cast<int>(x.size());
  double e = 0.0;
  // The Hessian is the packed lower triangle, row by row: 15 coordinates need 15 * 16 / 2 = 120
  // entries.
  Vec g(n3, 0.0), h(n3 * (n3 + 1) / 2, 0.0);
  f(&e, g.data(), h.data(), x.data());
  double e1 = 0.0;
  Vec g1(n3, 0.0);
  f(&e1, g1.data(), nullptr, x.data());
  // Exact equality on purpose: asking for second derivatives must not change the energy by even
  // one rounding.
  EXPECT_EQ(e1, e) << what;
  // Tolerances grow with the largest Hessian entry, but never shrink below the absolute 1e-7,
  // because the scale starts at 1.
  double scale = 1.0;
  for (double v : h) scale = std::max(scale, std::fabs(v));
  // One pair of displaced evaluations serves both checks: the energies give the returned gradient
  // element, and the gradients give a whole Hessian row in dg.
  auto diff = [&](int i, double step, Vec& dg) {
    Vec gp(n3, 0.0), gm(n3, 0.0);
    double ep = 0.0, em = 0.0;
    const double x0 = x[i];
    x[i] = x0 + step;
    f(&ep, gp.data(), nullptr, x.data());
    x[i] = x0 - step;
    f(&em, gm.data(), nullptr, x.data());
    // Restored from the saved value, not by adding the step back, so that no rounding is left
    // behind for the next coordinate.
    x[i] = x0;
    for (int k = 0; k < n3; ++k) dg[k] = (gp[k] - gm[k]) / (2.0 * step);
    return (ep - em) / (2.0 * step);
  };
  for (int i = 0; i < n3; ++i) {
    Vec d1(n3), d2(n3);
    // A central difference D(s) has a leading error proportional to s squared. With the step
    // halved, (4 D(s/2) - D(s)) / 3 cancels that term, which is what makes a tolerance of 1e-7
    // reachable with steps this large.
    const double s1 = diff(i, 1e-3, d1), s2 = diff(i, 5e-4, d2);
    EXPECT_NEAR(g[i], (4.0 * s2 - s1) / 3.0, 1e-7 * scale) << what << " gradient " << i;
    for (int k = 0; k < n3; ++k) {
      // The packed triangle holds only row >= column, so the larger index picks the row: for i = 2
      // and k = 4 the entry is 4 * 5 / 2 + 2 = 12. Each off-diagonal entry is thus compared twice,
      // once with the difference along either coordinate.
      const double hk = k >= i ? h[k * (k + 1) / 2 + i] : h[i * (i + 1) / 2 + k];
      EXPECT_NEAR(hk, (4.0 * d2[k] - d1[k]) / 3.0, 1e-7 * scale) << what << " hessian " << i << " " << k;
    }
  }
}

TEST(MmTermFamilies, PairAngleAndCoordinationDerivatives) {
  ClusterMmTerms c;
  ASSERT_NE(c.d, nullptr);
  const MmNeighbours L = c.lists();
  check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
    mm_eval_pair_terms(e, g, h, x, c.groups.data(), L, c.d, c.n);
  }, c.R, "pair terms");
  check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
    mm_eval_angle_terms(e, g, h, x, c.groups.data(), L, c.d, c.n);
  }, c.R, "angle terms");
  // The coordination potential w: E = w . n.
  const Vec w{0.7, -0.3, 0.45, 1.1, -0.8};
  check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
    Vec s(c.n, 0.0);
    // The forward call yields only the sums, from which the energy is formed. The gradient and
    // Hessian come from a separate backward call with the weights, so the check also ties the two
    // modes together.
    mm_eval_coordination(s.data(), nullptr, nullptr, nullptr, nullptr, x, c.groups.data(), L, c.d, c.n);
    for (int i = 0; i < c.n; ++i) *e += w[i] * s[i];
    mm_eval_coordination(nullptr, nullptr, g, h, w.data(), x, c.groups.data(), L, c.d, c.n);
  }, c.R, "coordination");
  // dn/dR against differences of the sums.
  const int n3 = 15;
  // The derivative matrix has one row per coordinate and one column per atom, so dn[r * 5 + j] is
  // the derivative of atom j's sum along coordinate r.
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
  ClusterMmTerms c;
  ASSERT_NE(c.d, nullptr);
  struct Fa { double s, ap, op, ae, ce, r0; };
  struct Qa { double cq, q, a, b; };
  // Copied from the "fa" and "qa" groups of the default model, with H first to match the type
  // indices. A change to the model text has to be repeated here.
  const Fa fa[2] = {{1.0, 1.2, 0.4, 1.5, 0.8, 9.0}, {2.0, 0.9, 0.6, 1.1, 1.3, 10.0}};
  const Qa qa[2] = {{1.0, 0.1, 1.8, 0.3}, {6.0, -0.2, 1.4, -0.2}};
  // The harmonic mean combines exponents of two atoms: for O and H the "ap" values 0.9 and 1.2
  // give 2.16 / 2.1 = 1.029, and the "qa" exponents 1.4 and 1.8 give 5.04 / 3.2 = 1.575.
  auto hm = [](double x, double y) { return 2.0 * x * y / (x + y); };
  auto dist = [&](int i, int j) {
    double s = 0.0;
    for (int k = 0; k < 3; ++k) s += (c.R[3 * i + k] - c.R[3 * j + k]) * (c.R[3 * i + k] - c.R[3 * j + k]);
    return std::sqrt(s);
  };
  // The shape is 1 at r = o and falls off on both sides, because its logarithmic derivative a * o
  // / r - a vanishes there. An exponent of zero or less switches it off and leaves the factor 1.
  auto peak = [](double r, double a, double o) { return a <= 0.0 ? 1.0 : std::pow(r / o, a * o) * std::exp(-a * (r - o)); };
  double direct = 0.0;
  for (int i = 0; i < c.n; ++i)
    for (int j = 0; j < i; ++j) {
      const int gi = c.groups[i], gj = c.groups[j];
      // The inner loop has j < i, so O0 can only appear as j; the two bonds are (1, 0) and (2, 0).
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
        // Both H atoms receive the same shift, hence the factor 2. Non-bonded O-H pairs match
        // neither branch because the model has no "ub" row for them.
        direct += -2.0 * qa[0].cq * 0.25 * peak(r, 1.0, 2.5);
      }
      const Fa& fi = fa[gi];
      const Fa& fj = fa[gj];
      if (bonded) {  // m = 7: radial linear with s = a hm(ap), then the exponential
        // For O-H the exponent is 1.1 * 1.029 = 1.131, and the distance below it is 0.5 * (0.4 +
        // 0.6) + 0.3 = 0.8. The third coefficient of the row, -0.1, doesn't enter this form.
        const double sa = 1.1 * hm(fi.ap, fj.ap);
        const double dd = 0.5 * (fi.op + fj.op) + 0.3;
        direct += (0.2 + 0.5 * (r - dd)) * peak(r, sa, dd);
        direct += 0.7 * fi.ce * fj.ce * std::exp(-0.9 * hm(fi.ae, fj.ae) * r);
      } else if (!oh) {  // m = 5: polynomial with s = a hm(ap), exponential
        // With both atoms H the mean is 1.2 itself, so x = 0.96 r. The exponential that follows
        // has the prefactor 0.6 * 0.8 * 0.8 = 0.384 and the exponent 1.2 * 1.5 = 1.8.
        const double x = 0.8 * hm(fi.ap, fj.ap) * r;
        direct += (0.3 - 0.2 * x + 0.05 * x * x) * std::exp(-x);
        direct += 0.6 * fi.ce * fj.ce * std::exp(-1.2 * hm(fi.ae, fj.ae) * r);
      } else {  // m = 4: polynomial with the qa exponent, exponential
        // Reuses the exponent s of the penetration term, 1.575 for O-H, and not the "ap" mean; the
        // row's own "a" and "o" are zero.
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
  // The pair and arm rows carry zeros, so that only the constants of the "ec" rows are left in the
  // energy. Just O has arms here: there is no row with H as the centre.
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
    ClusterMmTerms c(text.c_str());
    ASSERT_NE(c.d, nullptr);
    double e = 0.0;
    mm_eval_angle_terms(&e, nullptr, nullptr, c.R.data(), c.groups.data(), c.lists(), c.d, c.n);
    EXPECT_NEAR(e, k.angles, 1e-12) << k.rows;
  }
}

TEST(MmTermFamilies, ParallelCoordinationSumsEqualTheSerialOnes) {
  ClusterMmTerms c;
  ASSERT_NE(c.d, nullptr);
  const MmNeighbours L = c.lists();
  const double s_of[2] = {1.0, 2.0};
  Vec serial(c.n), gs(15, 0.0);
  // The serial call adds to what the array holds, while the parallel one includes the reference
  // value -s itself. Starting from -1 for H and -2 for O, the "s" column of "fa", makes the two
  // comparable.
  for (int i = 0; i < c.n; ++i) serial[i] = -s_of[c.groups[i]];
  mm_eval_coordination(serial.data(), nullptr, nullptr, nullptr, nullptr, c.R.data(), c.groups.data(), L, c.d, c.n);
  const Vec w{0.7, -0.3, 0.45, 1.1, -0.8};
  mm_eval_coordination(nullptr, nullptr, gs.data(), nullptr, w.data(), c.R.data(), c.groups.data(), L, c.d, c.n);
  for (int nodes = 1; nodes <= 4; ++nodes) {
    Vec total(c.n, 0.0), g(15, 0.0);
    for (int node = 0; node < nodes; ++node) {
      // The filling of 7 must not appear in the totals: this call overwrites its output for each
      // node, and the caller does the summing. The gradient below is different, as the nodes add
      // to one shared array.
      Vec part(c.n, 7.0);
      mm_eval_coordination_parallel(part.data(), nullptr, nullptr, c.R.data(), c.groups.data(), L, c.d, c.n, nodes, node);
      for (int i = 0; i < c.n; ++i) total[i] += part[i];
      mm_eval_coordination_parallel(nullptr, w.data(), g.data(), c.R.data(), c.groups.data(), L, c.d, c.n, nodes, node);
    }
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(total[i], serial[i], 1e-14) << nodes;
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(g[i], gs[i], 1e-14) << nodes;
  }
}

// ---------------------------------------------------------------- charges
const char* kChargeModel = R"($mmdata
ta
  1 H
  8 O
fa { s ap op ae ce r0 }
 H 1.0 1.2 0.4 1.5 0.8 9.0
 O 2.0 0.9 0.6 1.1 1.3 10.0
qa { cq q a b c6 u1 u2 m6 }
 H 1.0 0.1 1.8 0.3 2.5 0.2 0.9 1
 O 6.0 -0.2 1.4 -0.2 4.0 -0.3 0.7 2
eb { mv m }
 O 1 H 0 0
qb { qb q a o hi hj g k }
 O 1 H 0.05 0.3 1.2 1.9 0.2 0.1 0.05 1
 H 0 H 0.02 0.0 1.0 2.4 0.15 0.15 0.0 2
 O 0 H -0.01 0.2 0.8 2.6 0.1 0.3 0.02 3
ub { c c2 a o k }
 O 1 H 0.4 0.3 1.2 1.9 0
 H 1 O -0.3 -0.2 0.9 1.8 0
 H 0 H 0.25 0.1 1.0 2.5 0
$end
)";

// One weight per atom, acting as a fixed potential V' that turns charges into the scalar E = V' .
// q. The values differ in size and sign, so contributions of different atoms can be told apart.
const Vec kPotential{0.7, -0.3, 0.45, 1.1, -0.8};

// Reference charges of the cluster (the "qa" q column).
Vec reference_charges(const ClusterMmTerms& c) {
  // The evaluators add to this start value. The total is -0.2 + 4 * 0.1 = 0.2.
  Vec q(c.n);
  for (int i = 0; i < c.n; ++i) q[i] = c.groups[i] == 1 ? -0.2 : 0.1;
  return q;
}

// dq is optional and has the layout of one row per coordinate and one column per atom; it must be
// zeroed by the caller.
Vec increments_mm_terms(const ClusterMmTerms& c, const double* x, double* dq = nullptr) {
  Vec q = reference_charges(c);
  mm_eval_bond_charge_increments(q.data(), dq, nullptr, nullptr, nullptr, x, c.groups.data(), c.lists(), c.d, c.n);
  return q;
}

// Central differences of a vector function of the coordinates: 3N x m.
Vec jacobian(const std::function<Vec(const double*)>& f, Vec x, int m) {
  const int n3 = static_cast<int>(x.size());
  Vec J(n3 * m);
  for (int r = 0; r < n3; ++r) {
    const double x0 = x[r];
    x[r] = x0 + 1e-5;
    const Vec p = f(x.data());
    x[r] = x0 - 1e-5;
    const Vec q = f(x.data());
    x[r] = x0;
    for (int k = 0; k < m; ++k) J[r * m + k] = (p[k] - q[k]) / 2e-5;
  }
  return J;
}

void expect_matrix_near(const Vec& a, const Vec& b, double tol, const std::string& what) {
  // A fatal assertion leaves only this helper, which is enough to keep the loop from reading past
  // the end of b.
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], tol) << what << " " << k;
}

TEST(MmChargeFamilies, IncrementsAndFlux) {
  ClusterMmTerms c(kChargeModel);
  ASSERT_NE(c.d, nullptr);
  const MmNeighbours L = c.lists();
  const int n3 = 15;
  // Total charge: 2 "qb" per pair with a row (2 O-H bonds, 2 O-H contacts,
  // 6 H-H contacts); the increments themselves conserve it.
  const Vec q0 = reference_charges(c);
  Vec dq(n3 * c.n, 0.0);
  const Vec q = increments_mm_terms(c, c.R.data(), dq.data());
  double total = 0.0, total0 = 0.0;
  for (int i = 0; i < c.n; ++i) {
    total += q[i];
    total0 += q0[i];
  }
  // The sum in brackets is 0.1 - 0.02 + 0.12 = 0.2, so the total charge rises by 0.4, from 0.2 to
  // 0.6.
  EXPECT_NEAR(total - total0, 2.0 * (2 * 0.05 + 2 * -0.01 + 6 * 0.02), 1e-14);
  expect_matrix_near(dq, jacobian([&](const double* x) { return increments_mm_terms(c, x); }, c.R, c.n), 1e-8, "dq/dR");
  check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
    const Vec qx = increments_mm_terms(c, x);
    for (int i = 0; i < c.n; ++i) *e += kPotential[i] * qx[i];
    mm_eval_bond_charge_increments(nullptr, nullptr, g, h, kPotential.data(), x, c.groups.data(), L, c.d, c.n);
  }, c.R, "increments");
  // Flux forward: q' = q + flux(q); dq'/dR through f and through dq/dR.
  auto flux = [&](const double* x, double* dqo) {
    Vec dqx(n3 * c.n, 0.0);
    const Vec qx = increments_mm_terms(c, x, dqx.data());
    // The flux is added to its output but computed from its input charges, so the two are kept in
    // separate arrays. Starting the output at the input supplies the identity part of q' = q +
    // flux(q), and dqo starts at dq/dR for the same reason.
    Vec qo = qx;
    if (dqo)
      for (size_t k = 0; k < dqx.size(); ++k) dqo[k] = dqx[k];
    mm_eval_charge_flux(qo.data(), dqo, nullptr, nullptr, nullptr, nullptr, nullptr, qx.data(),
                        dqo ? dqx.data() : nullptr, x, c.groups.data(), L, c.d, c.n);
    return qo;
  };
  Vec dqo(n3 * c.n);
  const Vec qo = flux(c.R.data(), dqo.data());
  double total_flux = 0.0;
  for (int i = 0; i < c.n; ++i) total_flux += qo[i];
  // The flux only moves charge between atoms, so the total after the increments must survive it.
  EXPECT_NEAR(total_flux, total, 1e-14);
  // Guards against an empty success: with no flux at all, the conservation check above would pass
  // too.
  EXPECT_GT(std::fabs(qo[0] - q[0]), 1e-3);
  expect_matrix_near(dqo, jacobian([&](const double* x) { return flux(x, nullptr); }, c.R, c.n), 1e-8, "dq'/dR");
  // Flux backward at fixed input charges: E = V' . q'(q, R).
  auto energy_at = [&](const Vec& qin, const double* x) {
    Vec qx = qin;
    mm_eval_charge_flux(qx.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, qin.data(), nullptr, x,
                        c.groups.data(), L, c.d, c.n);
    double e = 0.0;
    for (int i = 0; i < c.n; ++i) e += kPotential[i] * qx[i];
    return e;
  };
  // The backward step takes V' and adds up the potential on the input charges, and on request its
  // derivative dV, the gradient and the Hessian. Null pointers skip the parts a caller doesn't
  // need.
  auto back = [&](const double* x, double* g, double* h, double* dV) {
    Vec V(c.n, 0.0);
    mm_eval_charge_flux(nullptr, nullptr, g, h, kPotential.data(), V.data(), dV, q.data(), nullptr, x,
                        c.groups.data(), L, c.d, c.n);
    return V;
  };
  Vec dV(n3 * c.n, 0.0);
  const Vec V = back(c.R.data(), nullptr, nullptr, dV.data());
  for (int i = 0; i < c.n; ++i) {
    Vec qp = q, qm = q;
    qp[i] += 1e-5;
    qm[i] -= 1e-5;
    // V holds the flux part of dE/dq (the identity part is V' itself).
    EXPECT_NEAR(V[i] + kPotential[i], (energy_at(qp, c.R.data()) - energy_at(qm, c.R.data())) / 2e-5, 1e-8) << i;
  }
  expect_matrix_near(dV, jacobian([&](const double* x) { return back(x, nullptr, nullptr, nullptr); }, c.R, c.n),
                     1e-8, "dV/dR");
  check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
    *e += energy_at(q, x);
    back(x, g, h, nullptr);
  }, c.R, "flux");
  // Node-parallel increments: charges and gradient summed over the nodes.
  const std::vector<int32_t> offsets(c.n, 0);
  Vec gs(n3, 0.0);
  mm_eval_bond_charge_increments(nullptr, nullptr, gs.data(), nullptr, kPotential.data(), c.R.data(), c.groups.data(), L, c.d, c.n);
  // As with the coordination sums, each node overwrites its charge array (hence the filling of 5)
  // but adds to the gradient. The parallel charges already contain the reference charges, so their
  // sum is compared with the full q.
  for (int nodes = 1; nodes <= 4; ++nodes) {
    Vec qsum(c.n, 0.0), g(n3, 0.0);
    for (int node = 0; node < nodes; ++node) {
      Vec part(c.n, 5.0);
      mm_eval_charge_increments_parallel(part.data(), nullptr, nullptr, c.R.data(), c.groups.data(), offsets.data(), L, c.d, c.n, nodes, node);
      for (int i = 0; i < c.n; ++i) qsum[i] += part[i];
      mm_eval_charge_increments_parallel(nullptr, kPotential.data(), g.data(), c.R.data(), c.groups.data(), offsets.data(), L, c.d, c.n, nodes, node);
    }
    expect_matrix_near(qsum, q, 1e-14, "parallel charges");
    expect_matrix_near(g, gs, 1e-14, "parallel gradient");
  }
}

// Rows between atoms of one type carry no increment and symmetric flux
// coefficients (their direction follows the atom order).
TEST(MmChargeFamilies, ChargesDoNotDependOnTheAtomOrder) {
  // The "H 0 H" row of the model meets this condition: its "q" is 0.0 and "hi" and "hj" are both
  // 0.15. An unequal pair there would give results that change sign or side with the numbering.
  ClusterMmTerms c(kChargeModel);
  ASSERT_NE(c.d, nullptr);
  const Vec q = increments_mm_terms(c, c.R.data());
  // Reverse the atoms: new index 4 - k; the bonds O-H1, O-H2 become 4-3, 4-2.
  ClusterMmTerms r(kChargeModel);
  r.groups = {0, 0, 0, 0, 1};
  // O is now atom 4: the rows of 0 and 1 are empty, atoms 2 and 3 hold one bond each to 4, and the
  // last row holds both. The positions are set back to 1 because the constructor already matched
  // them for the old order.
  r.bond_offsets = {0, 0, 0, 1, 2, 4};
  r.bond_partners = {4, 4, 3, 2};
  r.positions = {1, 1, 1, 1};
  ASSERT_EQ(mm_match_bond_rows(r.positions.data(), r.bond_partners.data(), r.bond_offsets.data(), r.groups.data(), r.d, r.n), 0);
  // The constructor filled the pair list for the old numbering, so it is emptied and rebuilt from
  // the new bonds.
  r.pair_partners.clear();
  r.pair_offsets = {0};
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      bool bonded = i == j;
      for (int e = r.bond_offsets[i]; e < r.bond_offsets[i + 1]; ++e) bonded = bonded || r.bond_partners[e] == j;
      if (!bonded) r.pair_partners.push_back(j);
    }
    r.pair_offsets.push_back(static_cast<int32_t>(r.pair_partners.size()));
  }
  for (int k = 0; k < 5; ++k)
    for (int x = 0; x < 3; ++x) r.R[3 * (4 - k) + x] = c.R[3 * k + x];
  Vec qr = reference_charges(r);
  mm_eval_bond_charge_increments(qr.data(), nullptr, nullptr, nullptr, nullptr, r.R.data(), r.groups.data(), r.lists(), r.d, r.n);
  Vec qf = qr;
  mm_eval_charge_flux(qf.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, qr.data(), nullptr, r.R.data(), r.groups.data(), r.lists(), r.d, r.n);
  Vec qcf = q;
  mm_eval_charge_flux(qcf.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, q.data(), nullptr, c.R.data(), c.groups.data(), c.lists(), c.d, c.n);
  // Atom k of the first cluster is atom 4 - k of the second, so O is compared as q[0] with qr[4].
  // Charges before and after the flux must both agree.
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(qr[4 - k], q[k], 1e-15) << k;
    EXPECT_NEAR(qf[4 - k], qcf[k], 1e-15) << k;
  }
}

TEST(MmChargeFamilies, PotentialShiftsAndChargeMatrix) {
  ClusterMmTerms c(kChargeModel);
  ASSERT_NE(c.d, nullptr);
  const MmNeighbours L = c.lists();
  const int n3 = 15;
  const Vec q = increments_mm_terms(c, c.R.data());
  // The charges are held fixed at q here, so dphi and the derivatives of q . phi contain no
  // response of the charges to the geometry.
  auto shifts = [&](const double* x, double* g, double* h, double* dphi) {
    Vec phi(c.n, 0.0);
    mm_eval_potential_shifts(phi.data(), g, h, dphi, q.data(), x, c.groups.data(), L, c.d, c.n);
    return phi;
  };
  Vec dphi(n3 * c.n, 0.0);
  const Vec phi = shifts(c.R.data(), nullptr, nullptr, dphi.data());
  expect_matrix_near(dphi, jacobian([&](const double* x) { return shifts(x, nullptr, nullptr, nullptr); }, c.R, c.n), 1e-8, "dphi/dR");
  check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
    const Vec p = shifts(x, g, h, nullptr);
    for (int i = 0; i < c.n; ++i) *e += q[i] * p[i];
  }, c.R, "shifts");
  // The charge matrix: E = q A q / 2 with A packed.
  const int64_t P = 15;
  auto aq = [&](const double* x, double* g, double* h, double* dV, Vec* Aout) {
    Vec A(P);
    mm_build_charge_matrix(A.data(), g, h, dV, q.data(), x, c.groups.data(), L, c.d, c.n);
    Vec V(c.n, 0.0);
    for (int i = 0; i < c.n; ++i)
      for (int l = 0; l < c.n; ++l) V[i] += A[i >= l ? i * (i + 1) / 2 + l : l * (l + 1) / 2 + i] * q[l];
    if (Aout) *Aout = A;
    return V;
  };
  Vec dV(n3 * c.n, 0.0), A;
  const Vec V = aq(c.R.data(), nullptr, nullptr, dV.data(), &A);
  EXPECT_EQ(A[1], 0.0);  // bonded O-H1, excluded by mv = 0
  // Diagonal of O: "u2" shifted by the "c2" of its two bonds' "ub" rows.
  double diag = 0.7;
  for (int h = 1; h <= 2; ++h) {
    double r = 0.0, peak[3];
    for (int k = 0; k < 3; ++k) r += (c.R[3 * h + k] - c.R[k]) * (c.R[3 * h + k] - c.R[k]);
    // The exponent, distance and factor 0.3 come from the "O 1 H" row of "ub", and 9.5 is the mean
    // of the two "r0" values 9.0 and 10.0. Only the value peak[0] is used.
    mm_radial_peak(peak, std::sqrt(r), 1.2, 1.9, 9.5, 0);
    diag += 0.3 * peak[0];
  }
  EXPECT_NEAR(A[0], diag, 1e-15);
  expect_matrix_near(dV, jacobian([&](const double* x) { return aq(x, nullptr, nullptr, nullptr, nullptr); }, c.R, c.n), 1e-8, "d(Aq)/dR");
  check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
    const Vec v = aq(x, g, h, nullptr, nullptr);
    for (int i = 0; i < c.n; ++i) *e += 0.5 * q[i] * v[i];
  }, c.R, "charge matrix");
  // Parallel corrections plus the bare 1/r sum give A q and its gradient.
  Vec gs(n3, 0.0);
  aq(c.R.data(), gs.data(), nullptr, nullptr, nullptr);
  for (int nodes = 1; nodes <= 3; ++nodes) {
    // Both parallel calls add to these arrays, so they are zeroed once for each node count and not
    // for each node.
    Vec Vp(c.n, 0.0), g(n3, 0.0), phip(c.n, 0.0), gphi(n3, 0.0);
    for (int node = 0; node < nodes; ++node) {
      mm_eval_charge_corrections_parallel(Vp.data(), g.data(), q.data(), c.R.data(), c.groups.data(), L, c.d, c.n, nodes, node);
      mm_eval_potential_shifts_parallel(phip.data(), gphi.data(), q.data(), c.R.data(), c.groups.data(), L, c.d, c.n, nodes, node);
    }
    // The bare sum runs once, after all the nodes, and covers every pair including the bonds. As
    // the matrix entry of a bonded O-H is zero, the corrections have to take 1/r away again there.
    for (int i = 0; i < c.n; ++i)
      for (int l = 0; l < i; ++l) {
        double b[kMmPairBlock];
        mm_kernel_coulomb(b, c.R.data() + 3 * l, c.R.data() + 3 * i, 1);
        Vp[l] += q[i] * b[0];
        Vp[i] += q[l] * b[0];
        // The weight is the whole product of the charges: the factor 1/2 of the energy is used up
        // by the two equal matrix entries of a pair. The atoms go in as l, i, the order used for
        // the kernel, since swapping them would turn the gradient round.
        mm_add_pair_block(nullptr, g.data(), nullptr, b, q[l] * q[i], l, i, 1);
      }
    expect_matrix_near(Vp, V, 1e-13, "parallel A q");
    expect_matrix_near(g, gs, 1e-13, "parallel charge gradient");
    expect_matrix_near(phip, phi, 1e-14, "parallel shifts");
    Vec gser(n3, 0.0);
    shifts(c.R.data(), gser.data(), nullptr, nullptr);
    expect_matrix_near(gphi, gser, 1e-14, "parallel shift gradient");
  }
}

TEST(MmChargeFamilies, PopulationDispersion) {
  ClusterMmTerms c(kChargeModel);
  ASSERT_NE(c.d, nullptr);
  const MmNeighbours L = c.lists();
  const int n3 = 15;
  const Vec p{0.3, -0.2, 0.15, 0.4, -0.35};
  auto dp = [&](const double* x, double* g, double* h, double* dV) {
    Vec D(15);
    mm_build_population_dispersion_matrix(D.data(), g, h, dV, p.data(), x, c.groups.data(), L, c.d, c.n);
    Vec V(c.n, 0.0);
    for (int i = 0; i < c.n; ++i)
      for (int l = 0; l < c.n; ++l) V[i] += D[i >= l ? i * (i + 1) / 2 + l : l * (l + 1) / 2 + i] * p[l];
    return V;
  };
  Vec dV(n3 * c.n, 0.0);
  const Vec V = dp(c.R.data(), nullptr, nullptr, dV.data());
  expect_matrix_near(dV, jacobian([&](const double* x) { return dp(x, nullptr, nullptr, nullptr); }, c.R, c.n), 1e-8, "d(Dp)/dR");
  check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
    const Vec v = dp(x, g, h, nullptr);
    for (int i = 0; i < c.n; ++i) *e += 0.5 * p[i] * v[i];
  }, c.R, "dispersion");
  double e_serial = 0.0;
  for (int i = 0; i < c.n; ++i) e_serial += 0.5 * p[i] * V[i];
  Vec gs(n3, 0.0);
  dp(c.R.data(), gs.data(), nullptr, nullptr);
  Vec x(c.n);
  // The parallel route works with populations already multiplied by the "c6" of their type, 4.0
  // for O and 2.5 for H, while the serial matrix contains these factors.
  for (int i = 0; i < c.n; ++i) x[i] = (c.groups[i] == 1 ? 4.0 : 2.5) * p[i];
  for (int nodes = 1; nodes <= 4; ++nodes) {
    Vec Vp(c.n, 0.0), g(n3, 0.0);
    for (int node = 0; node < nodes; ++node) {
      mm_eval_dispersion_corrections_parallel(Vp.data(), g.data(), x.data(), c.R.data(), c.groups.data(), L, c.d, c.n, nodes, node);
      // The all-pairs sum gets neither types nor model, so whatever depends on them must come from
      // the corrections; only the two together match the serial matrix.
      mm_eval_dispersion_all_pairs_parallel(Vp.data(), g.data(), x.data(), c.R.data(), c.n, nodes, node);
    }
    double e = 0.0;
    // Vp is the potential on x and not on p, so it can't be compared with V directly. The energy
    // 0.5 * x . Vp is the quantity both routes share.
    for (int i = 0; i < c.n; ++i) e += 0.5 * x[i] * Vp[i];
    EXPECT_NEAR(e, e_serial, 1e-14 * std::max(1.0, std::fabs(e_serial))) << nodes;
    expect_matrix_near(g, gs, 1e-13, "parallel dispersion gradient");
  }
}

// ------------------------------------------------ angle-dependent atom terms
// kModel with further rows: a leading "qcb" group goes before the "cb" rows
// (kinds stand in their order), the rest at the end.
std::string atom_term_model(const std::string& rows) {
  std::string text(kModelMmTerms), tail = rows;
  if (rows.rfind("qcb", 0) == 0) {
    // The search doesn't stop at "qcb {", because its third letter is followed by no space after
    // "qc".
    const size_t end = rows.find("qc {");
    text.insert(text.find("cb { a o m }"), rows.substr(0, end));
    tail = rows.substr(end);
  }
  text.insert(text.find("$end"), tail);
  return text;
}

TEST(MmAngleAtomTerms, IncrementsAndDerivatives) {
  const std::string rows =
      "uc { c0 c1 c2 c3 da db m }\n H 1 O 1 H 0.2 -0.3 0.4 0.1 0.7 0.0 0\n H 0 O 1 H 0.1 0.2 -0.1 0.05 0.6 0.4 -1\n"
      "usc { c0 c1 c2 c3 da db m }\n H 1 O 1 H -0.1 0.3 0.2 0.0 0.3 0.0 -1\n H 0 O 1 H 0.3 0.1 0.2 -0.2 0.9 -0.5 0\n";
  const std::string text = atom_term_model(rows);
  ClusterMmTerms c(text.c_str());
  ASSERT_NE(c.d, nullptr);
  const MmNeighbours L = c.lists();
  const int n3 = 15;
  // Kind 0 selects the "uc" rows and kind 1 the "usc" rows. The two groups have different
  // coefficients, so reading the wrong one would change the numbers.
  for (int kind : {0, 1}) {
    auto inc = [&](const double* x, double* g, double* h, double* dy, const double* w) {
      Vec y(c.n, 0.0);
      mm_eval_angle_atom_terms(y.data(), g, h, dy, w, x, c.groups.data(), L, c.d, c.n, kind);
      return y;
    };
    Vec dy(n3 * c.n, 0.0);
    const Vec y = inc(c.R.data(), nullptr, nullptr, dy.data(), nullptr);
    double sum = 0.0;
    for (double v : y) sum += std::fabs(v);
    // Keeps the comparisons below from passing on increments that are all zero.
    EXPECT_GT(sum, 1e-2) << kind;
    expect_matrix_near(dy, jacobian([&](const double* x) { return inc(x, nullptr, nullptr, nullptr, nullptr); }, c.R, c.n),
                       1e-8, "dy/dR");
    check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
      const Vec v = inc(x, g, h, nullptr, kPotential.data());
      for (int i = 0; i < c.n; ++i) *e += kPotential[i] * v[i];
    }, c.R, kind ? "usc" : "uc");
    // The node-parallel shares add up to the whole.
    Vec total(c.n, 0.0);
    // No clearing between the nodes: unlike the parallel coordination sums, this call adds its
    // share to the array it gets.
    for (int node = 0; node < 3; ++node)
      mm_eval_angle_atom_terms(total.data(), nullptr, nullptr, nullptr, nullptr, c.R.data(), c.groups.data(), L, c.d, c.n,
                               kind, 3, node);
    expect_matrix_near(total, y, 1e-15, "parallel increments");
  }
}

TEST(MmAngleAtomTerms, WeightsOfTheThreeAtoms) {
  // da = 0: only the centre, by W; da = 1, db = 1: A +W and F -W, whichever
  // order the row's outer types are written in.
  const std::string centre = "uc { c0 m }\n H 1 O 1 H 0.5 -1\n";
  ClusterMmTerms c(atom_term_model(centre).c_str());
  ASSERT_NE(c.d, nullptr);
  Vec y(c.n, 0.0);
  mm_eval_angle_atom_terms(y.data(), nullptr, nullptr, nullptr, nullptr, c.R.data(), c.groups.data(), c.lists(), c.d, c.n, 0);
  EXPECT_NEAR(y[0], 0.5, 1e-15);
  // Exact zeros: with the weight on the centre alone, no outer atom may receive even a rounding
  // remainder.
  for (int i = 1; i < c.n; ++i) EXPECT_EQ(y[i], 0.0);
  // With da = 1 and db = 0 the constant 0.5 leaves the centre and goes in full to each of the two
  // bonded H.
  const std::string outer = "uc { c0 da db m }\n H 1 O 1 H 0.5 1 0 -1\n";
  ClusterMmTerms o(atom_term_model(outer).c_str());
  ASSERT_NE(o.d, nullptr);
  Vec z(o.n, 0.0);
  mm_eval_angle_atom_terms(z.data(), nullptr, nullptr, nullptr, nullptr, o.R.data(), o.groups.data(), o.lists(), o.d, o.n, 0);
  EXPECT_NEAR(z[0], 0.0, 1e-15);
  EXPECT_NEAR(z[1], 0.5, 1e-15);
  EXPECT_NEAR(z[2], 0.5, 1e-15);
}

// ------------------------------------------------------- angle charge flux
TEST(MmAngleChargeFlux, RightAngleAndDerivatives) {
  // O with two H at 90 degrees, only c2 = 1, db = 0: O -0.5, each H +0.25.
  const std::string right = "qcb { a o }\n O 1 H 0 0\nqc { c2 db m }\n H 1 O 1 H 1.0 0.0 0\n";
  ClusterMmTerms c(atom_term_model(right).c_str());
  ASSERT_NE(c.d, nullptr);
  Vec R = c.R;
  // Moves H1 along x and H2 along y from O, with unequal lengths of 1.8 and 1.7. Their charges
  // must still be equal, because the arm rows have a zero exponent and so no dependence on length.
  // H3 and H4 stay in place but have no rows in this model.
  for (int k = 0; k < 3; ++k) R[3 + k] = R[k] + (k == 0 ? 1.8 : 0.0), R[6 + k] = R[k] + (k == 1 ? 1.7 : 0.0);
  Vec q(c.n, 0.0);
  mm_eval_angle_charge_flux(q.data(), nullptr, nullptr, nullptr, nullptr, R.data(), c.groups.data(), c.lists(), c.d, c.n);
  EXPECT_NEAR(q[0], -0.5, 1e-15);
  EXPECT_NEAR(q[1], 0.25, 1e-15);
  EXPECT_NEAR(q[2], 0.25, 1e-15);
  // Radial and antisymmetric forms with reversed rows: derivatives and the
  // conserved total.
  const std::string rows =
      "qcb { a o }\n O 1 H 1.1 1.8\n O 0 H 0.7 2.4\n"
      "qc { c0 c1 c2 c3 db c0r c1r c2r c3r ar m }\n H 1 O 1 H 0.2 -0.5 0.4 0.1 0.0 0.3 0.2 -0.1 0.2 0.8 2\n"
      " H 0 O 1 H 0.1 0.3 -0.2 0.1 0.4 0.5 0 0 0 0.9 1\n";
  ClusterMmTerms f(atom_term_model(rows).c_str());
  ASSERT_NE(f.d, nullptr);
  const MmNeighbours L = f.lists();
  const int n3 = 15;
  auto flux = [&](const double* x, double* dq) {
    Vec qq(f.n, 0.0);
    mm_eval_angle_charge_flux(qq.data(), dq, nullptr, nullptr, nullptr, x, f.groups.data(), L, f.d, f.n);
    return qq;
  };
  Vec dq(n3 * f.n, 0.0);
  const Vec q0 = flux(f.R.data(), dq.data());
  double total = 0.0, size = 0.0;
  // The signed sum tests conservation, and the sum of magnitudes shows that charge really moved.
  for (double v : q0) total += v, size += std::fabs(v);
  EXPECT_NEAR(total, 0.0, 1e-15);
  EXPECT_GT(size, 1e-2);
  expect_matrix_near(dq, jacobian([&](const double* x) { return flux(x, nullptr); }, f.R, f.n), 1e-8, "dq/dR");
  check_derivatives_mm_terms([&](double* e, double* g, double* h, const double* x) {
    // The energy comes from the forward flux and the derivatives from the backward call, so a
    // mismatch between the two modes fails the check.
    const Vec v = flux(x, nullptr);
    for (int i = 0; i < f.n; ++i) *e += kPotential[i] * v[i];
    mm_eval_angle_charge_flux(nullptr, nullptr, g, h, kPotential.data(), x, f.groups.data(), L, f.d, f.n);
  }, f.R, "angle charge flux");
  // Exchanging the two bonded H (the antisymmetric flux turns round with the
  // arms; the mixed rows follow their link values) exchanges their charges.
  // Between outer atoms of one type "db" is 0: its direction would follow the
  // atom order.
  Vec swapped_R = f.R;
  // Only coordinates are exchanged. Both atoms are bonded to O alone and have the same type, so
  // the neighbour lists and matched rows remain valid without a rebuild.
  for (int k = 0; k < 3; ++k) std::swap(swapped_R[3 + k], swapped_R[6 + k]);
  const Vec qs = flux(swapped_R.data(), nullptr);
  EXPECT_NEAR(qs[0], q0[0], 1e-14);
  EXPECT_NEAR(qs[1], q0[2], 1e-14);
  EXPECT_NEAR(qs[2], q0[1], 1e-14);
}

}  // namespace
}  // namespace kelvane
