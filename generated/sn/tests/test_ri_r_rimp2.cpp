// The second-order energy of the CIS2 coupling kernel (reference vector
// only) against the in-core RI-MP2 energy that theory RIMP2 prints, for the
// same fitted integrals and RI-HF orbitals of water cc-pVDZ: the three-index
// arrays of the fitted-integral test path are the in-core ones unpacked.
#include <vector>

#include "correlation/incore/tests/incore_test_support.h"
#include "generated/sn/ri_r.h"

namespace kelvane {
namespace {

using incore_test::System;
using incore_test::tri;

TEST(RiRCis2, ReferenceCouplingEqualsRiMp2) {
  System sys;
  sys.load({{8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}},
           scf_test::shipped_library("cc-pvdz-ri.bas"), true, false);
  const System::Scf hf = sys.scf(5, 5, 1, true);
  const int32_t N = sys.n, M = sys.nfit, No = 5, Nv = N - No;
  std::vector<double> R(static_cast<size_t>(N) * N * M), A(static_cast<size_t>(M) * M), F(static_cast<size_t>(N) * N);
  for (int p = 0; p < N; ++p)
    for (int q = 0; q < N; ++q) {
      const double* b = sys.B.data() + (p >= q ? tri(p) + q : tri(q) + p) * M;
      for (int m = 0; m < M; ++m) R[(static_cast<size_t>(p) * N + q) * M + m] = b[m];
      F[p * N + q] = scf_test::packed(sys.H, p, q);
    }
  for (int m = 0; m < M; ++m)
    for (int k = 0; k < M; ++k) A[static_cast<size_t>(m) * M + k] = scf_test::packed(sys.Vinv, m, k);
  const double* C = hf.Ca.data();
  oo_ri_r_add_coulomb(F.data(), C, R.data(), A.data(), M, N, No);
  oo_ri_r_add_coulomb(F.data(), C, R.data(), A.data(), M, N, No);
  oo_ri_r_subtract_exchange(F.data(), C, R.data(), A.data(), M, N, No);
  // Orbital energies as the kernels take them: the Fock diagonal.
  std::vector<double> e(N, 0.0);
  for (int k = 0; k < N; ++k)
    for (int p = 0; p < N; ++p)
      for (int q = 0; q < N; ++q) e[k] += C[k * N + p] * F[p * N + q] * C[k * N + q];
  double rimp2 = 0.0;
  scf_test::printed([&] {
    icci_ri_mp2_energy(sys.B.data(), sys.Vinv.data(), C, e.data(), &rimp2, N, No, M);
  });
  double e2 = 0.0;
  std::vector<double> x(static_cast<size_t>(No) * Nv, 0.0), sigma(x.size(), 0.0);
  oo_ri_r_cis2_doubles_coupling(&e2, sigma.data(), 1.0, x.data(), C, C + No * N, F.data(), R.data(), A.data(), M, N,
                                No, Nv);
  EXPECT_LT(rimp2, -0.2);
  EXPECT_NEAR(e2, rimp2, 1e-10);
}

}  // namespace
}  // namespace kelvane
