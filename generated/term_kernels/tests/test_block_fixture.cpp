// The block fixture itself: the stored symmetries, the spin structure, the
// agreement of the three flavours' blocks through the spin images, and the
// agreement of the blocks with the determinant oracle's Hamiltonian.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/term_kernels/tests/block_fixture.h"

namespace kelvane::block_fixture {
namespace {

struct SystemCase {
  const char* name;
  Shape shape;
  bool closed;
};
const SystemCase kSystems[] = {
    {"generic one species", {4, 0, 3, 0}, false},
    {"unrestricted", {3, 2, 4, 5}, false},
    {"unrestricted no beta electrons", {3, 0, 4, 7}, false},
    {"closed shell", {3, 3, 4, 4}, true},
};

double at4(const std::vector<double>& x, const int64_t e[4], int p, int q, int r, int s) {
  return x[p + e[0] * (q + e[1] * (r + e[2] * s))];
}

// Antisymmetry within the same-class position pairs and the vovo pair swap,
// for one block of extents e and class string c.
double worst_symmetry_defect(const std::vector<double>& x, const int64_t e[4], const char* c) {
  double worst = 0.0;
  for (int s = 0; s < e[3]; ++s)
    for (int r = 0; r < e[2]; ++r)
      for (int q = 0; q < e[1]; ++q)
        for (int p = 0; p < e[0]; ++p) {
          const double v = at4(x, e, p, q, r, s);
          if (c[0] == c[1] && e[0] == e[1]) worst = std::fmax(worst, std::fabs(v + at4(x, e, q, p, r, s)));
          if (c[2] == c[3] && e[2] == e[3]) worst = std::fmax(worst, std::fabs(v + at4(x, e, p, q, s, r)));
          if (c[0] == 'v' && c[1] == 'o' && c[2] == 'v' && e[0] == e[2] && e[1] == e[3])
            worst = std::fmax(worst, std::fabs(v - at4(x, e, r, s, p, q)));
        }
  return worst;
}

const std::vector<double>& s_block(const MoBlockSet& b, int cls) {
  const std::vector<double>* r[6] = {&b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  return *r[cls];
}
void s_extents(const MoBlockSet& b, int cls, int64_t e[4]) {
  for (int k = 0; k < 4; ++k) e[k] = kMoClassNames[cls][k] == 'o' ? b.no : b.nv;
}

TEST(BlockFixture, SymmetriesSpinZerosAndImagesAgree) {
  for (const SystemCase& sc : kSystems) {
    SCOPED_TRACE(sc.name);
    const SpinOrbitalSystem sys = make_system(sc.shape, 7, sc.closed);
    const MoBlockSet s = s_blocks(sys);
    const MoBlockSetU u = u_blocks(sys);
    for (int cls = 0; cls < 6; ++cls) {
      SCOPED_TRACE(kMoClassNames[cls]);
      int64_t e[4];
      s_extents(s, cls, e);
      EXPECT_LT(worst_symmetry_defect(s_block(s, cls), e, kMoClassNames[cls]), 1e-14);
      for (int pair : {kAa, kBb}) {
        mo_block_extents_u(u, cls, pair, e);
        EXPECT_LT(worst_symmetry_defect(u.r[cls][pair], e, kMoClassNames[cls]), 1e-14);
      }
      // Spin-forbidden elements are exact zeros; allowed ones are not all zero.
      s_extents(s, cls, e);
      const std::vector<double>& x = s_block(s, cls);
      const Shape& sh = sc.shape;
      double forbidden = 0.0, allowed_max = 0.0;
      int64_t pos = 0;
      for (int q3 = 0; q3 < e[3]; ++q3)
        for (int q2 = 0; q2 < e[2]; ++q2)
          for (int q1 = 0; q1 < e[1]; ++q1)
            for (int q0 = 0; q0 < e[0]; ++q0, ++pos) {
              const int idx[4] = {q0, q1, q2, q3};
              int sp[4];
              for (int k = 0; k < 4; ++k) sp[k] = idx[k] >= (kMoClassNames[cls][k] == 'o' ? sh.noa : sh.nva);
              const bool allowed = (sp[0] == sp[2] && sp[1] == sp[3]) || (sp[0] == sp[3] && sp[1] == sp[2]);
              (allowed ? allowed_max : forbidden) = std::fmax(allowed ? allowed_max : forbidden, std::fabs(x[pos]));
            }
      EXPECT_EQ(forbidden, 0.0);
      EXPECT_GT(allowed_max, 1e-3);
    }
    // Fock blocks: symmetric, zero across spins, Fvo not zero.
    double fvo = 0.0, cross = 0.0;
    for (int i = 0; i < s.no; ++i)
      for (int a = 0; a < s.nv; ++a) {
        fvo = std::fmax(fvo, std::fabs(s.fvo[a + s.nv * i]));
        if ((a >= sc.shape.nva) != (i >= sc.shape.noa)) cross = std::fmax(cross, std::fabs(s.fvo[a + s.nv * i]));
      }
    EXPECT_GT(fvo, 1e-3);
    EXPECT_EQ(cross, 0.0);
    for (int i = 0; i < s.no; ++i)
      for (int j = 0; j < s.no; ++j) EXPECT_EQ(s.foo[i + s.no * j], s.foo[j + s.no * i]);
    // Gap between the occupied and the virtual diagonal.
    for (int i = 0; i < s.no; ++i)
      for (int a = 0; a < s.nv; ++a) EXPECT_GT(s.fvv[a + s.nv * a] - s.foo[i + s.no * i], 1.0);

    // The spin image of the unrestricted blocks is the spin-orbital set, and
    // cutting the spin-orbital set gives the unrestricted blocks back.
    const MoBlockSet image = s_image(u);
    const MoBlockSetU back = u_part(s, sc.shape);
    EXPECT_EQ(relative_difference(image.foo, s.foo), 0.0);
    EXPECT_EQ(relative_difference(image.fvo, s.fvo), 0.0);
    EXPECT_EQ(relative_difference(image.fvv, s.fvv), 0.0);
    for (int cls = 0; cls < 6; ++cls) {
      SCOPED_TRACE(kMoClassNames[cls]);
      EXPECT_LT(relative_difference(s_block(image, cls), s_block(s, cls)), 1e-14);
      for (int pair = 0; pair < 4; ++pair) EXPECT_EQ(relative_difference(back.r[cls][pair], u.r[cls][pair]), 0.0);
      // Both opposite-spin blocks are stored: ba(p,q,r,s) = ab(q,p,s,r).
      int64_t eab[4], eba[4];
      mo_block_extents_u(u, cls, kAb, eab);
      mo_block_extents_u(u, cls, kBa, eba);
      double worst = 0.0;
      for (int q3 = 0; q3 < eba[3]; ++q3)
        for (int q2 = 0; q2 < eba[2]; ++q2)
          for (int q1 = 0; q1 < eba[1]; ++q1)
            for (int q0 = 0; q0 < eba[0]; ++q0) {
              // Swapping the electrons keeps the class string only where the
              // class letters of positions 1, 2 and of 3, 4 agree.
              const char* c = kMoClassNames[cls];
              if (c[0] != c[1] || c[2] != c[3]) continue;
              worst = std::fmax(worst, std::fabs(at4(u.r[cls][kBa], eba, q0, q1, q2, q3) -
                                                 at4(u.r[cls][kAb], eab, q1, q0, q3, q2)));
            }
      EXPECT_LT(worst, 1e-14);
    }
    if (sc.closed) {
      // Closed shell: equal spin blocks, and the unrestricted image of the
      // spatial blocks is the unrestricted set.
      const MoBlockSet r = r_blocks(sys);
      const MoBlockSetU ur = u_image(r);
      for (int cls = 0; cls < 6; ++cls) {
        EXPECT_LT(relative_difference(u.r[cls][kAa], u.r[cls][kBb]), 1e-14);
        EXPECT_LT(relative_difference(u.r[cls][kAb], u.r[cls][kBa]), 1e-14);
        for (int pair = 0; pair < 4; ++pair) EXPECT_LT(relative_difference(ur.r[cls][pair], u.r[cls][pair]), 1e-14);
      }
      EXPECT_EQ(relative_difference(ur.foo[1], u.foo[1]), 0.0);
      EXPECT_EQ(relative_difference(ur.fvo[1], u.fvo[1]), 0.0);
      EXPECT_EQ(relative_difference(ur.fvv[1], u.fvv[1]), 0.0);
      // Plain spatial blocks: Rvovo(a,i,b,j) = (ab|ij), Rvvoo(a,b,i,j) = (ai|bj).
      const int no = r.no, nv = r.nv;
      for (int j = 0; j < no; ++j)
        for (int b = 0; b < nv; ++b)
          for (int i = 0; i < no; ++i)
            for (int a = 0; a < nv; ++a) {
              const int A = sys.vir(0, a), B = sys.vir(0, b), I = sys.occ(0, i), J = sys.occ(0, j);
              EXPECT_EQ(r.rvovo[a + nv * (i + no * (b + nv * j))], sys.ints.two(A, B, I, J));
              EXPECT_EQ(r.rvvoo[a + nv * (b + nv * (i + no * j))], sys.ints.two(A, I, B, J));
            }
    }
  }
}

// The blocks describe the oracle's determinants: reference energy, Fock
// couplings of the singles (Brillouin) and Rvvoo couplings of the doubles.
TEST(BlockFixture, OracleReferenceCouplingsAreTheBlocks) {
  for (const SystemCase& sc : kSystems) {
    SCOPED_TRACE(sc.name);
    const SpinOrbitalSystem sys = make_system(sc.shape, 11, sc.closed);
    const MoBlockSet s = s_blocks(sys);
    const int no = s.no, nv = s.nv;
    const oracle::SparseState ref = oracle::reference_state(no);
    EXPECT_NEAR(oracle::reference_energy(sys.ints, no), sys.eref, 1e-12);
    const oracle::SparseState h = oracle::apply_normal_hamiltonian(sys.ints, no, ref);
    EXPECT_NEAR(oracle::dot(ref, h), 0.0, 1e-12);
    const std::vector<double> t1 = oracle::amplitudes(oracle::project(h, no, 1), 1, no, nv);
    const std::vector<double> t2 = oracle::amplitudes(oracle::project(h, no, 2), 2, no, nv);
    EXPECT_LT(relative_difference(t1, s.fvo), 1e-13);
    EXPECT_LT(relative_difference(t2, s.rvvoo), 1e-13);
  }
}

// Excitation operators and projections: T_r|ref> read back gives t (for
// antisymmetric t), the spin images round-trip, and the image of a
// closed-shell pair-symmetric T2 is antisymmetric.
TEST(BlockFixture, ExcitationsAndAmplitudeImagesRoundTrip) {
  const Shape sh{3, 2, 4, 3};
  const int no = sh.no(), nv = sh.nv();
  const UDoubles u = random_u_doubles(sh, 5);
  const std::vector<double> t2 = s_doubles(u, sh);
  const std::vector<double> t1 = s_singles(random_u_singles(sh, 9), sh);
  EXPECT_LT(relative_difference(antisymmetrized(t2, no, nv), t2), 1e-15);
  const UDoubles back = u_doubles(t2, sh);
  EXPECT_EQ(relative_difference(back.aa, u.aa), 0.0);
  EXPECT_EQ(relative_difference(back.bb, u.bb), 0.0);
  EXPECT_EQ(relative_difference(back.ab, u.ab), 0.0);
  const oracle::SparseState ref = oracle::reference_state(no);
  for (int r : {1, 2}) {
    const std::vector<double>& t = r == 1 ? t1 : t2;
    const oracle::SparseState psi = oracle::excite(t.data(), r, no, nv, ref);
    EXPECT_LT(relative_difference(oracle::amplitudes(psi, r, no, nv), t), 1e-15);
  }
  // T1 T1 |ref> = T1^2 / 2 -> the doubles t(a,i) t(b,j) - t(b,i) t(a,j).
  const oracle::SparseState tt = oracle::excite(t1.data(), 1, no, nv, oracle::excite(t1.data(), 1, no, nv, ref));
  const std::vector<double> d = oracle::amplitudes(tt, 2, no, nv);
  double worst = 0.0;
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) {
          const double want = 2.0 * (t1[a + nv * i] * t1[b + nv * j] - t1[b + nv * i] * t1[a + nv * j]);
          worst = std::fmax(worst, std::fabs(d[a + nv * (b + nv * (i + no * j))] - want));
        }
  EXPECT_LT(worst, 1e-15);
  // Closed shell.
  const int n2 = 2, v2 = 3;
  const std::vector<double> r2 = pair_symmetrized(random_values(int64_t{v2} * v2 * n2 * n2, 3), n2, v2);
  const Shape cs{n2, n2, v2, v2};
  const std::vector<double> s2 = s_doubles(u_from_r_doubles(r2, n2, v2), cs);
  EXPECT_LT(relative_difference(antisymmetrized(s2, cs.no(), cs.nv()), s2), 1e-15);
}

// Triples and quadruples: the spin image of random spin blocks,
// antisymmetrised by the oracle's excitation operator, is cut back into
// blocks whose image is the same array, and T_r of it read back is itself;
// an aab element is the signed spin-orbital one, a spin-forbidden one is 0.
TEST(BlockFixture, TriplesImagesRoundTripThroughTheOracle) {
  const Shape sh{3, 2, 3, 4};
  const int no = sh.no(), nv = sh.nv();
  const oracle::SparseState ref = oracle::reference_state(no);
  std::vector<double> anti;
  SpinBlocks cut;
  for (int r = 4; r >= 3; --r) {  // ends with the triples for the element checks below
    SCOPED_TRACE(testing::Message() << "rank " << r);
    SpinBlocks blocks(r + 1);
    for (int m = 0; m <= r; ++m) blocks[m] = random_values(spin_block_size(sh, r, m), 40 + m);
    const std::vector<double> x = s_amplitudes(blocks, r, sh);
    anti = oracle::amplitudes(oracle::excite(x.data(), r, no, nv, ref), r, no, nv);
    cut = u_amplitudes(anti, r, sh);
    EXPECT_LT(relative_difference(s_amplitudes(cut, r, sh), anti), 1e-15);
    // T_r sums (r!)^2 signed copies of each element: rounding of that sum.
    EXPECT_LT(relative_difference(oracle::amplitudes(oracle::excite(anti.data(), r, no, nv, ref), r, no, nv), anti),
              1e-13);
  }
  // An aab element is the spin-orbital element with the beta index last.
  const int64_t V = nv, O = no;
  auto at = [&](int a, int b, int c, int i, int j, int k) { return anti[a + V * (b + V * (c + V * (i + O * (j + O * k))))]; };
  const double aab = cut[1][1 + sh.nva * (0 + sh.nva * (2 + sh.nvb * (2 + sh.noa * (0 + sh.noa * 1))))];
  EXPECT_EQ(aab, at(1, 0, sh.nva + 2, 2, 0, sh.noa + 1));
  EXPECT_EQ(aab, -at(sh.nva + 2, 0, 1, 2, 0, sh.noa + 1));
  EXPECT_EQ(at(0, 1, 2, 0, 1, sh.noa), 0.0);  // three alpha virtual, one beta occupied
}

}  // namespace
}  // namespace kelvane::block_fixture
