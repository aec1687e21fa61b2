// The model space of the optimised-virtual-space tests: random integrals
// with the symmetry of real ones over orthonormal basis functions.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "correlation/omp2.h"
#include "correlation/tests/doubles_test_support.h"
#include "integrals/fock/tests/fock_test_support.h"

namespace kelvane {

// Orthonormal orbitals = the basis functions (C = 1); F block diagonal:
// the occupied energies, a random symmetric virtual block.
inline Omp2Space model_space(int32_t nc, int32_t no, int32_t nv, int32_t nu, unsigned seed,
                             std::vector<double>* eri_out = nullptr) {
  fock_test::ensure_runtime();
  Omp2Space s;
  const int32_t N = nc + no + nv + nu;
  s.N = N;
  s.nc = nc;
  s.no = no;
  s.nv = nv;
  s.nu = nu;
  const std::vector<double> eri = doubles_random_eri(N, seed);
  s.C.assign(N * N, 0.0);
  for (int p = 0; p < N; ++p) s.C[p * N + p] = 1.0;
  s.F.assign(N * N, 0.0);
  s.e.assign(N, 0.0);
  std::mt19937 rng(seed + 1);
  std::uniform_real_distribution<double> u(-0.05, 0.05);
  for (int p = 0; p < N; ++p) {
    const int nocc = nc + no;
    s.F[p * N + p] = p < nocc ? -1.5 + 0.2 * p : 0.3 + 0.15 * (p - nocc);
    s.e[p] = s.F[p * N + p];
    if (p >= nocc)
      for (int q = nocc; q < p; ++q) s.F[p * N + q] = s.F[q * N + p] = u(rng);
  }
  s.B.assign(static_cast<size_t>(no) * no * N * N, 0.0);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int m = 0; m < N; ++m)
        for (int g = 0; g < N; ++g)
          s.B[((static_cast<size_t>(i) * no + j) * N + m) * N + g] =
              eri[((static_cast<size_t>(nc + i) * N + m) * N + nc + j) * N + g];
  corr_ovs_canonicalize(s);
  if (eri_out != nullptr) *eri_out = eri;
  return s;
}

}  // namespace kelvane
