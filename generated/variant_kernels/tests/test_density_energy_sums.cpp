// The density pieces weigh the molecular-orbital blocks alike in both
// flavours: on one closed-shell system, the sum over the blocks of integral
// block times density block is the same number from the spin-orbital pieces
// of spin-orbital images and from the closed-shell pieces of the spatial
// arrays.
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

TEST(DensityEnergySums, SpinOrbitalAndClosedShellPiecesWeighTheBlocksAlike) {
  const int no = 3, nv = 4;
  const bf::Shape sh{no, no, nv, nv};
  const bf::SpinOrbitalSystem sys = bf::make_system(sh, 9, true);
  const MoBlockSet sb = bf::s_blocks(sys), rb = bf::r_blocks(sys);
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  const Vec A1 = bf::random_values(n1, 1), B1 = bf::random_values(n1, 2);
  const Vec A2 = bf::pair_symmetrized(bf::random_values(n2, 3), no, nv), B2 = bf::pair_symmetrized(bf::random_values(n2, 4), no, nv);
  const Vec sA1 = bf::s_singles(bf::u_from_r_singles(A1), sh), sB1 = bf::s_singles(bf::u_from_r_singles(B1), sh);
  const Vec sA2 = bf::s_doubles(bf::u_from_r_doubles(A2, no, nv), sh), sB2 = bf::s_doubles(bf::u_from_r_doubles(B2, no, nv), sh);
  const int so = sh.no(), sv = sh.nv();
  for (int piece = 0; piece < 3; ++piece) {
    Density s(so, sv), r(no, nv);
    if (piece == 0) {
      gk_s_dens_d_z1t1(sA1.data(), sB1.data(), s.Doo.data(), s.Dvv.data(), s.Pvovo.data(), so, sv);
      gk_r_dens_d_z1t1(A1.data(), B1.data(), r.Doo.data(), r.Dvv.data(), r.Pvovo.data(), r.Pvvoo.data(), no, nv);
    } else if (piece == 1) {
      gk_s_dens_d_z1t2(sA1.data(), sB2.data(), s.Dvo.data(), s.Pvooo.data(), s.Pvvvo.data(), so, sv);
      gk_r_dens_d_z1t2(A1.data(), B2.data(), r.Dvo.data(), r.Pvooo.data(), r.Pvvvo.data(), no, nv);
    } else {
      gk_s_dens_d_z2t2(sA2.data(), sB2.data(), s.Doo.data(), s.Dvv.data(), s.Poooo.data(), s.Pvovo.data(), s.Pvvvv.data(), so,
                       sv);
      gk_r_dens_d_z2t2(A2.data(), B2.data(), r.Doo.data(), r.Dvv.data(), r.Poooo.data(), r.Pvovo.data(), r.Pvvoo.data(),
                       r.Pvvvv.data(), no, nv);
    }
    const double ws = s.weigh(sb), wr = r.weigh(rb);
    EXPECT_NEAR(wr, ws, 1e-11 * std::max(1.0, std::fabs(ws))) << "piece " << piece;
  }
}

}  // namespace
}  // namespace kelvane::gen_test
