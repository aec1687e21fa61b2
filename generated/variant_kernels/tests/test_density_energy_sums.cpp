// The density pieces weigh the molecular-orbital blocks alike in both
// flavours: on one closed-shell system, the sum over the blocks of integral
// block times density block is the same number from the spin-orbital pieces
// of spin-orbital images, from the unrestricted pieces of the spin blocks and
// from the closed-shell pieces of the spatial arrays.
#include <vector>

#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace kelvane::gen_test {
namespace {

namespace bf = kelvane::block_fixture;
using Vec = std::vector<double>;

struct Density {
  Vec Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo, Pvvvo, Pvvvv;
  Density(int64_t o, int64_t v)
      : Doo(o * o), Dvo(v * o), Dvv(v * v), Poooo(o * o * o * o), Pvooo(v * o * o * o), Pvvoo(v * v * o * o),
        Pvovo(v * o * v * o), Pvvvo(v * v * v * o), Pvvvv(v * v * v * v) {}
  double weigh(const MoBlockSet& b) const {
    const std::pair<const Vec*, const Vec*> pairs[] = {{&Doo, &b.foo},     {&Dvo, &b.fvo},     {&Dvv, &b.fvv},
                                                       {&Poooo, &b.roooo}, {&Pvooo, &b.rvooo}, {&Pvvoo, &b.rvvoo},
                                                       {&Pvovo, &b.rvovo}, {&Pvvvo, &b.rvvvo}, {&Pvvvv, &b.rvvvv}};
    double s = 0;
    for (auto [d, x] : pairs)
      for (size_t q = 0; q < d->size(); ++q) s += (*d)[q] * (*x)[q];
    return s;
  }
};

// The unrestricted pieces. A stored mixed element stands for every
// spin-orbital position with the same spin pattern up to the symmetry of the
// block: four for Poooo and Pvvvv (ab, ba, and both exchanged), one for each
// of Pvovoab and Pvovoba; the mixed Pvooo and Pvvvo pieces hold twice the
// spin-orbital element, one for each ordering of the mixed pair; Pvvooab
// collects the exchanged vovo patterns (a,J,B,k), (A,j,b,K), at -1/2 of
// their element each, hence weight 4.
struct DensityU {
  Vec D[3][2];        // oo, vo, vv; alpha, beta
  Vec P[6][4];        // class, spin pair (as the integral blocks)
  explicit DensityU(const bf::Shape& sh) {
    MoBlockSetU shape;
    shape.noa = sh.noa, shape.nob = sh.nob, shape.nva = sh.nva, shape.nvb = sh.nvb;
    for (int s = 0; s < 2; ++s) {
      const int64_t o = s ? sh.nob : sh.noa, v = s ? sh.nvb : sh.nva;
      D[0][s].assign(o * o, 0.0), D[1][s].assign(v * o, 0.0), D[2][s].assign(v * v, 0.0);
    }
    for (int cls = 0; cls < 6; ++cls)
      for (int pair = 0; pair < 4; ++pair) {
        int64_t e[4];
        mo_block_extents_u(shape, cls, pair, e);
        P[cls][pair].assign(e[0] * e[1] * e[2] * e[3], 0.0);
      }
  }
  double* d(int kind, int s) { return D[kind][s].data(); }
  double* p(int cls, int pair) { return P[cls][pair].data(); }
  double weigh(const MoBlockSetU& b) const {
    auto dot = [](const Vec& x, const Vec& y) {
      double s = 0;
      for (size_t q = 0; q < x.size(); ++q) s += x[q] * y[q];
      return s;
    };
    double s = 0;
    for (int spin = 0; spin < 2; ++spin)
      s += dot(D[0][spin], b.foo[spin]) + dot(D[1][spin], b.fvo[spin]) + dot(D[2][spin], b.fvv[spin]);
    const double mixed[6] = {4, 1, 4, 1, 1, 4};  // oooo, vooo, vvoo, vovo, vvvo, vvvv
    for (int cls = 0; cls < 6; ++cls)
      for (int pair = 0; pair < 4; ++pair)
        s += (pair == kAa || pair == kBb ? 1.0 : mixed[cls]) * dot(P[cls][pair], b.r[cls][pair]);
    return s;
  }
};

TEST(DensityEnergySums, AllThreeFlavoursWeighTheBlocksAlike) {
  const int no = 3, nv = 4;
  const bf::Shape sh{no, no, nv, nv};
  const bf::SpinOrbitalSystem sys = bf::make_system(sh, 9, true);
  const MoBlockSet sb = bf::s_blocks(sys), rb = bf::r_blocks(sys);
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  const Vec A1 = bf::random_values(n1, 1), B1 = bf::random_values(n1, 2);
  const Vec A2 = bf::pair_symmetrized(bf::random_values(n2, 3), no, nv), B2 = bf::pair_symmetrized(bf::random_values(n2, 4), no, nv);
  const Vec sA1 = bf::s_singles(bf::u_from_r_singles(A1), sh), sB1 = bf::s_singles(bf::u_from_r_singles(B1), sh);
  const Vec sA2 = bf::s_doubles(bf::u_from_r_doubles(A2, no, nv), sh), sB2 = bf::s_doubles(bf::u_from_r_doubles(B2, no, nv), sh);
  const MoBlockSetU ub = bf::u_blocks(sys);
  const bf::USingles uA1 = bf::u_from_r_singles(A1), uB1 = bf::u_from_r_singles(B1);
  const bf::UDoubles uA2 = bf::u_from_r_doubles(A2, no, nv), uB2 = bf::u_from_r_doubles(B2, no, nv);
  const int so = sh.no(), sv = sh.nv();
  enum { oo, vo, vv };
  for (int piece = 0; piece < 3; ++piece) {
    Density s(so, sv), r(no, nv);
    DensityU u(sh);
    if (piece == 0) {
      gk_s_dens_d_z1t1(sA1.data(), sB1.data(), s.Doo.data(), s.Dvv.data(), s.Pvovo.data(), so, sv);
      gk_r_dens_d_z1t1(A1.data(), B1.data(), r.Doo.data(), r.Dvv.data(), r.Pvovo.data(), r.Pvvoo.data(), no, nv);
      gk_u_dens_d_z1t1(uA1.a.data(), uA1.b.data(), uB1.a.data(), uB1.b.data(), u.d(oo, 0), u.d(oo, 1), u.d(vv, 0),
                       u.d(vv, 1), u.p(kVovo, kAa), u.p(kVovo, kBb), u.p(kVvoo, kAb), no, no, nv, nv);
    } else if (piece == 1) {
      gk_s_dens_d_z1t2(sA1.data(), sB2.data(), s.Dvo.data(), s.Pvooo.data(), s.Pvvvo.data(), so, sv);
      gk_r_dens_d_z1t2(A1.data(), B2.data(), r.Dvo.data(), r.Pvooo.data(), r.Pvvvo.data(), no, nv);
      gk_u_dens_d_z1t2(uA1.a.data(), uA1.b.data(), uB2.aa.data(), uB2.bb.data(), uB2.ab.data(), u.d(vo, 0), u.d(vo, 1),
                       u.p(kVooo, kAa), u.p(kVooo, kBb), u.p(kVooo, kAb), u.p(kVooo, kBa), u.p(kVvvo, kAa),
                       u.p(kVvvo, kBb), u.p(kVvvo, kAb), u.p(kVvvo, kBa), no, no, nv, nv);
    } else {
      gk_s_dens_d_z2t2(sA2.data(), sB2.data(), s.Doo.data(), s.Dvv.data(), s.Poooo.data(), s.Pvovo.data(), s.Pvvvv.data(), so,
                       sv);
      gk_r_dens_d_z2t2(A2.data(), B2.data(), r.Doo.data(), r.Dvv.data(), r.Poooo.data(), r.Pvovo.data(), r.Pvvoo.data(),
                       r.Pvvvv.data(), no, nv);
      gk_u_dens_d_z2t2(uA2.aa.data(), uA2.bb.data(), uA2.ab.data(), uB2.aa.data(), uB2.bb.data(), uB2.ab.data(),
                       u.d(oo, 0), u.d(oo, 1), u.d(vv, 0), u.d(vv, 1), u.p(kOooo, kAa), u.p(kOooo, kBb),
                       u.p(kOooo, kAb), u.p(kVovo, kAa), u.p(kVovo, kBb), u.p(kVovo, kAb), u.p(kVovo, kBa),
                       u.p(kVvoo, kAb), u.p(kVvvv, kAa), u.p(kVvvv, kBb), u.p(kVvvv, kAb), no, no, nv, nv);
    }
    const double ws = s.weigh(sb), wr = r.weigh(rb), wu = u.weigh(ub);
    EXPECT_NEAR(wr, ws, 1e-11 * std::max(1.0, std::fabs(ws))) << "piece " << piece;
    EXPECT_NEAR(wu, ws, 1e-11 * std::max(1.0, std::fabs(ws))) << "piece " << piece;
    EXPECT_GT(std::fabs(ws), 1e-3) << "piece " << piece;
  }
}

}  // namespace
}  // namespace kelvane::gen_test
