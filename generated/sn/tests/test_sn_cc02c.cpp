// CC02C over spin orbitals: without a core it is CC02 (residuals, products,
// method energy); the right-hand side is the derivative of E0 + E2 along
// each pair rotation; the Jacobian products are the central differences of
// the residual step and adjoint to each other; the densities contracted
// with the integrals give the Lagrangian; at convergence E(D) is the energy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "generated/sn/sn_cc02.h"
#include "generated/sn/tests/sn_test_support.h"
#include "generated/sn/sn_cc02c.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using full_space_test::random_vec;
using full_space_test::Vec;

using sn_test::antisymmetric_doubles;
using sn_test::pool_free;

struct SizesSnCc02c {
  int32_t N, Nc, No;
  int32_t Nv() const { return N - Nc - No; }
  int64_t oc() const { return int64_t{No} * Nc; }
  int64_t vc() const { return int64_t{Nv()} * Nc; }
  int64_t vo() const { return int64_t{Nv()} * No; }
  int64_t d2() const { return int64_t{Nv()} * Nv() * No * No; }
};
// Nv > No, Nv < No, no core, one virtual.
constexpr SizesSnCc02c kSizesSnCc02c[] = {{7, 1, 2}, {7, 2, 4}, {6, 0, 2}, {6, 1, 4}};

// The four arrays of one vector.
struct V4 {
  Vec oc, vc, vo, d2;
  explicit V4(const SizesSnCc02c& z, double fill = 0.0)
      : oc(z.oc(), fill), vc(z.vc(), fill), vo(z.vo(), fill), d2(z.d2(), fill) {}
  double dot(const V4& w) const {
    double s = 0;
    for (size_t q = 0; q < oc.size(); ++q) s += oc[q] * w.oc[q];
    for (size_t q = 0; q < vc.size(); ++q) s += vc[q] * w.vc[q];
    for (size_t q = 0; q < vo.size(); ++q) s += vo[q] * w.vo[q];
    for (size_t q = 0; q < d2.size(); ++q) s += d2[q] * w.d2[q];
    return s;
  }
};

V4 random_v4(const SizesSnCc02c& z, unsigned seed, double scale) {
  V4 x(z);
  x.oc = random_vec(z.oc(), seed, scale);
  x.vc = random_vec(z.vc(), seed + 1, scale);
  x.vo = random_vec(z.vo(), seed + 2, scale);
  x.d2 = antisymmetric_doubles(z.No, z.Nv(), seed + 3, scale);
  return x;
}

struct Residuals {
  double E0 = 0, E2 = 0;
  V4 G;
  Vec Fcc, Foo, Fvv;
};

Residuals residuals(const full_space_test::Model& m, const SizesSnCc02c& z, const Vec& C, const Vec& T) {
  Residuals r{0, 0, V4(z, 7.0), Vec(int64_t{z.Nc} * z.Nc, 7.0), Vec(int64_t{z.No} * z.No, 7.0),
              Vec(int64_t{z.Nv()} * z.Nv(), 7.0)};
  oo_build_cc02c_residuals(m.H.data(), m.V.data(), C.data(), T.data(), &r.E0, &r.E2, r.G.oc.data(), r.G.vc.data(),
                           r.G.vo.data(), r.G.d2.data(), r.Fcc.data(), r.Foo.data(), r.Fvv.data(), z.N, z.Nc, z.No);
  return r;
}

// The orbitals rotated by e times the angles of x, in the method's order.
Vec rotated(const Vec& C0, const SizesSnCc02c& z, const V4& x, double e) {
  Vec C = C0;
  const int64_t n = z.N;
  double* Cc = C.data();
  double* Co = Cc + n * z.Nc;
  double* Cv = Co + n * z.No;
  Vec Koc = x.oc, Kvc = x.vc, Kvo = x.vo;
  for (double& k : Koc) k *= e;
  for (double& k : Kvc) k *= e;
  for (double& k : Kvo) k *= e;
  oo_rotate_orbital_pairs(Cc, Co, Koc.data(), z.N, z.Nc, z.No);
  oo_rotate_orbital_pairs(Cc, Cv, Kvc.data(), z.N, z.Nc, z.Nv());
  oo_rotate_orbital_pairs(Co, Cv, Kvo.data(), z.N, z.No, z.Nv());
  return C;
}

V4 product(const full_space_test::Model& m, const SizesSnCc02c& z, const Vec& T, const V4& x, int32_t flag) {
  V4 y(z, 0.0);
  oo_build_cc02c_jacobian_product(m.H.data(), m.V.data(), m.C.data(), T.data(), y.oc.data(), y.vc.data(),
                                  y.vo.data(), y.d2.data(), x.oc.data(), x.vc.data(), x.vo.data(), x.d2.data(), z.N,
                                  z.Nc, z.No, flag);
  return y;
}

void expect_near_all_sn_cc02c(const Vec& a, const Vec& b, double tol, const char* what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t e = 0; e < a.size(); ++e) ASSERT_NEAR(a[e], b[e], tol) << what << " element " << e;
}

TEST(SnCc02c, WithoutCoreTheResidualsAndProductsAreThoseOfCc02) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02c& z : {SizesSnCc02c{7, 0, 3}, SizesSnCc02c{6, 0, 4}, SizesSnCc02c{5, 0, 4}}) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " No " << z.No);
    const int32_t Nv = z.Nv();
    const full_space_test::Model m = full_space_test::make_model(z.N, 90 + z.N);
    const Vec T = antisymmetric_doubles(z.No, Nv, 91, 0.08);
    const int64_t before = pool_free();
    const Residuals r = residuals(m, z, m.C, T);
    EXPECT_EQ(pool_free(), before);
    double E0 = 0, E2 = 0;
    Vec R1(z.vo()), R2(z.d2()), Foo(int64_t{z.No} * z.No), Fvv(int64_t{Nv} * Nv);
    oo_sn_cc02_energy_residuals(m.H.data(), m.V.data(), m.C.data(), T.data(), &E0, &E2, R1.data(), R2.data(),
                                Foo.data(), Fvv.data(), z.N, z.No);
    EXPECT_NEAR(r.E0, E0, 1e-12);
    EXPECT_NEAR(r.E2, E2, 1e-13);
    expect_near_all_sn_cc02c(r.G.vo, R1, 1e-12, "G_vo");
    expect_near_all_sn_cc02c(r.G.d2, R2, 1e-12, "R2");
    expect_near_all_sn_cc02c(r.Foo, Foo, 1e-12, "F_oo");
    expect_near_all_sn_cc02c(r.Fvv, Fvv, 1e-12, "F_vv");
    // The transposed products.
    const V4 y = random_v4(z, 92, 0.5);
    const V4 p = product(m, z, T, y, 1);
    EXPECT_EQ(pool_free(), before);
    Vec P1(z.vo(), 7.0), P2(z.d2(), 7.0);
    oo_sn_cc02_jacobian_product(m.H.data(), m.V.data(), m.C.data(), T.data(), P1.data(), P2.data(), y.vo.data(),
                                y.d2.data(), z.N, z.No, 1);
    expect_near_all_sn_cc02c(p.vo, P1, 1e-12, "Y_vo");
    expect_near_all_sn_cc02c(p.d2, P2, 1e-12, "Y2");
    // The right-hand sides.
    V4 X(z, 7.0);
    oo_build_cc02c_response_rhs(m.H.data(), m.V.data(), m.C.data(), T.data(), X.oc.data(), X.vc.data(), X.vo.data(),
                                X.d2.data(), z.N, z.Nc, z.No);
    Vec B1(z.vo()), B2(z.d2());
    oo_sn_cc02_lambda_rhs(m.H.data(), m.V.data(), m.C.data(), T.data(), B1.data(), B2.data(), z.N, z.No);
    expect_near_all_sn_cc02c(X.vo, B1, 1e-12, "X_vo");
    expect_near_all_sn_cc02c(X.d2, B2, 1e-14, "X2");
  }
}

// The reference energy counts core and occupied orbitals alike; with T = 0
// E2 = 0, R2 is the vvoo block and G_vo the Fock block.
TEST(SnCc02c, ReferenceEnergyIsThatOfAllOccupiedOrbitals) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02c& z : kSizesSnCc02c) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " Nc " << z.Nc << " No " << z.No);
    const full_space_test::Model m = full_space_test::make_model(z.N, 30 + z.N + z.Nc);
    const Vec zero(z.d2(), 0.0);
    const Residuals r = residuals(m, z, m.C, zero);
    EXPECT_EQ(r.E2, 0.0);
    const int32_t Nocc = z.Nc + z.No;
    double E0 = 0, E2 = 0;
    const int64_t vo = int64_t{z.N - Nocc} * Nocc;
    Vec R1(vo), R2(vo * vo), Foo(int64_t{Nocc} * Nocc), Fvv(int64_t{z.N - Nocc} * (z.N - Nocc));
    const Vec zero_all(R2.size(), 0.0);
    oo_sn_cc02_energy_residuals(m.H.data(), m.V.data(), m.C.data(), zero_all.data(), &E0, &E2, R1.data(), R2.data(),
                                Foo.data(), Fvv.data(), z.N, Nocc);
    EXPECT_NEAR(r.E0, E0, 1e-12);
    // The core rows of the large occupied set: F_cc and G_oc are its blocks.
    for (int32_t I = 0; I < z.Nc; ++I)
      for (int32_t J = 0; J < z.Nc; ++J) EXPECT_NEAR(r.Fcc[I + z.Nc * J], Foo[I + Nocc * J], 1e-12);
    for (int32_t I = 0; I < z.Nc; ++I)
      for (int32_t i = 0; i < z.No; ++i) EXPECT_NEAR(r.G.oc[i + z.No * I], Foo[z.Nc + i + Nocc * I], 1e-12);
  }
}

TEST(SnCc02c, OrbitalRightHandSideIsTheEnergyDerivativeAlongEachPairRotation) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02c& z : kSizesSnCc02c) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " Nc " << z.Nc << " No " << z.No);
    const full_space_test::Model m = full_space_test::make_model(z.N, 50 + z.N + z.Nc);
    const Vec T = antisymmetric_doubles(z.No, z.Nv(), 51, 0.08);
    V4 X(z, 7.0);
    const int64_t before = pool_free();
    oo_build_cc02c_response_rhs(m.H.data(), m.V.data(), m.C.data(), T.data(), X.oc.data(), X.vc.data(), X.vo.data(),
                                X.d2.data(), z.N, z.Nc, z.No);
    EXPECT_EQ(pool_free(), before);
    const double h = 1e-4;
    // One pair at a time in each of the three rotation blocks.
    for (int block = 0; block < 3; ++block) {
      const Vec& Xb = block == 0 ? X.oc : block == 1 ? X.vc : X.vo;
      for (size_t q = 0; q < Xb.size(); ++q) {
        V4 x(z, 0.0);
        (block == 0 ? x.oc : block == 1 ? x.vc : x.vo)[q] = 1.0;
        const Residuals p = residuals(m, z, rotated(m.C, z, x, h), T);
        const Residuals n = residuals(m, z, rotated(m.C, z, x, -h), T);
        EXPECT_NEAR(Xb[q], (p.E0 + p.E2 - n.E0 - n.E2) / (2 * h), 1e-7) << "block " << block << " element " << q;
      }
    }
    // X2 is a quarter of the vvoo block, which R2 is at T = 0.
    const Residuals r = residuals(m, z, m.C, Vec(T.size(), 0.0));
    for (size_t q = 0; q < X.d2.size(); ++q) EXPECT_EQ(4.0 * X.d2[q], r.G.d2[q]) << q;
  }
}

// J P by central differences of the residual step, against the direct
// product; sum P.(J Q) = sum (J^T P).Q; the hoisted blocks give the step's
// product bit for bit; Z = 0 changes nothing; the outputs are added to.
TEST(SnCc02c, JacobianProductsAreTheResidualDerivativesAndAdjoint) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02c& z : kSizesSnCc02c) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " Nc " << z.Nc << " No " << z.No);
    const full_space_test::Model m = full_space_test::make_model(z.N, 70 + z.N + z.Nc);
    const Vec T = antisymmetric_doubles(z.No, z.Nv(), 71, 0.08);
    const V4 P = random_v4(z, 72, 1.0), Q = random_v4(z, 76, 1.0);
    const double h = 1e-4;
    Vec Tp = T, Tn = T;
    for (size_t q = 0; q < T.size(); ++q) Tp[q] += h * P.d2[q], Tn[q] -= h * P.d2[q];
    const Residuals rp = residuals(m, z, rotated(m.C, z, P, h), Tp);
    const Residuals rn = residuals(m, z, rotated(m.C, z, P, -h), Tn);
    const int64_t before = pool_free();
    const V4 JP = product(m, z, T, P, 0);
    EXPECT_EQ(pool_free(), before);
    const Vec* fd[4] = {&rp.G.oc, &rp.G.vc, &rp.G.vo, &rp.G.d2};
    const Vec* fn[4] = {&rn.G.oc, &rn.G.vc, &rn.G.vo, &rn.G.d2};
    const Vec* jp[4] = {&JP.oc, &JP.vc, &JP.vo, &JP.d2};
    for (int b = 0; b < 4; ++b)
      for (size_t q = 0; q < jp[b]->size(); ++q)
        EXPECT_NEAR((*jp[b])[q], ((*fd[b])[q] - (*fn[b])[q]) / (2 * h), 1e-7) << "array " << b << " element " << q;
    const V4 JQ = product(m, z, T, Q, 0), JtP = product(m, z, T, P, 1);
    EXPECT_EQ(pool_free(), before);
    const double left = P.dot(JQ), right = JtP.dot(Q);
    EXPECT_NEAR(left, right, 1e-12 * (1.0 + std::fabs(left)));
    // The method's route: blocks formed once, the same product bit for bit.
    const Cc02cBlocks blocks = oo_cc02c_jacobian_blocks(m.H.data(), m.V.data(), m.C.data(), z.N, z.Nc, z.No);
    V4 y(z, 0.0);
    oo_cc02c_jacobian_on_blocks(blocks, T.data(), y.oc.data(), y.vc.data(), y.vo.data(), y.d2.data(), P.oc.data(),
                                P.vc.data(), P.vo.data(), P.d2.data(), z.Nc, z.No, z.Nv(), 5);
    mem_release(blocks.h[0]);
    EXPECT_EQ(pool_free(), before);
    EXPECT_EQ(y.oc, JtP.oc);
    EXPECT_EQ(y.vc, JtP.vc);
    EXPECT_EQ(y.vo, JtP.vo);
    EXPECT_EQ(y.d2, JtP.d2);
    // Z = 0 leaves the outputs as they were, with either flag; a second call
    // adds the product again.
    const V4 zero(z, 0.0);
    for (int32_t flag : {0, 1}) {
      V4 w(z, 3.0);
      oo_build_cc02c_jacobian_product(m.H.data(), m.V.data(), m.C.data(), T.data(), w.oc.data(), w.vc.data(),
                                      w.vo.data(), w.d2.data(), zero.oc.data(), zero.vc.data(), zero.vo.data(),
                                      zero.d2.data(), z.N, z.Nc, z.No, flag);
      for (const Vec* a : {&w.oc, &w.vc, &w.vo, &w.d2})
        for (double x : *a) EXPECT_EQ(x, 3.0);
    }
    V4 twice = JtP;
    oo_build_cc02c_jacobian_product(m.H.data(), m.V.data(), m.C.data(), T.data(), twice.oc.data(), twice.vc.data(),
                                    twice.vo.data(), twice.d2.data(), P.oc.data(), P.vc.data(), P.vo.data(),
                                    P.d2.data(), z.N, z.Nc, z.No, 1);
    const Vec* again[4] = {&twice.oc, &twice.vc, &twice.vo, &twice.d2};
    const Vec* once[4] = {&JtP.oc, &JtP.vc, &JtP.vo, &JtP.d2};
    for (int b = 0; b < 4; ++b)
      for (size_t q = 0; q < once[b]->size(); ++q)
        EXPECT_NEAR((*again[b])[q], 2.0 * (*once[b])[q], 1e-13 * (1.0 + std::fabs((*once[b])[q])));
  }
}

// sum H D + sum V P = E0 + E2 + Z.(G_oc, G_vc, G_vo, R2) for random T and Z;
// D is symmetric and P has the eight index symmetries.
TEST(SnCc02c, DensitiesContractedWithTheIntegralsGiveTheLagrangian) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02c& z : kSizesSnCc02c) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " Nc " << z.Nc << " No " << z.No);
    const int64_t n = z.N, n2 = n * n, n4 = n2 * n2;
    const full_space_test::Model m = full_space_test::make_model(z.N, 110 + z.N + z.Nc);
    const Vec T = antisymmetric_doubles(z.No, z.Nv(), 111, 0.1);
    for (double scale : {0.0, 0.3}) {
      const V4 Z = random_v4(z, 112, scale);
      const Residuals r = residuals(m, z, m.C, T);
      const double L = r.E0 + r.E2 + Z.dot(r.G);
      Vec D(n2, 7.0), P(n4, 7.0);
      const int64_t before = pool_free();
      oo_build_cc02c_densities(D.data(), P.data(), m.C.data(), T.data(), Z.oc.data(), Z.vc.data(), Z.vo.data(),
                               Z.d2.data(), z.N, z.Nc, z.No);
      EXPECT_EQ(pool_free(), before);
      double contracted = 0;
      for (int64_t q = 0; q < n2; ++q) contracted += m.H[q] * D[q];
      for (int64_t q = 0; q < n4; ++q) contracted += m.V[q] * P[q];
      EXPECT_NEAR(contracted, L, 1e-11);
      for (int64_t x = 0; x < n; ++x)
        for (int64_t y = 0; y < x; ++y) EXPECT_NEAR(D[x * n + y], D[y * n + x], 1e-15);
      auto at = [n](int64_t p, int64_t q, int64_t r, int64_t s) { return p + n * (q + n * (r + n * s)); };
      for (int64_t p = 0; p < n; ++p)
        for (int64_t q = 0; q < n; ++q)
          for (int64_t r = 0; r < n; ++r)
            for (int64_t s = 0; s < n; ++s) {
              const double x = P[at(p, q, r, s)];
              ASSERT_NEAR(x, P[at(q, p, r, s)], 1e-15);
              ASSERT_NEAR(x, P[at(r, s, p, q)], 1e-15);
              ASSERT_NEAR(x, P[at(p, q, s, r)], 1e-15);
            }
      if (scale == 0.0) {
        // Z = 0: D is the projector onto the core and occupied orbitals.
        for (int64_t x = 0; x < n; ++x)
          for (int64_t y = 0; y < n; ++y) {
            double ref = 0;
            for (int64_t i = 0; i < z.Nc + z.No; ++i) ref += m.C[i * n + x] * m.C[i * n + y];
            EXPECT_NEAR(D[x * n + y], ref, 1e-13);
          }
      }
    }
  }
}

struct MethodRun {
  double E = 0, ED = 0;
  std::string out;
};

// The records of a method call, in a fresh store and pool: S, H, V and C
// from the model, D and P declared (freed by the caller newest first).
constexpr const char* kNames[] = {"cc_S", "cc_H", "cc_V", "cc_C", "cc_D", "cc_P"};
void put_model_records(const full_space_test::Model& m) {
  scf_test::fresh_store();
  mem_hook(nullptr, int64_t{1} << 27, 0);
  const int64_t n2 = int64_t{m.N} * m.N, n4 = n2 * n2;
  const int64_t counts[] = {n2, n2, n4, n2, n2, n4};
  for (int r = 0; r < 6; ++r) scf_test::declare(kNames[r], counts[r]);
  scf_test::put("cc_S", m.S);
  scf_test::put("cc_H", m.H);
  scf_test::put("cc_V", m.V);
  scf_test::put("cc_C", m.C);
}

// The method on the model system through its records; E(D) from the
// written densities, and the printed output.
MethodRun run_method(const full_space_test::Model& m, int32_t Nc, int32_t No, bool cc02) {
  put_model_records(m);
  const int32_t N = m.N;
  const int64_t n2 = int64_t{N} * N, n4 = n2 * n2;
  const double nuclear = 1.25;
  MethodRun run;
  const int64_t before = pool_free();
  testing::internal::CaptureStdout();
  if (cc02)
    oo_sn_cc02("cc_S", "cc_H", "cc_V", "cc_C", nullptr, "cc_D", "cc_P", &run.E, nuclear, N, Nc + No);
  else
    oo_sn_cc02c("cc_S", "cc_H", "cc_V", "cc_C", nullptr, "cc_D", "cc_P", &run.E, nuclear, N, Nc, No);
  run.out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(pool_free(), before);
  const Vec D = scf_test::get("cc_D", n2), P = scf_test::get("cc_P", n4);
  for (int r = 5; r >= 0; --r) rec_free(kNames[r]);
  run.ED = nuclear;
  for (int64_t q = 0; q < n2; ++q) run.ED += m.H[q] * D[q];
  for (int64_t q = 0; q < n4; ++q) run.ED += m.V[q] * P[q];
  return run;
}

double printed_sn_cc02c(const std::string& out, const char* label) {
  const size_t at = out.rfind(label);
  if (at == std::string::npos) return NAN;
  return std::stod(out.substr(at + std::string(label).size()));
}

TEST(SnCc02c, RelaxedDensitiesGiveTheConvergedEnergyAndNoCoreIsCc02) {
  const full_space_test::Model m = full_space_test::make_model(7, 77);
  const MethodRun core = run_method(m, 1, 2, false);
  EXPECT_EQ(core.out.find("warning"), std::string::npos);
  EXPECT_NEAR(core.ED, core.E, 1e-8);
  EXPECT_NEAR(printed_sn_cc02c(core.out, " E(D)="), core.E, 1e-8);
  EXPECT_NEAR(printed_sn_cc02c(core.out, "E ="), core.E, 1e-9);
  const MethodRun none = run_method(m, 0, 3, false), cc02 = run_method(m, 0, 3, true);
  EXPECT_NEAR(none.E, cc02.E, 1e-8);
  EXPECT_NEAR(none.ED, none.E, 1e-8);
  // The core changes the energy: it is not correlated.
  EXPECT_GT(std::fabs(core.E - none.E), 1e-6);
}

// The relaxed one-particle density is the derivative of the energy under a
// one-electron perturbation H + l X (a field in place of the dipole
// integrals): sum X Dnn = (E(+l) - E(-l)) / 2l, for CC02C with a core and
// for CC02.
TEST(SnCc02c, RelaxedDensityIsTheFiniteFieldDerivativeOfTheEnergy) {
  const full_space_test::Model m0 = full_space_test::make_model(7, 77);
  const int64_t n = m0.N, n2 = n * n;
  Vec X = random_vec(n2, 78, 0.2);
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < p; ++q) X[q * n + p] = X[p * n + q];
  for (bool cc02 : {false, true}) {
    SCOPED_TRACE(cc02 ? "CC02" : "CC02C");
    const int32_t Nc = cc02 ? 0 : 1, No = cc02 ? 3 : 2;
    Vec D;
    {
      put_model_records(m0);
      MethodRun run;
      testing::internal::CaptureStdout();
      if (cc02)
        oo_sn_cc02("cc_S", "cc_H", "cc_V", "cc_C", nullptr, "cc_D", "cc_P", &run.E, 0.0, m0.N, No);
      else
        oo_sn_cc02c("cc_S", "cc_H", "cc_V", "cc_C", nullptr, "cc_D", "cc_P", &run.E, 0.0, m0.N, Nc, No);
      testing::internal::GetCapturedStdout();
      D = scf_test::get("cc_D", n2);
      for (int r = 5; r >= 0; --r) rec_free(kNames[r]);
    }
    const double l = 1e-3;
    double E[2];
    for (int side = 0; side < 2; ++side) {
      full_space_test::Model m = m0;
      for (int64_t q = 0; q < n2; ++q) m.H[q] += (side == 0 ? l : -l) * X[q];
      E[side] = run_method(m, Nc, No, cc02).E;
    }
    double dipole = 0;
    for (int64_t q = 0; q < n2; ++q) dipole += X[q] * D[q];
    EXPECT_NEAR(dipole, (E[0] - E[1]) / (2 * l), 1e-6);
  }
}

// A residual norm that is not a number and a vanishing Jacobi denominator
// stop the method with a message naming them, the orbital record untouched.
TEST(SnCc02c, NotANumberAndVanishingDenominatorStopBeforeAnyOrbitalIsWritten) {
  struct Case {
    int32_t N, Nc, No;
    const char* stop;
  };
  const Case cases[] = {{5, 1, 2, "a residual norm of the orbital and amplitude loop is not a number at pass 0"},
                        {2, 1, 1, "core spin orbital 0 and occupied spin orbital 0 have equal diagonal Fock"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    full_space_test::Model m = full_space_test::make_model(c.N, 5);
    if (c.N == 2) {
      // Equal diagonal elements coupled by 0.1, no two-electron integrals,
      // the unit orbitals: the core-occupied step divides by zero.
      m.H = {-1.0, 0.1, 0.1, -1.0};
      m.V.assign(16, 0.0);
      m.C = {1.0, 0.0, 0.0, 1.0};
    } else {
      m.H[0] = std::nan("");
    }
    put_model_records(m);
    const int64_t n2 = int64_t{c.N} * c.N;
    double* marker = mem_take(1);
    double E = 0;
    const std::string out = testing_support::fatal_output(
        [&] { oo_sn_cc02c("cc_S", "cc_H", "cc_V", "cc_C", nullptr, "cc_D", "cc_P", &E, 0.0, c.N, c.Nc, c.No); });
    mem_release(marker);
    EXPECT_NE(out.find(c.stop), std::string::npos) << out;
    EXPECT_NE(out.find("no orbitals are written"), std::string::npos) << out;
    EXPECT_EQ(scf_test::get("cc_C", n2), m.C);
    for (int r = 5; r >= 0; --r) rec_free(kNames[r]);
  }
}

}  // namespace
}  // namespace kelvane
