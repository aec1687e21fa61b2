// Pieces shared by the coupled-cluster drivers of the generated engines.
#include "generated/drivers/cc_support.h"

#include <cmath>
#include <cstdio>

#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Sizes of the nine blocks in the order of GenNineBlocks.
void s_block_sizes(int64_t n[9], int32_t no, int32_t nv) {
  // Widened before multiplying, since four-index products outgrow 32 bits early: with nv = 216, v
  // * v * v * v is 2176782336, already above the int32_t limit.
  const int64_t o = no, v = nv;
  n[0] = o * o;
  n[1] = v * o;
  n[2] = v * v;
  n[3] = o * o * o * o;
  n[4] = v * o * o * o;
  n[5] = v * v * o * o;
  n[6] = v * o * v * o;
  n[7] = v * v * v * o;
  n[8] = v * v * v * v;
}

}  // namespace

// For no = 2, nv = 3 the sizes are 4, 6, 9, 16, 24, 36, 36, 54 and 81, so the total is 266
// doubles.
int64_t gen_nine_blocks_doubles(int32_t no, int32_t nv) {
  int64_t n[9], total = 0;
  s_block_sizes(n, no, nv);
  for (int64_t k : n) total += k;
  return total;
}

GenNineBlocks gen_layout_nine_blocks(double* base, int32_t no, int32_t nv) {
  int64_t n[9];
  s_block_sizes(n, no, nv);
  double* p[10];
  p[0] = base;
  // Running sum of the sizes: with no = 2, nv = 3, fvo starts at base + 4, fvv at base + 10, and
  // p[9], which becomes `end`, is base + 266.
  for (int k = 0; k < 9; ++k) p[k + 1] = p[k] + n[k];
  // Positional initialisation, so the member order of GenNineBlocks has to stay the order of
  // s_block_sizes.
  return {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]};
}

GenNineBlocks gen_read_nine_blocks(double* base, const char* const names[9], int32_t no, int32_t nv) {
  int64_t n[9];
  s_block_sizes(n, no, nv);
  const GenNineBlocks b = gen_layout_nine_blocks(base, no, nv);
  double* const p[9] = {b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvvoo, b.rvovo, b.rvvvo, b.rvvvv};
  // Lengths are in bytes, 8 per double; names, pointers and sizes are paired by index alone, so
  // all three lists must keep one order.
  for (int k = 0; k < 9; ++k) rec_read(names[k], 0, p[k], 8 * n[k]);
  return b;
}

void gen_write_nine_blocks(const GenNineBlocks& b, const char* const names[9], int32_t no, int32_t nv) {
  int64_t n[9];
  s_block_sizes(n, no, nv);
  const double* const p[9] = {b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvvoo, b.rvovo, b.rvvvo, b.rvvvv};
  for (int k = 0; k < 9; ++k) rec_write(names[k], 0, p[k], 8 * n[k]);
}

// No block gets a weight here, so any symmetry or spin factor has to be in the values of d
// already.
double gen_contract_nine_blocks(const GenNineBlocks& b, const GenNineBlocks& d, int32_t no, int32_t nv) {
  int64_t n[9];
  s_block_sizes(n, no, nv);
  const double* const x[9] = {b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvvoo, b.rvovo, b.rvvvo, b.rvvvv};
  const double* const y[9] = {d.foo, d.fvo, d.fvv, d.roooo, d.rvooo, d.rvvoo, d.rvovo, d.rvvvo, d.rvvvv};
  double sum = 0.0;
  for (int k = 0; k < 9; ++k) sum += vec_dot(x[k], y[k], n[k]);
  return sum;
}

GenSNorms gen_s_norms(const double* x1, const double* x2, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv;
  // One independent amplitude of 0.1 stored four times up to sign gives a dot product of 0.04, and
  // the division by 4 brings it back to 0.01, a norm of 0.1.
  const double s1 = vec_dot(x1, x1, v * o), s2 = vec_dot(x2, x2, v * v * o * o) / 4;
  return {std::sqrt(s1), std::sqrt(s2), std::sqrt(s1 + s2)};
}

double gen_s_print_norms(const char* head, const char* x_name, const double* x1, const double* x2,
                         const double* r1, const double* r2, int32_t no, int32_t nv) {
  const GenSNorms x = gen_s_norms(x1, x2, no, nv), r = gen_s_norms(r1, r2, no, nv);
  std::printf("%s%s=%14.12lf,%14.12lf G=%14.12lf,%14.12lf\n", head, x_name, x.n1, x.n2, r.n1, r.n2);
  std::fflush(stdout);
  return r.n;
}

GenSLambdaArrays gen_s_lambda_begin(const char* const blocks[9], const char* tvo, const char* tvvoo, int32_t no,
                                    int32_t nv) {
  std::puts("\n CCSD:");
  std::fflush(stdout);
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1, nb = gen_nine_blocks_doubles(no, nv);
  GenSLambdaArrays a{};
  // The count must match the layout below: two sets of nine blocks, three singles arrays (t1, z1,
  // r1) and five doubles arrays (t2, z2, r2, x2, y2). For no = 2, nv = 3 that is 532 + 18 + 180 =
  // 730 doubles.
  a.base = mem_take(2 * nb + 3 * n1 + 5 * n2);
  a.b = gen_read_nine_blocks(a.base, blocks, no, nv);
  // Only b, t1 and t2 are read from records; d, the multipliers, the residuals and the scratch
  // arrays get addresses but no values here, so the caller fills them before use.
  a.d = gen_layout_nine_blocks(a.b.end, no, nv);
  a.t1 = a.d.end;
  a.z1 = a.t1 + n1;
  a.r1 = a.z1 + n1;
  a.t2 = a.r1 + n1;
  a.z2 = a.t2 + n2;
  a.r2 = a.z2 + n2;
  a.x2 = a.r2 + n2;
  a.y2 = a.x2 + n2;
  rec_read(tvo, 0, a.t1, 8 * n1);
  rec_read(tvvoo, 0, a.t2, 8 * n2);
  return a;
}

void gen_s_print_densities(const GenSLambdaArrays& a, const char* hd_format, int32_t no, int32_t nv) {
  // The format comes from the caller and must consume exactly one double.
  std::printf(hd_format, gen_contract_nine_blocks(a.b, a.d, no, nv));
  std::puts("Doo:");
  vec_print_matrix(a.d.foo, no, no, 0);
  std::puts("Dvv:");
  vec_print_matrix(a.d.fvv, nv, nv, 0);
  std::fflush(stdout);
}

}  // namespace kelvane
