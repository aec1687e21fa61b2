// The full-CAS kernels within the determinants of one irrep of an abelian
// point group, against the full-space kernels on integrals of that symmetry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/cas_sigma_strings.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"

namespace kelvane {
namespace {

using ci_oracle::packed;

struct SymmetryCase {
  int na, nb, n;
  std::vector<int32_t> irreps;
};
// C2v-like (four irreps) and D2h-like (eight) orbitals, closed and open
// shells, an irrep with no orbital, one spin without electrons.
const SymmetryCase kSymmetryCases[] = {
    {3, 3, 6, {0, 1, 2, 3, 0, 1}}, {3, 2, 5, {0, 3, 0, 1, 2}}, {2, 2, 7, {0, 5, 3, 6, 0, 7, 1}},
    {4, 4, 8, {0, 0, 1, 2, 3, 0, 2, 1}}, {1, 0, 3, {0, 1, 1}}, {0, 2, 4, {0, 2, 2, 0}}, {2, 2, 4, {0, 0, 0, 0}}};

// Random integrals that vanish wherever the orbitals' symmetry says so.
ci_oracle::Integrals symmetric_integrals(const SymmetryCase& c, uint64_t seed) {
  ci_oracle::Integrals x = ci_oracle::random_integrals(c.n, seed);
  const std::vector<int32_t>& s = c.irreps;
  for (int p = 0; p < c.n; ++p)
    for (int q = 0; q <= p; ++q) {
      if (s[p] != s[q]) x.h[packed(p, q)] = 0.0;
      for (int r = 0; r < c.n; ++r)
        for (int t = 0; t <= r; ++t)
          if ((s[p] ^ s[q] ^ s[r] ^ s[t]) != 0) x.v[packed(packed(p, q), packed(r, t))] = 0.0;
    }
  return x;
}

std::vector<double> random_values(int64_t n, uint64_t seed) {
  ci_oracle::Random g(seed);
  std::vector<double> c(n);
  for (double& x : c) x = g.next();
  return c;
}


// Every target irrep: the blocked sigma equals the full-space sigma of the
// same vector on its determinants, the full-space sigma has nothing outside
// them, the spaces of all irreps share out the determinants, and the vector
// forms give the plain form's bits.
TEST(CasSymmetry, BlockedSigmaEqualsTheFullSpaceSigma) {
  ci_test::ensure_runtime();
  const std::vector<CasSigmaForm> forms = ci_test::processor_forms();
  for (const SymmetryCase& c : kSymmetryCases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const ci_oracle::Integrals x = symmetric_integrals(c, 90 + c.n);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n);
    int64_t total = 0;
    for (int32_t target = 0; target < 8; ++target) {
      const CasSymmetrySpace s = dci_cas_symmetry_space(c.na, c.nb, c.n, c.irreps.data(), target);
      total += s.size;
      if (s.size == 0) continue;
      const std::vector<double> xs = random_values(s.size, 7 + target), y0 = random_values(s.size, 17 + target);
      std::vector<double> full(N), back(s.size), ref(N, 0.0);
      dci_cas_symmetry_unpack(s, xs.data(), full.data());
      dci_cas_symmetry_pack(s, full.data(), back.data());
      EXPECT_EQ(back, xs) << "target " << target;
      dci_cas_sigma_reference(ref.data(), full.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
      std::vector<double> inside(s.size), outside(N);
      dci_cas_symmetry_pack(s, ref.data(), inside.data());
      dci_cas_symmetry_unpack(s, inside.data(), outside.data());
      double scale = 1.0;
      for (int64_t I = 0; I < N; ++I) {
        scale = std::max(scale, std::fabs(ref[I]));
        EXPECT_EQ(ref[I] - outside[I], 0.0) << "target " << target << " determinant " << I;
      }
      std::vector<std::vector<double>> y(forms.size(), y0);
      for (size_t f = 0; f < forms.size(); ++f)
        dci_cas_sigma_strings_symmetry(s, y[f].data(), xs.data(), x.h.data(), x.v.data(), forms[f]);
      double worst = 0.0;
      for (int64_t I = 0; I < s.size; ++I) worst = std::max(worst, std::fabs(y[0][I] - y0[I] - inside[I]));
      EXPECT_LT(worst, 1e-12 * scale) << "target " << target;
      for (size_t f = 1; f < forms.size(); ++f)
        EXPECT_EQ(std::memcmp(y[f].data(), y[0].data(), sizeof(double) * s.size), 0) << "form " << f;
      // The public kernel: the same within rounding.
      std::vector<double> z = y0;
      dci_cas_sigma_symmetry(s, z.data(), xs.data(), x.h.data(), x.v.data());
      for (int64_t I = 0; I < s.size; ++I) EXPECT_NEAR(z[I], y[0][I], 1e-13 * scale);
      if (c.na != c.nb) continue;
      // A vector symmetric under the exchange of the spins: half the work,
      // the same H x within rounding, exactly symmetric, every form's bits
      // the same.
      for (int64_t I = 0; I < N; ++I) full[I] = full[(I % s.ca) * s.ca + I / s.ca] = full[I];
      std::vector<double> sx(s.size), sref(N, 0.0), sin(s.size);
      dci_cas_symmetry_pack(s, full.data(), sx.data());
      dci_cas_sigma_reference(sref.data(), full.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
      dci_cas_symmetry_pack(s, sref.data(), sin.data());
      std::vector<std::vector<double>> w(forms.size(), std::vector<double>(s.size, 0.0));
      for (size_t f = 0; f < forms.size(); ++f)
        dci_cas_sigma_strings_symmetry(s, w[f].data(), sx.data(), x.h.data(), x.v.data(), forms[f], 0, 1, true);
      std::vector<double> wf(N);
      dci_cas_symmetry_unpack(s, w[0].data(), wf.data());
      worst = 0.0;
      for (int64_t I = 0; I < s.size; ++I) worst = std::max(worst, std::fabs(w[0][I] - sin[I]));
      EXPECT_LT(worst, 1e-12 * scale) << "symmetric, target " << target;
      for (int64_t I = 0; I < N; ++I) EXPECT_EQ(wf[I], wf[(I % s.ca) * s.ca + I / s.ca]) << "determinant " << I;
      for (size_t f = 1; f < forms.size(); ++f)
        EXPECT_EQ(std::memcmp(w[f].data(), w[0].data(), sizeof(double) * s.size), 0) << "symmetric, form " << f;
    }
    EXPECT_EQ(total, N);
  }
}

// The blocked transition density and density equal the full-space ones of
// the same vectors; the vector forms give the plain form's bits.
TEST(CasSymmetry, BlockedDensityEqualsTheFullSpaceDensity) {
  ci_test::ensure_runtime();
  const std::vector<CasSigmaForm> forms = ci_test::processor_forms();
  for (const SymmetryCase& c : kSymmetryCases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n), l = int64_t{c.n} * (c.n + 1) / 2, o = l * (l + 1) / 2;
    for (int32_t target : {0, 1, 3}) {
      const CasSymmetrySpace s = dci_cas_symmetry_space(c.na, c.nb, c.n, c.irreps.data(), target);
      if (s.size == 0) continue;
      for (bool same : {false, true}) {
        const std::vector<double> a = random_values(s.size, 31 + target);
        const std::vector<double> b = same ? a : random_values(s.size, 41 + target);
        std::vector<double> fa(N), fb(N), r1(l), r2(o), t1(l), t2(o);
        dci_cas_symmetry_unpack(s, a.data(), fa.data());
        dci_cas_symmetry_unpack(s, b.data(), fb.data());
        dci_cas_density_reference(fa.data(), fb.data(), r1.data(), r2.data(), c.na, c.nb, c.n);
        dci_cas_density_symmetry(s, a.data(), b.data(), t1.data(), t2.data());
        for (int64_t k = 0; k < l; ++k) EXPECT_NEAR(t1[k], r1[k], 1e-12) << "D1 " << k << " target " << target;
        for (int64_t k = 0; k < o; ++k) EXPECT_NEAR(t2[k], r2[k], 1e-12) << "D2 " << k << " target " << target;
        std::vector<std::vector<double>> d(forms.size(), std::vector<double>(l + o, 0.0));
        for (size_t f = 0; f < forms.size(); ++f)
          dci_cas_density_strings_symmetry(s, a.data(), b.data(), d[f].data(), d[f].data() + l, forms[f]);
        for (size_t f = 1; f < forms.size(); ++f)
          EXPECT_EQ(std::memcmp(d[f].data(), d[0].data(), sizeof(double) * (l + o)), 0) << "form " << f;
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
