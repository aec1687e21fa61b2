// The three flavours of the singles and doubles kernels describe the same
// operator: the unrestricted and the closed-shell kernels equal the
// spin-orbital ones on the spin images, block by block; the matrix-product
// and local closed-shell operators equal the element-wise ones where they
// should; the open-shell Fock operator is the oracle's one-electron matrix
// over the high-spin singles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"

namespace kelvane::block_fixture {
namespace {

// Bound on the relative differences of the random-input comparisons; the open-shell Fock test at
// the end uses tighter literal bounds of its own.
constexpr double kTolOracleFlavours = 1e-12;

// Singles and doubles, spin-orbital and unrestricted.
struct SVecOracleFlavours {
  std::vector<double> t1, t2;
};
struct UVec {
  USingles t1;
  UDoubles t2;
};

SVecOracleFlavours s_image_oracle_flavours(const UVec& u, Shape sh) { return {s_singles(u.t1, sh), s_doubles(u.t2, sh)}; }

// Singles draw from seed and doubles from seed + 7. The test below uses 3 and 19, so input and
// starting output come from the four distinct seeds 3, 10, 19 and 26.
UVec random_u_oracle_flavours(Shape sh, uint64_t seed) { return {random_u_singles(sh, seed), random_u_doubles(sh, seed + 7)}; }

// The const overload serves kernel inputs and the other one kernel outputs, so a const vector
// cannot be passed where a kernel writes.
const double* p_oracle_flavours(const std::vector<double>& x) { return x.data(); }
double* p_oracle_flavours(std::vector<double>& x) { return x.data(); }

// One unrestricted kernel and the spin-orbital kernel it must match: both
// add into their outputs (which start as spin images of each other).
struct UKernel {
  const char* name;
  std::function<void(const MoBlockSetU&, const UVec& in, UVec& out)> u;
  std::function<void(const MoBlockSet&, const SVecOracleFlavours& in, SVecOracleFlavours& out)> s;
  // When false, the test clears the aa and bb input doubles, because the unrestricted kernel takes
  // only the ab block while the spin-orbital one would also carry aa and bb into the ab result.
  // The aa and bb outputs are then not compared.
  bool same_spin_input = true;  // false: the input's same-spin doubles are zero
};

const UKernel kUKernels[] = {
    {"r1_t1",
     [](const MoBlockSetU& b, const UVec& x, UVec& r) {
       // The alpha and beta singles are coupled through the opposite-spin Vvoo block, the one kAb
       // block passed here. The spin-orbital kernel finds the same coupling inside its single
       // rvovo array.
       gk_u_ci_r1_t1(p_oracle_flavours(r.t1.a), p_oracle_flavours(r.t1.b), p_oracle_flavours(x.t1.a), p_oracle_flavours(x.t1.b), p_oracle_flavours(b.foo[0]), p_oracle_flavours(b.foo[1]), p_oracle_flavours(b.fvv[0]), p_oracle_flavours(b.fvv[1]),
                     p_oracle_flavours(b.r[kVovo][kAa]), p_oracle_flavours(b.r[kVovo][kBb]), p_oracle_flavours(b.r[kVvoo][kAb]), b.noa, b.nob, b.nva, b.nvb);
     },
     [](const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
       gk_s_ci_r1_t1(p_oracle_flavours(r.t1), p_oracle_flavours(x.t1), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), p_oracle_flavours(b.rvovo), b.no, b.nv);
     }},
    {"r2_t1",
     [](const MoBlockSetU& b, const UVec& x, UVec& r) {
       // Vooo and Vvvo come in both kAb and kBa form: the two electrons carry different kinds of
       // index pairs, so swapping their spins gives a different block.
       gk_u_ci_r2_t1(p_oracle_flavours(r.t2.aa), p_oracle_flavours(r.t2.bb), p_oracle_flavours(r.t2.ab), p_oracle_flavours(x.t1.a), p_oracle_flavours(x.t1.b), p_oracle_flavours(b.fvo[0]), p_oracle_flavours(b.fvo[1]),
                     p_oracle_flavours(b.r[kVooo][kAa]), p_oracle_flavours(b.r[kVooo][kBb]), p_oracle_flavours(b.r[kVooo][kAb]), p_oracle_flavours(b.r[kVooo][kBa]),
                     p_oracle_flavours(b.r[kVvvo][kAa]), p_oracle_flavours(b.r[kVvvo][kBb]), p_oracle_flavours(b.r[kVvvo][kAb]), p_oracle_flavours(b.r[kVvvo][kBa]), b.noa, b.nob,
                     b.nva, b.nvb);
     },
     [](const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
       gk_s_ci_r2_t1(p_oracle_flavours(r.t2), p_oracle_flavours(x.t1), p_oracle_flavours(b.fvo), p_oracle_flavours(b.rvooo), p_oracle_flavours(b.rvvvo), b.no, b.nv);
     }},
    {"r1_t2",
     [](const MoBlockSetU& b, const UVec& x, UVec& r) {
       gk_u_ci_r1_t2(p_oracle_flavours(r.t1.a), p_oracle_flavours(r.t1.b), p_oracle_flavours(x.t2.aa), p_oracle_flavours(x.t2.bb), p_oracle_flavours(x.t2.ab), p_oracle_flavours(b.fvo[0]), p_oracle_flavours(b.fvo[1]),
                     p_oracle_flavours(b.r[kVooo][kAa]), p_oracle_flavours(b.r[kVooo][kBb]), p_oracle_flavours(b.r[kVooo][kAb]), p_oracle_flavours(b.r[kVooo][kBa]),
                     p_oracle_flavours(b.r[kVvvo][kAa]), p_oracle_flavours(b.r[kVvvo][kBb]), p_oracle_flavours(b.r[kVvvo][kAb]), p_oracle_flavours(b.r[kVvvo][kBa]), b.noa, b.nob,
                     b.nva, b.nvb);
     },
     [](const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
       gk_s_ci_r1_t2(p_oracle_flavours(r.t1), p_oracle_flavours(x.t2), p_oracle_flavours(b.fvo), p_oracle_flavours(b.rvooo), p_oracle_flavours(b.rvvvo), b.no, b.nv);
     }},
    {"r2_t2",
     [](const MoBlockSetU& b, const UVec& x, UVec& r) {
       // Oooo and Vvvv need only kAb for opposite spins, since both electrons carry the same kind
       // of index there and kBa would hold the same numbers. Vovo has no such symmetry and is
       // passed with both.
       gk_u_ci_r2_t2(p_oracle_flavours(r.t2.aa), p_oracle_flavours(r.t2.bb), p_oracle_flavours(r.t2.ab), p_oracle_flavours(x.t2.aa), p_oracle_flavours(x.t2.bb), p_oracle_flavours(x.t2.ab), p_oracle_flavours(b.foo[0]),
                     p_oracle_flavours(b.foo[1]), p_oracle_flavours(b.fvv[0]), p_oracle_flavours(b.fvv[1]), p_oracle_flavours(b.r[kOooo][kAa]), p_oracle_flavours(b.r[kOooo][kBb]),
                     p_oracle_flavours(b.r[kOooo][kAb]), p_oracle_flavours(b.r[kVovo][kAa]), p_oracle_flavours(b.r[kVovo][kBb]), p_oracle_flavours(b.r[kVovo][kAb]),
                     p_oracle_flavours(b.r[kVovo][kBa]), p_oracle_flavours(b.r[kVvoo][kAb]), p_oracle_flavours(b.r[kVvvv][kAa]), p_oracle_flavours(b.r[kVvvv][kBb]),
                     p_oracle_flavours(b.r[kVvvv][kAb]), b.noa, b.nob, b.nva, b.nvb);
     },
     [](const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
       gk_s_ci_r2_t2(p_oracle_flavours(r.t2), p_oracle_flavours(x.t2), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), p_oracle_flavours(b.roooo), p_oracle_flavours(b.rvovo), p_oracle_flavours(b.rvvvv), b.no, b.nv);
     }},
    {"r2ab_t2ab (same-spin doubles zero)",
     [](const MoBlockSetU& b, const UVec& x, UVec& r) {
       gk_u_ci_r2ab_t2ab(p_oracle_flavours(r.t2.ab), p_oracle_flavours(x.t2.ab), p_oracle_flavours(b.foo[0]), p_oracle_flavours(b.foo[1]), p_oracle_flavours(b.fvv[0]), p_oracle_flavours(b.fvv[1]),
                         p_oracle_flavours(b.r[kOooo][kAb]), p_oracle_flavours(b.r[kVovo][kAa]), p_oracle_flavours(b.r[kVovo][kBb]), p_oracle_flavours(b.r[kVovo][kAb]),
                         p_oracle_flavours(b.r[kVovo][kBa]), p_oracle_flavours(b.r[kVvvv][kAb]), b.noa, b.nob, b.nva, b.nvb);
     },
     [](const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
       // The full spin-orbital doubles kernel serves as reference again. From a pure ab input it
       // also fills the aa and bb parts of its output, which is why those two are left out of the
       // comparison.
       gk_s_ci_r2_t2(p_oracle_flavours(r.t2), p_oracle_flavours(x.t2), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), p_oracle_flavours(b.roooo), p_oracle_flavours(b.rvovo), p_oracle_flavours(b.rvvvv), b.no, b.nv);
     },
     false},
};

TEST(OracleFlavours, UnrestrictedEqualsSpinOrbitalOnTheSpinImages) {
  // The order is alpha occupied, beta occupied, alpha virtual, beta virtual; both shapes have
  // seven orbitals of each spin. The second has no beta electrons, so the beta singles and the bb
  // and ab doubles have length zero and the kernels get the data pointers of empty vectors.
  const Shape shapes[] = {{3, 2, 4, 5}, {3, 0, 4, 7}};
  for (const Shape& sh : shapes) {
    const SpinOrbitalSystem sys = make_system(sh, 41);
    const MoBlockSetU u = u_blocks(sys);
    const MoBlockSet s = s_blocks(sys);
    for (const UKernel& k : kUKernels) {
      SCOPED_TRACE(testing::Message() << k.name << ", " << sh.noa << " " << sh.nob << " " << sh.nva << " " << sh.nvb);
      UVec x = random_u_oracle_flavours(sh, 3);
      if (!k.same_spin_input) {
        // The size is kept and only the values are cleared, so the spin image built from x still
        // has full length.
        x.t2.aa.assign(x.t2.aa.size(), 0.0);
        x.t2.bb.assign(x.t2.bb.size(), 0.0);
      }
      // The output starts from random values, not zeros. A kernel that overwrites instead of
      // adding, or that touches a block it should leave alone, then shows up as a difference.
      UVec ur = random_u_oracle_flavours(sh, 19);
      // The image has to be taken before k.u runs, because k.u changes ur in place and both sides
      // must start from the same numbers.
      SVecOracleFlavours sr = s_image_oracle_flavours(ur, sh);
      k.u(u, x, ur);
      k.s(s, s_image_oracle_flavours(x, sh), sr);
      // The spin-orbital result is cut back into spin blocks, so that a mismatch is reported for
      // the block in which it occurs.
      const USingles s1 = u_singles(sr.t1, sh);
      const UDoubles s2 = u_doubles(sr.t2, sh);
      // Both ranks are compared for each kernel, also the one it does not write: r1_t1, for
      // example, must leave the doubles at their starting values.
      EXPECT_LT(relative_difference(ur.t1.a, s1.a), kTolOracleFlavours);
      EXPECT_LT(relative_difference(ur.t1.b, s1.b), kTolOracleFlavours);
      EXPECT_LT(relative_difference(ur.t2.ab, s2.ab), kTolOracleFlavours);
      if (k.same_spin_input) {  // the opposite-spin kernel leaves R2aa and R2bb alone
        EXPECT_LT(relative_difference(ur.t2.aa, s2.aa), kTolOracleFlavours);
        EXPECT_LT(relative_difference(ur.t2.bb, s2.bb), kTolOracleFlavours);
      }
    }
    // CIS matrices: the unrestricted order is alpha singles, then beta.
    const int na = sh.noa * sh.nva, n = na + sh.nob * sh.nvb, ns = s.no * s.nv;
    // Both matrices are packed lower triangles with n(n + 1)/2 elements: 253 for n = 22 and 1035
    // for ns = 45.
    std::vector<double> A(int64_t{n} * (n + 1) / 2), S(int64_t{ns} * (ns + 1) / 2);
    gk_u_cis_matrix(p_oracle_flavours(A), p_oracle_flavours(u.foo[0]), p_oracle_flavours(u.foo[1]), p_oracle_flavours(u.fvv[0]), p_oracle_flavours(u.fvv[1]), p_oracle_flavours(u.r[kVovo][kAa]),
                    p_oracle_flavours(u.r[kVovo][kBb]), p_oracle_flavours(u.r[kVvoo][kAb]), sh.noa, sh.nob, sh.nva, sh.nvb);
    gk_s_cis_matrix(p_oracle_flavours(S), p_oracle_flavours(s.foo), p_oracle_flavours(s.fvv), p_oracle_flavours(s.rvovo), s.no, s.nv);
    // Virtuals run fastest, and alpha comes before beta among both occupied and virtual spin
    // orbitals. In the first shape r = 19 is beta single 7, that is virtual 2 of occupied 1, and
    // maps to 4 + 2 + 9 * (3 + 1) = 42.
    auto s_index = [&](int r) {  // unrestricted single -> spin-orbital single
      if (r < na) return r % sh.nva + s.nv * (r / sh.nva);
      r -= na;
      return sh.nva + r % sh.nvb + s.nv * (sh.noa + r / sh.nvb);
    };
    std::vector<double> want(A.size());
    for (int r = 0; r < n; ++r)
      for (int c = 0; c <= r; ++c) {
        const int64_t x = s_index(r), y = s_index(c);
        // Element (r, c) with c <= r sits at r(r + 1)/2 + c, so (2, 1) is at 4. The spin-orbital
        // matrix is read by the same rule with the larger index first.
        want[int64_t{r} * (r + 1) / 2 + c] = x >= y ? S[x * (x + 1) / 2 + y] : S[y * (y + 1) / 2 + x];
      }
    EXPECT_LT(relative_difference(A, want), kTolOracleFlavours);
  }
}

// Closed-shell kernels against the spin-orbital ones on the images of a
// closed-shell system: singles are the alpha block, doubles the
// opposite-spin block.
struct RVec {
  std::vector<double> t1, t2;
};
struct RKernel {
  const char* name;
  std::function<void(const MoBlockSet&, const RVec& in, RVec& out)> r;
  std::function<void(const MoBlockSet&, const SVecOracleFlavours& in, SVecOracleFlavours& out)> s;
  // The nofock kernels take no Fvo argument, so their reference must be given a zero block to
  // leave the same terms out.
  bool no_fvo = false;  // the spin-orbital side runs with Fvo = 0
};

// These three references are named functions because two table rows share each of them: the plain
// and matrix-product doubles kernels, and the variants with and without Fvo.
void s_r2_t2(const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
  gk_s_ci_r2_t2(p_oracle_flavours(r.t2), p_oracle_flavours(x.t2), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), p_oracle_flavours(b.roooo), p_oracle_flavours(b.rvovo), p_oracle_flavours(b.rvvvv), b.no, b.nv);
}
void s_r2_t1(const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
  gk_s_ci_r2_t1(p_oracle_flavours(r.t2), p_oracle_flavours(x.t1), p_oracle_flavours(b.fvo), p_oracle_flavours(b.rvooo), p_oracle_flavours(b.rvvvo), b.no, b.nv);
}
void s_r1_t2(const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
  gk_s_ci_r1_t2(p_oracle_flavours(r.t1), p_oracle_flavours(x.t2), p_oracle_flavours(b.fvo), p_oracle_flavours(b.rvooo), p_oracle_flavours(b.rvvvo), b.no, b.nv);
}

const RKernel kRKernels[] = {
    {"r1_t1",
     [](const MoBlockSet& b, const RVec& x, RVec& r) {
       // The closed-shell kernel stores one spin only and needs rvvoo besides rvovo for the
       // coupling to the other spin. The spin-orbital reference has that coupling in its
       // antisymmetrized rvovo.
       gk_r_ci_r1_t1(p_oracle_flavours(r.t1), p_oracle_flavours(x.t1), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), p_oracle_flavours(b.rvovo), p_oracle_flavours(b.rvvoo), b.no, b.nv);
     },
     [](const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
       gk_s_ci_r1_t1(p_oracle_flavours(r.t1), p_oracle_flavours(x.t1), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), p_oracle_flavours(b.rvovo), b.no, b.nv);
     }},
    {"r1_fock",
     [](const MoBlockSet& b, const RVec& x, RVec& r) {
       gk_r_ci_r1_fock(p_oracle_flavours(r.t1), p_oracle_flavours(x.t1), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), b.no, b.nv);
     },
     [](const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
       // With the two-electron block set to zero, the full singles kernel reduces to its Fock
       // part. The array keeps the full size of rvovo because the kernel still reads it.
       std::vector<double> zero(b.rvovo.size(), 0.0);
       gk_s_ci_r1_t1(p_oracle_flavours(r.t1), p_oracle_flavours(x.t1), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), p_oracle_flavours(zero), b.no, b.nv);
     }},
    {"r2_t1",
     [](const MoBlockSet& b, const RVec& x, RVec& r) {
       gk_r_ci_r2_t1(p_oracle_flavours(r.t2), p_oracle_flavours(x.t1), p_oracle_flavours(b.fvo), p_oracle_flavours(b.rvooo), p_oracle_flavours(b.rvvvo), b.no, b.nv);
     },
     s_r2_t1},
    {"r2_t1_nofock",
     [](const MoBlockSet& b, const RVec& x, RVec& r) {
       gk_r_ci_r2_t1_nofock(p_oracle_flavours(r.t2), p_oracle_flavours(x.t1), p_oracle_flavours(b.rvooo), p_oracle_flavours(b.rvvvo), b.no, b.nv);
     },
     s_r2_t1, true},
    {"r1_t2",
     [](const MoBlockSet& b, const RVec& x, RVec& r) {
       gk_r_ci_r1_t2(p_oracle_flavours(r.t1), p_oracle_flavours(x.t2), p_oracle_flavours(b.fvo), p_oracle_flavours(b.rvooo), p_oracle_flavours(b.rvvvo), b.no, b.nv);
     },
     s_r1_t2},
    {"r1_t2_nofock",
     [](const MoBlockSet& b, const RVec& x, RVec& r) {
       gk_r_ci_r1_t2_nofock(p_oracle_flavours(r.t1), p_oracle_flavours(x.t2), p_oracle_flavours(b.rvooo), p_oracle_flavours(b.rvvvo), b.no, b.nv);
     },
     s_r1_t2, true},
    {"r2_t2",
     [](const MoBlockSet& b, const RVec& x, RVec& r) {
       gk_r_ci_r2_t2(p_oracle_flavours(r.t2), p_oracle_flavours(x.t2), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), p_oracle_flavours(b.roooo), p_oracle_flavours(b.rvovo), p_oracle_flavours(b.rvvoo), p_oracle_flavours(b.rvvvv), b.no,
                     b.nv);
     },
     s_r2_t2},
    {"r2_t2_mm",
     [](const MoBlockSet& b, const RVec& x, RVec& r) {
       gk_r_ci_r2_t2_mm(p_oracle_flavours(r.t2), p_oracle_flavours(x.t2), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), p_oracle_flavours(b.roooo), p_oracle_flavours(b.rvovo), p_oracle_flavours(b.rvvoo), p_oracle_flavours(b.rvvvv),
                        b.no, b.nv);
     },
     s_r2_t2},
    {"r2_fock, scale -1",
     [](const MoBlockSet& b, const RVec& x, RVec& r) {
       gk_r_ci_r2_fock(p_oracle_flavours(r.t2), p_oracle_flavours(x.t2), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), -1.0, b.no, b.nv);
     },
     [](const MoBlockSet& b, const SVecOracleFlavours& x, SVecOracleFlavours& r) {
       // The spin-orbital Fock kernel has no scale argument. The operator is linear, so a scale of
       // -1 is reproduced by negating a copy of the input, which itself is const.
       std::vector<double> minus = x.t2;
       for (double& v : minus) v = -v;
       gk_s_ci_r2_fock(p_oracle_flavours(r.t2), p_oracle_flavours(minus), p_oracle_flavours(b.foo), p_oracle_flavours(b.fvv), b.no, b.nv);
     }},
};

TEST(OracleFlavours, ClosedShellEqualsSpinOrbitalOnTheSpinImages) {
  ensure_pool();
  // With one occupied orbital, as in {1, 2}, the same-spin doubles vanish by antisymmetry and only
  // the opposite-spin part is left.
  const int sizes[][2] = {{3, 4}, {2, 5}, {1, 2}};
  for (const auto& sz : sizes) {
    const int no = sz[0], nv = sz[1];
    const Shape sh{no, no, nv, nv};
    const SpinOrbitalSystem sys = make_system(sh, 43, true);
    const MoBlockSet r = r_blocks(sys);
    const MoBlockSet s = s_blocks(sys);
    // A separate copy loses its Fvo, so the rows that do include Fvo still get the full block from
    // s.
    MoBlockSet s_nofvo = s;
    s_nofvo.fvo.assign(s.fvo.size(), 0.0);
    const int64_t n2 = int64_t{nv} * nv * no * no;
    // A closed-shell doubles amplitude keeps its value when both electrons are swapped, t(ab,ij) =
    // t(ba,ji). Plain random numbers do not, so they are symmetrized first; otherwise they would
    // not describe a closed-shell state with a proper spin image.
    const RVec x{random_values(int64_t{nv} * no, 5), pair_symmetrized(random_values(n2, 6), no, nv)};
    // The image is built in two steps, from closed-shell to unrestricted blocks and from there to
    // spin-orbital arrays. It is formed once, because the kernels take their input as const.
    const SVecOracleFlavours xs{s_singles(u_from_r_singles(x.t1), sh), s_doubles(u_from_r_doubles(x.t2, no, nv), sh)};
    for (const RKernel& k : kRKernels) {
      SCOPED_TRACE(testing::Message() << k.name << ", No " << no << " Nv " << nv);
      // The starting output is rebuilt for each kernel, so no row sees what an earlier one added.
      // It is symmetrized like the input because its spin image is the starting point of the
      // reference.
      RVec out{random_values(int64_t{nv} * no, 8), pair_symmetrized(random_values(n2, 9), no, nv)};
      // This must come before k.r, which adds into out; taken later, the image would already
      // contain the closed-shell result.
      SVecOracleFlavours so{s_singles(u_from_r_singles(out.t1), sh), s_doubles(u_from_r_doubles(out.t2, no, nv), sh)};
      k.r(r, x, out);
      k.s(k.no_fvo ? s_nofvo : s, xs, so);
      // Only the alpha singles and the ab doubles are compared, since these are the blocks a
      // closed-shell vector stores.
      EXPECT_LT(relative_difference(out.t1, u_singles(so.t1, sh).a), kTolOracleFlavours);
      EXPECT_LT(relative_difference(out.t2, u_doubles(so.t2, sh).ab), kTolOracleFlavours);
    }
    // Singlet and triplet CIS matrices: alpha-alpha plus and minus alpha-beta.
    const int n = no * nv, ns = s.no * s.nv;  // spin-orbital singles include alpha -> beta
    std::vector<double> S(int64_t{ns} * (ns + 1) / 2), A0(int64_t{n} * (n + 1) / 2), A1(A0.size());
    gk_s_cis_matrix(p_oracle_flavours(S), p_oracle_flavours(s.foo), p_oracle_flavours(s.fvv), p_oracle_flavours(s.rvovo), s.no, s.nv);
    // The last argument picks the spin state: 0 gives the singlet matrix, checked against the sum
    // w0, and 1 the triplet matrix, checked against the difference w1.
    gk_r_cis_matrix(p_oracle_flavours(A0), p_oracle_flavours(r.foo), p_oracle_flavours(r.fvv), p_oracle_flavours(r.rvovo), p_oracle_flavours(r.rvvoo), no, nv, 0);
    gk_r_cis_matrix(p_oracle_flavours(A1), p_oracle_flavours(r.foo), p_oracle_flavours(r.fvv), p_oracle_flavours(r.rvovo), p_oracle_flavours(r.rvvoo), no, nv, 1);
    // Reads the packed symmetric matrix in either index order. The swap is needed for the mixed
    // elements, because the index of an alpha single is below that of every beta single.
    auto sm = [&](int64_t x, int64_t y) { return x >= y ? S[x * (x + 1) / 2 + y] : S[y * (y + 1) / 2 + x]; };
    // One occupied orbital spans 2 * nv spin-orbital singles, alpha virtuals first. With no = 3
    // and nv = 4, q = 5 is virtual 1 of occupied 1: alpha gives 1 + 8 * 1 = 9 and beta gives 4 + 1
    // + 8 * (3 + 1) = 37.
    auto alpha = [&](int q) { return q % nv + 2 * nv * (q / nv); };        // (a,i) alpha
    auto beta = [&](int q) { return nv + q % nv + 2 * nv * (no + q / nv); };  // (a,i) beta
    std::vector<double> w0(A0.size()), w1(A0.size());
    for (int q = 0; q < n; ++q)
      for (int c = 0; c <= q; ++c) {
        // The normalized combinations (alpha ± beta)/√2 give half of aa ± ab ± ba + bb. In a
        // closed shell aa = bb and ab = ba, so this is aa ± ab and no factor is left over.
        w0[int64_t{q} * (q + 1) / 2 + c] = sm(alpha(q), alpha(c)) + sm(alpha(q), beta(c));
        w1[int64_t{q} * (q + 1) / 2 + c] = sm(alpha(q), alpha(c)) - sm(alpha(q), beta(c));
      }
    EXPECT_LT(relative_difference(A0, w0), kTolOracleFlavours);
    EXPECT_LT(relative_difference(A1, w1), kTolOracleFlavours);
  }
}

// The matrix-product kernel equals the element-wise one for pair-symmetric
// amplitudes; the local operator with Svv = 1 is the Fock-only kernel.
TEST(OracleFlavours, MatrixProductAndLocalOperatorsEqualTheElementwiseKernels) {
  ensure_pool();
  // The last two sizes have a single occupied and a single virtual orbital, the smallest
  // dimensions the matrix products can meet.
  const int sizes[][2] = {{3, 4}, {1, 3}, {4, 1}};
  for (const auto& sz : sizes) {
    const int no = sz[0], nv = sz[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const MoBlockSet r = r_blocks(make_system({no, no, nv, nv}, 47, true));
    const int64_t n2 = int64_t{nv} * nv * no * no;
    // Only the input t2 needs the pair symmetry. The starting output may be arbitrary, since both
    // kernels just add to the same copy of it.
    const std::vector<double> t2 = pair_symmetrized(random_values(n2, 2), no, nv), start = random_values(n2, 3);
    std::vector<double> mm = start, plain = start;
    gk_r_ci_r2_t2_mm(p_oracle_flavours(mm), p_oracle_flavours(t2), p_oracle_flavours(r.foo), p_oracle_flavours(r.fvv), p_oracle_flavours(r.roooo), p_oracle_flavours(r.rvovo), p_oracle_flavours(r.rvvoo), p_oracle_flavours(r.rvvvv), no, nv);
    gk_r_ci_r2_t2(p_oracle_flavours(plain), p_oracle_flavours(t2), p_oracle_flavours(r.foo), p_oracle_flavours(r.fvv), p_oracle_flavours(r.roooo), p_oracle_flavours(r.rvovo), p_oracle_flavours(r.rvvoo), p_oracle_flavours(r.rvvvv), no, nv);
    EXPECT_LT(relative_difference(mm, plain), kTolOracleFlavours);

    const std::vector<double> any = random_values(n2, 4);  // no pair symmetry needed here
    std::vector<double> local = start, fock = start;
    gk_r_lmp2_r2_pao(p_oracle_flavours(local), p_oracle_flavours(any), p_oracle_flavours(r.foo), p_oracle_flavours(r.fvv), p_oracle_flavours(r.svv), no, nv);
    // Scale 1.0 matches the sign and size with which the local operator adds its Fock terms; the
    // -1 case is covered by the closed-shell table.
    gk_r_ci_r2_fock(p_oracle_flavours(fock), p_oracle_flavours(any), p_oracle_flavours(r.foo), p_oracle_flavours(r.fvv), 1.0, no, nv);
    EXPECT_LT(relative_difference(local, fock), kTolOracleFlavours);
  }
}

// The open-shell Fock operator on every unit vector of its four blocks is
// the matrix of F - E_ref (F^alpha on alpha, F^beta on beta spin orbitals)
// over the singles of the high-spin reference, a symmetric matrix; with no
// open orbitals it is the closed-shell singles Fock operator of each spin.
TEST(OracleFlavours, OpenShellFockIsTheOneElectronMatrixOverHighSpinSingles) {
  struct Case {
    int nc, ns, nv;
  };
  // The first case has 2 + 6 + 6 + 3 = 17 singles. {2, 0, 3} has no open orbitals and also runs
  // the closed-shell check at the end; {0, 2, 3} has no closed ones, so only the six
  // open-to-virtual singles remain.
  for (const Case& cs : {Case{2, 1, 3}, Case{3, 2, 2}, Case{2, 0, 3}, Case{0, 2, 3}}) {
    SCOPED_TRACE(testing::Message() << "Nc " << cs.nc << " Ns " << cs.ns << " Nv " << cs.nv);
    const int nc = cs.nc, ns = cs.ns, nv = cs.nv, m = nc + ns + nv;
    // Orbitals of each spin: closed, open, virtual.
    const std::vector<double> fa = target_fock(nc + ns, nv, 61, false), fb = target_fock(nc, ns + nv, 62, false);
    // Copies the nr by ncol rectangle starting at row r0 and column c0 of a column-major m by m
    // matrix into a dense column-major array. In the first case, m = 6, the block fsca takes the
    // elements 2 and 8 of fa.
    auto blk = [&](const std::vector<double>& f, int r0, int nr, int c0, int ncol) {
      std::vector<double> x(int64_t{nr} * ncol);
      for (int c = 0; c < ncol; ++c)
        for (int r = 0; r < nr; ++r) x[r + int64_t{nr} * c] = f[r0 + r + int64_t{m} * (c0 + c)];
      return x;
    };
    const int C = 0, S = nc, V = nc + ns;
    // Letters name row space, column space and spin. The two off-diagonal blocks are those that
    // couple singles: fsca mixes closed and open orbitals, both occupied for alpha, and fvsb mixes
    // open and virtual ones, both empty for beta.
    const std::vector<double> fcca = blk(fa, C, nc, C, nc), fccb = blk(fb, C, nc, C, nc), fsca = blk(fa, S, ns, C, nc),
                              fssa = blk(fa, S, ns, S, ns), fssb = blk(fb, S, ns, S, ns), fvsb = blk(fb, V, nv, S, ns),
                              fvva = blk(fa, V, nv, V, nv), fvvb = blk(fb, V, nv, V, nv);
    // Block order in a vector: closed to open (beta), closed to virtual alpha, closed to virtual
    // beta, open to virtual (alpha). In the first case n1 = 2 and n2 = 6, so the blocks start at
    // 0, 2, 8 and 14.
    const int n1 = ns * nc, n2 = nv * nc, n = n1 + 2 * n2 + nv * ns;
    std::vector<double> M(int64_t{n} * n, 0.0);
    for (int col = 0; col < n; ++col) {
      std::vector<double> x(n, 0.0);
      x[col] = 1.0;
      // The kernel's output goes straight into column col of the zeroed matrix, so applying it to
      // all unit vectors yields the whole operator.
      double* y = M.data() + int64_t{n} * col;
      gk_r_cis_open_fock(y, y + n1, y + n1 + n2, y + n1 + 2 * n2, p_oracle_flavours(x), p_oracle_flavours(x) + n1, p_oracle_flavours(x) + n1 + n2,
                         p_oracle_flavours(x) + n1 + 2 * n2, p_oracle_flavours(fcca), p_oracle_flavours(fccb), p_oracle_flavours(fsca), p_oracle_flavours(fssa), p_oracle_flavours(fssb), p_oracle_flavours(fvsb), p_oracle_flavours(fvva), p_oracle_flavours(fvvb),
                         nc, ns, nv);
    }
    // Oracle: spin orbitals alpha closed, alpha open, beta closed (occupied),
    // then beta open, alpha virtual, beta virtual; h = F of each spin, no
    // two-electron part.
    const int no = 2 * nc + ns, nso = no + ns + 2 * nv;
    // For each spin orbital these give its spin (0 alpha, 1 beta) and its row in the m by m matrix
    // of that spin. The first no entries must be the occupied ones, since the oracle counts
    // virtuals from no. In the first case, spin orbital 5 is the beta open orbital with row 2.
    std::vector<int> spin(nso), orb(nso);
    for (int k = 0; k < nc + ns; ++k) spin[k] = 0, orb[k] = k;
    for (int k = 0; k < nc; ++k) spin[nc + ns + k] = 1, orb[nc + ns + k] = k;
    for (int k = 0; k < ns; ++k) spin[no + k] = 1, orb[no + k] = nc + k;
    for (int k = 0; k < nv; ++k) spin[no + ns + k] = 0, orb[no + ns + k] = V + k;
    for (int k = 0; k < nv; ++k) spin[no + ns + nv + k] = 1, orb[no + ns + nv + k] = V + k;
    oracle::Integrals ints;
    ints.n = nso;
    const int64_t l = int64_t{nso} * (nso + 1) / 2;
    ints.h.assign(l, 0.0);
    // With all two-electron integrals zero, the Fock matrix of the reference is h itself, so the
    // oracle's result contains nothing beyond the one-electron part.
    ints.v.assign(l * (l + 1) / 2, 0.0);
    for (int q = 0; q < nso; ++q)
      for (int r = 0; r <= q; ++r)
        if (spin[q] == spin[r]) ints.h[oracle::packed(q, r)] = (spin[q] ? fb : fa)[orb[q] + int64_t{m} * orb[r]];
    // The basis in the kernel's block order, virtual numbers counted from no.
    std::vector<oracle::SparseState> dets;
    // The target runs fastest within each occupied orbital, as in the kernel's arrays. Changing
    // the loop order or the order of these four loop pairs would permute the rows and columns of H
    // against M.
    for (int i = 0; i < nc; ++i)
      for (int t = 0; t < ns; ++t) dets.push_back(oracle::excited_determinant(no, {t}, {nc + ns + i}));
    for (int i = 0; i < nc; ++i)
      for (int a = 0; a < nv; ++a) dets.push_back(oracle::excited_determinant(no, {ns + a}, {i}));
    for (int i = 0; i < nc; ++i)
      for (int a = 0; a < nv; ++a) dets.push_back(oracle::excited_determinant(no, {ns + nv + a}, {nc + ns + i}));
    // Alpha virtuals start ns places after no, behind the beta open orbitals, so both alpha
    // excitations use ns + a. The occupied index nc + t is an alpha open orbital.
    for (int t = 0; t < ns; ++t)
      for (int a = 0; a < nv; ++a) dets.push_back(oracle::excited_determinant(no, {ns + a}, {nc + t}));
    const std::vector<double> H = oracle::normal_hamiltonian_matrix(ints, no, dets);
    EXPECT_LT(relative_difference(M, H), 1e-14);
    double asym = 0.0;
    for (int q = 0; q < n; ++q)
      for (int c = 0; c < q; ++c) asym = std::fmax(asym, std::fabs(M[q + int64_t{n} * c] - M[c + int64_t{n} * q]));
    EXPECT_LT(asym, 1e-15);
    // Without open orbitals n1 and the last block are zero, so a vector is just the alpha and then
    // the beta closed-to-virtual block, each of length n2.
    if (ns == 0) {  // each closed-to-virtual block is the closed-shell singles Fock operator
      for (int s = 0; s < 2; ++s) {
        const std::vector<double> x = random_values(n2, 70 + s);
        std::vector<double> got(n, 0.0), want(n2, 0.0), in(n, 0.0);
        // Only the block of spin s gets values: for nc = 2 and nv = 3 it starts at 0 for alpha and
        // at 6 for beta.
        std::copy(x.begin(), x.end(), in.begin() + n1 + s * n2);
        gk_r_cis_open_fock(p_oracle_flavours(got), p_oracle_flavours(got) + n1, p_oracle_flavours(got) + n1 + n2, p_oracle_flavours(got) + n1 + 2 * n2, p_oracle_flavours(in), p_oracle_flavours(in) + n1,
                           p_oracle_flavours(in) + n1 + n2, p_oracle_flavours(in) + n1 + 2 * n2, p_oracle_flavours(fcca), p_oracle_flavours(fccb), p_oracle_flavours(fsca), p_oracle_flavours(fssa), p_oracle_flavours(fssb), p_oracle_flavours(fvsb),
                           p_oracle_flavours(fvva), p_oracle_flavours(fvvb), nc, ns, nv);
        gk_r_ci_r1_fock(p_oracle_flavours(want), p_oracle_flavours(x), p_oracle_flavours(s ? fccb : fcca), p_oracle_flavours(s ? fvvb : fvva), nc, nv);
        EXPECT_LT(relative_difference(std::vector<double>(got.begin() + n1 + s * n2, got.begin() + n1 + (s + 1) * n2),
                                      want),
                  1e-15);
        // The other spin's block must be exactly zero, without a tolerance: the Fock operator does
        // not mix spins, so nothing but zeros may reach it.
        EXPECT_EQ(std::vector<double>(got.begin() + n1 + (1 - s) * n2, got.begin() + n1 + (2 - s) * n2),
                  std::vector<double>(n2, 0.0));
      }
    }
  }
}

}  // namespace
}  // namespace kelvane::block_fixture
