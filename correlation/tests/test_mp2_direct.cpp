// Integral-direct MP2: the half-transformed pair blocks against (a i|b j)
// from the dense integrals over basis functions, a node without atom pairs,
// and the energy against the stored-integral MP2 kernels (water cc-pVDZ,
// all electrons and frozen core).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "correlation/mp2.h"
#include "correlation/mp2_direct.h"
#include "correlation/tests/transform_test_support.h"
#include "correlation/transform.h"
#include "integrals/fock/half_transformed_pairs.h"
#include "scf/tests/gradient_test_support.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"

namespace kelvane {
namespace {

using gradient_test::System;
using testing_support::printed;

// Checks integral-direct MP2 at three levels: the pair-block record, the energy, and the printed
// blocks. The constructor must load the molecule and basis before it runs the SCF, which leaves
// the named records, such as "Ca", "ea" and "VNNNN", that the first two tests read by name. So
// those tests need a live fixture even where they use only N from it. read_blocks turns the flat
// record back into labelled blocks for the first test, while the last test packs the same label
// format by hand and needs no SCF.
struct DirectWater {
  System s;
  int N = 0;
  DirectWater() {
    s.load(gradient_test::water(), 1, "cc-pvdz.bas");
    N = s.n;
    s.scf(5, 5, 1);
  }
};

// The blocks of a pair record: label words and values.
struct BlockMp2Direct {
  // Shells s and t, then orbitals i and k counted from the start of the batch, not from orbital 0.
  int32_t s, t, i, k;
  std::vector<double> v;
};
// Walks the record block by block. No block length is stored, so the shell bounds must be those
// the record was written with, or every later label is misread.
std::vector<BlockMp2Direct> read_blocks(const char* record, int32_t L, const int32_t* bounds, int32_t ns, int64_t* nblocks,
                               std::vector<int32_t>* per_pair) {
  int64_t head[2];
  rec_read(record, 0, head, 16);
  *nblocks = head[0];
  const int64_t hb = jk_pair_list_head_bytes(ns, L);
  per_pair->assign(static_cast<size_t>(L) * L, 0);
  if (L > 0) rec_read(record, 28 + 4 * int64_t{ns}, per_pair->data(), 4 * int64_t{L} * L);
  // head[0] counts blocks and head[1] counts values. Each block adds one 8-byte label, so the data
  // holds their sum in doubles.
  std::vector<double> data(static_cast<size_t>(head[0] + head[1]));
  if (!data.empty()) rec_read(record, hb, data.data(), 8 * int64_t(data.size()));
  std::vector<BlockMp2Direct> out;
  for (size_t at = 0; at < data.size();) {
    uint32_t w[2];
    // The label is two 32-bit words stored in the bytes of a double, so it is copied as bytes and
    // not converted as a number.
    std::memcpy(w, &data[at], 8);
    // Each word carries two 16-bit indices, the first in the high half: shells 1 and 0 give 65536.
    BlockMp2Direct b{int32_t(w[0] >> 16), int32_t(w[0] & 0xffff), int32_t(w[1] >> 16), int32_t(w[1] & 0xffff), {}};
    const int64_t len = int64_t{bounds[b.s + 1] - bounds[b.s]} * (bounds[b.t + 1] - bounds[b.t]);
    b.v.assign(data.begin() + int64_t(at) + 1, data.begin() + int64_t(at) + 1 + len);
    out.push_back(b);
    at += 1 + size_t(len);
  }
  return out;
}

TEST(Mp2Direct, PairBlocksEqualTheHalfTransformedDenseIntegrals) {
  DirectWater w;
  const int N = w.N;
  const std::vector<double> V = transform_test::dense_integrals("VNNNN", N);
  const std::vector<double> C = gradient_test::get("Ca", int64_t{N} * N);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const int32_t ns = basis->nshell;
  const std::vector<int32_t> bounds(basis->shell_function_offset, basis->shell_function_offset + ns + 1);
  for (int L : {1, 3}) {
    // Batches start at orbital 1, so an offset mistaken for zero shows up; L = 3 covers orbitals 1
    // to 3.
    const int f = 1;
    std::vector<int64_t> blocks(2), integrals(2);
    printed([&] {
      corr_direct_half_transform("Molecule", "Basis", "tR", "Ca", "QNN", blocks.data(), integrals.data(), f, L,
                                 1e-12);
    });
    int64_t nb = 0;
    std::vector<int32_t> per_pair;
    const std::vector<BlockMp2Direct> got = read_blocks("tR", L, bounds.data(), ns, &nb, &per_pair);
    EXPECT_EQ(int64_t(got.size()), nb);
    EXPECT_EQ(blocks[1], nb);
    EXPECT_GT(nb, 0);
    double worst = 0;
    std::vector<int32_t> counted(static_cast<size_t>(L) * L, 0);
    for (const BlockMp2Direct& b : got) {
      // Only shell pairs with s >= t are stored, whereas (i,k) and (k,i) are counted as separate
      // orbital pairs.
      ASSERT_GE(b.s, b.t);
      ++counted[static_cast<size_t>(b.i * L + b.k)];
      const int nt = bounds[b.t + 1] - bounds[b.t];
      for (int x = 0; x < bounds[b.s + 1] - bounds[b.s]; ++x)
        for (int y = 0; y < nt; ++y) {
          const int64_t a = bounds[b.s] + x, bb = bounds[b.t] + y;
          double ref = 0;
          // Rows of C are orbitals. The sum runs c with orbital f + i and d with f + k over (a c|b
          // d).
          for (int64_t c = 0; c < N; ++c)
            for (int64_t d = 0; d < N; ++d)
              ref += C[(f + b.i) * N + c] * C[(f + b.k) * N + d] * V[((a * N + c) * N + bb) * N + d];
          worst = std::max(worst, std::fabs(ref - b.v[x * nt + y]));
        }
    }
    EXPECT_LT(worst, 1e-10) << "batch of " << L;
    EXPECT_EQ(counted, per_pair);
    rec_free("tR");
  }
  // A node that owns no atom pair writes a head with zero counts.
  std::vector<double> CT(static_cast<size_t>(N) * 2), Q(static_cast<size_t>(ns) * (ns + 1) / 2, 1.0);
  // Node numbers start at 0, so an owner of -1 gives no atom pair to this node.
  const std::vector<int32_t> owners(static_cast<size_t>(basis->natom) * (basis->natom + 1) / 2, -1);
  // Starting from 7 shows that the zeros expected below were really written.
  int64_t b1[2] = {7, 7}, v1[2] = {7, 7};
  rec_allocate("tR", jk_pair_list_head_bytes(ns, 2) + 8);
  jk_store_half_transformed_pairs("tR", basis->blocks, basis->xyz, CT.data(), Q.data(), bounds.data(),
                                  basis->atom_shell_offset, owners.data(), b1, v1, basis->natom, ns, 2, 1e-10);
  int64_t nb = 0;
  std::vector<int32_t> per_pair;
  EXPECT_TRUE(read_blocks("tR", 2, bounds.data(), ns, &nb, &per_pair).empty());
  EXPECT_EQ(nb, 0);
  EXPECT_EQ(b1[0], 0);
  EXPECT_EQ(v1[0], 0);
  EXPECT_EQ(per_pair, std::vector<int32_t>(4, 0));
  rec_free("tR");
  mem_release(mol);
}

TEST(Mp2Direct, EnergyEqualsTheStoredIntegralMp2) {
  DirectWater w;
  const int N = w.N;
  for (int nc : {0, 1}) {
    MP2Energies E;
    scf_test::declare("tD", int64_t{N} * (N + 1) / 2);
    scf_test::declare("tY", int64_t{N} * N);
    printed([&] {
      corr_transform_first_index("Rnnna", "VNNNN", "Ca", N, nc, 5 - nc);
      corr_mp2_energy_restricted("Rnnna", "Ca", "ea", "tD", "tY", &E, nc, 5 - nc, N);
    });
    rec_free("Rnnna");
    rec_free("tY");
    rec_free("tD");
    // The direct code adds E2 to the value passed in, so starting at -1 also tests the
    // accumulation; energy + 1 is then E2.
    double energy = -1.0;
    const std::string out = printed([&] {
      corr_mp2_direct("Molecule", "Basis", "QNN", "Ca", "ea", &energy, nc, 5 - nc, 1e-12, 0);
    });
    EXPECT_NEAR(energy + 1.0, E.e2, 1e-9) << "core " << nc;
    // Keeps two vanishing energies from passing as agreement.
    EXPECT_LT(E.e2, -0.2);
    EXPECT_NE(out.find(" integrals total\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(" on node "), std::string::npos) << out;  // one node: the total only
    EXPECT_NE(out.find("\n E2 = "), std::string::npos) << out;
    // The half-transformed work records must be gone once the call returns.
    EXPECT_EQ(rec_exists("Ronon"), 0);
    EXPECT_EQ(rec_exists("Rnono"), 0);
  }
  // No correlated occupied orbital: no block and no energy.
  double energy = -1.0;
  const std::string out = printed([&] { corr_mp2_direct("Molecule", "Basis", "QNN", "Ca", "ea", &energy, 5, 0,
                                                        1e-12, 0); });
  EXPECT_EQ(energy, -1.0);
  EXPECT_NE(out.find("           0 blocks,            0 integrals total\n"), std::string::npos) << out;
}

// The pair print lists the function of the smaller occupied index first.
TEST(Mp2Direct, PairPrintOrdersFunctionsByOccupiedIndex) {
  // Shell 0 holds function 0 and shell 1 holds functions 1 and 2.
  const int32_t bounds[3] = {0, 1, 3};
  double buffer[3 * 3];
  auto put_block = [](double* at, uint32_t s, uint32_t t, uint32_t i, uint32_t k) {
    const uint32_t w[2] = {(s << 16) | t, (i << 16) | k};
    std::memcpy(at, w, 8);
  };
  // Since i > k, both the functions and the orbitals are swapped in print: 0.25 belongs to
  // functions (1, 0) with orbitals (1, 0) and appears as "0 1 0 1".
  put_block(buffer, 1, 0, 1, 0);  // shells (1, 0), orbitals i = 1 > k = 0
  buffer[1] = 0.25;
  buffer[2] = -0.5;
  // Here i < k already, so the functions stay in stored order and 1.0 prints as "1 0 0 1".
  put_block(buffer + 3, 1, 0, 0, 1);
  buffer[4] = 1.0;
  buffer[5] = 2.0;
  put_block(buffer + 6, 0, 0, 2, 2);
  buffer[7] = 3.0;
  // The length is in doubles, labels included: 3 + 3 + 2 = 8, leaving the ninth element of the
  // buffer unused.
  const std::string out = printed([&] { corr_print_pair_blocks(buffer, bounds, 8); });
  EXPECT_EQ(out,
            "  0  1  0  1   0.25000000\n  0  2  0  1  -0.50000000\n  1  0  0  1   1.00000000\n"
            "  2  0  0  1   2.00000000\n  0  0  2  2   3.00000000\n");
}

}  // namespace
}  // namespace kelvane
