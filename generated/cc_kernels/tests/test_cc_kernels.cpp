// The coupled-cluster term kernels: the spin-orbital members against the
// determinant oracle, the unrestricted and closed-shell members against the
// spin-orbital ones on spin images, and the empty-space and pool table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/cc_kernels/storage_checks.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

using Vec = std::vector<double>;
const double* p_cc_kernels(const Vec& x) { return x.data(); }
double* p_cc_kernels(Vec& x) { return x.data(); }

// Spin-orbital singles and doubles arrays (outputs and inputs alike).
struct SVec {
  Vec t1, t2;
};
struct UVec {
  USingles t1;
  UDoubles t2;
};
SVec s_image(const UVec& u, Shape sh) { return {s_singles(u.t1, sh), s_doubles(u.t2, sh)}; }
UVec u_part(const SVec& s, Shape sh) { return {u_singles(s.t1, sh), u_doubles(s.t2, sh)}; }
UVec random_u(Shape sh, uint64_t seed) { return {random_u_singles(sh, seed), random_u_doubles(sh, seed + 7)}; }

// ------------------------------------------------------------ the kernels

// One term group: its spin-orbital, unrestricted (null: none here) and
// closed-shell calls; x, y, z are amplitude-shaped inputs and b the blocks
// of one system (each kernel takes what it needs).
using SCall = std::function<void(SVec& r, const SVec& x, const SVec& y, const SVec& z, const MoBlockSet& b, double s,
                                 int no, int nv)>;
using UCall = std::function<void(UVec& r, const UVec& x, const UVec& y, const UVec& z, const MoBlockSetU& b,
                                 double s, Shape sh)>;
struct Group {
  const char* name;
  SCall s;
  UCall u;
  SCall r;
};

const Group kGroups[] = {
    {"r2_x2y2",
     [](SVec& r, const SVec& x, const SVec& y, const SVec& z, const MoBlockSet&, double s, int no, int nv) {
       gk_s_cc_r2_x2y2(p_cc_kernels(r.t2), p_cc_kernels(x.t2), p_cc_kernels(y.t2), p_cc_kernels(z.t2), s, no, nv);
     },
     [](UVec& r, const UVec& x, const UVec& y, const UVec& z, const MoBlockSetU&, double s, Shape sh) {
       gk_u_cc_r2_x2y2(p_cc_kernels(r.t2.aa), p_cc_kernels(r.t2.bb), p_cc_kernels(r.t2.ab), p_cc_kernels(x.t2.aa), p_cc_kernels(x.t2.bb), p_cc_kernels(x.t2.ab), p_cc_kernels(y.t2.aa),
                       p_cc_kernels(y.t2.bb), p_cc_kernels(y.t2.ab), p_cc_kernels(z.t2.aa), p_cc_kernels(z.t2.bb), p_cc_kernels(z.t2.ab), s, sh.noa, sh.nob, sh.nva, sh.nvb);
     },
     [](SVec& r, const SVec& x, const SVec& y, const SVec& z, const MoBlockSet&, double s, int no, int nv) {
       gk_r_cc_r2_x2y2(p_cc_kernels(r.t2), p_cc_kernels(x.t2), p_cc_kernels(y.t2), p_cc_kernels(z.t2), s, no, nv);
     }},
    {"r1_t1x2",  // T1 from x, X2 from y, Z2 from z
     [](SVec& r, const SVec& x, const SVec& y, const SVec& z, const MoBlockSet&, double s, int no, int nv) {
       gk_s_cc_r1_t1x2(p_cc_kernels(r.t1), p_cc_kernels(x.t1), p_cc_kernels(y.t2), p_cc_kernels(z.t2), s, no, nv);
     },
     [](UVec& r, const UVec& x, const UVec& y, const UVec& z, const MoBlockSetU&, double s, Shape sh) {
       gk_u_cc_r1_t1x2(p_cc_kernels(r.t1.a), p_cc_kernels(r.t1.b), p_cc_kernels(x.t1.a), p_cc_kernels(x.t1.b), p_cc_kernels(y.t2.aa), p_cc_kernels(y.t2.bb), p_cc_kernels(y.t2.ab), p_cc_kernels(z.t2.aa),
                       p_cc_kernels(z.t2.bb), p_cc_kernels(z.t2.ab), s, sh.noa, sh.nob, sh.nva, sh.nvb);
     },
     [](SVec& r, const SVec& x, const SVec& y, const SVec& z, const MoBlockSet&, double s, int no, int nv) {
       gk_r_cc_r1_t1x2(p_cc_kernels(r.t1), p_cc_kernels(x.t1), p_cc_kernels(y.t2), p_cc_kernels(z.t2), s, no, nv);
     }},
    {"r2_t1x2",  // T1 from x, X2 from y
     [](SVec& r, const SVec& x, const SVec& y, const SVec&, const MoBlockSet& b, double s, int no, int nv) {
       gk_s_cc_r2_t1x2(p_cc_kernels(r.t2), p_cc_kernels(x.t1), p_cc_kernels(y.t2), p_cc_kernels(b.fvo), p_cc_kernels(b.rvooo), p_cc_kernels(b.rvvvo), s, no, nv);
     },
     [](UVec& r, const UVec& x, const UVec& y, const UVec&, const MoBlockSetU& b, double s, Shape sh) {
       const auto& vooo = b.r[kVooo];
       const auto& vvvo = b.r[kVvvo];
       gk_u_cc_r2_t1x2(p_cc_kernels(r.t2.aa), p_cc_kernels(r.t2.bb), p_cc_kernels(r.t2.ab), p_cc_kernels(x.t1.a), p_cc_kernels(x.t1.b), p_cc_kernels(y.t2.aa), p_cc_kernels(y.t2.bb), p_cc_kernels(y.t2.ab),
                       p_cc_kernels(b.fvo[0]), p_cc_kernels(b.fvo[1]), p_cc_kernels(vooo[kAa]), p_cc_kernels(vooo[kBb]), p_cc_kernels(vooo[kAb]), p_cc_kernels(vooo[kBa]), p_cc_kernels(vvvo[kAa]),
                       p_cc_kernels(vvvo[kBb]), p_cc_kernels(vvvo[kAb]), p_cc_kernels(vvvo[kBa]), s, sh.noa, sh.nob, sh.nva, sh.nvb);
     },
     [](SVec& r, const SVec& x, const SVec& y, const SVec&, const MoBlockSet& b, double s, int no, int nv) {
       gk_r_cc_r2_t1x2(p_cc_kernels(r.t2), p_cc_kernels(x.t1), p_cc_kernels(y.t2), p_cc_kernels(b.fvo), p_cc_kernels(b.rvooo), p_cc_kernels(b.rvvvo), s, no, nv);
     }},
    {"r2_t1pow",  // T from x, U from y, V from z
     [](SVec& r, const SVec& x, const SVec& y, const SVec& z, const MoBlockSet&, double s, int no, int nv) {
       gk_s_cc_r2_t1pow(p_cc_kernels(r.t2), p_cc_kernels(x.t1), p_cc_kernels(y.t1), p_cc_kernels(z.t2), s, no, nv);
     },
     [](UVec& r, const UVec& x, const UVec& y, const UVec& z, const MoBlockSetU&, double s, Shape sh) {
       gk_u_cc_r2_t1pow(p_cc_kernels(r.t2.aa), p_cc_kernels(r.t2.bb), p_cc_kernels(r.t2.ab), p_cc_kernels(x.t1.a), p_cc_kernels(x.t1.b), p_cc_kernels(y.t1.a), p_cc_kernels(y.t1.b), p_cc_kernels(z.t2.aa),
                        p_cc_kernels(z.t2.bb), p_cc_kernels(z.t2.ab), s, sh.noa, sh.nob, sh.nva, sh.nvb);
     },
     [](SVec& r, const SVec& x, const SVec& y, const SVec& z, const MoBlockSet&, double s, int no, int nv) {
       gk_r_cc_r2_t1pow(p_cc_kernels(r.t2), p_cc_kernels(x.t1), p_cc_kernels(y.t1), p_cc_kernels(z.t2), s, no, nv);
     }},
    {"r1_t1t1x2y2",  // T1 from x, U1 from y, X2 from x, Y2 from z
     [](SVec& r, const SVec& x, const SVec& y, const SVec& z, const MoBlockSet&, double s, int no, int nv) {
       gk_s_cc_r1_t1t1x2y2(p_cc_kernels(r.t1), p_cc_kernels(x.t1), p_cc_kernels(y.t1), p_cc_kernels(x.t2), p_cc_kernels(z.t2), s, no, nv);
     },
     nullptr,
     [](SVec& r, const SVec& x, const SVec& y, const SVec& z, const MoBlockSet&, double s, int no, int nv) {
       gk_r_cc_r1_t1t1x2y2(p_cc_kernels(r.t1), p_cc_kernels(x.t1), p_cc_kernels(y.t1), p_cc_kernels(x.t2), p_cc_kernels(z.t2), s, no, nv);
     }},
};

const Group& group(const char* name) {
  return *std::find_if(std::begin(kGroups), std::end(kGroups),
                       [&](const Group& x) { return std::string(x.name) == name; });
}

// ------------------------------------------------------------ oracle

// What a spin-orbital kernel adds with s = 1, Z2 = Rvvoo of the system and
// the inputs x = (T1, T2), y = (U1, T2), against the coefficients at `level`
// of factor (H - E_ref) times the product of the operators in `ops` on
// |ref> (T: T1, U: U1, D: T2; only the part of H that lowers the excitation
// level enough reaches that level; disconnected products included).
// piece: the part of the Hamiltonian kept (see one_piece).
struct OracleCase {
  const char* group;
  const char* ops;
  int level;
  double factor;
  int piece;
};

TEST(CcKernels, SpinOrbitalMatchesOracle) {
  ensure_pool();
  const OracleCase cases[] = {{"r2_x2y2", "DD", 2, 0.5, -1},    {"r1_t1x2", "TD", 1, 1.0, -1},
                               {"r2_t1x2", "TD", 2, 1.0, 0},     {"r2_t1x2", "TD", 2, 1.0, 1},
                               {"r2_t1x2", "TD", 2, 1.0, 3},     {"r2_t1pow", "TTTT", 2, 1.0, -1},
                               {"r2_t1pow", "TTTU", 2, 1.0, -1}};
  for (const OracleCase& c : cases) {
    const Group& g = group(c.group);
    for (auto [no, nv] : {std::pair{4, 4}, std::pair{3, 5}}) {
      SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 71 + no);
      if (c.piece >= 0) sys = one_piece(sys, c.piece);
      const MoBlockSet b = s_blocks(sys);
      SVec t{random_values(int64_t{nv} * no, 3 + no, 1.0),
             antisymmetrized(random_values(int64_t{nv} * nv * no * no, 5 + no, 1.0), no, nv)};
      const bool general_u = std::string(c.ops).find('U') != std::string::npos;
      const SVec u{general_u ? random_values(int64_t{nv} * no, 9 + no, 1.0) : t.t1, t.t2};
      auto psi = oracle::reference_state(no);
      for (const char* op = c.ops; *op; ++op)
        psi = *op == 'D' ? oracle::excite(p_cc_kernels(t.t2), 2, no, nv, psi)
                         : oracle::excite(*op == 'U' ? p_cc_kernels(u.t1) : p_cc_kernels(t.t1), 1, no, nv, psi);
      psi = oracle::project(oracle::apply_normal_hamiltonian(sys.ints, no, psi), no, c.level);
      Vec want = oracle::amplitudes(psi, c.level, no, nv);
      double largest = 0.0;
      for (double& x : want) largest = std::max(largest, std::fabs(x *= c.factor));
      // With fewer orbitals than the product excites, the terms cancel.
      int rank = 0;
      for (const char* op = c.ops; *op; ++op) rank += *op == 'D' ? 2 : 1;
      if (rank <= no && rank <= nv) {
        ASSERT_GT(largest, 1e-3) << c.group << " " << c.piece;
      }
      SVec r{Vec(t.t1.size(), 0.0), Vec(t.t2.size(), 0.0)};
      g.s(r, t, u, SVec{{}, b.rvvoo}, b, 1.0, no, nv);
      EXPECT_LT(relative_difference(c.level == 1 ? r.t1 : r.t2, want), 1e-12)
          << c.group << " " << c.piece << " " << no << " " << nv;
    }
  }
}

// ------------------------------------------------------------ flavours

// The unrestricted blocks equal the spin-orbital kernel's on the spin images
// (also with no beta electrons and with no beta virtuals); the outputs start
// as images of each other.
TEST(CcKernels, UnrestrictedMatchesSpinImage) {
  ensure_pool();
  for (const Group& g : kGroups) {
    if (!g.u) continue;
    for (Shape sh : {Shape{3, 2, 4, 5}, Shape{3, 0, 4, 5}, Shape{3, 2, 4, 0}}) {
      const SpinOrbitalSystem sys = make_system(sh, 17);
      const UVec x = random_u(sh, 11), y = random_u(sh, 21), z = random_u(sh, 31);
      UVec got = random_u(sh, 41);
      SVec rs = s_image(got, sh);
      g.s(rs, s_image(x, sh), s_image(y, sh), s_image(z, sh), s_blocks(sys), 0.7, sh.no(), sh.nv());
      g.u(got, x, y, z, u_blocks(sys), 0.7, sh);
      const UVec want = u_part(rs, sh);
      EXPECT_LT(relative_difference(got.t1.a, want.t1.a), 1e-13) << g.name;
      EXPECT_LT(relative_difference(got.t1.b, want.t1.b), 1e-13) << g.name;
      EXPECT_LT(relative_difference(got.t2.aa, want.t2.aa), 1e-13) << g.name;
      EXPECT_LT(relative_difference(got.t2.bb, want.t2.bb), 1e-13) << g.name;
      EXPECT_LT(relative_difference(got.t2.ab, want.t2.ab), 1e-13) << g.name;
    }
  }
}

// For pair-symmetric inputs the closed-shell kernel adds the alpha-beta
// doubles block (the alpha singles block) of the spin-orbital kernel on the
// closed-shell images; its doubles increment is pair-symmetric.
TEST(CcKernels, ClosedShellMatchesSpinImage) {
  ensure_pool();
  const int no = 3, nv = 4;
  const Shape sh{no, no, nv, nv};
  const int64_t n = int64_t{nv} * nv * no * no;
  auto random_r = [&](uint64_t seed) {
    return SVec{random_values(int64_t{nv} * no, seed), pair_symmetrized(random_values(n, seed + 1), no, nv)};
  };
  auto image = [&](const SVec& r) {
    return s_image(UVec{u_from_r_singles(r.t1), u_from_r_doubles(r.t2, no, nv)}, sh);
  };
  const SpinOrbitalSystem sys = make_system(sh, 19, true);
  const MoBlockSet bs = s_blocks(sys), br = r_blocks(sys);
  for (const Group& g : kGroups) {
    const SVec x = random_r(12), y = random_r(22), z = random_r(32);
    SVec rs{Vec(2 * no * 2 * nv, 0.0), Vec(16 * n, 0.0)}, got{Vec(nv * no, 0.0), Vec(n, 0.0)};
    g.s(rs, image(x), image(y), image(z), bs, -1.3, 2 * no, 2 * nv);
    g.r(got, x, y, z, br, -1.3, no, nv);
    const UVec want = u_part(rs, sh);
    EXPECT_LT(relative_difference(got.t1, want.t1.a), 1e-13) << g.name;
    EXPECT_LT(relative_difference(got.t2, want.t2.ab), 1e-13) << g.name;
    EXPECT_LT(relative_difference(got.t2, pair_symmetrized(got.t2, no, nv)), 1e-14) << g.name;
  }
}

// ------------------------------------------------------------ polynomials

// Kernels with T in several singles positions and U in one: with U != T
// they add the linear coefficient in e of what they add with T + e U in
// every position, divided by the number of positions (an exact polynomial
// identity; the coefficient from evaluations at e = +-1, +-2). Needs the
// flavour's symmetry of the doubles inputs: antisymmetric (S) or
// pair-symmetric (R). Returns the larger relative mismatch of the singles
// and doubles outputs.
double derivative_mismatch(const SCall& call, const SVec& t, const SVec& u, const SVec& z, double positions, int no,
                           int nv) {
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  const MoBlockSet none;
  auto at = [&](double e) {
    SVec x{t.t1, t.t2}, r{Vec(n1, 0.0), Vec(n2, 0.0)};
    for (int64_t k = 0; k < n1; ++k) x.t1[k] += e * u.t1[k];
    call(r, x, x, z, none, 1.0, no, nv);
    return r;
  };
  const SVec p1 = at(1), m1 = at(-1), p2 = at(2), m2 = at(-2);
  SVec want{Vec(n1), Vec(n2)}, got{Vec(n1, 0.0), Vec(n2, 0.0)};
  for (int64_t k = 0; k < n1; ++k) want.t1[k] = (8 * (p1.t1[k] - m1.t1[k]) - (p2.t1[k] - m2.t1[k])) / (12 * positions);
  for (int64_t k = 0; k < n2; ++k) want.t2[k] = (8 * (p1.t2[k] - m1.t2[k]) - (p2.t2[k] - m2.t2[k])) / (12 * positions);
  call(got, t, u, z, none, 1.0, no, nv);
  return std::max(relative_difference(got.t1, want.t1), relative_difference(got.t2, want.t2));
}

TEST(CcKernels, GeneralUIsTheDirectionalDerivative) {
  ensure_pool();
  const struct {
    const char* group;
    double positions;
  } cases[] = {{"r2_t1pow", 4.0}, {"r1_t1t1x2y2", 3.0}};
  const int no = 4, nv = 4;
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  for (const auto& c : cases) {
    for (bool closed : {false, true}) {
      const Group& g = group(c.group);
      auto doubles = [&](uint64_t seed) {
        return closed ? pair_symmetrized(random_values(n2, seed), no, nv) : antisymmetrized(random_values(n2, seed), no, nv);
      };
      const SVec t{random_values(n1, 1), doubles(2)}, u{random_values(n1, 3), doubles(4)}, z{{}, doubles(5)};
      EXPECT_LT(derivative_mismatch(closed ? g.r : g.s, t, u, z, c.positions, no, nv), 1e-11) << c.group << " " << closed;
    }
  }
}

// The closed-shell singles term with three singles factors relies on the
// pair symmetry of both doubles: once either of them loses it, the identity
// above fails (the check can tell a broken input from a good one).
TEST(CcKernels, ClosedShellDerivativeNeedsPairSymmetricDoubles) {
  ensure_pool();
  const int no = 3, nv = 4;
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  const Group& g = group("r1_t1t1x2y2");
  const Vec good2 = pair_symmetrized(random_values(n2, 2), no, nv), good5 = pair_symmetrized(random_values(n2, 5), no, nv);
  Vec bad2 = good2, bad5 = good5;
  bad2[1] += 0.3;  // element (1,0,0,0); its partner (0,1,0,0) unchanged
  bad5[1] += 0.3;
  const struct {
    const char* name;
    const Vec &x2, &y2;
    bool holds;
  } cases[] = {{"both symmetric", good2, good5, true}, {"X2 broken", bad2, good5, false}, {"Y2 broken", good2, bad5, false}};
  for (const auto& c : cases) {
    const SVec t{random_values(n1, 1), c.x2}, u{random_values(n1, 3), {}}, z{{}, c.y2};
    const double mismatch = derivative_mismatch(g.r, t, u, z, 3.0, no, nv);
    if (c.holds) {
      EXPECT_LT(mismatch, 1e-11) << c.name;
    } else {
      EXPECT_GT(mismatch, 1e-4) << c.name;
    }
  }
}

// ------------------------------------------------------------ hygiene

// Empty spaces touch nothing; every call leaves the pool as it found it with
// one block of the stated scratch as its peak.
TEST(CcKernels, EmptySpacesAndPool) {
  struct Case {
    const char* name;
    std::function<void(std::function<double*()> p_cc_kernels, int no, int nv)> run;
    std::function<int64_t(int64_t no, int64_t nv)> scratch;
  };
  const Case cases[] = {
      {"s_r2_x2y2", [](auto p_cc_kernels, int no, int nv) { gk_s_cc_r2_x2y2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + o * o * v * v + o * o + v * v; }},
      {"r_r2_x2y2", [](auto p_cc_kernels, int no, int nv) { gk_r_cc_r2_x2y2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + 2 * o * o * v * v + o * o + v * v; }},
      {"u_r2_x2y2", [](auto p_cc_kernels, int no, int nv) {
         gk_u_cc_r2_x2y2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, no, nv, nv); },
       [](int64_t o, int64_t v) { return 3 * o * o * o * o + 6 * o * o * v * v + 2 * o * o + 2 * v * v; }},
      {"s_r1_t1x2", [](auto p_cc_kernels, int no, int nv) { gk_s_cc_r1_t1x2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o + o * v + v * v; }},
      {"r_r1_t1x2", [](auto p_cc_kernels, int no, int nv) { gk_r_cc_r1_t1x2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o + o * v + v * v; }},
      {"u_r1_t1x2", [](auto p_cc_kernels, int no, int nv) {
         gk_u_cc_r1_t1x2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, no, nv, nv); },
       [](int64_t o, int64_t v) { return 2 * (o * o + o * v + v * v); }},
      {"s_r2_t1x2", [](auto p_cc_kernels, int no, int nv) { gk_s_cc_r2_t1x2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * v * v + o * o * o * v + o * o * o * o + o * v + v * v + o * o; }},
      {"r_r2_t1x2", [](auto p_cc_kernels, int no, int nv) { gk_r_cc_r2_t1x2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return 2 * o * o * v * v + o * o * o * v + o * o * o * o + v * v + o * o + o * v; }},
      {"u_r2_t1x2", [](auto p_cc_kernels, int no, int nv) {
         gk_u_cc_r2_t1x2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no,
                         no, nv, nv); },
       [](int64_t o, int64_t v) {
         return 6 * o * o * v * v + 4 * o * o * o * v + 4 * o * o * o * o + 2 * (v * v + o * o + o * v); }},
      {"s_r2_t1pow", [](auto p_cc_kernels, int no, int nv) { gk_s_cc_r2_t1pow(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + o * o + 3 * o * v; }},
      {"r_r2_t1pow", [](auto p_cc_kernels, int no, int nv) { gk_r_cc_r2_t1pow(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + o * o + 3 * o * v; }},
      {"s_r1_t1t1x2y2", [](auto p_cc_kernels, int no, int nv) { gk_s_cc_r1_t1t1x2y2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + o * o + o * v; }},
      {"r_r1_t1t1x2y2", [](auto p_cc_kernels, int no, int nv) { gk_r_cc_r1_t1t1x2y2(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + o * o + o * v; }},
      {"u_r2_t1pow", [](auto p_cc_kernels, int no, int nv) {
         gk_u_cc_r2_t1pow(p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), p_cc_kernels(), 1.0, no, no, nv, nv); },
       [](int64_t o, int64_t v) { return 3 * o * o * o * o + 2 * o * o + 6 * o * v; }},
  };
  for (const Case& c : cases) {
    for (auto [no, nv] : {std::pair{0, 3}, std::pair{2, 0}}) {
      gen_test::Sentinels s;
      gen_test::expect_pool_use([&] { c.run([&] { return s.make(); }, no, nv); }, c.scratch(no, nv));
      EXPECT_TRUE(s.untouched()) << c.name << " " << no << " " << nv;
    }
    const int no = 2, nv = 3;
    std::vector<Vec> bufs;
    bufs.reserve(32);
    gen_test::expect_pool_use(
        [&] {
          // every argument as large as the largest block (Rvvvo, Nv^3 No)
          const int64_t n = int64_t{no + nv} * (no + nv) * (no + nv) * (no + nv);
          c.run([&] { return bufs.emplace_back(random_values(n, bufs.size() + 3)).data(); }, no, nv);
        },
        c.scratch(no, nv));
  }
}

// The storage check behind the debug assertions that no output shares
// storage with an input.
TEST(CcKernels, StorageOverlap) {
  double x[16] = {};
  const struct {
    int a, na, b, nb;
    bool overlaps;
  } cases[] = {{0, 8, 8, 8, false}, {0, 9, 8, 8, true}, {4, 4, 0, 16, true}, {0, 0, 0, 16, false}, {3, 1, 3, 1, true}};
  for (const auto& c : cases) EXPECT_EQ(gk_storage_overlaps(x + c.a, c.na, x + c.b, c.nb), c.overlaps) << c.a << " " << c.b;
#ifndef NDEBUG
  ensure_pool();
  Vec r(36, 0.0);
  EXPECT_DEATH(gk_s_cc_r2_x2y2(p_cc_kernels(r), p_cc_kernels(r), p_cc_kernels(r), p_cc_kernels(r), 1.0, 2, 3), "");
#endif
}

}  // namespace
}  // namespace kelvane::block_fixture
