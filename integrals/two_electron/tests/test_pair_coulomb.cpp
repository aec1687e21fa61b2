// Coulomb interaction of primitive-pair lists.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/primitives/hermite.h"
#include "runtime/build_options.h"
#include "test_pair_support.h"

namespace kelvane {
namespace {

using namespace pair_testing;

class PairCoulomb : public PairKernelTest {};

std::vector<double> snapshot(const PairListHandle& h, bool second) {
  std::vector<double> v;
  for (int k = 0; k < h.count; ++k) {
    const double* a = second ? h.list[k].second_area : h.list[k].first_area;
    v.insert(v.end(), a, a + prim_hermite_length(h.list[k].max_order));
  }
  return v;
}

bool bitwise_equal(const std::vector<double>& x, const std::vector<double>& y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

TEST_F(PairCoulomb, TwoSRecordsFollowTheClosedForm) {
  auto S1 = build({{0, {0.7}, {1.0}}}, false);
  auto S2 = build({{0, {1.3}, {1.0}}}, false);
  for (double d : {0.0, 1.7}) {
    const Atom a{&S1->block, {0, 0, 0}}, c{&S2->block, {0, d, 0}};
    PairListHandle P = density_list(a, a, nullptr, 0.0), Q = density_list(c, c, nullptr, 0.0);
    P.list[0].first_area[0] = 1.0;
    Q.list[0].first_area[0] = 1.0;
    eri_pair_list_coulomb(P.list, Q.list, 1, 1, 1, 0, 0.0);
    const double pp = 1.4, pq = 2.6, alpha = pp * pq / (pp + pq);
    const double x = alpha * d * d;
    const double F0 = x == 0 ? 1.0 : 0.5 * std::sqrt(M_PI / x) * std::erf(std::sqrt(x));
    const double expected = P.list[0].prefactor * Q.list[0].prefactor * std::sqrt(alpha) * F0 / (2 * std::pow(M_PI, 2.5));
    EXPECT_NEAR(P.list[0].second_area[0], expected, 1e-14 * expected);
    EXPECT_NEAR(Q.list[0].second_area[0], expected, 1e-14 * expected);
    release(Q);
    release(P);
  }
}

TEST_F(PairCoulomb, SourcesRestoredBitwiseAndSamePairLeavesQAlone) {
  auto X = spd_atom();
  auto Y = sp_atom();
  const Atom a{&X->block, {0.2, 0.1, -0.3}}, b{&Y->block, {-0.9, 0.6, 0.4}};
  std::vector<double> D(static_cast<size_t>(X->block.nfunc) * Y->block.nfunc);
  for (size_t k = 0; k < D.size(); ++k) D[k] = std::sin(1.0 + k);
  PairListHandle P = density_list(a, b, D.data(), 0.0), Q = density_list(a, b, D.data(), 0.0);
  for (int k = 0; k < Q.count; ++k)  // Q's potentials hold earlier values
    for (int t = 0; t < prim_hermite_length(Q.list[k].max_order); ++t) Q.list[k].second_area[t] = std::cos(t + k);
  const auto p_rho = snapshot(P, false), q_rho = snapshot(Q, false), q_phi = snapshot(Q, true);
  eri_pair_list_coulomb(P.list, Q.list, P.count, Q.count, 1, 1, 1e-14);
  EXPECT_TRUE(bitwise_equal(snapshot(P, false), p_rho));
  EXPECT_TRUE(bitwise_equal(snapshot(Q, false), q_rho));
  EXPECT_TRUE(bitwise_equal(snapshot(Q, true), q_phi));
  // Both directions: the earlier content of Q's potentials is kept.
  const auto p_phi = snapshot(P, true);
  eri_pair_list_coulomb_mutual(P.list, Q.list, P.count, Q.count, 1, 1, 1e-14);
  const auto p_after = snapshot(P, true), q_after = snapshot(Q, true);
  for (size_t t = 0; t < p_after.size(); ++t) EXPECT_NEAR(q_after[t] - q_phi[t], p_after[t] - p_phi[t], 1e-13);
  release(Q);
  release(P);
}

// Each side of one call sees the same interaction energy (the sign of odd
// orders sits on the source side).
TEST_F(PairCoulomb, BothDirectionsGiveOneInteraction) {
  auto X = spd_atom();
  auto Z = spd_atom(1.3);
  auto Y = sp_atom();
  const Atom a{&X->block, {0.2, 0.1, -0.3}}, b{&Y->block, {-0.9, 0.6, 0.4}}, c{&Z->block, {0.5, -1.1, 0.8}},
      d{&X->block, {1.2, 0.3, 0.1}};
  std::vector<double> Dab(static_cast<size_t>(a.basis->nfunc) * b.basis->nfunc), Dcd(static_cast<size_t>(c.basis->nfunc) * d.basis->nfunc);
  for (size_t k = 0; k < Dab.size(); ++k) Dab[k] = std::sin(0.3 + 1.7 * k);
  for (size_t k = 0; k < Dcd.size(); ++k) Dcd[k] = std::cos(0.2 + 2.3 * k);
  PairListHandle P = density_list(a, b, Dab.data(), 0.0), Q = density_list(c, d, Dcd.data(), 0.0);
  eri_pair_list_coulomb_mutual(P.list, Q.list, P.count, Q.count, 1, 1, 0.0);
  const double ep = hermite_energy(P), eq = hermite_energy(Q);
  EXPECT_NEAR(ep, eq, 1e-12 * std::fabs(ep));
  EXPECT_GT(std::fabs(ep), 1e-3);
  release(Q);
  release(P);
}

TEST_F(PairCoulomb, ScreeningEdgeEmptyListsAndCoincidentCentres) {
  auto S1 = build({{0, {0.7}, {1.0}}}, false);
  auto P1 = build({{1, {0.9}, {1.0}}}, false);
  const Atom s{&S1->block, {0.3, 0.3, 0.3}}, p{&P1->block, {0.3, 0.3, 0.3}};
  PairListHandle P = density_list(p, s, nullptr, 0.0), Q = density_list(s, s, nullptr, 0.0);
  ASSERT_EQ(P.list[0].max_order, 1);
  Q.list[0].first_area[0] = 1.0;
  const double pp = P.list[0].exponent_sum, pq = Q.list[0].exponent_sum;
  const double estimate = std::fabs(std::sqrt(pp * pq / (pp + pq)) * P.list[0].prefactor * Q.list[0].prefactor);
  eri_pair_list_coulomb(P.list, Q.list, 1, 1, 1, 1, std::nextafter(estimate, INFINITY));
  EXPECT_EQ(P.list[0].second_area[0], 0.0);  // screened out
  eri_pair_list_coulomb(P.list, Q.list, 1, 1, 1, 1, estimate);
  EXPECT_GT(P.list[0].second_area[0], 0.0);  // equal estimate is computed
  for (int t = 1; t < 4; ++t) EXPECT_EQ(P.list[0].second_area[t], 0.0);  // R(1,0,0) = 0 at X = 0
  const auto before = snapshot(P, true);
  eri_pair_list_coulomb(P.list, nullptr, 1, 0, 1, 0, 0.0);
  eri_pair_list_coulomb_mutual(nullptr, Q.list, 0, 1, 1, 1, 0.0);
  EXPECT_TRUE(bitwise_equal(snapshot(P, true), before));
  release(Q);
  release(P);
}

// One list passed as both arguments would read densities whose odd orders
// are flipped half-way; the kernels refuse it.
TEST_F(PairCoulomb, OneListAsBothArgumentsStopsTheRun) {
  auto X = sp_atom();
  const Atom a{&X->block, {0, 0, 0}}, b{&X->block, {0.5, 0, 0}};
  std::vector<double> D(static_cast<size_t>(X->block.nfunc) * X->block.nfunc, 0.1);
  PairListHandle P = density_list(a, b, D.data(), 0.0);
  run_fatal_stop_hook = throw_fatal_stop;
  for (int mode = 0; mode < 3; ++mode) {
    testing::internal::CaptureStdout();
    bool stopped = false;
    try {
      if (mode == 0) eri_pair_list_coulomb(P.list, P.list, P.count, P.count, 1, 1, 0.0);
      if (mode == 1) eri_pair_list_coulomb_mutual(P.list, P.list, P.count, P.count, 1, 0, 0.0);
      if (mode == 2) eri_pair_list_coulomb(P.list + 1, P.list, P.count - 1, P.count, 1, 1, 0.0);  // shared records
    } catch (const FatalStop&) {
      stopped = true;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(stopped) << mode;
    EXPECT_NE(out.find("the two primitive-pair lists are one list"), std::string::npos) << out;
  }
  run_fatal_stop_hook = nullptr;
  release(P);
}

// p and d functions are derivatives of s Gaussians with respect to their
// centre: x e^{-a r_A^2} = (1/2a) d/dA_x e^{-a r_A^2} and
// (2z^2 - x^2 - y^2) e^{-a r_A^2} = (2 D_zz - D_xx - D_yy) e^{-a r_A^2} / (4a^2).
// Interactions of p and d densities on both sides must agree with
// differences of s-only interactions.
TEST_F(PairCoulomb, HigherMomentaAgreeWithDerivativesOfSInteractions) {
  const double aA = 0.8, aC = 0.6;
  auto sA = build({{0, {aA}, {1.0}}}, false);
  auto pA = build({{1, {aA}, {1.0}}}, false);
  auto dA = build({{2, {aA}, {1.0}}}, false);
  auto sC = build({{0, {aC}, {1.0}}}, false);
  auto pC = build({{1, {aC}, {1.0}}}, false);
  auto sB = build({{0, {1.2}, {1.0}}}, false);
  auto sD = build({{0, {1.5}, {1.0}}}, false);
  const double A[3] = {0.1, 0.2, -0.3}, B[3] = {0.9, -0.4, 0.5}, C[3] = {-0.6, 1.0, 0.8}, Dc[3] = {0.3, 0.7, -1.1};
  const Atom b{&sB->block, {B[0], B[1], B[2]}}, d{&sD->block, {Dc[0], Dc[1], Dc[2]}};
  const double one = 1.0;
  // s energy with A and C displaced
  auto e_s = [&](const double* dA_, const double* dC_) {
    const Atom a{&sA->block, {A[0] + dA_[0], A[1] + dA_[1], A[2] + dA_[2]}};
    const Atom c{&sC->block, {C[0] + dC_[0], C[1] + dC_[1], C[2] + dC_[2]}};
    return pair_energy(a, b, &one, c, d, &one);
  };
  // normalisation of the spherical components m = 0 (z; 2z^2 - x^2 - y^2)
  auto self_overlap = [](const AtomBasis* basis, int f) {
    const double o[3] = {0, 0, 0};
    std::vector<double> S(static_cast<size_t>(basis->nfunc) * basis->nfunc);
    oei_kernel_overlap(S.data(), basis, basis, o, o, 0.0);
    return S[f * basis->nfunc + f];
  };
  const double fpA = std::sqrt(self_overlap(&pA->block, 0) * 4 * aA / std::pow(M_PI / (2 * aA), 1.5));
  const double fpC = std::sqrt(self_overlap(&pC->block, 0) * 4 * aC / std::pow(M_PI / (2 * aC), 1.5));
  const double bA = 2 * aA;
  const double fdA = std::sqrt(self_overlap(&dA->block, 0) * bA * bA / (3 * std::pow(M_PI / bA, 1.5)));
  const double zero[3] = {0, 0, 0};

  const double h = 1e-4;
  const double up[3] = {0, 0, h}, dn[3] = {0, 0, -h};
  const double dEdAz = (e_s(up, zero) - e_s(dn, zero)) / (2 * h);
  const double dEdCz = (e_s(zero, up) - e_s(zero, dn)) / (2 * h);
  const double d2 = (e_s(up, up) - e_s(up, dn) - e_s(dn, up) + e_s(dn, dn)) / (4 * h * h);
  const double pz[3] = {1, 0, 0};
  const Atom pa{&pA->block, {A[0], A[1], A[2]}}, pc{&pC->block, {C[0], C[1], C[2]}};
  const Atom sa{&sA->block, {A[0], A[1], A[2]}}, sc{&sC->block, {C[0], C[1], C[2]}};
  EXPECT_NEAR(pair_energy(pa, b, pz, sc, d, &one), fpA / (2 * aA) * dEdAz, 1e-8);
  EXPECT_NEAR(pair_energy(sa, b, &one, pc, d, pz), fpC / (2 * aC) * dEdCz, 1e-8);
  EXPECT_NEAR(pair_energy(pa, b, pz, pc, d, pz), fpA * fpC / (4 * aA * aC) * d2, 1e-6);

  const double g = 1e-3;
  double second[3];
  for (int x = 0; x < 3; ++x) {
    double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    u[x] = g;
    v[x] = -g;
    second[x] = (e_s(u, zero) - 2 * e_s(zero, zero) + e_s(v, zero)) / (g * g);
  }
  const double d0[5] = {1, 0, 0, 0, 0};
  const Atom da{&dA->block, {A[0], A[1], A[2]}};
  EXPECT_NEAR(pair_energy(da, b, d0, sc, d, &one), fdA / (4 * aA * aA) * (2 * second[2] - second[0] - second[1]),
              1e-6);
}

TEST_F(PairCoulomb, CoulombMatrixIsSymmetricInTheTwoDensities) {
  auto X = spd_atom();
  auto Y = sp_atom();
  const std::vector<Atom> atoms = {{&X->block, {0, 0, 0}}, {&Y->block, {1.4, 0.3, -0.5}}, {&X->block, {-0.7, 1.2, 0.6}}};
  const int n = function_offsets(atoms).back();
  const std::vector<double> D1 = symmetric_matrix(n, 3), D2 = symmetric_matrix(n, 5);
  const std::vector<double> J1 = coulomb_matrix(atoms, D1, 0.0), J2 = coulomb_matrix(atoms, D2, 0.0);
  const double e12 = trace_product(D1, J2), e21 = trace_product(D2, J1);
  EXPECT_NEAR(e12, e21, 1e-11 * std::fabs(e12));
  // translating the molecule changes nothing
  std::vector<Atom> moved = atoms;
  for (Atom& a : moved) {
    a.centre[0] += 0.37;
    a.centre[2] -= 1.1;
  }
  const std::vector<double> J1m = coulomb_matrix(moved, D1, 0.0);
  for (size_t k = 0; k < J1.size(); ++k) EXPECT_NEAR(J1m[k], J1[k], 1e-12);
  // positive definite Coulomb metric: (D|D) > 0
  EXPECT_GT(trace_product(D1, J1), 0.0);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

using namespace pair_testing;

// Every area of both lists after one call, in list order.
std::vector<double> all_areas(const PairListHandle& h, int sets) {
  std::vector<double> v;
  for (int k = 0; k < h.count; ++k) {
    const int64_t n = sets * static_cast<int64_t>(prim_hermite_length(h.list[k].max_order));
    v.insert(v.end(), h.list[k].first_area, h.list[k].first_area + n);
    v.insert(v.end(), h.list[k].second_area, h.list[k].second_area + n);
  }
  return v;
}

// A list of the pair (a, b) with `sets` density and potential vectors filled
// with reproducible values (the potentials start non-zero: the kernels add).
PairListHandle filled_list(const Atom& a, const Atom& b, int sets, double seed) {
  PairListHandle h = density_list(a, b, nullptr, 0.0, 0, sets, sets);
  for (int k = 0; k < h.count; ++k) {
    const int64_t n = sets * static_cast<int64_t>(prim_hermite_length(h.list[k].max_order));
    for (int64_t t = 0; t < n; ++t) {
      h.list[k].first_area[t] = std::sin(seed + 0.37 * t + 1.3 * k);
      h.list[k].second_area[t] = 0.01 * std::cos(seed + 0.11 * t + 0.7 * k);
    }
  }
  return h;
}

// The first areas of a list, in list order.
std::vector<double> densities(const PairListHandle& h, int sets) {
  std::vector<double> v;
  for (int k = 0; k < h.count; ++k)
    v.insert(v.end(), h.list[k].first_area,
             h.list[k].first_area + sets * static_cast<int64_t>(prim_hermite_length(h.list[k].max_order)));
  return v;
}

// The screening estimate of the record pairs of the lists (a, b) and (c, d)
// at the given fraction of their sorted values, to put a threshold on.
double screening_estimate(const Atom& a, const Atom& b, const Atom& c, const Atom& d, int sets, double fraction) {
  PairListHandle P = filled_list(a, b, sets, 0.3), Q = filled_list(c, d, sets, 1.9);
  std::vector<double> estimates;
  for (int i = 0; i < P.count; ++i)
    for (int k = 0; k < Q.count; ++k) {
      const double pp = P.list[i].exponent_sum, pq = Q.list[k].exponent_sum;
      estimates.push_back(std::fabs(std::sqrt(pp * pq / (pp + pq)) * P.list[i].prefactor * Q.list[k].prefactor));
    }
  std::sort(estimates.begin(), estimates.end());
  release(Q);
  release(P);
  return estimates[static_cast<size_t>(fraction * estimates.size())];
}

// The bases of one pair of lists: P on atoms a and b, Q on c and d.
struct ListCase {
  const AtomBasis *a, *b, *c, *d;
};

// Calls run(P, Q, sets, threshold, same_pair) on fresh filled lists of every
// case (C = D: one coincident pair), each set count of set_counts, thresholds 0,
// 1e-11, the estimate at `fraction` of the record pairs' sorted estimates
// (exactly met) and just above it, and both flag values; makes(P, Q, sets)
// makes the lists again for a run that needs more copies.
template <class Run>
void for_each_setting(const std::vector<ListCase>& cases, double fraction, Run run,
                      std::initializer_list<int> set_counts = {1, 3}) {
  for (size_t n = 0; n < cases.size(); ++n) {
    const ListCase& cs = cases[n];
    const Atom a{cs.a, {0.2, 0.1, -0.3}}, b{cs.b, {-0.9, 0.6, 0.4}}, c{cs.c, {0.5, -1.1, 0.8}},
        d{cs.d, {0.5, -1.1, 0.8}};
    for (int sets : set_counts) {
      const double cut = screening_estimate(a, b, c, d, sets, fraction);
      for (double threshold : {0.0, 1e-11, cut, std::nextafter(cut, INFINITY)})
        for (int same_pair : {0, 1}) {
          SCOPED_TRACE(testing::Message() << "case " << n << " sets " << sets << " threshold " << threshold
                                          << " same_pair " << same_pair);
          const auto make = [&](PairListHandle& P, PairListHandle& Q) {
            P = filled_list(a, b, sets, 0.3);
            Q = filled_list(c, d, sets, 1.9);
          };
          run(make, sets, threshold, same_pair);
        }
    }
  }
}

std::unique_ptr<OwnedBasis> spdf_atom() {
  return build({{0, {6.1, 1.2, 0.31}, {0.4, 0.5, 0.3}},
                {0, {1.2, 0.31}, {-0.3, 1.0}},
                {1, {2.2, 0.5}, {0.6, 0.5}},
                {2, {0.8}, {1.0}},
                {3, {1.4, 0.55}, {0.5, 0.6}}});
}

// The reference arithmetic's batched kernel against the one-pair-at-a-time
// loop: every area of both lists bit for bit, over s to f shells with
// general contraction, one and three density sets, both flag values, and
// thresholds that cut the record pairs at an estimate exactly met and just
// missed; twice over the same lists (the potentials accumulate).
TEST_F(PairCoulomb, BatchedKernelGivesTheReferenceBits) {
  auto X = spd_atom();
  auto Y = sp_atom();
  auto H = hydrogen_sto3g();
  auto F = spdf_atom();
  const std::vector<ListCase> cases = {
      {&F->block, &F->block, &F->block, &Y->block},  // f on both lists, orders up to 12
      {&H->block, &H->block, &H->block, &H->block},  // s only: the order-0 branch
      {&Y->block, &H->block, &F->block, &X->block},
      {&X->block, &F->block, &H->block, &Y->block},
  };
  for_each_setting(cases, 0.5, [](const auto& make, int sets, double threshold, int same_pair) {
    PairListHandle P1, Q1, P2, Q2;
    make(P1, Q1);
    make(P2, Q2);
    const auto before = all_areas(P1, sets);
    for (int round = 0; round < 2; ++round) {
      eri_pair_list_coulomb_reference(P1.list, Q1.list, P1.count, Q1.count, sets, same_pair, threshold);
      eri_pair_list_coulomb_form(-1, P2.list, Q2.list, P2.count, Q2.count, sets, same_pair, threshold);
      EXPECT_TRUE(bitwise_equal(all_areas(P1, sets), all_areas(P2, sets)));
      EXPECT_TRUE(bitwise_equal(all_areas(Q1, sets), all_areas(Q2, sets)));
      if (threshold == 0.0) {
        EXPECT_FALSE(bitwise_equal(all_areas(P2, sets), before));  // work was done
      }
    }
    release(Q2);
    release(P2);
    release(Q1);
    release(P1);
  });
}

// The default arithmetic's lane kernel against the one-pair-at-a-time loop,
// over the orders of both sides (s to f, with records of orders past the
// lanes on either side), lists of one record to blocks of eight with tails,
// thresholds that drop some record pairs (an estimate exactly met and just
// missed), one to five sets and both flag values: its forms agree bit for
// bit, each area agrees with the reference to rounding (a record pair kept
// or dropped otherwise would show far above it), the densities are left as
// they were, and with same_pair so are Q's potentials. The entries give the
// reference bits under the reference arithmetic, else the lane kernel's.
TEST_F(PairCoulomb, LaneKernelAgreesWithTheReferenceAndItsFormsBitForBit) {
  auto X = spd_atom();
  auto Y = sp_atom();
  auto H = hydrogen_sto3g();
  auto S = build({{0, {0.9}, {1.0}}}, false);  // one primitive: one-record lists
  auto D = build({{2, {1.1, 0.4}, {0.6, 0.5}}}, false);
  auto F = spdf_atom();
  const std::vector<ListCase> cases = {
      {&X->block, &X->block, &X->block, &Y->block},  // orders 0-4 on P, 0-3 on Q: groups with tails
      {&D->block, &D->block, &D->block, &D->block},  // order 4 against order 4: the largest lane tables
      {&H->block, &H->block, &S->block, &S->block},  // s only; Q of one record
      {&S->block, &S->block, &X->block, &Y->block},  // P of one record
      {&F->block, &Y->block, &X->block, &H->block},  // orders past the lanes on P
      {&Y->block, &H->block, &F->block, &F->block},  // and on Q (every record pair one table)
      {&F->block, &F->block, &D->block, &X->block},  // dozens of records per order: blocks and tails
  };
  for_each_setting(cases, 1.0 / 3, [](const auto& make, int sets, double threshold, int same_pair) {
    PairListHandle P1, Q1;
    make(P1, Q1);
    const auto p_before = all_areas(P1, sets), q_before = all_areas(Q1, sets);
    eri_pair_list_coulomb_reference(P1.list, Q1.list, P1.count, Q1.count, sets, same_pair, threshold);
    const auto p_ref = all_areas(P1, sets), q_ref = all_areas(Q1, sets);
    release(Q1);
    release(P1);
    double scale = 0.0;
    for (size_t k = 0; k < p_ref.size(); ++k) scale = std::max(scale, std::fabs(p_ref[k] - p_before[k]));
    for (size_t k = 0; k < q_ref.size(); ++k) scale = std::max(scale, std::fabs(q_ref[k] - q_before[k]));
    if (threshold == 0.0) {
      EXPECT_GT(scale, 0.0);
    }
    // forms 0-2, then the two entries
    std::vector<double> p_lanes, q_lanes;
    for (int run = 0; run < 5; ++run) {
      PairListHandle P, Q;
      make(P, Q);
      if (run < 3) eri_pair_list_coulomb_form(run, P.list, Q.list, P.count, Q.count, sets, same_pair, threshold);
      if (run == 3) eri_pair_list_coulomb(P.list, Q.list, P.count, Q.count, sets, same_pair, threshold);
      if (run == 4) eri_pair_list_coulomb_mutual(P.list, Q.list, P.count, Q.count, sets, 1 - same_pair, threshold);
      const auto p = all_areas(P, sets), q = all_areas(Q, sets);
      const auto p_rho = densities(P, sets), q_rho = densities(Q, sets);
      release(Q);
      release(P);
      make(P, Q);  // the densities as they were
      EXPECT_TRUE(bitwise_equal(p_rho, densities(P, sets)));
      EXPECT_TRUE(bitwise_equal(q_rho, densities(Q, sets)));
      release(Q);
      release(P);
      ASSERT_EQ(p.size(), p_ref.size());
      ASSERT_EQ(q.size(), q_ref.size());
      if (run == 0) {
        p_lanes = p;
        q_lanes = q;
        for (size_t k = 0; k < p.size(); ++k) {
          ASSERT_NEAR(p[k], p_ref[k], 1e-13 * scale) << k;
        }
        for (size_t k = 0; k < q.size(); ++k) {
          ASSERT_NEAR(q[k], q_ref[k], 1e-13 * scale) << k;
        }
        if (same_pair) {
          EXPECT_TRUE(bitwise_equal(q, q_before));
        }
      } else if (run < 3 || !rt_reference_kernels()) {
        EXPECT_TRUE(bitwise_equal(p, p_lanes)) << "run " << run;
        EXPECT_TRUE(bitwise_equal(q, q_lanes)) << "run " << run;
      } else {
        EXPECT_TRUE(bitwise_equal(p, p_ref)) << "run " << run;
        EXPECT_TRUE(bitwise_equal(q, q_ref)) << "run " << run;
      }
    }
  }, {1, 2, 3, 4, 5});
}

// The vector screen decides most record pairs from squares and the rest by
// the reference's own operations: thresholds at record pairs' estimates
// (met exactly, one unit either side, and 2^-48 relative either side, inside
// the band the squares leave undecided) at several fractions of the sorted
// estimates, and thresholds too small and too large for the squares: every
// form keeps the reference's record pairs (the same bits as the plain form,
// whose screen is the reference's, and the reference to rounding).
TEST_F(PairCoulomb, LaneScreenKeepsTheReferencePairsNearEveryCut) {
  auto F = spdf_atom();
  auto D = build({{2, {1.1, 0.4}, {0.6, 0.5}}}, false);
  auto X = spd_atom();
  const Atom a{&F->block, {0.2, 0.1, -0.3}}, b{&F->block, {-0.9, 0.6, 0.4}}, c{&D->block, {0.5, -1.1, 0.8}},
      d{&X->block, {1.4, 0.3, -0.2}};
  std::vector<double> thresholds = {1e-200, 1e+200};
  for (double fraction : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    const double cut = screening_estimate(a, b, c, d, 1, fraction);
    for (double t : {cut, std::nextafter(cut, 0.0), std::nextafter(cut, INFINITY), cut * (1 + 0x1p-48),
                     cut * (1 - 0x1p-48)})
      thresholds.push_back(t);
  }
  for (double threshold : thresholds) {
    SCOPED_TRACE(testing::Message() << "threshold " << threshold);
    std::vector<double> p_ref, q_ref, p_plain, q_plain;
    for (int form = -2; form <= 2; ++form) {
      if (form == -1) continue;
      PairListHandle P = filled_list(a, b, 1, 0.3), Q = filled_list(c, d, 1, 1.9);
      if (form == -2) eri_pair_list_coulomb_reference(P.list, Q.list, P.count, Q.count, 1, 0, threshold);
      else eri_pair_list_coulomb_form(form, P.list, Q.list, P.count, Q.count, 1, 0, threshold);
      const auto p = all_areas(P, 1), q = all_areas(Q, 1);
      release(Q);
      release(P);
      if (form == -2) {
        p_ref = p;
        q_ref = q;
      } else if (form == 0) {
        p_plain = p;
        q_plain = q;
        double scale = 1e-300;
        for (double v : p_ref) scale = std::max(scale, std::fabs(v));
        for (double v : q_ref) scale = std::max(scale, std::fabs(v));
        for (size_t k = 0; k < p.size(); ++k) ASSERT_NEAR(p[k], p_ref[k], 1e-13 * scale) << k;
        for (size_t k = 0; k < q.size(); ++k) ASSERT_NEAR(q[k], q_ref[k], 1e-13 * scale) << k;
      } else {
        EXPECT_TRUE(bitwise_equal(p, p_plain)) << "form " << form;
        EXPECT_TRUE(bitwise_equal(q, q_plain)) << "form " << form;
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
