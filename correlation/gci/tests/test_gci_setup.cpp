// The set-up of a general CI run: frozen-core operator, E0 and the
// correlated-orbital integrals against dense sums over the AO integrals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "correlation/gci/gci_setup.h"
#include "correlation/tests/transform_test_support.h"
#include "runtime/runtime.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using scf_test::get;

// Checks gci_prepare_run on a Hartree-Fock water system by recomputing its results with plain
// loops over the AO integrals. Each case builds the frozen-core density, operator and energy by
// hand, runs the set-up, then compares E0 and the records it leaves behind. Packed arrays are
// addressed through a symmetric pair index, so (2, 1) and (1, 2) both give 4. The records have to
// be read before gci_release_run, after which none of them may exist.
int64_t pair_gci_setup(int64_t x, int64_t y) { return x > y ? x * (x + 1) / 2 + y : y * (y + 1) / 2 + x; }

TEST(GciSetup, FrozenCoreOperatorEnergyAndIntegralsEqualDenseSums) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(scf_test::reference_water(), "sto-3g.bas", &nuclear);
  const std::vector<double> V = transform_test::dense_integrals("VNNNN", n);
  const std::vector<double> C = get("Ca", int64_t{n} * n), Hp = get("H", int64_t{n} * (n + 1) / 2);
  struct Case {
    int nc, no, nf, na, nb, mode, level;
  };
  const Case cases[] = {{1, 2, 2, 1, 1, 0, 4}, {0, 4, 1, 1, 0, 1, 2}, {2, 0, 3, 2, 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nc=" << c.nc << " no=" << c.no << " nf=" << c.nf);
    const int m = n - c.nc;
    // Dense reference: D, G(D), F = H + G, E0 and the MO integrals.
    std::vector<double> D(n * n, 0.0), F(n * n, 0.0);
    // Rows of C are orbitals. D counts a frozen orbital once, not twice, which is why the factor 2
    // appears in the Coulomb term and in the energy below. With nc = 0, D stays zero, F equals H
    // and e0 equals the nuclear repulsion.
    for (int k = 0; k < c.nc; ++k)
      for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) D[a * n + b] += C[k * n + a] * C[k * n + b];
    double e0 = nuclear;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) {
        double g = 0.0;
        for (int l = 0; l < n; ++l)
          for (int s = 0; s < n; ++s)
            g += D[l * n + s] * (2.0 * V[((a * n + b) * n + l) * n + s] - V[((a * n + l) * n + b) * n + s]);
        F[a * n + b] = Hp[pair_gci_setup(a, b)] + g;
        e0 += D[a * n + b] * (2.0 * Hp[pair_gci_setup(a, b)] + g);
      }
    // Dropping the first nc rows makes index p of the transformed integrals stand for orbital nc +
    // p.
    std::vector<double> B(C.begin() + c.nc * n, C.end());
    const std::vector<double> G = transform_test::mixed_integrals(V, B, n, m);

    std::string out;
    GciRun run;
    out = scf_test::printed([&] {
      run = gci_prepare_run("H", "VNNNN", "Ca", &nuclear, c.nc, c.no, c.nf, c.na, c.nb, n, 2, c.mode, c.level);
    });
    EXPECT_NE(out.find(" Configuration Interaction:"), std::string::npos);
    EXPECT_NE(out.find(" E0="), std::string::npos);
    if (c.nc == 0) {
      // Exact equality holds because no core term may be added, not even a rounded one.
      EXPECT_EQ(run.E0, nuclear);
    }
    EXPECT_NEAR(run.E0, e0, 1e-10);
    // Both arrays are packed triangles: m = 6 gives 21 pairs and 231 integrals.
    const int64_t mp = int64_t{m} * (m + 1) / 2;
    const std::vector<double> fm = get("ci.Fm", mp), rmm = get("ci.Rmm", mp * (mp + 1) / 2);
    double worst_f = 0.0, worst_r = 0.0;
    for (int p = 0; p < m; ++p)
      for (int q = 0; q <= p; ++q) {
        double f = 0.0;
        for (int a = 0; a < n; ++a)
          for (int b = 0; b < n; ++b) f += B[p * n + a] * F[a * n + b] * B[q * n + b];
        worst_f = std::max(worst_f, std::fabs(fm[pair_gci_setup(p, q)] - f));
        for (int r = 0; r < m; ++r)
          for (int s = 0; s <= r; ++s) {
            const int64_t L = pair_gci_setup(p, q), M = pair_gci_setup(r, s);
            // The (L, M) and (M, L) integrals share one packed element, so checking M <= L covers
            // them all.
            if (M > L) continue;
            worst_r = std::max(worst_r, std::fabs(rmm[pair_gci_setup(L, M)] - G[((p * m + q) * m + r) * m + s]));
          }
      }
    EXPECT_LT(worst_f, 1e-12);
    EXPECT_LT(worst_r, 1e-12);
    // The lists equal those of the space set-up.
    const GciSpace& s = run.space;
    const int64_t w = s.wa() + s.wb();
    std::vector<int32_t> ko(s.nto() * w), kn(s.nt() * w);
    GciSpace t;
    gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, c.no, c.nf,
                    c.na, c.nb, s.nv, c.level);
    std::vector<int32_t> stored(ko.size());
    rec_read("ci.Ko", 0, stored.data(), 4 * int64_t(stored.size()));
    EXPECT_EQ(stored, ko);
    // The full list is stored in mode 1 alone; the internal list ci.Ko is read in each case.
    EXPECT_EQ(rec_exists("ci.Kn") != 0, c.mode == 1);
    if (c.mode == 1) {
      stored.resize(kn.size());
      rec_read("ci.Kn", 0, stored.data(), 4 * int64_t(stored.size()));
      EXPECT_EQ(stored, kn);
    }
    gci_release_run(run);
    for (const char* name : {"ci.Dnn", "ci.Fnn", "ci.Fm", "ci.Rmm", "ci.E", "ci.T", "ci.Ko", "ci.Kn", "Hnm", "Hmm",
                             "Rnnnm", "Rnnmm", "Rnmmm", "Rmmmm"})
      EXPECT_EQ(rec_exists(name), 0) << name;
  }
}

}  // namespace
}  // namespace kelvane
