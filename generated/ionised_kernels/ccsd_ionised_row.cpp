/*
 * Builds singles-dressed blocks and applies the ionised-state sigma with them, in three variants:
 * one orbital set (s_ip), closed shell (r_ip) and separate alpha and beta (u_ip). In each, the
 * caller gets a size, provides that many doubles, runs the dress function to slice and fill them,
 * and hands the returned struct to the sigma function for each trial vector. The struct holds
 * plain pointers into that storage, so the storage must outlive it. The sigma functions first set
 * the output to the singles energy times the vector, then pass the same output through a chain of
 * generated kernels.
 */
#include "generated/ionised_kernels/ccsd_ionised_row.h"

#include "generated/ionised_kernels/closed_shell_ionised.h"
#include "generated/ionised_kernels/ionised_kernels.h"

namespace kelvane {

namespace {

struct DressedSizes {
  int64_t oo, vo, vv, vooo, oooo, vovo, vvvo;
};

DressedSizes dressed_sizes(int32_t No, int32_t Nv) {
  // Widened before multiplying, because four-index counts soon outgrow 32 bits: No = 50 and Nv =
  // 400 give vvvo = 3,200,000,000.
  const int64_t o = No, v = Nv;
  return {o * o, v * o, v * v, v * o * o * o, o * o * o * o, v * o * v * o, v * v * v * o};
}

// Consecutive arrays carved from one caller-owned store.
struct Carver {
  // Next free element. The carver does not know where the store ends, so the matching size
  // function has to count every take.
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
  // A block added here needs its term in s_ip_dressed_size too; r_ip_dressed_size builds on that
  // sum and follows along.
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
  // Fvo + Fov_d equals 2 Fvo plus the second sum, so one factor of 1/2 weights both parts
  // correctly. With T1 = 0.1, Fvo = 0.2 and Fov_d = 0.5, the second sum is 0.3 and the result is
  // 0.035 = 0.02 + 0.015.
  for (int64_t k = 0; k < n; ++k) e += 0.5 * T1[k] * (Fvo[k] + Fov_d[k]);
  return e;
}

// s1, s2 = the singles energy times the vector.
void scale_by_singles_energy(double* s1, double* s2, const double* x1, const double* x2, double e, int32_t No,
                             int32_t Nv) {
  // The cast on the first factor makes the whole product 64-bit.
  const int64_t m2 = int64_t{Nv} * No * No;
  // Plain assignment, which discards whatever the output held. It therefore has to run before the
  // kernels, or their contributions would be lost.
  for (int32_t i = 0; i < No; ++i) s1[i] = e * x1[i];
  for (int64_t k = 0; k < m2; ++k) s2[k] = e * x2[k];
}

}  // namespace

int64_t s_ip_dressed_size(int32_t No, int32_t Nv) {
  const DressedSizes n = dressed_sizes(No, Nv);
  // One term per take in carve_blocks. For No = 2 and Nv = 3: 4 + 12 + 9 + 48 + 16 + 36 + 54 = 179
  // doubles.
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
  // Needs the kernel call above to have filled d.fov; Fvo is the bare block, d.fov the dressed
  // one.
  d.e_singles = singles_energy(T1, Fvo, d.fov, n.vo);
  return d;
}

void s_ip_ccsd_sigma(double* s1, double* s2, const double* x1, const double* x2, const SIpDressed& d,
                     const double* T2, const double* Rvvoo, int32_t No, int32_t Nv) {
  // x1 and x2 must not overlap s1 and s2: this call writes the outputs, and the kernels below
  // still read the original vector.
  scale_by_singles_energy(s1, s2, x1, x2, d.e_singles, No, Nv);
  gk_s_ip_s1_x1(s1, x1, d.foo, No);
  gk_s_ip_s1_x2(s1, x2, d.fov, d.rooo_x, No, Nv);
  gk_s_ip_s2_x1(s2, x1, d.fvo, d.rvooo_x, No, Nv);
  gk_s_ip_s2_x2(s2, x2, d.foo, d.fvv, d.roooo, d.rvovo, No, Nv);
  // From here on the doubles enter. Rvvoo is passed bare and is not part of the struct, so T2 and
  // Rvvoo must belong to the same ground state as the T1 used for dressing.
  gk_s_ip_s1_x1t2(s1, T2, x1, Rvvoo, 1.0, No, Nv);
  gk_s_ip_s2_x1t2(s2, T2, x1, d.fov, d.rooo_x, d.rvvvo, 1.0, No, Nv);
  gk_s_ip_s2_x1t2_fov(s2, T2, x1, d.fov, 1.0, No, Nv);
  gk_s_ip_s2_x2t2(s2, T2, x2, Rvvoo, 1.0, No, Nv);
}

int64_t r_ip_dressed_size(int32_t No, int32_t Nv) {
  const DressedSizes n = dressed_sizes(No, Nv);
  // The extra term is rvvoo_x. For No = 2 and Nv = 3 it adds 36, giving 215 doubles.
  return s_ip_dressed_size(No, Nv) + n.vo * n.vo;
}

RIpDressed r_ip_dress(double* store, const double* T1, const double* Foo, const double* Fvo, const double* Fvv,
                      const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo,
                      const double* Rvvvo, int32_t No, int32_t Nv) {
  const DressedSizes n = dressed_sizes(No, Nv);
  RIpDressed d;
  Carver c{store};
  carve_blocks(c, n, d);
  // Taken after the shared blocks, so those keep the offsets they have in the s_ip layout. The
  // kernel below expects it between rvovo and rvvvo, so argument order differs from storage order.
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
  // The dressed exchange block rvvoo_x is used here only; the T2 kernels below take the bare
  // Rvvoo.
  gk_r_ip_s2_x2(s2, x2, d.foo, d.fvv, d.roooo, d.rvovo, d.rvvoo_x, No, Nv);
  gk_r_ip_s1_x1t2(s1, T2, x1, Rvvoo, 1.0, No, Nv);
  gk_r_ip_s2_x1t2(s2, T2, x1, d.fov, d.rooo_x, d.rvvvo, 1.0, No, Nv);
  gk_r_ip_s2_x1t2_fov(s2, T2, x1, d.fov, 1.0, No, Nv);
  gk_r_ip_s2_x2t2(s2, T2, x2, Rvvoo, 1.0, No, Nv);
}

namespace {

// The sizes of the alpha/beta dressed blocks, in the order of UIpDressed.
constexpr int kUDressedCount = 2 + 2 + 2 + 2 + 4 + 4 + 3 + 6 + 4;

void u_dressed_sizes(int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb, int64_t n[kUDressedCount]) {
  const int64_t oa = Noa, ob = Nob, va = Nva, vb = Nvb;
  const int64_t vooo[4] = {va * oa * oa * oa, vb * ob * ob * ob, va * ob * oa * ob, vb * oa * ob * oa};
  // Must match u_dressed_slots entry for entry, since both are paired by index alone: entry 19 is
  // the aa pattern of rvovo, after 8 two-index, 8 vooo-shaped and 3 oooo blocks. Leaving out an
  // entry would still compile, with the last size becoming zero and the later blocks shifted.
  const int64_t all[kUDressedCount] = {oa * oa, ob * ob, va * oa, vb * ob, va * va, vb * vb, va * oa, vb * ob,
                                       vooo[0], vooo[1], vooo[2], vooo[3], vooo[0], vooo[1], vooo[2], vooo[3],
                                       oa * oa * oa * oa, ob * ob * ob * ob, oa * ob * oa * ob,
                                       va * oa * va * oa, vb * ob * vb * ob, va * ob * va * ob, vb * oa * vb * oa,
                                       va * ob * vb * oa, vb * oa * va * ob,
                                       va * va * va * oa, vb * vb * vb * ob, va * vb * va * ob, vb * va * vb * oa};
  for (int k = 0; k < kUDressedCount; ++k) n[k] = all[k];
}

// The block pointers of UIpDressed in their declared order.
void u_dressed_slots(UIpDressed& d, double** slot[kUDressedCount]) {
  // Each group is the address of a pointer array inside d, so the slots let the caller set the
  // members of d itself and are valid only while that d exists.
  double** groups[] = {d.foo, d.fov, d.fvv, d.fvo, d.rooo_x, d.rvooo_x, d.roooo, d.rvovo, d.rvvvo};
  // Same numbers as the summands of kUDressedCount; a change to an array length in UIpDressed has
  // to be made in both.
  const int widths[] = {2, 2, 2, 2, 4, 4, 3, 6, 4};
  int k = 0;
  for (int g = 0; g < 9; ++g)
    for (int w = 0; w < widths[g]; ++w) slot[k++] = &groups[g][w];
}

}  // namespace

int64_t u_ip_dressed_size(int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  int64_t n[kUDressedCount], total = 0;
  u_dressed_sizes(Noa, Nob, Nva, Nvb, n);
  // Summing the same table that u_ip_dress carves from keeps the reported size and the layout in
  // step.
  for (int64_t v : n) total += v;
  return total;
}

UIpDressed u_ip_dress(double* store, const double* const T1[2], const double* const b[24], int32_t Noa,
                      int32_t Nob, int32_t Nva, int32_t Nvb) {
  int64_t n[kUDressedCount];
  u_dressed_sizes(Noa, Nob, Nva, Nvb, n);
  UIpDressed d;
  double** slot[kUDressedCount];
  u_dressed_slots(d, slot);
  Carver c{store};
  // Writes through the slot into d, giving each block pointer its place in the store before the
  // kernel call reads them.
  for (int k = 0; k < kUDressedCount; ++k) *slot[k] = c.take(n[k]);
  gk_u_ip_t1_dressed_blocks(d.foo[0], d.foo[1], d.fov[0], d.fov[1], d.fvv[0], d.fvv[1], d.fvo[0], d.fvo[1],
                            d.rooo_x[0], d.rooo_x[1], d.rooo_x[2], d.rooo_x[3], d.rvooo_x[0], d.rvooo_x[1],
                            d.rvooo_x[2], d.rvooo_x[3], d.roooo[0], d.roooo[1], d.roooo[2], d.rvovo[0], d.rvovo[1],
                            d.rvovo[2], d.rvovo[3], d.rvovo[4], d.rvovo[5], d.rvvvo[0], d.rvvvo[1], d.rvvvo[2],
                            d.rvvvo[3], T1[0], T1[1], b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9],
                            b[10], b[11], b[12], b[13], b[14], b[15], b[16], b[17], b[18], b[19], b[20], b[21], b[22],
                            b[23], Noa, Nob, Nva, Nvb);
  // b[2] and b[3] serve as the bare alpha and beta Fvo. Each spin is summed on its own, so the
  // factor 2 of the closed-shell form does not appear.
  d.e_singles = singles_energy(T1[0], b[2], d.fov[0], int64_t{Nva} * Noa) +
                singles_energy(T1[1], b[3], d.fov[1], int64_t{Nvb} * Nob);
  return d;
}

void u_ip_ccsd_sigma(double* s, const double* x, const UIpDressed& d, const double* const T2[3],
                     const double* const Rvvoo[3], int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t oa = Noa, ob = Nob, va = Nva, vb = Nvb;
  // Segment lengths of the packed vector. Noa = 2, Nob = 1, Nva = 3, Nvb = 4 give 2, 1, 12, 4, 6,
  // 8, hence offsets 0, 2, 3, 15, 19, 25 and 33 elements in total.
  const int64_t n[6] = {oa, ob, va * oa * oa, vb * ob * ob, va * oa * ob, vb * ob * oa};
  const double* xb[6];
  double* sb[6];
  int64_t at = 0;
  for (int k = 0; k < 6; ++k) {
    xb[k] = x + at, sb[k] = s + at;
    // Assigns rather than adds, so it clears old contents of s and must precede the kernels. s and
    // x must be separate arrays, as the kernels read x again.
    for (int64_t p = 0; p < n[k]; ++p) sb[k][p] = d.e_singles * xb[k][p];
    at += n[k];
  }
  // Short read-only names for the three four-pattern groups; no block is copied.
  const double *const *r3 = d.rooo_x, *const *r4 = d.rvooo_x, *const *v4 = d.rvvvo;
  gk_u_ip_s1_x1_dressed(sb[0], sb[1], xb[0], xb[1], d.foo[0], d.foo[1], Noa, Nob);
  gk_u_ip_s1_x2(sb[0], sb[1], xb[2], xb[3], xb[4], xb[5], d.fov[0], d.fov[1], r3[0], r3[1], r3[2], r3[3], Noa, Nob,
                Nva, Nvb);
  gk_u_ip_s2_x1(sb[2], sb[3], sb[4], sb[5], xb[0], xb[1], d.fvo[0], d.fvo[1], r4[0], r4[1], r4[2], r4[3], Noa, Nob,
                Nva, Nvb);
  gk_u_ip_s2_x2_dressed(sb[2], sb[3], sb[4], sb[5], xb[2], xb[3], xb[4], xb[5], d.foo[0], d.foo[1], d.fvv[0],
                        d.fvv[1], d.roooo[0], d.roooo[1], d.roooo[2], d.rvovo[0], d.rvovo[1], d.rvovo[2], d.rvovo[3],
                        d.rvovo[4], d.rvovo[5], Noa, Nob, Nva, Nvb);
  // The doubles terms, with T2 and the bare Rvvoo each given as aa, bb, ab.
  gk_u_ip_s1_x1t2(sb[0], sb[1], T2[0], T2[1], T2[2], xb[0], xb[1], Rvvoo[0], Rvvoo[1], Rvvoo[2], 1.0, Noa, Nob, Nva,
                  Nvb);
  gk_u_ip_s2_x1t2(sb[2], sb[3], sb[4], sb[5], T2[0], T2[1], T2[2], xb[0], xb[1], d.fov[0], d.fov[1], r3[0], r3[1],
                  r3[2], r3[3], v4[0], v4[1], v4[2], v4[3], 1.0, Noa, Nob, Nva, Nvb);
  gk_u_ip_s2_x1t2_fov(sb[2], sb[3], sb[4], sb[5], T2[0], T2[1], T2[2], xb[0], xb[1], d.fov[0], d.fov[1], 1.0, Noa,
                      Nob, Nva, Nvb);
  gk_u_ip_s2_x2t2(sb[2], sb[3], sb[4], sb[5], T2[0], T2[1], T2[2], xb[2], xb[3], xb[4], xb[5], Rvvoo[0], Rvvoo[1],
                  Rvvoo[2], 1.0, Noa, Nob, Nva, Nvb);
}

}  // namespace kelvane
