// Alpha/beta-block CCSD of the generated engines.
#include "generated/drivers/drivers_u_ccsd.h"

#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/cc_support.h"
#include "generated/drivers/u_blocks.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Iterates the amplitudes until the residual norm is at most 1e-10 or the iteration limit is
// reached, then writes them out and prints two bilinear tests. The integral blocks and the vectors
// T, R and C share one pool allocation, with F a view of blocks already read. Each pass builds R
// from F and T, takes the energy, subtracts e T, and only then tests, steps and extrapolates T in
// place. C is filled after the loop, where R is reused as output.
constexpr double kThreshold = 1e-10;
constexpr int32_t kIterations = 128;

// A singles + doubles vector of the alpha/beta blocks.
struct UVec {
  // Views into storage owned elsewhere. Vectors made by u_vec_at are contiguous from a, so one
  // call on a with the total length covers all five parts.
  double *a, *b, *aa, *bb, *ab;
};

struct USizes {
  int64_t a, b, aa, bb, ab;
  int64_t total() const { return a + b + aa + bb + ab; }
};

UVec u_vec_at(double* p, const USizes& n) {
  UVec x{p, p + n.a, p + n.a + n.b, nullptr, nullptr};
  x.bb = x.aa + n.aa;
  x.ab = x.bb + n.bb;
  return x;
}

// Singles and doubles parts of <x,y> in the driver's metric.
struct UParts {
  double s, d;
};

UParts u_dot(const UVec& x, const UVec& y, const USizes& n) {
  // Same-spin doubles are stored antisymmetrically, each excitation four times, while the mixed
  // block holds it once. Sums of 4, 4 and 3 give d = 1 + 1 + 3 = 5.
  return {vec_dot(x.a, y.a, n.a) + vec_dot(x.b, y.b, n.b),
          vec_dot(x.aa, y.aa, n.aa) / 4 + vec_dot(x.bb, y.bb, n.bb) / 4 + vec_dot(x.ab, y.ab, n.ab)};
}

void u_copy(const UVec& y, const UVec& x, const USizes& n) {
  // Copied part by part because F, used as a source, is not one contiguous run.
  vec_copy(y.a, x.a, n.a);
  vec_copy(y.b, x.b, n.b);
  vec_copy(y.aa, x.aa, n.aa);
  vec_copy(y.bb, x.bb, n.bb);
  vec_copy(y.ab, x.ab, n.ab);
}

}  // namespace

void gen_u_ccsd(const char* const blocks[27], const char* const amplitudes[5], double* energy, int32_t noa,
                int32_t nob, int32_t nva, int32_t nvb) {
  std::puts("\n CCSD:");
  std::fflush(stdout);
  int64_t nbl[kUBlockCount], nblocks = 0;
  gen_u_block_sizes(nbl, noa, nob, nva, nvb);
  for (int64_t k : nbl) nblocks += k;
  const USizes n{nbl[kFvoa], nbl[kFvob], nbl[kVVOOaa], nbl[kVVOObb], nbl[kVVOOab]};
  const int64_t nx = n.total();
  double* base = mem_take(nblocks + 3 * nx + n.aa + n.bb + n.ab);
  double* B[kUBlockCount];
  B[0] = base;
  for (int k = 1; k < kUBlockCount; ++k) B[k] = B[k - 1] + nbl[k - 1];
  for (int k = 0; k < kUBlockCount; ++k) rec_read(blocks[k], 0, B[k], 8 * nbl[k]);
  double* const end = B[kUBlockCount - 1] + nbl[kUBlockCount - 1];
  const UVec T = u_vec_at(end, n), R = u_vec_at(end + nx, n), C = u_vec_at(end + 2 * nx, n);
  double* P2aa = end + 3 * nx;
  double* P2bb = P2aa + n.aa;
  double* P2ab = P2bb + n.bb;
  const UVec F{B[kFvoa], B[kFvob], B[kVVOOaa], B[kVVOObb], B[kVVOOab]};  // Fvo and Rvvoo as a vector

  // First-order amplitudes into x.
  auto first_order = [&](const UVec& x) {
    // The update works in place, so starting from zero leaves just the first-order step.
    vec_fill(x.a, 0.0, nx);
    gk_u_amp_t1_update(x.a, x.b, F.a, F.b, B[kFooa], B[kFoob], B[kFvva], B[kFvvb], 0.0, noa, nob, nva, nvb);
    gk_u_amp_t2_update(x.aa, x.bb, x.ab, F.aa, F.bb, F.ab, B[kFooa], B[kFoob], B[kFvva], B[kFvvb], 0.0, noa, nob,
                       nva, nvb);
  };
  first_order(T);
  {
    const UParts tt = u_dot(T, T, n), et = u_dot(F, T, n);
    std::printf(" E1=%12.8lf, T1=%10.8lf\n", et.s, std::sqrt(tt.s));
    std::printf(" E2=%12.8lf, T2=%10.8lf\n", et.d, std::sqrt(tt.d));
    std::fflush(stdout);
  }

  double g = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CCSD", kIterations);
  const GenDiisPart parts[5] = {{T.a, n.a}, {T.b, n.b}, {T.aa, n.aa}, {T.bb, n.bb}, {T.ab, n.ab}};
  GenAmplitudeDiis diis(parts, 5, gen_diis_depth());
  for (int32_t it = 0; it < watch.limit(); ++it) {
    // The residual starts from F, the coupling to the reference, and the kernels below add to it.
    u_copy(R, F, n);
    gk_u_ci_r1_t1(R.a, R.b, T.a, T.b, B[kFooa], B[kFoob], B[kFvva], B[kFvvb], B[kVOVOaa], B[kVOVObb],
                  B[kVVOOab], noa, nob, nva, nvb);
    gk_u_ci_r1_t2(R.a, R.b, T.aa, T.bb, T.ab, B[kFvoa], B[kFvob], B[kVOaa], B[kVObb], B[kVOab], B[kVOba],
                  B[kVVVOaa], B[kVVVObb], B[kVVVOab], B[kVVVOba], noa, nob, nva, nvb);
    gk_u_ci_r2_t1(R.aa, R.bb, R.ab, T.a, T.b, B[kFvoa], B[kFvob], B[kVOaa], B[kVObb], B[kVOab], B[kVOba],
                  B[kVVVOaa], B[kVVVObb], B[kVVVOab], B[kVVVOba], noa, nob, nva, nvb);
    gk_u_ci_r2_t2(R.aa, R.bb, R.ab, T.aa, T.bb, T.ab, B[kFooa], B[kFoob], B[kFvva], B[kFvvb], B[kOOaa], B[kOObb],
                  B[kOOab], B[kVOVOaa], B[kVOVObb], B[kVOVOab], B[kVOVOba], B[kVVOOab], B[kVVVVaa], B[kVVVVbb],
                  B[kVVVVab], noa, nob, nva, nvb);
    // The doubles in T are determinant coefficients, so the triples are T1 (T2 - T1 T1 / 3). P2
    // holds the bracket, which lets the next two kernels contract triples without storing them.
    // The single copy relies on P2aa, P2bb and P2ab being adjacent, like the doubles of T.
    vec_copy(P2aa, T.aa, n.aa + n.bb + n.ab);
    gk_u_cc_tau_t1t1(P2aa, P2bb, P2ab, T.a, T.b, T.a, T.b, -1.0 / 3, noa, nob, nva, nvb);
    gk_u_cc_r1_t1x2(R.a, R.b, T.a, T.b, P2aa, P2bb, P2ab, F.aa, F.bb, F.ab, 1.0, noa, nob, nva, nvb);
    gk_u_cc_r2_t1x2(R.aa, R.bb, R.ab, T.a, T.b, P2aa, P2bb, P2ab, B[kFvoa], B[kFvob], B[kVOaa], B[kVObb],
                    B[kVOab], B[kVOba], B[kVVVOaa], B[kVVVObb], B[kVVVOab], B[kVVVOba], 1.0, noa, nob, nva, nvb);
    // Quadruples from pairs of doubles. These include T1^4 / 8 where the exponential needs T1^4 /
    // 24, so the next call takes off the difference, T1^4 / 12.
    gk_u_cc_r2_x2y2(R.aa, R.bb, R.ab, T.aa, T.bb, T.ab, T.aa, T.bb, T.ab, F.aa, F.bb, F.ab, 1.0, noa, nob, nva,
                    nvb);
    gk_u_cc_r2_t1pow(R.aa, R.bb, R.ab, T.a, T.b, T.a, T.b, F.aa, F.bb, F.ab, -1.0 / 12, noa, nob, nva, nvb);

    const UParts tt = u_dot(T, T, n), et = u_dot(F, T, n), rt = u_dot(R, T, n);
    // R still contains F here, so F enters twice: as the reference row and through the projection
    // of R on T. The denominator is at least 1, so zero amplitudes give e = 0.
    const double e = (((et.s + et.d) + rt.s) + rt.d) / ((1.0 + tt.s) + tt.d);
    *energy = e;
    vec_axpy(R.a, T.a, -e, nx);
    const UParts rr = u_dot(R, R, n);
    std::printf(" E =%12.8lf, T1=%10.8lf,T2=%10.8lf, G1=%10.8lf,G2=%10.8lf\n", e, std::sqrt(tt.s),
                std::sqrt(tt.d), std::sqrt(rr.s), std::sqrt(rr.d));
    std::fflush(stdout);
    g = std::sqrt(rr.s + rr.d);
    watch.check(g, e);
    // Leaving before the step keeps T as the amplitudes that produced this g and e.
    if (g <= kThreshold) {
      converged = true;
      break;
    }
    // The old T must be saved before the kernels change it in place; extrapolate then works on the
    // stepped T.
    diis.save();
    gk_u_amp_t1_update(T.a, T.b, R.a, R.b, B[kFooa], B[kFoob], B[kFvva], B[kFvvb], 0.0, noa, nob, nva, nvb);
    gk_u_amp_t2_update(T.aa, T.bb, T.ab, R.aa, R.bb, R.ab, B[kFooa], B[kFoob], B[kFvva], B[kFvvb], 0.0, noa, nob,
                       nva, nvb);
    diis.extrapolate();
  }
  // The extrapolation parts point into base, so they are let go before that block is.
  diis.release();
  watch.finish(converged, g, kThreshold);
  const double* const t[5] = {T.a, T.b, T.aa, T.bb, T.ab};
  const int64_t nt[5] = {n.a, n.b, n.aa, n.bb, n.ab};
  for (int k = 0; k < 5; ++k) rec_write(amplitudes[k], 0, t[k], 8 * nt[k]);

  // Bilinear-term test on the pair (first-order amplitudes, final ones).
  first_order(C);
  // Cleared so that R holds just the bilinear term, which the dot with C then projects on the
  // first-order amplitudes.
  vec_fill(R.a, 0.0, nx);
  gk_u_ci_r12_bilinear(R.a, R.b, R.aa, R.bb, R.ab, C.a, C.b, C.aa, C.bb, C.ab, T.a, T.b, T.aa, T.bb, T.ab, noa,
                       nob, nva, nvb);
  const UParts s = u_dot(R, C, n);
  std::printf("S12T12=%15.12lf\n", s.s);
  std::printf("S12T12=%15.12lf\n", s.d);
  // Cleared again, or the first test's result would add to the second.
  vec_fill(R.a, 0.0, nx);
  gk_u_ci_r12_bilinear_h(R.a, R.b, R.aa, R.bb, R.ab, C.a, C.b, C.aa, C.bb, C.ab, T.a, T.b, T.aa, T.bb, T.ab,
                         B[kFooa], B[kFoob], B[kFvva], B[kFvvb], B[kOOaa], B[kOObb], B[kOOab], B[kVOVOaa],
                         B[kVOVObb], B[kVOVOab], B[kVOVOba], B[kVVOOab], B[kVVVVaa], B[kVVVVbb], B[kVVVVab], noa,
                         nob, nva, nvb);
  const UParts h = u_dot(R, C, n);
  std::printf("E12T12=%15.12lf\n", h.s);
  std::printf("E12T12=%15.12lf\n", h.d);
  std::fflush(stdout);
  mem_release(base);
}

}  // namespace kelvane
