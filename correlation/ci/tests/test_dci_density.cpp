// The transition-density and density kernels of the determinant CI against
// the brute-force normal-ordered densities of their block pairs, their twin
// identities with the sigma kernels, and the worked numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "correlation/ci/dci_kernels.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/dci_kernel_table.h"
#include "correlation/ci/tests/dci_test_support.h"

namespace kelvane {
namespace {

using namespace dci_test;
using ci_oracle::Integrals;
using ci_oracle::packed;


// One operator: spin orbital and whether it creates.
struct Op {
  int so;
  bool create;
};

// One operator product in normal order relative to the reference, ready to
// apply: the operators (the last acts first), the sign of the reordering,
// and where its matrix elements go (array 0 Da, 1 Db, 2 D2) with what factor.
struct NormalProduct {
  Op ops[4];
  int count, sign, array;
  int64_t element;
  double factor;
};

// Creators of particles and of holes (a+ of a virtual, a of an occupied
// orbital) moved left of the annihilators, keeping their order.
NormalProduct normal_order(std::vector<Op> ops, const Space& sp, int array, int64_t element, double factor) {
  auto quasi_creator = [&](const Op& o) {
    const int orbital = o.so % sp.n, N = o.so < sp.n ? sp.na : sp.nb;
    return (orbital < N) != o.create;
  };
  NormalProduct out{{}, 0, 1, array, element, factor};
  for (const Op& o : ops)
    if (quasi_creator(o)) out.ops[out.count++] = o;
  for (size_t i = 0; i < ops.size(); ++i)
    if (quasi_creator(ops[i]))
      for (size_t j = 0; j < i; ++j)
        if (!quasi_creator(ops[j])) out.sign = -out.sign;
  for (const Op& o : ops)
    if (!quasi_creator(o)) out.ops[out.count++] = o;
  return out;
}

int apply_product(uint64_t& det, const NormalProduct& p) {
  int sign = p.sign;
  for (int k = p.count; k-- > 0;) {
    sign *= ci_oracle::apply(det, p.ops[k].so, p.ops[k].create);
    if (!sign) return 0;
  }
  return sign;
}

// Every normal-ordered product of the closed form: each ordered index pair
// of Da/Db and half of each ordered quadruple of D2.
std::vector<NormalProduct> normal_products(const Space& sp) {
  const int n = sp.n;
  std::vector<NormalProduct> products;
  for (int sig = 0; sig < 2; ++sig)
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q)
        products.push_back(normal_order({{p + sig * n, true}, {q + sig * n, false}}, sp, sig, packed(p, q), 1.0));
  for (int sig = 0; sig < 2; ++sig)
    for (int tau = 0; tau < 2; ++tau)
      for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q)
          for (int r = 0; r < n; ++r)
            for (int s = 0; s < n; ++s)
              products.push_back(normal_order(
                  {{p + sig * n, true}, {r + tau * n, true}, {s + tau * n, false}, {q + sig * n, false}}, sp, 2,
                  packed(packed(p, q), packed(r, s)), 0.5));
  return products;
}

struct Dens {
  std::vector<double> Da, Db, D2;
  Dens(int n) {
    const int64_t m = int64_t{n} * (n + 1) / 2;
    Da.assign(m, 0.0);
    Db.assign(m, 0.0);
    D2.assign(m * (m + 1) / 2, 0.0);
  }
};

// The closed form: sum over row J and column I of W(J, I) <J|{op}|I>, with
// every ordered index pair of Da/Db and half of every ordered quadruple of D2.
Dens brute_force(const Space& sp, const std::vector<NormalProduct>& products, int ra, int rb, int ca, int cb, const std::function<double(int64_t, int64_t)>& W) {
  const int n = sp.n;
  Dens d(n);
  const BlockMap rows = block_map(sp, ra, rb), cols = block_map(sp, ca, cb);
  std::vector<int64_t> where(sp.size(), -1);
  for (size_t J = 0; J < rows.index.size(); ++J) where[rows.index[J]] = static_cast<int64_t>(J);
  std::vector<double>* arrays[3] = {&d.Da, &d.Db, &d.D2};
  for (int64_t I = 0; I < static_cast<int64_t>(cols.index.size()); ++I)
    for (const NormalProduct& p : products) {
      uint64_t det = sp.dets[cols.index[I]];
      const int s = apply_product(det, p);
      if (!s) continue;
      const int64_t idx = sp.index(det);
      if (idx < 0 || where[idx] < 0) continue;
      const int64_t J = where[idx];
      (*arrays[p.array])[p.element] += p.factor * (s * rows.sign[J] * cols.sign[I]) * W(J, I);
    }
  return d;
}

// What a call added: after - before, both as Da, Db, D2.
void expect_added(const Dens& after, const Dens& before, const Dens& expect, double scale, const std::string& what) {
  auto check = [&](const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& e,
                   const char* array) {
    for (size_t i = 0; i < a.size(); ++i)
      ASSERT_NEAR(a[i] - b[i], scale * e[i], 1e-12) << what << " " << array << "[" << i << "]";
  };
  check(after.Da, before.Da, expect.Da, "Da");
  check(after.Db, before.Db, expect.Db, "Db");
  check(after.D2, before.D2, expect.D2, "D2");
}

Dens random_dens(int n, uint64_t seed) {
  Dens d(n);
  d.Da = random_vector(static_cast<int64_t>(d.Da.size()), seed);
  d.Db = random_vector(static_cast<int64_t>(d.Db.size()), seed + 1);
  d.D2 = random_vector(static_cast<int64_t>(d.D2.size()), seed + 2);
  return d;
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

const int kSystems[][3] = {{2, 1, 4}, {2, 2, 5}, {1, 3, 5}, {0, 2, 3}, {3, 0, 4}, {3, 2, 6}};

class DensityKernels : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ci_test::ensure_runtime(); }
};

// Each kernel adds the closed form of its block pair (tdm: random bra and
// ket; density: a random non-symmetric P) on top of what the arrays held;
// P = bra ket^T reproduces the tdm kernel (or half of it, where that one
// doubles); the twin identities with the sigma kernels hold for F and V apart.
TEST_P(DensityKernels, ClosedFormsAndTwinIdentities) {
  const int* s = kSystems[GetParam()];
  const int Na = s[0], Nb = s[1], n = s[2];
  const Space sp(n, Na, Nb);
  const Integrals x = ci_oracle::random_integrals(n, 41 + GetParam());
  const ReferenceFock f = reference_fock(x, Na, Nb);
  const std::vector<double> zeroF(f.Fa.size(), 0.0), zeroV(x.v.size(), 0.0);
  const bool brute = n < 6;  // the largest system checks the identities only
  const std::vector<NormalProduct> products = brute ? normal_products(sp) : std::vector<NormalProduct>();
  const int64_t before_pool = ci_test::pool_free();
  int pairs = 0;
  for (const DensityClass& c : density_classes())
    for (int ka = 0; ka <= std::min(Na, n - Na); ++ka)
      for (int kb = 0; kb <= std::min(Nb, n - Nb); ++kb) {
        const int ra = ka + c.da, rb = kb + c.db;
        const int64_t NR = block_size(Na, Nb, n, ra, rb), NC = block_size(Na, Nb, n, ka, kb);
        if (NR == 0 || NC == 0) continue;
        ++pairs;
        const std::string what = std::string(c.name) + " ka=" + std::to_string(ka) + " kb=" + std::to_string(kb);
        const std::vector<double> bra = random_vector(NR, 7 * ka + kb + 1), ket = random_vector(NC, ka + 5 * kb + 2);
        const Dens start = random_dens(n, 3 * ka + kb);
        Dens t = start;
        double* d1 = c.nd == 1 ? (c.alpha_d1 ? t.Da.data() : t.Db.data()) : t.Da.data();
        c.tdm(bra.data(), ket.data(), d1, t.Db.data(), t.D2.data(), Na, Nb, n, ka, kb);
        if (brute) {
          const Dens e = brute_force(sp, products, ra, rb, ka, kb, [&](int64_t J, int64_t I) { return bra[J] * ket[I]; });
          expect_added(t, start, e, c.factor, what + " tdm");
        }
        // Twin identities, from zero densities.
        Dens z(n);
        double* z1 = c.nd == 1 ? (c.alpha_d1 ? z.Da.data() : z.Db.data()) : z.Da.data();
        c.tdm(bra.data(), ket.data(), z1, z.Db.data(), z.D2.data(), Na, Nb, n, ka, kb);
        std::vector<double> sF(NR, 0.0), sV(NR, 0.0);
        c.sigma(sF.data(), ket.data(), f.Fa.data(), f.Fb.data(), zeroV.data(), Na, Nb, n, ka, kb);
        c.sigma(sV.data(), ket.data(), zeroF.data(), zeroF.data(), x.v.data(), Na, Nb, n, ka, kb);
        const double fd = dot(f.Fa, z.Da) + dot(f.Fb, z.Db);
        EXPECT_NEAR(fd, c.factor * dot(bra, sF), 1e-11) << what << " F twin";
        EXPECT_NEAR(dot(x.v, z.D2), c.factor * dot(bra, sV), 1e-11) << what << " V twin";
        if (!c.density) continue;
        // P = bra ket^T.
        std::vector<double> P(NR * NC);
        for (int64_t I = 0; I < NC; ++I)
          for (int64_t J = 0; J < NR; ++J) P[J + NR * I] = bra[J] * ket[I];
        Dens d = start;
        double* p1 = c.nd == 1 ? (c.alpha_d1 ? d.Da.data() : d.Db.data()) : d.Da.data();
        c.density(P.data(), p1, d.Db.data(), d.D2.data(), Na, Nb, n, ka, kb);
        Dens half(n);
        for (size_t i = 0; i < half.Da.size(); ++i) {
          half.Da[i] = (t.Da[i] - start.Da[i]) / c.factor;
          half.Db[i] = (t.Db[i] - start.Db[i]) / c.factor;
        }
        for (size_t i = 0; i < half.D2.size(); ++i) half.D2[i] = (t.D2[i] - start.D2[i]) / c.factor;
        expect_added(d, start, half, 1.0, what + " density of bra ket^T");
        if (brute) {
          // A non-symmetric P of full rank.
          const std::vector<double> Q = random_vector(NR * NC, 99 + ka + kb);
          d = start;
          c.density(Q.data(), p1, d.Db.data(), d.D2.data(), Na, Nb, n, ka, kb);
          const Dens e = brute_force(sp, products, ra, rb, ka, kb, [&](int64_t J, int64_t I) { return Q[J + NR * I]; });
          expect_added(d, start, e, 1.0, what + " density");
        }
      }
  EXPECT_GT(pairs, 2);
  EXPECT_EQ(ci_test::pool_free(), before_pool);
}

INSTANTIATE_TEST_SUITE_P(Systems, DensityKernels, ::testing::Range(0, 6));

}  // namespace
}  // namespace kelvane
