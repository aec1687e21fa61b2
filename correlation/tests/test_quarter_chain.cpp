// The quarter-transformation kernels on real integrals: water STO-3G with
// the oxygen 1s orbital frozen, the chain (nn|no) -> (no|no) -> (no|vo) ->
// (vo|vo) gives the MP2 energy of the MP2 code, and the Fock matrix
// transformed to the occupied block is diagonal with the orbital energies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/mp2.h"
#include "correlation/tensor/quarter.h"
#include "correlation/tensor/records.h"
#include "correlation/transform.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::System;

TEST(QuarterChain, WaterMp2EnergyAndFockBlocks) {
  System s;
  s.load(gradient_test::water());
  s.scf(5, 5, 1);
  const int32_t N = s.n, nc = 1, no = 4, nv = N - 5;
  corr_transform_first_index("Rnnno", "VNNNN", "Ca", N, nc, no);
  ten_size_record("Rnnoo", N, N, no, no, 1);
  ten_transform_packed_pair_index("Rnnoo", "Rnnno", "Ca", N, nc, no, no);
  ten_size_record("Rnvoo", N, nv, no, no, 1);
  ten_transform_block_second_index("Rnvoo", "Rnnoo", "Ca", N, 5, nv, no, no);
  ten_size_record("Rvvoo", nv, nv, no, no, 1);
  ten_transform_block_first_index("Rvvoo", "Rnvoo", "Ca", N, 5, nv, nv, no, no);
  // X[i][j](a,b) = (aj|bi).
  std::vector<double> x(int64_t{nv} * nv * no * no), e(N);
  rec_read("Rvvoo", 0, x.data(), 8 * int64_t(x.size()));
  rec_read("ea", 0, e.data(), 8 * int64_t{N});
  auto X = [&](int i, int j, int a, int b) { return x[((int64_t{i} * no + j) * nv + b) * nv + a]; };
  double e2 = 0;
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b) {
          const double iajb = X(j, i, a, b), ibja = X(j, i, b, a);
          e2 += iajb * (2 * iajb - ibja) / (e[nc + i] + e[nc + j] - e[5 + a] - e[5 + b]);
        }
  // The MP2 code's own energy from its own (nn|no) record.
  corr_transform_first_index("Rtest", "VNNNN", "Ca", N, nc, no);
  rec_allocate("Ptest", 8 * int64_t{N} * (N + 1) / 2);
  rec_allocate("Ytest", 8 * int64_t{N} * N);
  MP2Energies closed;
  corr_mp2_energy_restricted("Rtest", "Ca", "ea", "Ptest", "Ytest", &closed, nc, no, N);
  EXPECT_LT(closed.e2, -1e-3);
  EXPECT_NEAR(e2, closed.e2, 1e-12);

  // Fock blocks: F C_occ, then C_occ^T F C_occ = diag(e_occ).
  ten_transform_packed_matrix_index("Fno", "Fa", "Ca", N, nc, no);
  ten_transform_matrix_row_index("Foo", "Fno", "Ca", N, nc, no, no);
  ten_extract_diagonal("eo", "Foo", no);
  std::vector<double> foo(no * no), eo(no);
  rec_read("Foo", 0, foo.data(), 8 * int64_t{no} * no);
  rec_read("eo", 0, eo.data(), 8 * int64_t{no});
  for (int p = 0; p < no; ++p) {
    EXPECT_NEAR(eo[p], e[nc + p], 1e-9);
    for (int q = 0; q < no; ++q) {
      if (q != p) {
        EXPECT_NEAR(foo[q * no + p], 0.0, 1e-7);
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
