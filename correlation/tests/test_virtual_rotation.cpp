// The virtual-space rotation kernels on records, water in 6-31G (oxygen 1s
// frozen, the minimal valence space: two kept and six discarded virtuals):
// gradient and Hessian products against the whole-array OMP2 terms (which
// carry the full derivatives, twice the kernels' rows), the gradient rows
// against central differences of the kept second-order energy, one Newton
// step (trust radius, energy lowered, zero step when converged), invariance
// of energy and gradient norm under rotations within the kept and within the
// discarded space, zero trial vectors, the rotation itself, the canonical
// blocks and the preconditioner, the energy split, the OMP2 driver's result
// (stationary orbitals, the caller's density untouched, its records gone)
// and the per-node share of the distributed records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "correlation/doubles_records.h"
#include "correlation/doubles_records_density.h"
#include "correlation/omp2.h"
#include "correlation/products.h"
#include "correlation/tests/doubles_test_support.h"
#include "correlation/transform.h"
#include "correlation/virtual_rotation.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "runtime/record_query.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::System;
using scf_test::get;
using scf_test::put;
using testing_support::printed;

constexpr int32_t kRotationNc = 1, kRotationNo = 4, kRotationNv = 2, kRotationNocc = kRotationNc + kRotationNo;
constexpr const char* kDensity = "Dtest";

double max_abs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// SCF water in 6-31G with the (no|no) integrals and the records of the
// kept-space terms declared.
struct RotationWater {
  System s;
  int32_t N = 0, nu = 0, L = 0;
  double scf = 0;

  // With a threshold, the OMP2 driver runs first (its output in `out`, its
  // energy in `result`, the caller's "Da" before it in `Da`).
  std::string out;
  double result = 0;
  std::vector<double> Da;

  explicit RotationWater(double driver_threshold = 0) {
    s.load(gradient_test::water(), 1, "6-31g.bas");
    scf = s.scf(5, 5, 1);
    N = s.n;
    nu = N - kRotationNocc - kRotationNv;
    L = kRotationNv * nu;
    if (driver_threshold > 0) {
      Da = get("Da", s.np);
      result = scf;
      out = printed([&] {
        corr_omp2_virtual_space("VNNNN", "Fa", "Ca", "ea", &result, kRotationNc, kRotationNo, kRotationNocc + kRotationNv, N, 50, driver_threshold);
      });
      for (const char* name : {"Ynop", "Rvovopq", "Tvovopq", "Pvovopq", "Rnnnop", "Rnonopq", "Pnonopq", "Guv"})
        EXPECT_EQ(rec_exists(name), 0) << name;
    }
    scf_test::declare("Ynop", int64_t{N} * N);
    scf_test::declare(kDensity, int64_t{kRotationNocc + kRotationNv} * (kRotationNocc + kRotationNv + 1) / 2);
    for (const char* name : {"Rvovopq", "Tvovopq", "Pvovopq"}) corr_doubles_size_record(name, kRotationNo, kRotationNv, 1);
    printed([&] {
      corr_transform_first_index("Rnnnop", "VNNNN", "Ca", N, kRotationNc, kRotationNo);
      corr_transform_second_index("Rnonopq", nullptr, "Rnnnop", "Ca", N, kRotationNc, kRotationNo);
    });
    if (driver_threshold == 0) corr_ovs_canonicalize_virtuals("Ca", "ea", "Fa", kRotationNocc, kRotationNv, N, 0);
  }

  // The kept second-order energy at the orbitals of "Ca" (made canonical in
  // v and u first) and, with `lagrangian`, the density and the Lagrangian.
  double energy(bool lagrangian) {
    corr_ovs_canonicalize_virtuals("Ca", "ea", "Fa", kRotationNocc, kRotationNv, N, 0);
    corr_doubles_integral_blocks("Rvovopq", nullptr, nullptr, "Rnonopq", nullptr, "Ca", N, kRotationNc, kRotationNo, kRotationNv);
    corr_doubles_apply_denominator("Tvovopq", "Rvovopq", "ea", 0.0, -1.0, kRotationNc, kRotationNo, kRotationNv, -1);
    double es = 0, eo = 0;
    corr_doubles_record_dots("Rvovopq", "Tvovopq", &es, &eo, 0, 0, kRotationNo, kRotationNv);
    if (lagrangian) {
      corr_doubles_density_blocks("Tvovopq", "Tvovopq", kDensity, kRotationNc, kRotationNo, kRotationNv);
      corr_doubles_record_axpby("Pvovopq", "Tvovopq", 0.0, 2.0, 0, 0, kRotationNo, kRotationNv, 1);
      corr_doubles_density_back_transform("Pvovopq", nullptr, nullptr, "Pnonopq", nullptr, "Rnonopq", nullptr, "Ca",
                                          "Ynop", N, kRotationNc, kRotationNo, kRotationNv);
    }
    return eo + 2 * es;
  }

  std::vector<double> gradient(double* norm = nullptr) {
    double g = 0;
    corr_ovs_gradient("Guv", "Ynop", "Ca", kDensity, "Fa", &g, kRotationNocc, kRotationNv, N);
    if (norm != nullptr) *norm = g;
    return get("Guv", L);
  }

  // The Hessian product of x through trial slot k.
  std::vector<double> product(const std::vector<double>& x, int32_t k) {
    put("X1uv", x, int64_t{k} * L);
    corr_ovs_orbital_response("X1uv", "C1p", "Ca", k, kRotationNocc, kRotationNv, N);
    corr_ovs_lagrangian_response("Pvovopq", nullptr, "Rnonopq", nullptr, "C1p", "Y1p", N, kRotationNc, kRotationNo, kRotationNv);
    corr_ovs_hessian_product("Y1uv", "Ynop", "Y1p", "Ca", "C1p", kDensity, "Fa", k, kRotationNocc, kRotationNv, N);
    return get("Y1uv", L, int64_t{k} * L);
  }
};

TEST(VirtualRotation, GradientAndProductsAreHalfTheWholeArrayOnes) {
  RotationWater w;
  w.energy(true);
  corr_ovs_declare_step_records(kRotationNv, w.nu, w.N);
  double norm = 0;
  const std::vector<double> G = w.gradient(&norm);
  Omp2Space space = corr_ovs_read_space("Fa", "Ca", "ea", kRotationNc, kRotationNo, kRotationNv, w.N);
  corr_ovs_local_pair_blocks("Rnonopq", kRotationNo, w.N, false, &space.B);
  const Omp2Terms terms = corr_omp2_terms(space);
  std::vector<double> Gfull(w.L), x(w.L), sfull(w.L);
  corr_ovs_gradient_rows(space, terms, Gfull.data());
  for (int32_t k = 0; k < w.L; ++k) x[k] = std::sin(1.0 + 0.7 * k);
  corr_ovs_hessian_apply(space, terms, x.data(), sfull.data());
  const std::vector<double> s = w.product(x, 1);
  for (int32_t k = 0; k < w.L; ++k) {
    EXPECT_NEAR(G[k], 0.5 * Gfull[k], 1e-13) << k;
    EXPECT_NEAR(s[k], 0.5 * sfull[k], 1e-12) << k;
  }
  double gg = 0;
  for (double v : G) gg += v * v;
  EXPECT_NEAR(norm, std::sqrt(gg), 1e-15);
  EXPECT_GT(max_abs(G), 1e-3);
  EXPECT_GT(max_abs(s), 1e-2);
  // a zero trial vector: zero first-order rows, Lagrangian rows and product
  const std::vector<double> zero(w.L, 0.0);
  const std::vector<double> s0 = w.product(zero, 2);
  for (double v : s0) EXPECT_EQ(v, 0.0);
  const int64_t rows = int64_t{w.N - kRotationNocc} * w.N;
  for (double v : get("C1p", rows, int64_t{kRotationNocc} * w.N)) EXPECT_EQ(v, 0.0);
  for (double v : get("Y1p", int64_t{kRotationNv} * w.N, int64_t{kRotationNocc} * w.N)) EXPECT_EQ(v, 0.0);
  corr_ovs_release_step_records();
}

TEST(VirtualRotation, GradientIsHalfTheDerivativeOfTheKeptEnergy) {
  RotationWater w;
  w.energy(true);
  corr_ovs_declare_step_records(kRotationNv, w.nu, w.N);
  const std::vector<double> G = w.gradient();
  const std::vector<double> C0 = get("Ca", int64_t{w.N} * w.N), e0 = get("ea", w.N);
  const double h = 1e-4;
  auto energy_at = [&](int32_t k, double angle) {
    std::vector<double> x(w.L, 0.0);
    x[k] = angle;
    put("Xuv", x);
    corr_ovs_rotate("Xuv", "Ca", kRotationNocc, kRotationNv, w.N);
    const double e = w.energy(false);
    put("Ca", C0);
    put("ea", e0);
    return e;
  };
  for (int32_t k = 0; k < w.L; ++k) {
    const double derivative = (energy_at(k, h) - energy_at(k, -h)) / (2 * h);
    EXPECT_NEAR(2 * G[k], derivative, 1e-9) << "angle " << k;
  }
  EXPECT_GT(max_abs(G), 1e-3);
  corr_ovs_release_step_records();
}

// One Newton step from the canonical SCF orbitals stays within the trust
// radius and lowers the kept energy; a threshold above the preconditioned
// gradient gives a zero step without a product.
TEST(VirtualRotation, NewtonStepLowersTheEnergyWithinTheTrustRadius) {
  RotationWater w;
  const double e0 = w.energy(true);
  const OvsStepInput in{"Ynop", "Ca", "ea", kDensity, "Fa", "Pvovopq", nullptr, "Rnonopq", nullptr, w.N, kRotationNc, kRotationNo,
                        kRotationNv};
  corr_ovs_declare_step_records(kRotationNv, w.nu, w.N);
  OvsStepResult idle;
  printed([&] { idle = corr_ovs_newton_step_records(in, 1e3); });
  EXPECT_EQ(idle.products, 0);
  EXPECT_EQ(idle.step_norm, 0.0);
  EXPECT_EQ(max_abs(get("Xuv", w.L)), 0.0);
  OvsStepResult r;
  const std::string out = printed([&] { r = corr_ovs_newton_step_records(in, 1e-10); });
  EXPECT_GE(r.products, 2);
  EXPECT_NE(out.find(" subspace  1: g ="), std::string::npos);
  EXPECT_GT(r.gradient_norm, 1e-3);
  const std::vector<double> x = get("Xuv", w.L);
  double xx = 0;
  for (double v : x) xx += v * v;
  EXPECT_NEAR(std::sqrt(xx), r.step_norm, 1e-12);
  EXPECT_LE(r.step_norm, 0.5 + 1e-12);
  EXPECT_GT(r.step_norm, 1e-3);
  corr_ovs_rotate("Xuv", "Ca", kRotationNocc, kRotationNv, w.N);
  corr_ovs_release_step_records();
  EXPECT_LT(w.energy(false), e0 - 1e-3);
}

// Mixes rows p and q of the orbital record by the angle t.
void mix_rows(int32_t p, int32_t q, double t, int32_t N) {
  std::vector<double> C = get("Ca", int64_t{N} * N);
  for (int32_t m = 0; m < N; ++m) {
    const double a = C[int64_t{p} * N + m], b = C[int64_t{q} * N + m];
    C[int64_t{p} * N + m] = std::cos(t) * a + std::sin(t) * b;
    C[int64_t{q} * N + m] = std::cos(t) * b - std::sin(t) * a;
  }
  put("Ca", C);
}

TEST(VirtualRotation, EnergyAndGradientNormInvariantWithinKeptAndDiscarded) {
  RotationWater w;
  const double e0 = w.energy(true);
  corr_ovs_declare_step_records(kRotationNv, w.nu, w.N);
  double g0 = 0;
  w.gradient(&g0);
  corr_ovs_release_step_records();
  mix_rows(kRotationNocc, kRotationNocc + 1, 0.4, w.N);
  mix_rows(kRotationNocc + kRotationNv + 1, kRotationNocc + kRotationNv + 4, 0.7, w.N);
  mix_rows(kRotationNocc + kRotationNv, w.N - 1, -1.1, w.N);
  const double e1 = w.energy(true);
  corr_ovs_declare_step_records(kRotationNv, w.nu, w.N);
  double g1 = 0;
  w.gradient(&g1);
  corr_ovs_release_step_records();
  EXPECT_LT(e0, -0.01);
  EXPECT_NEAR(e1, e0, 1e-12);
  EXPECT_NEAR(g1, g0, 1e-12);
}

TEST(VirtualRotation, RotationMixesOnePairAndZeroLeavesTheOrbitals) {
  RotationWater w;
  const int64_t NN = int64_t{w.N} * w.N;
  scf_test::declare("Xuv", w.L);
  const std::vector<double> C0 = get("Ca", NN);
  put("Xuv", std::vector<double>(w.L, 0.0));
  corr_ovs_rotate("Xuv", "Ca", kRotationNocc, kRotationNv, w.N);
  EXPECT_EQ(get("Ca", NN), C0);
  const double t = 0.3;
  const int32_t a = 1, j = 4, va = kRotationNocc + a, uj = kRotationNocc + kRotationNv + j;
  std::vector<double> x(w.L, 0.0);
  x[a * w.nu + j] = t;
  put("Xuv", x);
  corr_ovs_rotate("Xuv", "Ca", kRotationNocc, kRotationNv, w.N);
  const std::vector<double> C = get("Ca", NN);
  for (int32_t p = 0; p < w.N; ++p)
    for (int32_t m = 0; m < w.N; ++m) {
      const double c0 = C0[int64_t{p} * w.N + m];
      double want = c0;
      if (p == va) want = std::cos(t) * c0 + std::sin(t) * C0[int64_t{uj} * w.N + m];
      if (p == uj) want = std::cos(t) * c0 - std::sin(t) * C0[int64_t{va} * w.N + m];
      EXPECT_NEAR(C[int64_t{p} * w.N + m], want, 1e-15) << p << " " << m;
    }
}

TEST(VirtualRotation, CanonicalBlocksAndPreconditioner) {
  RotationWater w;
  // mix the two blocks first, so that neither is canonical
  mix_rows(kRotationNocc, kRotationNocc + kRotationNv + 2, 0.5, w.N);
  corr_ovs_canonicalize_virtuals("Ca", "ea", "Fa", kRotationNocc, kRotationNv, w.N, 0);
  w.energy(true);
  const std::vector<double> C = get("Ca", int64_t{w.N} * w.N), e = get("ea", w.N);
  std::vector<double> F(int64_t{w.N} * w.N);
  corr_unpack(get("Fa", w.s.np).data(), F.data(), w.N);
  auto fock = [&](int32_t p, int32_t q) {
    double f = 0;
    for (int32_t m = 0; m < w.N; ++m)
      for (int32_t n = 0; n < w.N; ++n) f += C[int64_t{p} * w.N + m] * F[int64_t{m} * w.N + n] * C[int64_t{q} * w.N + n];
    return f;
  };
  for (int32_t blk = 0; blk < 2; ++blk) {
    const int32_t first = blk == 0 ? kRotationNocc : kRotationNocc + kRotationNv, n = blk == 0 ? kRotationNv : w.nu;
    for (int32_t p = first; p < first + n; ++p) {
      if (p > first) {
        EXPECT_LE(e[p - 1], e[p]);
      }
      EXPECT_NEAR(fock(p, p), e[p], 1e-10);
      for (int32_t q = first; q < p; ++q) EXPECT_NEAR(fock(p, q), 0.0, 1e-10) << p << " " << q;
    }
  }
  scf_test::declare("Auv", w.L);
  corr_ovs_preconditioner("Auv", "ea", kDensity, kRotationNocc, kRotationNv, w.N);
  const std::vector<double> A = get("Auv", w.L), D = get(kDensity, int64_t{kRotationNocc + kRotationNv} * (kRotationNocc + kRotationNv + 1) / 2);
  const double shift = std::max(0.0, 0.25 - e[kRotationNocc + kRotationNv] + e[kRotationNocc + kRotationNv - 1]);
  for (int32_t a = 0; a < kRotationNv; ++a) {
    const int32_t p = kRotationNocc + a;
    const double daa = D[int64_t{p} * (p + 1) / 2 + p];
    EXPECT_GT(daa, 1e-4);
    for (int32_t j = 0; j < w.nu; ++j) {
      const double gap = e[kRotationNocc + kRotationNv + j] - e[p] + shift;
      EXPECT_GE(gap, 0.25 - 1e-15);
      EXPECT_NEAR(A[a * w.nu + j] * gap * daa, 0.25, 1e-15);
    }
  }
  // keep_order: after swapping two canonical kept orbitals each stays where
  // it is (its energy with it); without it the energies are sorted again
  mix_rows(kRotationNocc, kRotationNocc + 1, std::acos(-1.0) / 2, w.N);
  const std::vector<double> swapped = get("Ca", int64_t{w.N} * w.N);
  corr_ovs_canonicalize_virtuals("Ca", "ea", "Fa", kRotationNocc, kRotationNv, w.N, 1);
  const std::vector<double> kept = get("Ca", int64_t{w.N} * w.N), e1 = get("ea", w.N);
  EXPECT_NEAR(e1[kRotationNocc], e[kRotationNocc + 1], 1e-12);
  EXPECT_NEAR(e1[kRotationNocc + 1], e[kRotationNocc], 1e-12);
  for (int64_t k = int64_t{kRotationNocc} * w.N; k < int64_t{kRotationNocc + kRotationNv} * w.N; ++k)
    EXPECT_NEAR(std::fabs(kept[k]), std::fabs(swapped[k]), 1e-10) << k;
  corr_ovs_canonicalize_virtuals("Ca", "ea", "Fa", kRotationNocc, kRotationNv, w.N, 0);
  const std::vector<double> e2 = get("ea", w.N);
  for (int32_t p = 0; p < w.N; ++p) EXPECT_NEAR(e2[p], e[p], 1e-12) << p;
}

TEST(VirtualRotation, EnergySplitOverAllVirtuals) {
  RotationWater w;
  const double e2 = w.energy(false);
  const int32_t nvirt = w.N - kRotationNocc;
  double vv = 0, vu = 0, uu = 0;
  corr_mp2_energy_split_virtual("Rnonopq", "Ca", "ea", &vv, &vu, &uu, w.N, kRotationNc, kRotationNo, nvirt, kRotationNv);
  EXPECT_NEAR(vv, e2, 1e-13);
  EXPECT_LT(vu, -1e-3);
  EXPECT_LT(uu, -1e-3);
  Omp2Space space = corr_ovs_read_space("Fa", "Ca", "ea", kRotationNc, kRotationNo, kRotationNv, w.N);
  corr_ovs_local_pair_blocks("Rnonopq", kRotationNo, w.N, false, &space.B);
  double ref[3];
  corr_mp2_energy_split(space, &ref[0], &ref[1], &ref[2]);
  EXPECT_NEAR(vv, ref[0], 1e-14);
  EXPECT_NEAR(vu, ref[1], 1e-14);
  EXPECT_NEAR(uu, ref[2], 1e-14);
  // every virtual kept: one part, the sum
  double all[3];
  corr_mp2_energy_split_virtual("Rnonopq", "Ca", "ea", &all[0], &all[1], &all[2], w.N, kRotationNc, kRotationNo, nvirt, nvirt);
  EXPECT_NEAR(all[0], vv + vu + uu, 1e-13);
  EXPECT_EQ(all[1], 0.0);
  EXPECT_EQ(all[2], 0.0);
}

// The driver: its orbitals are stationary (the kernels' gradient at them
// within the threshold, the kept energy the returned one), the caller's
// "Da" is left alone and no record of the run is left behind.
TEST(VirtualRotation, DriverLeavesStationaryOrbitalsAndNothingElse) {
  const double threshold = 1e-8;
  RotationWater w(threshold);
  EXPECT_NE(w.out.find(" converged!"), std::string::npos);
  EXPECT_EQ(get("Da", w.s.np), w.Da);
  const std::vector<double> C = get("Ca", int64_t{w.N} * w.N);
  // the kernels at the returned orbitals, which are block-canonical already
  const double e2 = w.energy(true);
  EXPECT_NEAR(w.result - w.scf, e2, 1e-12);
  EXPECT_LT(e2, -0.02);
  const std::vector<double> C2 = get("Ca", int64_t{w.N} * w.N);
  for (int64_t k = 0; k < int64_t{w.N} * w.N; ++k) EXPECT_NEAR(std::fabs(C2[k]), std::fabs(C[k]), 1e-8) << k;
  corr_ovs_declare_step_records(kRotationNv, w.nu, w.N);
  double g = 1;
  w.gradient(&g);
  EXPECT_LE(g, threshold);
  corr_ovs_release_step_records();
}

// The distributed records of the driver as each node declares them (water
// in cc-pVDZ, oxygen 1s frozen: four occupied, two kept virtuals, 24 basis
// functions): the largest per-node share is ceil(no / nodes) blocks of each
// record, so it falls from 1 to 2 and from 2 to 4 nodes, and the nodes
// together hold each block once.
TEST(VirtualRotation, PerNodeRecordsFallAsNodesAreAdded) {
  const int32_t no = 4, nv = 2, N = 24;
  const int64_t NN = int64_t{N} * N, d = int64_t{N} * (N + 1) / 2;
  const NodeLayoutRestore restore;
  fock_test::ensure_runtime();
  auto node_total = [&]() {
    // the amplitudes, integrals and density of the kept space as declared
    int64_t t = 0;
    for (const char* name : {"Rvovopq", "Tvovopq", "Pvovopq"}) {
      corr_doubles_size_record(name, no, nv, 1);
      t += rec_length(name, nullptr) / 8;
    }
    for (const char* name : {"Pvovopq", "Tvovopq", "Rvovopq"}) rec_free(name);
    // (nn|no), (no|no) and the back-transformed density by outer occupied index
    const int64_t L = corr_local_count(no);
    return t + L * N * d + 2 * L * no * NN;
  };
  run_state.nodes = 1;
  run_state.node = 0;
  const int64_t whole = node_total();
  EXPECT_EQ(whole, 3 * int64_t{no} * no * nv * nv + no * N * d + 2 * int64_t{no} * no * NN);
  int64_t previous = -1;
  for (int32_t nodes = 1; nodes <= no + 1; ++nodes) {
    int64_t largest = 0, total = 0;
    for (int32_t node = 0; node < nodes; ++node) {
      run_state.nodes = nodes;
      run_state.node = node;
      const int64_t t = node_total();
      largest = std::max(largest, t);
      total += t;
    }
    EXPECT_EQ(total, whole) << nodes;
    // the node of outer index 0 holds ceil(no / nodes) blocks of each record
    const int32_t most = (no + nodes - 1) / nodes;
    EXPECT_EQ(largest, most * (whole / no)) << nodes;
    if (previous > 0 && most < (no + nodes - 2) / (nodes - 1)) {
      EXPECT_LT(largest, previous) << nodes;
    }
    previous = largest;
  }
}

}  // namespace
}  // namespace kelvane
