// The register tile of the AVX2 dot-product kernels, in inline assembly for
// x86-64: twelve dots of two rows against six, each with the lane sums and
// combination of la_dot_tile (linalg/dot_tile.h) bit for bit, and the lane
// tile of outer products: the lane sums of 48 dots of eight rows against
// six, one lane at a time.  Inlined into callers compiled for AVX2
// (gnu::target("avx2")) that have checked the processor.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "linalg/dot_tile.h"

#if defined(__x86_64__)

namespace kelvane {

// The twelve dots of two held rows x0 = x, x1 = x + ldx with six streamed
// rows y_q = y + q ldy, `len` doubles (a positive multiple of 4), each with
// the products, lane sums and combination of la_dot_tile_sums and la_dot_combine4
// exactly: dots[0] = x0 . y0..y3, dots[1] = x1 . y0..y3, dots[2] = x0 . y4,
// x0 . y5, x1 . y4, x1 . y5.  The twelve lane sums stay in ymm0-11 for the
// whole length; a step loads x0 and x1 once (ymm12, ymm13) and each y vector
// once into ymm14, forms x0 y into ymm15 and x1 y in place of y: sixteen
// registers, no spills and no register moves, eight loads per twelve vector
// multiply-adds.  Steps go four at a time after the odd one and pair.
// Zeroes the twelve sums in ymm0-11.
#define KV_ZERO_SUMS                        \
  "vxorpd %%xmm0, %%xmm0, %%xmm0\n\t"    \
  "vxorpd %%xmm1, %%xmm1, %%xmm1\n\t"    \
  "vxorpd %%xmm2, %%xmm2, %%xmm2\n\t"    \
  "vxorpd %%xmm3, %%xmm3, %%xmm3\n\t"    \
  "vxorpd %%xmm4, %%xmm4, %%xmm4\n\t"    \
  "vxorpd %%xmm5, %%xmm5, %%xmm5\n\t"    \
  "vxorpd %%xmm6, %%xmm6, %%xmm6\n\t"    \
  "vxorpd %%xmm7, %%xmm7, %%xmm7\n\t"    \
  "vxorpd %%xmm8, %%xmm8, %%xmm8\n\t"    \
  "vxorpd %%xmm9, %%xmm9, %%xmm9\n\t"    \
  "vxorpd %%xmm10, %%xmm10, %%xmm10\n\t" \
  "vxorpd %%xmm11, %%xmm11, %%xmm11\n\t"
#define KV_TILE_Y(addr, s0, s1)                 \
  "vmovupd " addr ", %%ymm14\n\t"               \
  "vmulpd %%ymm14, %%ymm12, %%ymm15\n\t"        \
  "vaddpd %%ymm15, %%ymm" s0 ", %%ymm" s0 "\n\t" \
  "vmulpd %%ymm14, %%ymm13, %%ymm14\n\t"        \
  "vaddpd %%ymm14, %%ymm" s1 ", %%ymm" s1 "\n\t"
#define KV_TILE_STEP(d)                           \
  "vmovupd " d "(%[x]), %%ymm12\n\t"              \
  "vmovupd " d "(%[x],%[ldx]), %%ymm13\n\t"       \
  KV_TILE_Y(d "(%[y])", "0", "6")                 \
  KV_TILE_Y(d "(%[y],%[ldy])", "1", "7")          \
  KV_TILE_Y(d "(%[y],%[ldy],2)", "2", "8")        \
  KV_TILE_Y(d "(%[y3])", "3", "9")                \
  KV_TILE_Y(d "(%[y3],%[ldy])", "4", "10")        \
  KV_TILE_Y(d "(%[y3],%[ldy],2)", "5", "11")

// la_dot_combine4 of the sums in ymm w0..w3 into ymm d: (hi + lo) of the
// 128-bit halves of w0 and w2 and of w1 and w3, then the sums of the low and
// high doubles of those, lane q = (w_q[2] + w_q[0]) + (w_q[3] + w_q[1]).
#define KV_TILE_COMBINE(w0, w1, w2, w3, d)                       \
  "vperm2f128 $0x31, %%ymm" w2 ", %%ymm" w0 ", %%ymm12\n\t"     \
  "vinsertf128 $1, %%xmm" w2 ", %%ymm" w0 ", %%ymm13\n\t"       \
  "vaddpd %%ymm13, %%ymm12, %%ymm12\n\t"                       \
  "vperm2f128 $0x31, %%ymm" w3 ", %%ymm" w1 ", %%ymm13\n\t"     \
  "vinsertf128 $1, %%xmm" w3 ", %%ymm" w1 ", %%ymm14\n\t"       \
  "vaddpd %%ymm14, %%ymm13, %%ymm13\n\t"                       \
  "vunpcklpd %%ymm13, %%ymm12, %%ymm14\n\t"                    \
  "vunpckhpd %%ymm13, %%ymm12, %%ymm15\n\t"                    \
  "vaddpd %%ymm15, %%ymm14, %%ymm" d "\n\t"

[[gnu::target("avx2")]] [[gnu::always_inline]] inline void held2_stream6_dots(
    const double* x, int64_t ldx, const double* y, int64_t ldy, int32_t len,
    la_v4d (&dots)[3]) {
  const double* y3 = y + 3 * ldy;
  int64_t steps = static_cast<uint32_t>(len) / 4;
  const int64_t ldx_bytes = ldx * 8, ldy_bytes = ldy * 8;
  register la_v4d d0 __asm__("xmm0");
  register la_v4d d1 __asm__("xmm1");
  register la_v4d d2 __asm__("xmm2");
  __asm__(
      KV_ZERO_SUMS
      "testq $1, %[steps]\n\t"
      "jz 1f\n\t"
      KV_TILE_STEP("0")
      "addq $32, %[x]\n\t"
      "addq $32, %[y]\n\t"
      "addq $32, %[y3]\n\t"
      "1:\n\t"
      "testq $2, %[steps]\n\t"
      "jz 2f\n\t"
      KV_TILE_STEP("0")
      KV_TILE_STEP("32")
      "addq $64, %[x]\n\t"
      "addq $64, %[y]\n\t"
      "addq $64, %[y3]\n\t"
      "2:\n\t"
      "shrq $2, %[steps]\n\t"
      "jz 3f\n\t"
      ".p2align 5\n\t"
      "4:\n\t"
      KV_TILE_STEP("0")
      KV_TILE_STEP("32")
      KV_TILE_STEP("64")
      KV_TILE_STEP("96")
      "addq $128, %[x]\n\t"
      "addq $128, %[y]\n\t"
      "addq $128, %[y3]\n\t"
      "decq %[steps]\n\t"
      "jnz 4b\n\t"
      "3:\n\t"
      KV_TILE_COMBINE("0", "1", "2", "3", "0")
      KV_TILE_COMBINE("6", "7", "8", "9", "1")
      KV_TILE_COMBINE("4", "5", "10", "11", "2")
      : [x] "+r"(x), [y] "+r"(y), [y3] "+r"(y3), [steps] "+r"(steps), "=x"(d0), "=x"(d1),
        "=x"(d2)
      : [ldx] "r"(ldx_bytes), [ldy] "r"(ldy_bytes),
        "m"(*reinterpret_cast<const double(*)[]>(x)), "m"(*reinterpret_cast<const double(*)[]>(y))
      : "cc", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
        "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
  dots[0] = d0;
  dots[1] = d1;
  dots[2] = d2;
}
#undef KV_TILE_COMBINE
#undef KV_TILE_STEP
#undef KV_TILE_Y

// One lane of an eight-by-six tile of outer products: the lane sums of 48
// dots over `steps` positions of one lane (the k indices l = q, q + 4, ...
// of a k block), vectorised across the dots instead of across the lanes.
// The A sliver holds eight rows per position (two vectors at a, a + 32
// bytes), the B sliver six columns per position (broadcast one at a time);
// both pointers advance past the positions read.  Sum 2c + r (c < 6, r < 2)
// of rows 4r..4r+3 and column c goes to out[4 (2c + r)] as one vector; each
// lane starts from zero and adds its products in position order, so the
// sums are those of la_dot_tile_sums for the same lane.  Sixteen registers:
// twelve sums, the two A vectors, a broadcast and a product.
#define KV_OUTER_COLUMN(ab, bb, c, s0, s1)                 \
  "vbroadcastsd " bb "+" c "*8(%[b]), %%ymm14\n\t"          \
  "vmulpd %%ymm14, %%ymm12, %%ymm15\n\t"                    \
  "vaddpd %%ymm15, %%ymm" s0 ", %%ymm" s0 "\n\t"            \
  "vmulpd %%ymm14, %%ymm13, %%ymm14\n\t"                    \
  "vaddpd %%ymm14, %%ymm" s1 ", %%ymm" s1 "\n\t"
#define KV_OUTER_STEP(ab, bb)                                \
  "vmovupd " ab "(%[a]), %%ymm12\n\t"                        \
  "vmovupd " ab "+32(%[a]), %%ymm13\n\t"                     \
  KV_OUTER_COLUMN(ab, bb, "0", "0", "1")                     \
  KV_OUTER_COLUMN(ab, bb, "1", "2", "3")                     \
  KV_OUTER_COLUMN(ab, bb, "2", "4", "5")                     \
  KV_OUTER_COLUMN(ab, bb, "3", "6", "7")                     \
  KV_OUTER_COLUMN(ab, bb, "4", "8", "9")                     \
  KV_OUTER_COLUMN(ab, bb, "5", "10", "11")

[[gnu::target("avx2")]] [[gnu::always_inline]] inline void held8_broadcast6_lane(
    const double*& a, const double*& b, int64_t steps, double* out) {
  __asm__(
      KV_ZERO_SUMS
      "testq $1, %[steps]\n\t"
      "jz 1f\n\t"
      KV_OUTER_STEP("0", "0")
      "addq $64, %[a]\n\t"
      "addq $48, %[b]\n\t"
      "1:\n\t"
      "testq $2, %[steps]\n\t"
      "jz 2f\n\t"
      KV_OUTER_STEP("0", "0")
      KV_OUTER_STEP("64", "48")
      "addq $128, %[a]\n\t"
      "addq $96, %[b]\n\t"
      "2:\n\t"
      "shrq $2, %[steps]\n\t"
      "jz 3f\n\t"
      ".p2align 5\n\t"
      "4:\n\t"
      KV_OUTER_STEP("0", "0")
      KV_OUTER_STEP("64", "48")
      KV_OUTER_STEP("128", "96")
      KV_OUTER_STEP("192", "144")
      "addq $256, %[a]\n\t"
      "addq $192, %[b]\n\t"
      "decq %[steps]\n\t"
      "jnz 4b\n\t"
      "3:\n\t"
      "vmovupd %%ymm0, 0(%[out])\n\t"
      "vmovupd %%ymm1, 32(%[out])\n\t"
      "vmovupd %%ymm2, 64(%[out])\n\t"
      "vmovupd %%ymm3, 96(%[out])\n\t"
      "vmovupd %%ymm4, 128(%[out])\n\t"
      "vmovupd %%ymm5, 160(%[out])\n\t"
      "vmovupd %%ymm6, 192(%[out])\n\t"
      "vmovupd %%ymm7, 224(%[out])\n\t"
      "vmovupd %%ymm8, 256(%[out])\n\t"
      "vmovupd %%ymm9, 288(%[out])\n\t"
      "vmovupd %%ymm10, 320(%[out])\n\t"
      "vmovupd %%ymm11, 352(%[out])\n\t"
      : [a] "+r"(a), [b] "+r"(b), [steps] "+r"(steps), "=m"(*reinterpret_cast<double(*)[48]>(out))
      : [out] "r"(out), "m"(*reinterpret_cast<const double(*)[]>(a)),
        "m"(*reinterpret_cast<const double(*)[]>(b))
      : "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
        "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
}
#undef KV_OUTER_STEP
#undef KV_OUTER_COLUMN
#undef KV_ZERO_SUMS

// C columns per chunk of la_held2_stream6_tiles.
constexpr int32_t kHeld2Stream6Chunk = 24;

// The full tiles of a C block by held2_stream6_dots: dot(a_i, b_j) for i <
// h6 (a multiple of six) and j < w2 (a multiple of two) goes to c[i + j
// ldc], `chunk` C columns at a time (their B rows stay in the first-level
// cache while six A rows at a time meet each pair of them). The new values
// of four C positions are combine(dots, old), with their present values in
// old when READ_OLD (zeros otherwise): columns j and j + 1 at rows i..i+3 as
// one vector each, rows i+4 and i+5 of both columns as one vector of two
// halves.
template <bool READ_OLD, class Combine>
[[gnu::target("avx2")]] [[gnu::always_inline]] inline void la_held2_stream6_tiles(
    const double* a, int64_t lda, const double* b, int64_t ldb, int32_t len, double* c, int64_t ldc,
    int32_t h6, int32_t w2, int32_t chunk, Combine&& combine) {
  for (int32_t j0 = 0; j0 < w2; j0 += chunk) {
    const int32_t j1 = w2 - j0 < chunk ? w2 : j0 + chunk;
    for (int32_t i = 0; i < h6; i += 6)
      for (int32_t j = j0; j < j1; j += 2) {
        la_v4d dots[3];
        held2_stream6_dots(b + j * ldb, ldb, a + i * lda, lda, len, dots);
        double* c0 = c + i + j * ldc;
        double* c1 = c0 + ldc;
        la_v4d* v0 = reinterpret_cast<la_v4d*>(c0);
        la_v4d* v1 = reinterpret_cast<la_v4d*>(c1);
        la_v4d old0{}, old1{}, old2{};
        if constexpr (READ_OLD) {
          old0 = *v0;
          old1 = *v1;
          old2 = static_cast<la_v4d>(_mm256_set_m128d(_mm_loadu_pd(c1 + 4), _mm_loadu_pd(c0 + 4)));
        }
        *v0 = combine(dots[0], old0);
        *v1 = combine(dots[1], old1);
        const __m256d last = static_cast<__m256d>(combine(dots[2], old2));
        _mm_storeu_pd(c0 + 4, _mm256_castpd256_pd128(last));
        _mm_storeu_pd(c1 + 4, _mm256_extractf128_pd(last, 1));
      }
  }
}

}  // namespace kelvane

#endif  // __x86_64__
