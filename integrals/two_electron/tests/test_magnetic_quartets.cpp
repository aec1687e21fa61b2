#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/magnetic_quartets.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "test_quartets_lists.h"

namespace kelvane {
namespace {

using testing_basis::build;
using testing_basis::Shell;
using namespace testing_quartets;

class MagneticQuartets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensure_pool(); }
};

// The magnetic lists of every (la, lb) of two atoms as the drivers build
// them, copied out of the pool: lists[lb * 10 + la].
struct AtomPairMagnetic {
  std::vector<PairList> lists = std::vector<PairList>(100);
  AtomPairMagnetic(const AtomBasis& A, const AtomBasis& B, const double* a, const double* b) {
    PrimitivePair* table[100];
    int32_t counts[100];
    eri_atom_shell_pair_primitives(table, counts, &A, &B, a, b, 1, 4, 1e-16);
    if (table[0] == nullptr) return;
    eri_atom_shell_pair_hermite_magnetic(table, counts, &A, &B, a, b);
    for (int lb = 0; lb <= B.lmax; ++lb)
      for (int la = 0; la <= A.lmax; ++la) {
        PairList& out = lists[lb * 10 + la];
        out.vectors_per_set = 4;
        out.sets = (2 * la + 1) * (2 * lb + 1);
        for (int k = 0; k < counts[lb * 10 + la]; ++k) {
          const PrimitivePair& r = table[lb * 10 + la][k];
          out.records.push_back(r);
          const int64_t n = 4 * out.sets * prim_hermite_length(r.max_order);
          out.storage.insert(out.storage.end(), r.first_area, r.first_area + n);
        }
        out.point_records();
      }
    mem_release(table[0]);
  }
};

// One vector of each set of a magnetic list, as a plain list.
PairList vector_of(const PairList& list, int v) {
  PairList out;
  out.records = list.records;
  out.sets = list.sets;
  for (const PrimitivePair& r : list.records) {
    const int n = prim_hermite_length(r.max_order);
    for (int s = 0; s < list.sets; ++s)
      out.storage.insert(out.storage.end(), r.first_area + (4 * s + v) * n, r.first_area + (4 * s + v + 1) * n);
  }
  out.point_records();
  return out;
}

struct Geometry {
  double r[4][3];
};

struct MagneticCase {
  std::unique_ptr<testing_basis::OwnedBasis> m, n;
  const AtomBasis* b[4];
  MagneticCase() {
    m = build({Shell{0, {0.3, 1.1}, {0.5, 0.4}}, Shell{0, {0.3, 3.0}, {-0.2, 1.0}},
               Shell{1, {0.45, 1.6}, {0.6, 0.5}}, Shell{1, {0.45, 1.6}, {1.0, -0.7}}, Shell{2, {0.9}, {1.0}}});
    n = build({Shell{0, {0.5, 2.2}, {0.7, 0.3}}, Shell{1, {0.6}, {1.0}}, Shell{2, {0.8, 2.4}, {0.6, 0.45}}});
    b[0] = &m->block;
    b[1] = &n->block;
    b[2] = &m->block;
    b[3] = &n->block;
  }
  int64_t size(const int* l) const {
    int64_t s = 6;
    for (int k = 0; k < 4; ++k) s *= b[k]->shells_per_l[l[k]] * (2 * l[k] + 1);
    return s;
  }
  std::vector<double> magnetic(const Geometry& g, const int* l, double threshold = 0.0) const {
    const AtomPairMagnetic bra(*b[0], *b[1], g.r[0], g.r[1]), ket(*b[2], *b[3], g.r[2], g.r[3]);
    const PairList& p = bra.lists[l[1] * 10 + l[0]];
    const PairList& q = ket.lists[l[3] * 10 + l[2]];
    std::vector<double> out(size(l), -3.0);
    eri_shell_quartet_magnetic(out.data(), p.data(), q.data(), b[0], b[1], b[2], b[3], p.count(), q.count(), l[0],
                               l[1], l[2], l[3], threshold);
    return out;
  }
  // The plain contracted quartet of vector vb of the bra's sets with vector
  // vk of the ket's, by the ordinary quartet kernel.
  std::vector<double> plain(const Geometry& g, const int* l, int vb, int vk) const {
    const AtomPairMagnetic bra(*b[0], *b[1], g.r[0], g.r[1]), ket(*b[2], *b[3], g.r[2], g.r[3]);
    const PairList p = vector_of(bra.lists[l[1] * 10 + l[0]], vb);
    const PairList q = vector_of(ket.lists[l[3] * 10 + l[2]], vk);
    std::vector<double> out(size(l) / 6);
    eri_shell_quartet(out.data(), nullptr, p.data(), q.data(), b[0], b[1], b[2], b[3], p.count(), q.count(), l[0],
                      l[1], l[2], l[3], 0.0);
    return out;
  }
};

constexpr Geometry kGeometry = {{{0.1, -0.2, 0.05}, {0.9, 0.4, -0.5}, {-0.7, 0.8, 0.3}, {0.4, 0.2, 1.1}}};
constexpr int kClasses[][4] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {2, 1, 1, 0}, {1, 2, 2, 2}, {0, 2, 1, 1}};

// Block k of a contracted quartet in the 6-block layout against one plain block.
void expect_blocks(const std::vector<double>& mag, const std::vector<double>& ref, int k, int64_t hg, double tol,
                   const char* what) {
  const int64_t quartets = static_cast<int64_t>(ref.size()) / hg;
  for (int64_t q = 0; q < quartets; ++q)
    for (int64_t i = 0; i < hg; ++i)
      ASSERT_NEAR(mag[(q * 6 + k) * hg + i], ref[q * hg + i], tol * (1 + std::fabs(ref[q * hg + i])))
          << what << " block " << k << " quartet " << q << " element " << i;
}

int64_t hg_of(const int* l) { return int64_t{2 * l[0] + 1} * (2 * l[1] + 1) * (2 * l[2] + 1) * (2 * l[3] + 1); }

// Each of the six blocks is the ordinary Coulomb interaction of one field
// component vector with the other side's product (the plain quartet kernel
// on lists holding those vectors).
TEST_F(MagneticQuartets, BlocksAreCoulombInteractionsOfComponentVectors) {
  MagneticCase c;
  for (const auto& l : kClasses) {
    const std::vector<double> mag = c.magnetic(kGeometry, l);
    for (int k = 0; k < 3; ++k) {
      expect_blocks(mag, c.plain(kGeometry, l, k + 1, 0), k, hg_of(l), 1e-12, "bra");
      expect_blocks(mag, c.plain(kGeometry, l, 0, k + 1), 3 + k, hg_of(l), 1e-12, "ket");
    }
  }
}

// Moving all four centres by t adds ((B - A) x t) times the ordinary
// integrals to the bra's blocks and ((D - C) x t) times them to the ket's.
TEST_F(MagneticQuartets, TranslationAddsTheLondonTerms) {
  MagneticCase c;
  const double t[3] = {0.7, -1.3, 0.4};
  Geometry moved = kGeometry;
  for (auto& r : moved.r)
    for (int x = 0; x < 3; ++x) r[x] += t[x];
  auto cross = [&](const double* u, const double* v, int k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    return u[i] * v[j] - u[j] * v[i];
  };
  double dab[3], dcd[3];
  for (int x = 0; x < 3; ++x) {
    dab[x] = kGeometry.r[1][x] - kGeometry.r[0][x];
    dcd[x] = kGeometry.r[3][x] - kGeometry.r[2][x];
  }
  for (const auto& l : kClasses) {
    const std::vector<double> before = c.magnetic(kGeometry, l), after = c.magnetic(moved, l);
    const std::vector<double> plain = c.plain(kGeometry, l, 0, 0);
    const int64_t hg = hg_of(l);
    std::vector<double> shifted(before.size());
    for (size_t q = 0; q < plain.size() / hg; ++q)
      for (int k = 0; k < 6; ++k)
        for (int64_t i = 0; i < hg; ++i) {
          const double f = k < 3 ? cross(dab, t, k) : cross(dcd, t, k - 3);
          shifted[(q * 6 + k) * hg + i] = before[(q * 6 + k) * hg + i] + f * plain[q * hg + i];
        }
    for (size_t i = 0; i < after.size(); ++i) ASSERT_NEAR(after[i], shifted[i], 1e-11 * (1 + std::fabs(shifted[i])));
  }
}

// Exchanging bra and ket exchanges the two triples; one centre on the bra
// (B = A) makes the bra's blocks exactly zero.
TEST_F(MagneticQuartets, BraKetExchangeAndOneCentrePair) {
  MagneticCase c;
  const int l[4] = {1, 2, 0, 1}, swapped[4] = {0, 1, 1, 2};
  // swapping the pairs needs the atoms of (C, D) to be those of (A, B)
  Geometry g = kGeometry, s;
  for (int x = 0; x < 3; ++x) {
    s.r[0][x] = g.r[2][x];
    s.r[1][x] = g.r[3][x];
    s.r[2][x] = g.r[0][x];
    s.r[3][x] = g.r[1][x];
  }
  const std::vector<double> a = c.magnetic(g, l), b = c.magnetic(s, swapped);
  const int64_t h = int64_t{2 * l[0] + 1} * (2 * l[1] + 1), gk = int64_t{2 * l[2] + 1} * (2 * l[3] + 1);
  const int nA = c.b[0]->shells_per_l[l[0]], nB = c.b[1]->shells_per_l[l[1]];
  const int nC = c.b[2]->shells_per_l[l[2]], nD = c.b[3]->shells_per_l[l[3]];
  for (int fd = 0; fd < nD; ++fd)
    for (int fc = 0; fc < nC; ++fc)
      for (int fb = 0; fb < nB; ++fb)
        for (int fa = 0; fa < nA; ++fa) {
          const int64_t qa = ((static_cast<int64_t>(fd) * nC + fc) * nB + fb) * nA + fa;
          const int64_t qb = ((static_cast<int64_t>(fb) * nA + fa) * nD + fd) * nC + fc;
          for (int k = 0; k < 6; ++k)
            for (int64_t kc = 0; kc < gk; ++kc)
              for (int64_t bc = 0; bc < h; ++bc)
                ASSERT_NEAR(a[(qa * 6 + k) * h * gk + kc * h + bc], b[(qb * 6 + (k + 3) % 6) * h * gk + bc * gk + kc],
                            1e-13);
        }
  Geometry one = kGeometry;
  for (int x = 0; x < 3; ++x) one.r[1][x] = one.r[0][x];
  const std::vector<double> z = c.magnetic(one, l);
  const int64_t hg = hg_of(l);
  bool nonzero = false;
  for (size_t q = 0; q < z.size() / (6 * hg); ++q)
    for (int64_t i = 0; i < 3 * hg; ++i) {
      ASSERT_EQ(z[q * 6 * hg + i], 0.0);
      nonzero = nonzero || z[q * 6 * hg + 3 * hg + i] != 0.0;
    }
  EXPECT_TRUE(nonzero);
}

// A threshold above every record pair leaves all blocks zero; the primitive
// kernel reports the screened pair without writing.
TEST_F(MagneticQuartets, ScreenedQuartetsGiveZeroBlocks) {
  MagneticCase c;
  const int l[4] = {1, 0, 0, 1};
  for (double x : c.magnetic(kGeometry, l, 1e30)) EXPECT_EQ(x, 0.0);
  const AtomPairMagnetic bra(*c.b[0], *c.b[1], kGeometry.r[0], kGeometry.r[1]);
  const PairList& p = bra.lists[0 * 10 + 1];
  std::vector<double> out(6 * 3 * 3, 5.0);
  EXPECT_EQ(eri_primitive_quartet_magnetic(out.data(), p.data(), p.data(), 3, 3, 1e30), 1);
  for (double x : out) EXPECT_EQ(x, 5.0);
  EXPECT_EQ(eri_primitive_quartet_magnetic(out.data(), p.data(), p.data(), 3, 3, 0.0), 0);
}

}  // namespace
}  // namespace kelvane
