#include "generated/ionised_kernels/ccsd_ionised_row.h"

#include "generated/ionised_kernels/closed_shell_ionised.h"
#include "generated/ionised_kernels/ionised_kernels.h"

namespace kelvane {

namespace {

struct DressedSizes {
  int64_t oo, vo, vv, vooo, oooo, vovo, vvvo;
};

DressedSizes dressed_sizes(int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  return {o * o, v * o, v * v, v * o * o * o, o * o * o * o, v * o * v * o, v * v * v * o};
}

// Consecutive arrays carved from one caller-owned store.
struct Carver {
  double* p;
  double* take(int64_t size) {
    double* q = p;
    p += size;
    return q;
  }
};

// The blocks both flavours hold, in one order.
template <class Dressed>
void carve_blocks(Carver& c, const DressedSizes& n, Dressed& d) {
  d.foo = c.take(n.oo);
  d.fov = c.take(n.vo);
  d.fvv = c.take(n.vv);
  d.fvo = c.take(n.vo);
  d.rooo_x = c.take(n.vooo);
  d.rvooo_x = c.take(n.vooo);
  d.roooo = c.take(n.oooo);
  d.rvovo = c.take(n.vovo);
  d.rvvvo = c.take(n.vvvo);
}

// The singles part of the correlation energy over one spin's elements:
// sum T1 Fvo + 1/2 sum <kl||cd> t_ck t_dl, where Fov_d - Fvo holds the
// second sum before the contraction with T1.
double singles_energy(const double* T1, const double* Fvo, const double* Fov_d, int64_t n) {
  double e = 0.0;
  for (int64_t k = 0; k < n; ++k) e += 0.5 * T1[k] * (Fvo[k] + Fov_d[k]);
  return e;
}

// s1, s2 = the singles energy times the vector.
void scale_by_singles_energy(double* s1, double* s2, const double* x1, const double* x2, double e, int32_t No,
                             int32_t Nv) {
  const int64_t m2 = int64_t{Nv} * No * No;
  for (int32_t i = 0; i < No; ++i) s1[i] = e * x1[i];
  for (int64_t k = 0; k < m2; ++k) s2[k] = e * x2[k];
}

}  // namespace

int64_t s_ip_dressed_size(int32_t No, int32_t Nv) {
  const DressedSizes n = dressed_sizes(No, Nv);
  return n.oo + 2 * n.vo + n.vv + 2 * n.vooo + n.oooo + n.vovo + n.vvvo;
}

SIpDressed s_ip_dress(double* store, const double* T1, const double* Foo, const double* Fvo, const double* Fvv,
                      const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo,
                      const double* Rvvvo, int32_t No, int32_t Nv) {
  const DressedSizes n = dressed_sizes(No, Nv);
  SIpDressed d;
  Carver c{store};
  carve_blocks(c, n, d);
  gk_s_ip_t1_dressed_blocks(d.foo, d.fov, d.fvv, d.fvo, d.rooo_x, d.rvooo_x, d.roooo, d.rvovo, d.rvvvo, T1, Foo,
                            Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, No, Nv);
  d.e_singles = singles_energy(T1, Fvo, d.fov, n.vo);
  return d;
}

void s_ip_ccsd_sigma(double* s1, double* s2, const double* x1, const double* x2, const SIpDressed& d,
                     const double* T2, const double* Rvvoo, int32_t No, int32_t Nv) {
  scale_by_singles_energy(s1, s2, x1, x2, d.e_singles, No, Nv);
  gk_s_ip_s1_x1(s1, x1, d.foo, No);
  gk_s_ip_s1_x2(s1, x2, d.fov, d.rooo_x, No, Nv);
  gk_s_ip_s2_x1(s2, x1, d.fvo, d.rvooo_x, No, Nv);
  gk_s_ip_s2_x2(s2, x2, d.foo, d.fvv, d.roooo, d.rvovo, No, Nv);
  gk_s_ip_s1_x1t2(s1, T2, x1, Rvvoo, 1.0, No, Nv);
  gk_s_ip_s2_x1t2(s2, T2, x1, d.fov, d.rooo_x, d.rvvvo, 1.0, No, Nv);
  gk_s_ip_s2_x1t2_fov(s2, T2, x1, d.fov, 1.0, No, Nv);
  gk_s_ip_s2_x2t2(s2, T2, x2, Rvvoo, 1.0, No, Nv);
}

int64_t r_ip_dressed_size(int32_t No, int32_t Nv) {
  const DressedSizes n = dressed_sizes(No, Nv);
  return s_ip_dressed_size(No, Nv) + n.vo * n.vo;
}

RIpDressed r_ip_dress(double* store, const double* T1, const double* Foo, const double* Fvo, const double* Fvv,
                      const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo,
                      const double* Rvvvo, int32_t No, int32_t Nv) {
  const DressedSizes n = dressed_sizes(No, Nv);
  RIpDressed d;
  Carver c{store};
  carve_blocks(c, n, d);
  d.rvvoo_x = c.take(n.vo * n.vo);
  gk_r_ip_t1_dressed_blocks(d.foo, d.fov, d.fvv, d.fvo, d.rooo_x, d.rvooo_x, d.roooo, d.rvovo, d.rvvoo_x, d.rvvvo,
                            T1, Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, No, Nv);
  // Both spins of the singles contribute alike.
  d.e_singles = 2.0 * singles_energy(T1, Fvo, d.fov, n.vo);
  return d;
}

// The one-hole block reads the dressed Foo in the spin-orbital member's
// orientation (its closed-shell member reads the transpose, which the bare
// symmetric Foo does not tell apart); the one-hole sector is alpha only.
void r_ip_ccsd_sigma(double* s1, double* s2, const double* x1, const double* x2, const RIpDressed& d,
                     const double* T2, const double* Rvvoo, int32_t No, int32_t Nv) {
  scale_by_singles_energy(s1, s2, x1, x2, d.e_singles, No, Nv);
  gk_s_ip_s1_x1(s1, x1, d.foo, No);
  gk_r_ip_s1_x2(s1, x2, d.fov, d.rooo_x, No, Nv);
  gk_r_ip_s2_x1(s2, x1, d.fvo, d.rvooo_x, No, Nv);
  gk_r_ip_s2_x2(s2, x2, d.foo, d.fvv, d.roooo, d.rvovo, d.rvvoo_x, No, Nv);
  gk_r_ip_s1_x1t2(s1, T2, x1, Rvvoo, 1.0, No, Nv);
  gk_r_ip_s2_x1t2(s2, T2, x1, d.fov, d.rooo_x, d.rvvvo, 1.0, No, Nv);
  gk_r_ip_s2_x1t2_fov(s2, T2, x1, d.fov, 1.0, No, Nv);
  gk_r_ip_s2_x2t2(s2, T2, x2, Rvvoo, 1.0, No, Nv);
}

}  // namespace kelvane
