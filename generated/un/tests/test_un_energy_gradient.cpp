// The energy and gradient stage of the unrestricted orbital-optimised method
// on the model system: its Fock blocks, core couplings and reference energy
// against the Fock matrices over the basis written out element by element,
// its edge values at zero amplitudes, its independence of what the outputs
// held, and the symmetry that exchanges the two spins.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "generated/un/tests/un_test_support.h"
#include "generated/un/un_stages.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using full_space_test::make_model;
using full_space_test::Model;
using full_space_test::random_vec;
using full_space_test::Vec;
using un_test::beta_orbitals;
using un_test::Dims;
using full_space_test::fock;

// Every output of one stage call.
struct Outputs {
  double E0 = 0, E2 = 0;
  Vec G[9], F[6];  // co_a co_b cv_a cv_b ov_a ov_b aa bb ab; Fcc_a Fcc_b Foo_a Foo_b Fvv_a Fvv_b
};

Outputs evaluate(const Model& m, const Dims& d, const Vec& Ca, const Vec& Cb, const Vec& Taa, const Vec& Tbb,
                 const Vec& Tab, double fill) {
  const int64_t Nc = d.Nc, oa = d.Noa, ob = d.Nob, va = d.Nva(), vb = d.Nvb();
  const int64_t gsize[9] = {Nc * oa, Nc * ob, Nc * va, Nc * vb, oa * va, ob * vb, va * va * oa * oa,
                            vb * vb * ob * ob, va * vb * oa * ob};
  const int64_t fsize[6] = {Nc * Nc, Nc * Nc, oa * oa, ob * ob, va * va, vb * vb};
  ci_test::ensure_runtime();
  Outputs o;
  o.E0 = o.E2 = fill;
  for (int k = 0; k < 9; ++k) o.G[k].assign(gsize[k], fill);
  for (int k = 0; k < 6; ++k) o.F[k].assign(fsize[k], fill);
  const int64_t before = ci_test::pool_free();
  oo_un_energy_gradient(m.H.data(), m.V.data(), Ca.data(), Cb.data(), Taa.data(), Tbb.data(), Tab.data(), &o.E0,
                        &o.E2, o.G[0].data(), o.G[1].data(), o.G[2].data(), o.G[3].data(), o.G[4].data(),
                        o.G[5].data(), o.G[6].data(), o.G[7].data(), o.G[8].data(), o.F[0].data(), o.F[1].data(),
                        o.F[2].data(), o.F[3].data(), o.F[4].data(), o.F[5].data(), d.N, d.Nc, d.Noa, d.Nob);
  EXPECT_EQ(before, ci_test::pool_free()) << "the stage returns its pool storage";
  return o;
}

// The density of the first `count` orbitals over the basis.
Vec density(const Vec& C, int32_t count, int32_t N) {
  Vec D(int64_t{N} * N, 0.0);
  for (int32_t p = 0; p < count; ++p)
    for (int32_t m = 0; m < N; ++m)
      for (int32_t n = 0; n < N; ++n) D[m + int64_t{N} * n] += C[m + int64_t{N} * p] * C[n + int64_t{N} * p];
  return D;
}

// C(first p)^T F C(first q) element (p, q), orbitals counted from 0.
double element(const Vec& F, const Vec& C, int32_t N, int32_t p, int32_t q) {
  double s = 0.0;
  for (int32_t m = 0; m < N; ++m)
    for (int32_t n = 0; n < N; ++n) s += C[m + int64_t{N} * p] * F[m + int64_t{N} * n] * C[n + int64_t{N} * q];
  return s;
}

// Antisymmetric same-spin amplitudes and random mixed ones.
Vec same_spin_amplitudes(int32_t nv, int32_t no, unsigned seed) {
  const Vec r = random_vec(int64_t{nv} * nv * no * no, seed, 0.05);
  Vec T(r.size(), 0.0);
  auto at = [nv, no](int64_t a, int64_t b, int64_t i, int64_t j) { return a + nv * (b + nv * (i + no * j)); };
  for (int32_t a = 0; a < nv; ++a)
    for (int32_t b = 0; b < nv; ++b)
      for (int32_t i = 0; i < no; ++i)
        for (int32_t j = 0; j < no; ++j)
          T[at(a, b, i, j)] = r[at(a, b, i, j)] - r[at(b, a, i, j)] - r[at(a, b, j, i)] + r[at(b, a, j, i)];
  return T;
}

// At zero amplitudes every Fock block, core coupling and virtual-occupied
// condition is an element of the Fock matrix of its spin, E0 is half the
// trace of the densities with H + F, E2 = 0 and the doubles residuals are the
// integrals; outputs are overwritten whatever they held.
TEST(UnEnergyGradient, FockBlocksAndEdgeValues) {
  const Dims cases[] = {{7, 1, 3, 2}, {7, 0, 3, 2}, {7, 2, 2, 0}, {6, 1, 2, 2}};
  for (const Dims& d : cases) {
    const Model m = make_model(d.N, 11);
    const Vec Ca = m.C, Cb = beta_orbitals(m, 5);
    const int32_t na = d.Nc + d.Noa, nb = d.Nc + d.Nob, N = d.N;
    const Vec Da = density(Ca, na, N), Db = density(Cb, nb, N);
    const Vec Fa = fock(m, Da, Db, Da), Fb = fock(m, Da, Db, Db);
    const Vec Taa(int64_t{d.Nva()} * d.Nva() * d.Noa * d.Noa, 0.0), Tbb(int64_t{d.Nvb()} * d.Nvb() * d.Nob * d.Nob, 0.0),
        Tab(int64_t{d.Nva()} * d.Nvb() * d.Noa * d.Nob, 0.0);
    const Outputs o = evaluate(m, d, Ca, Cb, Taa, Tbb, Tab, std::numeric_limits<double>::quiet_NaN());
    double E0 = 0.0;
    for (int64_t k = 0; k < int64_t{N} * N; ++k)
      E0 += 0.5 * (Da[k] * (m.H[k] + Fa[k]) + Db[k] * (m.H[k] + Fb[k]));
    EXPECT_NEAR(o.E0, E0, 1e-12);
    EXPECT_EQ(o.E2, 0.0);
    const Vec* F[2] = {&Fa, &Fb};
    const Vec* C[2] = {&Ca, &Cb};
    const int32_t no[2] = {d.Noa, d.Nob}, nv[2] = {d.Nva(), d.Nvb()};
    for (int s = 0; s < 2; ++s) {
      const int32_t o0 = d.Nc, v0 = d.Nc + no[s];
      // Fock blocks over the three spaces of spin s
      const int32_t start[3] = {0, o0, v0}, count[3] = {d.Nc, no[s], nv[s]};
      for (int k = 0; k < 3; ++k)
        for (int32_t p = 0; p < count[k]; ++p)
          for (int32_t q = 0; q < count[k]; ++q)
            EXPECT_NEAR(o.F[2 * k + s][p + int64_t{count[k]} * q], element(*F[s], *C[s], N, start[k] + p, start[k] + q),
                        1e-12);
      for (int32_t x = 0; x < d.Nc; ++x) {
        for (int32_t i = 0; i < no[s]; ++i)
          EXPECT_NEAR(o.G[s][i + int64_t{no[s]} * x], element(*F[s], *C[s], N, o0 + i, x), 1e-12);
        for (int32_t a = 0; a < nv[s]; ++a)
          EXPECT_NEAR(o.G[2 + s][a + int64_t{nv[s]} * x], element(*F[s], *C[s], N, v0 + a, x), 1e-12);
      }
      for (int32_t i = 0; i < no[s]; ++i)
        for (int32_t a = 0; a < nv[s]; ++a)
          EXPECT_NEAR(o.G[4 + s][a + int64_t{nv[s]} * i], element(*F[s], *C[s], N, v0 + a, o0 + i), 1e-12);
    }
    // the doubles residuals are the integrals <ab||ij> and <aB|iJ>
    auto mo = [&](const Vec& C1, int32_t p, const Vec& C2, int32_t q, const Vec& C3, int32_t r, const Vec& C4,
                  int32_t t) {  // (pq|rt) over the basis functions
      double s = 0.0;
      const int64_t n = N;
      for (int64_t a = 0; a < n; ++a)
        for (int64_t b = 0; b < n; ++b)
          for (int64_t c = 0; c < n; ++c)
            for (int64_t e = 0; e < n; ++e)
              s += C1[a + n * p] * C2[b + n * q] * C3[c + n * r] * C4[e + n * t] * m.V[a + n * (b + n * (c + n * e))];
      return s;
    };
    const int32_t va = d.Nva(), vb = d.Nvb(), oa = d.Noa, ob = d.Nob, ca = d.Nc;
    if (oa >= 2 && va >= 2) {
      EXPECT_NEAR(o.G[6][1 + va * (0 + va * (1 + oa * 0))],
                  mo(Ca, ca + oa + 1, Ca, ca + 1, Ca, ca + oa, Ca, ca) - mo(Ca, ca + oa, Ca, ca + 1, Ca, ca + oa + 1, Ca, ca),
                  1e-12);
    }
    if (ob >= 1) {
      EXPECT_NEAR(o.G[8][1 + va * (0 + vb * (0 + oa * (ob - 1)))],
                  mo(Ca, ca + oa + 1, Ca, ca, Cb, ca + ob, Cb, ca + ob - 1), 1e-12);
    }
  }
}

// Exchanging the spins (orbitals, counts, same-spin amplitudes and the
// indices of the mixed ones) exchanges every alpha output with its beta
// partner and leaves both energies; a second call gives the same numbers.
TEST(UnEnergyGradient, SpinExchangeAndRepeatability) {
  const Dims d{8, 1, 3, 2};
  const Dims e{8, 1, 2, 3};
  const Model m = make_model(d.N, 23);
  const Vec Ca = m.C, Cb = beta_orbitals(m, 9);
  const int32_t va = d.Nva(), vb = d.Nvb(), oa = d.Noa, ob = d.Nob;
  const Vec Taa = same_spin_amplitudes(va, oa, 31), Tbb = same_spin_amplitudes(vb, ob, 37);
  const Vec Tab = random_vec(int64_t{va} * vb * oa * ob, 41, 0.05);
  Vec Tba(Tab.size());
  for (int32_t a = 0; a < va; ++a)
    for (int32_t B = 0; B < vb; ++B)
      for (int32_t i = 0; i < oa; ++i)
        for (int32_t J = 0; J < ob; ++J)
          Tba[B + int64_t{vb} * (a + int64_t{va} * (J + int64_t{ob} * i))] = Tab[a + int64_t{va} * (B + int64_t{vb} * (i + int64_t{oa} * J))];
  const Outputs o = evaluate(m, d, Ca, Cb, Taa, Tbb, Tab, 1e30);
  const Outputs again = evaluate(m, d, Ca, Cb, Taa, Tbb, Tab, -7.0);
  const Outputs x = evaluate(m, e, Cb, Ca, Tbb, Taa, Tba, 0.0);
  EXPECT_EQ(o.E0, again.E0);
  EXPECT_EQ(o.E2, again.E2);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(o.G[k], again.G[k]) << "gradient block " << k;
  EXPECT_NE(o.E2, 0.0);
  EXPECT_NEAR(o.E0, x.E0, 1e-12);
  EXPECT_NEAR(o.E2, x.E2, 1e-12);
  const int pair[8][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
  for (int k = 0; k < 4; ++k)
    for (int s = 0; s < 2; ++s) {
      const Vec& a = o.G[pair[k][s]];
      const Vec& b = x.G[pair[k][1 - s]];
      ASSERT_EQ(a.size(), b.size());
      for (size_t n = 0; n < a.size(); ++n) EXPECT_NEAR(a[n], b[n], 1e-12) << "block " << pair[k][s] << " at " << n;
    }
  for (int k = 0; k < 3; ++k)
    for (int s = 0; s < 2; ++s)
      for (size_t n = 0; n < o.F[2 * k + s].size(); ++n) EXPECT_NEAR(o.F[2 * k + s][n], x.F[2 * k + 1 - s][n], 1e-12);
  for (int32_t a = 0; a < va; ++a)
    for (int32_t B = 0; B < vb; ++B)
      for (int32_t i = 0; i < oa; ++i)
        for (int32_t J = 0; J < ob; ++J)
          EXPECT_NEAR(o.G[8][a + int64_t{va} * (B + int64_t{vb} * (i + int64_t{oa} * J))],
                      x.G[8][B + int64_t{vb} * (a + int64_t{va} * (J + int64_t{ob} * i))], 1e-12);
}

// The blocks formed with shared partial transformations equal those of one
// transformation per block, for every list of the stages.
TEST(UnEnergyGradient, SharedTransformationsMatchSingleOnes) {
  ci_test::ensure_runtime();
  const Dims cases[] = {{7, 1, 3, 2}, {6, 0, 2, 2}};
  for (const Dims& d : cases) {
    const Model m = make_model(d.N, 13);
    const Vec Cb = beta_orbitals(m, 7);
    const UnSpaces s = oo_un_spaces(m.C.data(), Cb.data(), d.N, d.Nc, d.Noa, d.Nob);
    const int64_t size = oo_un_blocks_size(kUnProductBlocks, 93, s);
    Vec out(size, 5.0);
    double* b[93];
    const int64_t before = ci_test::pool_free();
    oo_un_form_blocks(out.data(), b, kUnProductBlocks, 93, s, m.H.data(), m.V.data());
    EXPECT_EQ(before, ci_test::pool_free());
    auto space = [](const char* two) {
      static const char* const kNames[6] = {"ca", "oa", "va", "cb", "ob", "vb"};
      for (int k = 0; k < 6; ++k)
        if (std::string(two, 2) == kNames[k]) return k;
      return -1;
    };
    for (int k = 12; k < 93; ++k) {
      const char* name = kUnProductBlocks[k];
      int sp[4];
      int64_t n = 1;
      for (int q = 0; q < 4; ++q) {
        sp[q] = space(name + 2 + 3 * q);
        n *= s.n[sp[q]];
      }
      Vec direct(n);
      if (n == 0) continue;
      oo_transform_four_index(direct.data(), m.V.data(), s.C[sp[0]], s.C[sp[1]], s.C[sp[2]], s.C[sp[3]], d.N,
                              s.n[sp[0]], s.n[sp[1]], s.n[sp[2]], s.n[sp[3]], name[0] == 'x' ? 1 : 0, 0);
      for (int64_t e = 0; e < n; ++e) ASSERT_NEAR(b[k][e], direct[e], 1e-13) << name << " at " << e;
    }
  }
}

}  // namespace
}  // namespace kelvane
