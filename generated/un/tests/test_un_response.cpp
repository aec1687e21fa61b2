// The response part of the unrestricted orbital-optimised method on the
// model system: the right-hand side against central differences of
// E0 + E2 along each kind of rotation, the transposed product against
// central differences of the gradient set (the adjoint identity in the
// response metric), the reference and amplitude terms of the densities, and
// the relaxed densities of a whole solve reproducing its energy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "generated/un/tests/un_test_support.h"
#include "generated/un/un_driver.h"
#include "generated/un/un_stages.h"
#include "linalg/vector.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using full_space_test::make_model;
using full_space_test::Model;
using full_space_test::random_vec;
using full_space_test::Vec;
using un_test::beta_orbitals;
using un_test::Dims;

// A parameter set as nine vectors.
struct Set {
  Vec b[9];
  explicit Set(const Dims& d) {
    const auto n = d.sizes();
    for (int k = 0; k < 9; ++k) b[k].assign(n[k], 0.0);
  }
};

// Same-spin doubles antisymmetric in both pairs.
void antisymmetrise(Vec& T, int32_t nv, int32_t no) {
  Vec r = T;
  auto at = [nv, no](int64_t a, int64_t b, int64_t i, int64_t j) { return a + nv * (b + nv * (i + no * j)); };
  for (int32_t a = 0; a < nv; ++a)
    for (int32_t b = 0; b < nv; ++b)
      for (int32_t i = 0; i < no; ++i)
        for (int32_t j = 0; j < no; ++j)
          T[at(a, b, i, j)] = 0.25 * (r[at(a, b, i, j)] - r[at(b, a, i, j)] - r[at(a, b, j, i)] + r[at(b, a, j, i)]);
}

Set random_set(const Dims& d, unsigned seed, double scale) {
  Set s(d);
  for (int k = 0; k < 9; ++k) s.b[k] = random_vec(static_cast<int64_t>(s.b[k].size()), seed + k, scale);
  antisymmetrise(s.b[6], d.Nva(), d.Noa);
  antisymmetrise(s.b[7], d.Nvb(), d.Nob);
  return s;
}

// Rotates the orbitals by the six rotation blocks of a step, in the
// solver's order.
void rotate(Vec& Ca, Vec& Cb, const Set& X, const Dims& d) {
  const int64_t N = d.N;
  double* a[3] = {Ca.data(), Ca.data() + N * d.Nc, Ca.data() + N * (d.Nc + d.Noa)};
  double* b[3] = {Cb.data(), Cb.data() + N * d.Nc, Cb.data() + N * (d.Nc + d.Nob)};
  oo_rotate_orbital_pairs(a[0], a[1], X.b[0].data(), d.N, d.Nc, d.Noa);
  oo_rotate_orbital_pairs(b[0], b[1], X.b[1].data(), d.N, d.Nc, d.Nob);
  oo_rotate_orbital_pairs(a[0], a[2], X.b[2].data(), d.N, d.Nc, d.Nva());
  oo_rotate_orbital_pairs(b[0], b[2], X.b[3].data(), d.N, d.Nc, d.Nvb());
  oo_rotate_orbital_pairs(a[1], a[2], X.b[4].data(), d.N, d.Noa, d.Nva());
  oo_rotate_orbital_pairs(b[1], b[2], X.b[5].data(), d.N, d.Nob, d.Nvb());
}

// E0 + E2 and the gradient set at orbitals Ca, Cb and amplitudes T (the
// doubles blocks of a set).
double energy_and_gradient(const Model& m, const Dims& d, const Vec& Ca, const Vec& Cb, const Set& T, Set* G) {
  Set g(d);
  Vec F[6];
  const int64_t f[6] = {int64_t{d.Nc} * d.Nc, int64_t{d.Nc} * d.Nc, int64_t{d.Noa} * d.Noa, int64_t{d.Nob} * d.Nob,
                        int64_t{d.Nva()} * d.Nva(), int64_t{d.Nvb()} * d.Nvb()};
  for (int k = 0; k < 6; ++k) F[k].assign(f[k], 0.0);
  double E0 = 0, E2 = 0;
  oo_un_energy_gradient(m.H.data(), m.V.data(), Ca.data(), Cb.data(), T.b[6].data(), T.b[7].data(), T.b[8].data(),
                        &E0, &E2, g.b[0].data(), g.b[1].data(), g.b[2].data(), g.b[3].data(), g.b[4].data(),
                        g.b[5].data(), g.b[6].data(), g.b[7].data(), g.b[8].data(), F[0].data(), F[1].data(),
                        F[2].data(), F[3].data(), F[4].data(), F[5].data(), d.N, d.Nc, d.Noa, d.Nob);
  if (G != nullptr) *G = g;
  return E0 + E2;
}

Set rhs(const Model& m, const Dims& d, const Vec& Ca, const Vec& Cb, const Set& T) {
  Set r(d);
  for (auto& v : r.b) std::fill(v.begin(), v.end(), 3.0);  // overwritten
  oo_un_response_rhs(m.H.data(), m.V.data(), Ca.data(), Cb.data(), T.b[6].data(), T.b[7].data(), T.b[8].data(),
                     r.b[0].data(), r.b[1].data(), r.b[2].data(), r.b[3].data(), r.b[4].data(), r.b[5].data(),
                     r.b[6].data(), r.b[7].data(), r.b[8].data(), d.N, d.Nc, d.Noa, d.Nob);
  return r;
}

// Adds the product for Z to R (flag 1: transposed, 0: forward).
void product(const Model& m, const Dims& d, const Vec& Ca, const Vec& Cb, const Set& T, const Set& Z, Set* R,
             int32_t flag = 1) {
  Set& r = *R;
  oo_un_response_product(m.H.data(), m.V.data(), Ca.data(), Cb.data(), T.b[6].data(), T.b[7].data(), T.b[8].data(),
                         r.b[0].data(), r.b[1].data(), r.b[2].data(), r.b[3].data(), r.b[4].data(), r.b[5].data(),
                         r.b[6].data(), r.b[7].data(), r.b[8].data(), Z.b[0].data(), Z.b[1].data(), Z.b[2].data(),
                         Z.b[3].data(), Z.b[4].data(), Z.b[5].data(), Z.b[6].data(), Z.b[7].data(), Z.b[8].data(),
                         d.N, d.Nc, d.Noa, d.Nob, flag);
}

// The weighted inner product of the response metric (ab counted four times).
double weighted(const Set& x, const Set& y, double wab) {
  double s = 0.0;
  for (int k = 0; k < 9; ++k) s += (k == 8 ? wab : 1.0) * vec_dot(x.b[k].data(), y.b[k].data(), x.b[k].size());
  return s;
}

// Central difference of the gradient set along the step z: orbitals
// rotated by sign * h times its rotation blocks, amplitudes moved by h
// times its doubles blocks.
Set gradient_change(const Model& m, const Dims& d, const Vec& Ca, const Vec& Cb, const Set& T, const Set& z,
                    double sign) {
  const double h = 1e-4;
  Set Gp(d), Gm(d);
  auto at = [&](double s, Set* G) {
    Set X(d), Ts = T;
    for (int k = 0; k < 6; ++k)
      for (size_t e = 0; e < X.b[k].size(); ++e) X.b[k][e] = sign * s * z.b[k][e];
    for (int k = 6; k < 9; ++k)
      for (size_t e = 0; e < Ts.b[k].size(); ++e) Ts.b[k][e] += s * z.b[k][e];
    Vec a = Ca, b = Cb;
    rotate(a, b, X, d);
    energy_and_gradient(m, d, a, b, Ts, G);
  };
  at(h, &Gp);
  at(-h, &Gm);
  Set Jz(d);
  for (int k = 0; k < 9; ++k)
    for (size_t e = 0; e < Jz.b[k].size(); ++e) Jz.b[k][e] = (Gp.b[k][e] - Gm.b[k][e]) / (2 * h);
  return Jz;
}

const Dims kCases[] = {{7, 1, 3, 2}, {7, 0, 2, 2}, {6, 1, 2, 1}};

// Every rotation element of the right-hand side is the derivative of
// E0 + E2 along that rotation with the amplitudes held; the doubles blocks
// are a quarter of their integrals (here: of the zero-amplitude residual).
TEST(UnResponse, RightHandSideIsTheEnergyDerivative) {
  ci_test::ensure_runtime();
  for (const Dims& d : kCases) {
    const Model m = make_model(d.N, 17);
    const Vec Ca = m.C, Cb = beta_orbitals(m, 5);
    const Set T = random_set(d, 101, 0.05);
    const int64_t before = ci_test::pool_free();
    const Set r = rhs(m, d, Ca, Cb, T);
    EXPECT_EQ(before, ci_test::pool_free());
    const double h = 1e-4;
    for (int k = 0; k < 6; ++k) {
      for (size_t e = 0; e < r.b[k].size(); e += 3) {
        Set X(d);
        Vec a = Ca, b = Cb;
        X.b[k][e] = h;
        rotate(a, b, X, d);
        const double up = energy_and_gradient(m, d, a, b, T, nullptr);
        a = Ca, b = Cb;
        X.b[k][e] = -h;
        rotate(a, b, X, d);
        const double down = energy_and_gradient(m, d, a, b, T, nullptr);
        EXPECT_NEAR(r.b[k][e], (up - down) / (2 * h), 1e-7) << "block " << k << " element " << e << " Nc=" << d.Nc;
      }
    }
    Set zero(d), G(d);
    energy_and_gradient(m, d, Ca, Cb, zero, &G);
    for (int k = 6; k < 9; ++k)
      for (size_t e = 0; e < r.b[k].size(); ++e) EXPECT_NEAR(r.b[k][e], 0.25 * G.b[k][e], 1e-14);
  }
}

// The flag-1 product is the transpose of the derivative of the gradient set
// in the metric that weighs ab four times: <y, J z>_w = <K1 y, z>_w with J z
// a central difference of the gradient set; with unit weights the two sides
// part. The product adds to what the residual held, linearly.
TEST(UnResponse, ProductIsTheWeightedTransposeOfTheGradientDerivative) {
  ci_test::ensure_runtime();
  for (const Dims& d : kCases) {
    const Model m = make_model(d.N, 29);
    const Vec Ca = m.C, Cb = beta_orbitals(m, 5);
    const Set T = random_set(d, 201, 0.05);
    const Set y = random_set(d, 301, 1.0), z = random_set(d, 401, 1.0);
    const Set Jz = gradient_change(m, d, Ca, Cb, T, z, 1.0);
    Set K1y(d);
    const int64_t before = ci_test::pool_free();
    product(m, d, Ca, Cb, T, y, &K1y);
    EXPECT_EQ(before, ci_test::pool_free());
    const double left = weighted(y, Jz, 4.0), right = weighted(K1y, z, 4.0);
    EXPECT_NEAR(left, right, 1e-7 * (1.0 + std::fabs(left))) << "Nc=" << d.Nc << " Noa=" << d.Noa;
    EXPECT_GT(std::fabs(weighted(y, Jz, 1.0) - weighted(K1y, z, 1.0)), 1e-4);
    // on top of a loaded residual: the same increment; twice the multipliers, twice it
    Set loaded = rhs(m, d, Ca, Cb, T), twice(d), y2 = y;
    const Set base = loaded;
    product(m, d, Ca, Cb, T, y, &loaded);
    for (auto& v : y2.b)
      for (double& x : v) x *= 2.0;
    product(m, d, Ca, Cb, T, y2, &twice);
    for (int k = 0; k < 9; ++k)
      for (size_t e = 0; e < loaded.b[k].size(); ++e) {
        EXPECT_NEAR(loaded.b[k][e] - base.b[k][e], K1y.b[k][e], 1e-12);
        EXPECT_NEAR(twice.b[k][e], 2.0 * K1y.b[k][e], 1e-12);
      }
  }
}

// The forward product is the change of the gradient set along z (central
// differences; not with the rotations taken the other way), and the two
// products are adjoint in the response metric to rounding: <y, K0 z>_w =
// <K1 y, z>_w, which unit weights break.
TEST(UnResponse, ForwardProductIsTheGradientDerivative) {
  ci_test::ensure_runtime();
  for (const Dims& d : kCases) {
    const Model m = make_model(d.N, 31);
    const Vec Ca = m.C, Cb = beta_orbitals(m, 5);
    const Set T = random_set(d, 211, 0.05);
    const Set y = random_set(d, 311, 1.0), z = random_set(d, 411, 1.0);
    const Set Jz = gradient_change(m, d, Ca, Cb, T, z, 1.0), Jzflip = gradient_change(m, d, Ca, Cb, T, z, -1.0);
    Set K0z(d), K1y(d);
    const int64_t before = ci_test::pool_free();
    product(m, d, Ca, Cb, T, z, &K0z, 0);
    EXPECT_EQ(before, ci_test::pool_free());
    product(m, d, Ca, Cb, T, y, &K1y, 1);
    double flipped = 0.0;
    for (int k = 0; k < 9; ++k)
      for (size_t e = 0; e < K0z.b[k].size(); ++e) {
        EXPECT_NEAR(K0z.b[k][e], Jz.b[k][e], 1e-7) << "block " << k << " element " << e << " Nc=" << d.Nc;
        flipped = std::max(flipped, std::fabs(K0z.b[k][e] - Jzflip.b[k][e]));
      }
    EXPECT_GT(flipped, 1e-3);
    const double left = weighted(y, K0z, 4.0), right = weighted(K1y, z, 4.0);
    EXPECT_NEAR(left, right, 1e-12 * (1.0 + std::fabs(left)));
    EXPECT_GT(std::fabs(weighted(y, K0z, 1.0) - weighted(K1y, z, 1.0)), 1e-4);
  }
}

// The densities are the derivatives of the Lagrangian E0 + E2 + <Z, G>_w,
// which is linear in H and V: at any orbitals, amplitudes and multipliers
// they pair with H and V to its value. With zero amplitudes and
// multipliers Dnn is the reference density. The printed block is "Dnn:".
TEST(UnResponse, DensitiesPairWithTheLagrangian) {
  ci_test::ensure_runtime();
  for (const Dims& d : kCases) {
    const Model m = make_model(d.N, 37);
    const Vec Ca = m.C, Cb = beta_orbitals(m, 5);
    const Set zero(d);
    const int64_t n2 = int64_t{d.N} * d.N;
    for (int pass = 0; pass < 2; ++pass) {
      const Set t = pass == 0 ? random_set(d, 501, 0.2) : zero, z = pass == 0 ? random_set(d, 601, 0.5) : zero;
      Vec D(n2, 7.0), P(n2 * n2, -1.0);
      const int64_t before = ci_test::pool_free();
      const std::string text = testing_support::printed([&] {
        oo_un_densities(D.data(), P.data(), Ca.data(), Cb.data(), t.b[6].data(), t.b[7].data(), t.b[8].data(),
                        z.b[0].data(), z.b[1].data(), z.b[2].data(), z.b[3].data(), z.b[4].data(), z.b[5].data(),
                        z.b[6].data(), z.b[7].data(), z.b[8].data(), d.N, d.Nc, d.Noa, d.Nob);
      });
      EXPECT_EQ(before, ci_test::pool_free());
      Set G(d);
      const double E = energy_and_gradient(m, d, Ca, Cb, t, &G);
      const double L = E + weighted(z, G, 4.0);
      const double ED = vec_dot(m.H.data(), D.data(), n2) + vec_dot(m.V.data(), P.data(), n2 * n2);
      EXPECT_NEAR(ED, L, 1e-11) << "pass " << pass << " Nc=" << d.Nc;
      if (pass == 0) {
        EXPECT_GT(std::fabs(L - E), 1e-3);
        EXPECT_GT(std::fabs(ED - E - weighted(z, G, 1.0)), 1e-6) << "the mixed doubles weigh four times";
      }
      EXPECT_NE(text.find("Dnn:\n"), std::string::npos);
      const int64_t n = d.N;
      auto at = [n](int64_t p, int64_t q, int64_t r, int64_t t) { return p + n * (q + n * (r + n * t)); };
      for (int64_t p = 0; p < n; ++p)
        for (int64_t q = 0; q < n; ++q)
          for (int64_t r = 0; r < n; ++r)
            for (int64_t t = 0; t < n; ++t) {
              const double x = P[at(p, q, r, t)];
              ASSERT_EQ(x, P[at(q, p, r, t)]);
              ASSERT_EQ(x, P[at(p, q, t, r)]);
              ASSERT_EQ(x, P[at(r, t, p, q)]);
            }
      for (int32_t mu = 0; mu < d.N; ++mu)
        for (int32_t nu = 0; nu < d.N; ++nu) {
          EXPECT_EQ(D[mu + int64_t{d.N} * nu], D[nu + int64_t{d.N} * mu]);
          if (pass == 0) continue;
          double ref = 0.0;
          for (int32_t p = 0; p < d.Nc + d.Noa; ++p) ref += Ca[mu + int64_t{d.N} * p] * Ca[nu + int64_t{d.N} * p];
          for (int32_t p = 0; p < d.Nc + d.Nob; ++p) ref += Cb[mu + int64_t{d.N} * p] * Cb[nu + int64_t{d.N} * p];
          EXPECT_NEAR(D[mu + int64_t{d.N} * nu], ref, 1e-12);
        }
    }
  }
}

// Runs the solver on records holding H, V and the orbitals; D and P receive
// the relaxed densities when asked for.
double solve(const Vec& H, const Vec& V, const Vec& Ca, const Vec& Cb, const Dims& d, double enuc, Vec* D, Vec* P,
             std::string* text) {
  const int64_t n2 = int64_t{d.N} * d.N, n4 = n2 * n2;
  const char* names[6] = {"t_un_H", "t_un_V", "t_un_Ca", "t_un_Cb", "t_un_D", "t_un_P"};
  const int64_t sizes[6] = {n2, n4, n2, n2, n2, n4};
  for (int k = 0; k < 6; ++k) rec_allocate(names[k], 8 * sizes[k]);
  rec_write(names[0], 0, H.data(), 8 * n2);
  rec_write(names[1], 0, V.data(), 8 * n4);
  rec_write(names[2], 0, Ca.data(), 8 * n2);
  rec_write(names[3], 0, Cb.data(), 8 * n2);
  double E = 0.0;
  const std::string out = testing_support::printed([&] {
    oo_un_solve(names[0], names[1], names[2], names[3], D != nullptr ? names[4] : nullptr, names[5], &E, enuc, d.N,
                d.Nc, d.Noa, d.Nob);
  });
  if (D != nullptr) {
    D->resize(n2);
    P->resize(n4);
    rec_read(names[4], 0, D->data(), 8 * n2);
    rec_read(names[5], 0, P->data(), 8 * n4);
  }
  for (int k = 5; k >= 0; --k) rec_free(names[k]);
  if (text != nullptr) *text = out;
  return E;
}

// A whole solve with density records: the relaxed densities pair with H and
// V to the energy it returns, and they are its derivatives: central
// differences of the energy along a symmetric change of H and along a
// change of V with the eight index symmetries.
TEST(UnResponse, RelaxedDensitiesAreTheEnergyDerivatives) {
  ci_test::ensure_runtime();
  const Dims d{7, 1, 3, 2};
  const Model m = make_model(d.N, 43);
  const Vec Cb = beta_orbitals(m, 5);
  const int64_t n = d.N, n2 = n * n, n4 = n2 * n2;
  const double enuc = 0.75;
  Vec D, P;
  std::string text;
  const int64_t before = ci_test::pool_free();
  const double E = solve(m.H, m.V, m.C, Cb, d, enuc, &D, &P, &text);
  EXPECT_EQ(before, ci_test::pool_free());
  EXPECT_EQ(text.find("warning"), std::string::npos) << text;
  EXPECT_NE(text.find("Dnn:"), std::string::npos);
  EXPECT_NEAR(vec_dot(m.H.data(), D.data(), n2) + vec_dot(m.V.data(), P.data(), n4) + enuc, E, 1e-8);
  for (int64_t mu = 0; mu < n; ++mu)
    for (int64_t nu = 0; nu < mu; ++nu) EXPECT_EQ(D[mu + n * nu], D[nu + n * mu]);
  // a symmetric change of H
  Vec X = random_vec(n2, 71, 1.0);
  for (int64_t mu = 0; mu < n; ++mu)
    for (int64_t nu = 0; nu < mu; ++nu) X[nu + n * mu] = X[mu + n * nu];
  // a change of V with the eight symmetries
  const Vec r = random_vec(n4, 73, 1.0);
  Vec Y(n4);
  auto at = [n](int64_t p, int64_t q, int64_t s, int64_t t) { return p + n * (q + n * (s + n * t)); };
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < n; ++q)
      for (int64_t s = 0; s < n; ++s)
        for (int64_t t = 0; t < n; ++t)
          Y[at(p, q, s, t)] = 0.125 * (r[at(p, q, s, t)] + r[at(q, p, s, t)] + r[at(p, q, t, s)] + r[at(q, p, t, s)] +
                              r[at(s, t, p, q)] + r[at(t, s, p, q)] + r[at(s, t, q, p)] + r[at(t, s, q, p)]);
  const double h = 1e-4;
  Vec Hp = m.H, Hm = m.H, Vp = m.V, Vm = m.V;
  vec_axpy(Hp.data(), X.data(), h, n2);
  vec_axpy(Hm.data(), X.data(), -h, n2);
  vec_axpy(Vp.data(), Y.data(), h, n4);
  vec_axpy(Vm.data(), Y.data(), -h, n4);
  const double dH = (solve(Hp, m.V, m.C, Cb, d, enuc, nullptr, nullptr, nullptr) -
                     solve(Hm, m.V, m.C, Cb, d, enuc, nullptr, nullptr, nullptr)) / (2 * h);
  const double dV = (solve(m.H, Vp, m.C, Cb, d, enuc, nullptr, nullptr, nullptr) -
                     solve(m.H, Vm, m.C, Cb, d, enuc, nullptr, nullptr, nullptr)) / (2 * h);
  EXPECT_NEAR(vec_dot(X.data(), D.data(), n2), dH, 1e-6);
  EXPECT_NEAR(vec_dot(Y.data(), P.data(), n4), dV, 1e-6);
}

// Closed shell from equal orbitals: the optimised alpha and beta orbitals
// stay equal and so do the alpha and beta blocks of the products.
TEST(UnResponse, ClosedShellKeepsTheSpinsEqual) {
  ci_test::ensure_runtime();
  const Dims d{7, 1, 2, 2};
  const Model m = make_model(d.N, 47);
  const int64_t n2 = int64_t{d.N} * d.N;
  const char* names[4] = {"t_un_H", "t_un_V", "t_un_Ca", "t_un_Cb"};
  const int64_t sizes[4] = {n2, n2 * n2, n2, n2};
  for (int k = 0; k < 4; ++k) rec_allocate(names[k], 8 * sizes[k]);
  rec_write(names[0], 0, m.H.data(), 8 * n2);
  rec_write(names[1], 0, m.V.data(), 8 * n2 * n2);
  rec_write(names[2], 0, m.C.data(), 8 * n2);
  rec_write(names[3], 0, m.C.data(), 8 * n2);
  double E = 0.0;
  testing_support::printed([&] {
    oo_un_solve(names[0], names[1], names[2], names[3], nullptr, nullptr, &E, 0.0, d.N, d.Nc, d.Noa, d.Nob);
  });
  Vec Ca(n2), Cb(n2);
  rec_read(names[2], 0, Ca.data(), 8 * n2);
  rec_read(names[3], 0, Cb.data(), 8 * n2);
  for (int k = 3; k >= 0; --k) rec_free(names[k]);
  for (int64_t e = 0; e < n2; ++e) EXPECT_NEAR(Ca[e], Cb[e], 1e-10);
  EXPECT_GT(std::fabs(Ca[1] - m.C[1]), 1e-6) << "the orbitals moved";
  // spin-symmetric amplitudes and multipliers give spin-equal products
  Set T = random_set(d, 801, 0.05), z = random_set(d, 901, 1.0);
  T.b[7] = T.b[6];
  z.b[1] = z.b[0], z.b[3] = z.b[2], z.b[5] = z.b[4], z.b[7] = z.b[6];
  for (Set* x : {&T, &z}) {  // ab(a,B,i,J) = ab(B,a,J,i)
    Vec& ab = x->b[8];
    const int64_t v = d.Nva(), o = d.Noa;
    for (int64_t a = 0; a < v; ++a)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t i = 0; i < o; ++i)
          for (int64_t j = 0; j < o; ++j)
            ab[b + v * (a + v * (j + o * i))] = ab[a + v * (b + v * (i + o * j))];
  }
  for (int32_t flag : {1, 0}) {
    Set r(d);
    product(m, d, Ca, Ca, T, z, &r, flag);
    for (int k = 0; k < 8; k += 2)
      for (size_t e = 0; e < r.b[k].size(); ++e) EXPECT_NEAR(r.b[k][e], r.b[k + 1][e], 1e-12) << flag << " " << k;
  }
}

// A sum of norms that is not a number stops the run with a message, and so
// does an update denominator of zero; neither writes the orbital records.
TEST(UnResponse, UnusableNormsAndDenominatorsStop) {
  ci_test::ensure_runtime();
  const Dims d{4, 0, 1, 1};
  const int64_t n2 = int64_t{d.N} * d.N, n4 = n2 * n2;
  Vec C(n2, 0.0);
  for (int64_t p = 0; p < d.N; ++p) C[p * d.N + p] = 1.0;
  struct Case {
    double h00;       // a NaN poisons every norm
    double h11;       // equal to h00: occupied and virtual levels coincide
    const char* message;
  };
  const Case cases[] = {{std::nan(""), 1.0, "are not numbers; nothing is written"},
                        {-1.0, -1.0, "are equal (a zero step denominator); nothing is written"}};
  for (const Case& c : cases) {
    Vec H(n2, 0.0), V(n4, 0.0), marker(n2, 9.0);
    H[0] = c.h00;
    H[1 + d.N] = c.h11;
    H[2 + 2 * d.N] = 2.0;
    H[3 + 3 * d.N] = 3.0;
    const char* names[6] = {"t_un_H", "t_un_V", "t_un_Ca", "t_un_Cb", "t_un_D", "t_un_P"};
    const int64_t sizes[6] = {n2, n4, n2, n2, n2, n4};
    for (int k = 0; k < 6; ++k) rec_allocate(names[k], 8 * sizes[k]);
    rec_write(names[0], 0, H.data(), 8 * n2);
    rec_write(names[1], 0, V.data(), 8 * n4);
    rec_write(names[2], 0, C.data(), 8 * n2);
    rec_write(names[3], 0, C.data(), 8 * n2);
    rec_write(names[4], 0, marker.data(), 8 * n2);
    double E = 0.0;
    // the stop leaves the solver's pool blocks taken: a marker below them
    // gives them back
    double* mark = mem_take(1);
    const std::string out = testing_support::fatal_output([&] {
      oo_un_solve(names[0], names[1], names[2], names[3], names[4], names[5], &E, 0.0, d.N, d.Nc, d.Noa, d.Nob);
    });
    mem_release(mark);
    Vec D(n2);
    rec_read(names[4], 0, D.data(), 8 * n2);
    Vec Cr(n2);
    rec_read(names[2], 0, Cr.data(), 8 * n2);
    for (int k = 5; k >= 0; --k) rec_free(names[k]);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(D, marker);
    EXPECT_EQ(Cr, C);
  }
}

}  // namespace
}  // namespace kelvane
