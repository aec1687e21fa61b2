// Spin-orbital CCSD through explicit triples and quadruples coefficient
// arrays: one amplitude pass, one multiplier pass, and the density pieces
// checked against unit probes of the residual kernels.
#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/cc_support.h"
#include "generated/drivers/drivers_s_ccsd.h"
#include "generated/quad_kernels/quad_kernels.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Takes one step on the amplitudes and one on the multipliers, then builds densities from both.
// One pool allocation holds the integrals, densities of the same layout, amplitudes, multipliers,
// residuals and explicit excitation products. Triples and quadruples are formed first, so the
// residual kernels stay linear in the coefficients. The probes must come last, because they zero
// four integral blocks and reuse R1 and R2. The energy goes back to the caller; the densities are
// only printed.
constexpr double kThreshold = 1e-6;

// Sets each element m of `probe` to 1 in turn, evaluates `kernel` into the
// zeroed output and stores `weight` <output, z> at element m of `out`.
template <class Kernel>
void probe_all(double* probe, int64_t n, double* output, const double* z, int64_t nout, double weight,
               double* out, Kernel&& kernel) {
  // For a kernel linear in the probed block, one unit element makes the dot product that element's
  // exact coefficient. Other blocks that feed the output must be zero on entry, or they add to
  // every result.
  for (int64_t m = 0; m < n; ++m) {
    probe[m] = 1.0;
    vec_fill(output, 0.0, nout);
    kernel();
    out[m] = weight * vec_dot(output, z, nout);
    // Restored so that the next pass sees a single unit element and the block ends up zero for
    // later probes.
    probe[m] = 0.0;
  }
}

void print_block(const char* label, const double* x, int64_t rows, int64_t columns) {
  std::puts(label);
  vec_print_matrix(x, static_cast<int32_t>(rows), static_cast<int32_t>(columns), 0);
}

}  // namespace

double gen_s_ccsd_n8_doubles(int64_t no, int64_t nv) {
  const double m = static_cast<double>(no) * static_cast<double>(nv);
  const double nine = static_cast<double>(gen_nine_blocks_doubles(static_cast<int32_t>(no), static_cast<int32_t>(nv)));
  // Mirrors the mem_take in gen_s_ccsd_n8 term by term. With no = nv = 2, m is 4 and the terms
  // after the blocks give 12 + 80 + 64 + 256 = 412.
  return 2 * nine + 3 * m + 5 * m * m + m * m * m + m * m * m * m;
}

void gen_s_ccsd_n8(const char* const blocks[9], const char* const dens[9], double* energy, int32_t no,
                   int32_t nv) {
  (void)dens;
  std::puts("\n CCSD:");
  std::fflush(stdout);
  const int64_t o = no, v = nv, n1 = v * o, n2 = n1 * n1, n3 = n2 * n1, n4 = n2 * n2;
  const int64_t nb = gen_nine_blocks_doubles(no, nv);
  double* base = mem_take(2 * nb + 3 * n1 + 5 * n2 + n3 + n4);
  const GenNineBlocks b = gen_read_nine_blocks(base, blocks, no, nv);
  const GenNineBlocks d = gen_layout_nine_blocks(b.end, no, nv);
  double* T1 = d.end;
  double* Z1 = T1 + n1;
  double* R1 = Z1 + n1;
  double* T2 = R1 + n1;
  double* Z2 = T2 + n2;
  double* R2 = Z2 + n2;
  double* X2 = R2 + n2;
  double* W2 = X2 + n2;
  double* X3 = W2 + n2;
  double* X4 = X3 + n3;

  vec_fill(T1, 0.0, n1);
  vec_fill(T2, 0.0, n2);
  gk_s_amp_t1_update(T1, b.fvo, b.foo, b.fvv, 0.0, no, nv);
  gk_s_amp_t2_update(T2, b.rvvoo, b.foo, b.fvv, 0.0, no, nv);
  {
    const GenSNorms t = gen_s_norms(T1, T2, no, nv);
    // The antisymmetric T2 holds each double excitation four times, as ab or ba with ij or ji,
    // hence the quarter.
    const double e1 = vec_dot(b.fvo, T1, n1), e2 = vec_dot(b.rvvoo, T2, n2) / 4;
    std::printf(" E1=%12.8lf, T1=%12.8lf\n", e1, t.n1);
    std::printf(" E2=%12.8lf, T2=%12.8lf\n", e2, t.n2);
    std::printf(" E =%12.8lf, T =%12.8lf\n", e1 + e2, t.n);
    std::fflush(stdout);
  }

  // Amplitude pass.
  vec_fill(W2, 0.0, n2);
  // T2 holds determinant coefficients, which already include S2 = T1 T1 / 2. The triples are
  // therefore T1 T2 - 2/3 T1 S2 and the quadruples T2 T2 / 2 - S2 S2 / 3. For T1^3 this gives 1/2
  // - 1/3 = 1/6, the coefficient in the exponential.
  gk_s_cc_tau_t1t1(W2, T1, T1, 0.5, no, nv);  // S2
  vec_fill(X3, 0.0, n3);
  gk_s_trip_x3_t1t2(X3, T1, T2, 1.0, no, nv);
  gk_s_trip_x3_t1t2(X3, T1, W2, -2.0 / 3, no, nv);
  vec_fill(X4, 0.0, n4);
  gk_s_quad_x4_t2t2(X4, T2, T2, 0.5, no, nv);
  gk_s_quad_x4_t2t2(X4, W2, W2, -1.0 / 3, no, nv);
  // W2 is reused for the doubles coefficients, so X3 and X4 must have consumed S2 by now.
  double* C2 = W2;
  vec_copy(C2, T2, n2);
  vec_copy(R1, b.fvo, n1);
  vec_copy(R2, b.rvvoo, n2);
  gk_s_ci_r1_t1(R1, T1, b.foo, b.fvv, b.rvovo, no, nv);
  gk_s_ci_r1_t2(R1, C2, b.fvo, b.rvooo, b.rvvvo, no, nv);
  gk_s_ci_r2_t1(R2, T1, b.fvo, b.rvooo, b.rvvvo, no, nv);
  gk_s_ci_r2_t2(R2, C2, b.foo, b.fvv, b.roooo, b.rvovo, b.rvvvv, no, nv);
  gk_s_trip_r1_t3(R1, X3, b.rvvoo, no, nv);
  gk_s_trip_r2_t3(R2, X3, b.fvo, b.rvooo, b.rvvvo, no, nv);
  gk_s_quad_r2_t4(R2, X4, b.rvvoo, no, nv);
  const double s = vec_dot(T1, T1, n1) + vec_dot(C2, C2, n2) / 4;
  // R1 and R2 still include the reference coupling, so fvo and rvvoo count once as the reference
  // row and once through the residuals. The two subtractions below must wait until this quotient
  // is known.
  const double e = (vec_dot(b.fvo, T1, n1) + vec_dot(b.rvvoo, C2, n2) / 4 + vec_dot(R1, T1, n1) +
                    vec_dot(R2, C2, n2) / 4) /
                   (1.0 + s);
  vec_axpy(R1, T1, -e, n1);
  vec_axpy(R2, C2, -e, n2);
  {
    const GenSNorms t = gen_s_norms(T1, C2, no, nv), r = gen_s_norms(R1, R2, no, nv);
    std::printf(" E =%12.8lf, T1=%10.8lf,T2=%10.8lf, G1=%10.8lf,G2=%10.8lf\n", e, t.n1, t.n2, r.n1, r.n2);
    std::fflush(stdout);
    if (r.n > kThreshold) {
      gk_s_amp_t1_update(T1, R1, b.foo, b.fvv, 0.0, no, nv);
      gk_s_amp_t2_update(T2, R2, b.foo, b.fvv, 0.0, no, nv);
    }
  }
  *energy = e;

  // Multiplier pass.
  vec_copy(Z1, T1, n1);
  vec_scale(Z1, 1.0 / (1.0 + s), n1);
  vec_copy(Z2, T2, n2);
  vec_scale(Z2, 1.0 / (1.0 + s), n2);
  const double* blk[9] = {b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvvoo, b.rvovo, b.rvvvo, b.rvvvv};
  gen_s_ccsd_2_multiplier_pass(R1, R2, X2, W2, Z1, Z2, T1, T2, e, blk, no, nv);
  const double g = gen_s_norms(R1, R2, no, nv).n;
  std::printf(" G =%12.8lf\n", g);
  std::fflush(stdout);
  if (g > kThreshold) {
    gk_s_amp_t1_update(Z1, R1, b.foo, b.fvv, 0.0, no, nv);
    gk_s_amp_t2_update(Z2, R2, b.foo, b.fvv, 0.0, no, nv);
  }

  // One-particle and diagonal two-particle pieces.
  vec_fill(d.foo, 0.0, nb);
  gk_s_dens_d_z1t1(Z1, T1, d.foo, d.fvv, d.rvovo, no, nv);
  gk_s_dens_d_z2t2(Z2, T2, d.foo, d.fvv, d.roooo, d.rvovo, d.rvvvv, no, nv);
  print_block("Doo:", d.foo, o, o);
  print_block("Dvv:", d.fvv, v, v);
  // Kernel densities (the blocks are still zero).
  gk_s_dens_d_z2t1t2(Z2, T1, T2, d.fvo, d.rvooo, d.rvvvo, 1.0, no, nv);
  gk_s_dens_pvvoo_z1t1t2(Z1, T1, T2, d.rvvoo, 1.0, no, nv);

  // Probes: one unit element of one block at a time.
  vec_fill(b.fvo, 0.0, n1);
  vec_fill(b.rvooo, 0.0, v * o * o * o);
  vec_fill(b.rvvoo, 0.0, n2);
  vec_fill(b.rvvvo, 0.0, v * v * v * o);
  auto r2_kernel = [&] { gk_s_cc_r2_t1x2(R2, T1, T2, b.fvo, b.rvooo, b.rvvvo, 1.0, no, nv); };
  print_block("Dvo:", d.fvo, v, o);
  // Overwrites the kernel density just printed, so the two prints can be compared. The 0.25
  // accounts for the fourfold storage in R2 and Z2.
  probe_all(b.fvo, n1, R2, Z2, n2, 0.25, d.fvo, r2_kernel);
  print_block("Dvo:", d.fvo, v, o);

  print_block("Pvooo:", d.rvooo, v * o, o * o);
  probe_all(b.rvooo, v * o * o * o, R2, Z2, n2, 0.25, d.rvooo, r2_kernel);
  print_block("Pvooo:", d.rvooo, v * o, o * o);
  // A lone unit element is not antisymmetric, so the probed density need not be either. Keep the
  // part odd under i and j: 0.6 and -0.2 become 0.4 and -0.4, and i = j gives zero.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t j = 0; j <= i; ++j)
      for (int64_t k = 0; k < o; ++k)
        for (int64_t a = 0; a < v; ++a) {
          double* p = d.rvooo + a + v * (k + o * (j + o * i));
          double* q = d.rvooo + a + v * (k + o * (i + o * j));
          const double x = (*p - *q) / 2;
          *p = x;
          *q = -x;
        }
  print_block("Pvooo:", d.rvooo, v * o, o * o);

  print_block("Pvvvo:", d.rvvvo, v * v, v * o);
  probe_all(b.rvvvo, v * v * v * o, R2, Z2, n2, 0.25, d.rvvvo, r2_kernel);
  print_block("Pvvvo:", d.rvvvo, v * v, v * o);
  // Same projection for the first two indices. Here a and bb both run over the full range, so each
  // pair is met twice; the second visit leaves the values unchanged.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t c = 0; c < v; ++c)
      for (int64_t bb = 0; bb < v; ++bb)
        for (int64_t a = 0; a < v; ++a) {
          double* p = d.rvvvo + a + v * (bb + v * (c + v * i));
          double* q = d.rvvvo + bb + v * (a + v * (c + v * i));
          const double x = (*p - *q) / 2;
          *p = x;
          *q = -x;
        }
  print_block("Pvvvo:", d.rvvvo, v * v, v * o);

  print_block("Pvvoo:", d.rvvoo, v * v, o * o);
  probe_all(b.rvvoo, n2, R1, Z1, n1, 1.0, d.rvvoo,
            [&] { gk_s_cc_r1_t1x2(R1, T1, T2, b.rvvoo, 1.0, no, nv); });
  print_block("Pvvoo:", d.rvvoo, v * v, o * o);
  // Keeps the part odd under both exchanges: 1, 0, 0, 0 becomes 0.25, -0.25, -0.25, 0.25. When i =
  // j or a = bb the pointers coincide in pairs and the terms cancel to zero.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t j = 0; j <= i; ++j)
      for (int64_t bb = 0; bb < v; ++bb)
        for (int64_t a = 0; a <= bb; ++a) {
          double* abji = d.rvvoo + a + v * (bb + v * (j + o * i));
          double* baji = d.rvvoo + bb + v * (a + v * (j + o * i));
          double* abij = d.rvvoo + a + v * (bb + v * (i + o * j));
          double* baij = d.rvvoo + bb + v * (a + v * (i + o * j));
          const double x = (*abji - *baji - *abij + *baij) / 4;
          *abji = x;
          *baji = -x;
          *abij = -x;
          *baij = x;
        }
  print_block("Pvvoo:", d.rvvoo, v * v, o * o);
  std::fflush(stdout);
  mem_release(base);
}

}  // namespace kelvane
