// Every quarter-transformation kernel against the index-loop sum of
// tensor_env.  Packed blocks are expanded to full squares for the sums; the
// coefficient block is cut out of a larger coefficient record (first > 0).
// Letters: n, v, l basis functions (N = 5), p the block's orbitals, q the
// columns of a block, j the blocks of a slice, i the outer indices.
#include <algorithm>
#include <limits>

#include "correlation/tensor/quarter.h"
#include "correlation/tensor/tests/tensor_env.h"
#include "runtime/runtime.h"

namespace kelvane::tensor_test {

namespace {

// Checks the quarter-transformation, gradient, back-transformation, packing and doubles kernels by
// running each on small named records and pairing its result with a reference worked out here. A
// case builds its own Env, fills the inputs, calls one kernel (the packing cases call two) and
// returns the stored result first and the expected values second. In the reference sums, letters
// absent from the output string are summed over, and the first letter of a record's string runs
// fastest in memory. Where a kernel adds to its target, the old values are copied before the call,
// since the expected result starts from them.
constexpr int32_t kN = 5, kM = 6, kFirst = 1, kCount = 3, kCols = 4, kBlocks = 3;
constexpr int32_t kPacked = kN * (kN + 1) / 2;

// Extents for the quarter cases: d sets the outer letter i, and count overrides the size of p for
// cases that need a square p x q block. The letter k has N values, for kernels whose block index
// is itself a full basis-function index, while j has only kBlocks.
Extents letters(int32_t d, int32_t count = kCount) {
  return {{'n', kN}, {'v', kN}, {'l', kN}, {'p', count}, {'q', kCols}, {'j', kBlocks},
          {'k', kN}, {'i', d},  {'M', kM}, {'P', kPacked}};
}

// Position of (r, s) in a packed triangle.
int64_t tri(int64_t r, int64_t s) { return r >= s ? r * (r + 1) / 2 + s : s * (s + 1) / 2 + r; }

// A record of the reference only (its stored copy is never used): `count`
// columns of C from kFirst, letters "n" + p.
Record& coefficient_block(Env& e, const std::string& name, int32_t count, const std::string& idx) {
  // The letters in idx must span at least N x count values, so count has to agree with the extent
  // that Env holds for p or q.
  Record& r = e.rec(name, idx, false);
  const std::vector<double>& c = e.get("C").v;
  // Skips the leading columns: with count 3 this copies values 5 to 19 of C, which are columns 1
  // to 3. A kernel that ignored its first argument would start at value 0 and disagree.
  std::copy(c.begin() + kN * kFirst, c.begin() + kN * (kFirst + count), r.v.begin());
  return r;
}

// The full squares of a record of packed blocks: name + "f" with the
// letters `idx` (two basis letters first, then the block letters).
Record& expanded(Env& e, const std::string& name, const std::string& idx) {
  const Record& packed = e.get(name);
  Record& r = e.rec(name + "f", idx, false);
  // Outer letters need no separate handling, since the block count comes from the size: "Pji" with
  // d = 2 holds 15 * 3 * 2 = 90 values, hence 6 blocks.
  const int64_t blocks = static_cast<int64_t>(packed.v.size()) / kPacked;
  // Both orders of a pair read one packed value: (1, 3) and (3, 1) map to 3 * 4 / 2 + 1 = 7.
  for (int64_t k = 0; k < blocks; ++k)
    for (int32_t s = 0; s < kN; ++s)
      for (int32_t t = 0; t < kN; ++t) r.v[k * kN * kN + s * kN + t] = packed.v[k * kPacked + tri(s, t)];
  return r;
}

// Packed lower triangles of every N x N block of a dense array.
std::vector<double> packed_of(const std::vector<double>& dense) {
  // The dense size must be a multiple of N * N. Only one of the two triangles is read, so the
  // result stands for the whole block only when that block is symmetric, as the half-sums passed
  // in here are.
  const int64_t blocks = static_cast<int64_t>(dense.size()) / (kN * kN);
  std::vector<double> out(blocks * kPacked);
  for (int64_t k = 0; k < blocks; ++k)
    for (int32_t s = 0; s < kN; ++s)
      for (int32_t t = 0; t <= s; ++t) out[k * kPacked + tri(s, t)] = dense[k * kN * kN + t * kN + s];
  return out;
}

// Expected value of a target that keeps beta times its old content h0 and gains s. The two vectors
// must have the same length and layout when beta is nonzero.
std::vector<double> plus(double beta, const std::vector<double>& h0, std::vector<double> s) {
  // With beta 0 the old values may be NaN, and 0 * NaN is still NaN, so h0 must be skipped here
  // rather than scaled.
  if (beta != 0.0)
    for (size_t k = 0; k < s.size(); ++k) s[k] += beta * h0[k];
  return s;
}

// ------------------------------------------------------------ forward

Outcome packed_matrix() {
  Env e(letters(2));
  e.rec("C", "nM", false);
  e.rec("F", "P", false);
  e.rec("Z", "np", false, 2);
  coefficient_block(e, "Cb", kCount, "vp");
  // The kernel gets the packed F; the square Ff serves only the sum Z(n,p) = F(n,v) C(v,p), which
  // needs both orders of each pair.
  expanded(e, "F", "nv");
  ten_transform_packed_matrix_index("Z", "F", "C", kN, kFirst, kCount);
  return {e.read("Z"), e.sum("np", {{1.0, {e.f("Ff", "nv"), e.f("Cb", "vp")}}})};
}

// Here the coefficients act on the row index: Z(p,q) = C(n,p) X(n,q). The target is p x q, 3 x 4,
// so rows and columns swapped in the output would show.
Outcome row_index() {
  Env e(letters(2));
  e.rec("C", "nM", false);
  e.rec("X", "nq", false);
  e.rec("Z", "pq", false, 2);
  coefficient_block(e, "Cb", kCount, "np");
  ten_transform_matrix_row_index("Z", "X", "C", kN, kFirst, kCount, kCols);
  return {e.read("Z"), e.sum("pq", {{1.0, {e.f("Cb", "np"), e.f("X", "nq")}}})};
}

Outcome diagonal() {
  Env e(letters(2));
  e.rec("X", "nv", false);
  e.rec("Z", "n", false, 2);
  ten_extract_diagonal("Z", "X", kN);
  std::vector<double> want(kN);
  // Diagonal elements of a 5 x 5 square lie N + 1 apart: positions 0, 6, 12, 18 and 24.
  for (int32_t k = 0; k < kN; ++k) want[k] = e.get("X").v[k * (kN + 1)];
  return {e.read("Z"), want};
}

// One body for two kernels: all_blocks uses the N blocks of letter k, a count that kernel takes
// from N, and otherwise kBlocks is passed. In the target the new orbital index p comes after the
// block index, as n, block, p, i.
Outcome packed_general(int32_t d, bool all_blocks) {
  const char b = all_blocks ? 'k' : 'j';
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("X", std::string("P") + b + "i");
  e.rec("Z", std::string("n") + b + "pi", true, 2);
  coefficient_block(e, "Cb", kCount, "vp");
  expanded(e, "X", std::string("nv") + b + "i");
  if (all_blocks) ten_transform_packed_pair_index("Z", "X", "C", kN, kFirst, kCount, d);
  else ten_transform_packed_pair_index_general("Z", "X", "C", kN, kFirst, kBlocks, kCount, d);
  return {e.read("Z"), e.sum(std::string("n") + b + "pi", {{1.0, {e.f("Xf", std::string("nv") + b + "i"), e.f("Cb", "vp")}}})};
}

// The same contraction as packed_general, but the target order is n, p, j, i, so that each block
// stays together. Swapping the two kernels' layouts would scramble p and j, which both have extent
// 3 and so would not change the record's size.
Outcome packed_blockwise(int32_t d) {
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("X", "Pji");
  e.rec("Z", "npji", true, 2);
  coefficient_block(e, "Cb", kCount, "vp");
  expanded(e, "X", "nvji");
  ten_transform_packed_pair_index_blockwise("Z", "X", "C", kN, kFirst, kCount, kBlocks, d);
  return {e.read("Z"), e.sum("npji", {{1.0, {e.f("Xf", "nvji"), e.f("Cb", "vp")}}})};
}

// The packed pair is only carried along while l is transformed, so X enters the sum with its
// letter P as it stands and no square is expanded.
Outcome pair_record(int32_t d) {
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("X", "Pli");
  e.rec("Z", "Ppi", true, 2);
  coefficient_block(e, "Cb", kCount, "lp");
  ten_transform_pair_record_index("Z", "X", "C", kN, kFirst, kCount, d);
  return {e.read("Z"), e.sum("Ppi", {{1.0, {e.f("X", "Pli"), e.f("Cb", "lp")}}})};
}

// The blocks are full N x N squares here, not triangles, and the second index is the one replaced:
// Z(n,p,j,i) = X(n,l,j,i) C(l,p).
Outcome second_index(int32_t d) {
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("X", "nlji");
  e.rec("Z", "npji", true, 2);
  coefficient_block(e, "Cb", kCount, "lp");
  ten_transform_block_second_index("Z", "X", "C", kN, kFirst, kCount, kBlocks, d);
  return {e.read("Z"), e.sum("npji", {{1.0, {e.f("X", "nlji"), e.f("Cb", "lp")}}})};
}

// mode 0: plain; -1: antisymmetrised (count = m = 4); 1 through the
// antisymmetrising kernel, which then leaves the blocks alone.
Outcome first_index(int32_t d, int32_t mode) {
  // Antisymmetrising needs p and q of equal extent, so the antisym kernel runs with count 4.
  // Columns 1 to 4 of C still fit within its 6.
  const int32_t count = mode == 0 ? kCount : kCols;
  Env e(letters(d, count));
  e.rec("C", "nM", false);
  e.rec("X", "nqji");
  e.rec("Z", "pqji", true, 2);
  coefficient_block(e, "Cb", count, "np");
  if (mode == 0) ten_transform_block_first_index("Z", "X", "C", kN, kFirst, count, kCols, kBlocks, d);
  else ten_transform_block_first_index_antisym("Z", "X", "C", kN, kFirst, count, kCols, kBlocks, d, mode);
  std::vector<double> want = e.sum("pqji", {{1.0, {e.f("Cb", "np"), e.f("X", "nqji")}}});
  if (mode == -1) {
    // p and q share the range: the block minus its transpose.
    Record& w = e.rec("W", "pqji", false);
    // W holds the plain product so that the sum can read it twice, the second time with its first
    // two letters exchanged: want(p,q) = W(p,q) - W(q,p). This makes the diagonal p = q zero.
    w.v = want;
    want = e.sum("pqji", {{1.0, {e.f("W", "pqji")}}, {-1.0, {e.f("W", "qpji")}}});
  }
  return {e.read("Z"), want};
}

Outcome subtract_transposed(int32_t d) {
  // X (N, n = p, b, d), Z (n = p, m = q, b, d), the coefficient block of m columns.
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("X", "npji");
  e.rec("Z", "pqji");
  // The kernel subtracts from what Z already holds, so the starting values have to be saved before
  // it runs.
  const std::vector<double> z0 = e.get("Z").v;
  coefficient_block(e, "Cq", kCols, "nq");
  ten_subtract_block_first_index_transposed("Z", "X", "C", kN, kFirst, kCount, kCols, kBlocks, d);
  return {e.read("Z"), plus(1.0, z0, e.sum("pqji", {{-1.0, {e.f("X", "npji"), e.f("Cq", "nq")}}}))};
}

// ------------------------------------------------------------ gradients

// Y0 with `add` added to its columns from kFirst.
std::vector<double> added_to_block(std::vector<double> y0, const std::vector<double>& add) {
  // Adds to the columns from kFirst on, starting at value 5. The whole of Y is compared, so a
  // kernel that touched column 0, or a column past the block, would fail too.
  for (size_t k = 0; k < add.size(); ++k) y0[kN * kFirst + k] += add[k];
  return y0;
}

// Gradient with respect to the coefficients of Z(p,q) = C(n,p) X(n,q): H takes the place of X and
// G that of Z, which gives Y(n,p) += H(n,q,j,i) G(p,q,j,i), summed over q, j and i.
Outcome grad_first_index(int32_t d) {
  Env e(letters(d));
  e.rec("Y", "nM", false);
  e.rec("G", "pqji");
  e.rec("H", "nqji");
  const std::vector<double> y0 = e.get("Y").v;
  ten_gradient_block_first_index("G", "H", "Y", kN, kFirst, kCount, kCols, kBlocks, d);
  return {e.read("Y"), added_to_block(y0, e.sum("np", {{1.0, {e.f("H", "nqji"), e.f("G", "pqji")}}}))};
}

// Counterpart of the subtracting kernel, hence the factor -1. The updated columns are numbered by
// q, so four columns of Y change instead of three.
Outcome grad_first_transposed(int32_t d) {
  Env e(letters(d));
  e.rec("Y", "nM", false);
  e.rec("G", "pqji");  // (n, m, b, d) with n = p, m = q
  e.rec("H", "npji");
  const std::vector<double> y0 = e.get("Y").v;
  ten_gradient_block_first_index_transposed("G", "H", "Y", kN, kFirst, kCount, kCols, kBlocks, d);
  return {e.read("Y"), added_to_block(y0, e.sum("nq", {{-1.0, {e.f("H", "npji"), e.f("G", "pqji")}}}))};
}

// Sums over the first basis index n, which H and G share, and leaves l and p: Y(l,p) += H(n,l,j,i)
// G(n,p,j,i).
Outcome grad_second_index(int32_t d) {
  Env e(letters(d));
  e.rec("Y", "nM", false);
  e.rec("G", "npji");
  e.rec("H", "nlji");
  const std::vector<double> y0 = e.get("Y").v;
  ten_gradient_block_second_index("G", "H", "Y", kN, kFirst, kCount, kBlocks, d);
  return {e.read("Y"), added_to_block(y0, e.sum("lp", {{1.0, {e.f("H", "nlji"), e.f("G", "npji")}}}))};
}

// H is packed but the sum runs over its square, so an off-diagonal packed value contributes to two
// rows of Y, once as (n,v) and once as (v,n).
Outcome grad_packed_blockwise(int32_t d) {
  Env e(letters(d));
  e.rec("Y", "nM", false);
  e.rec("G", "vpji");
  e.rec("H", "Pji");
  expanded(e, "H", "nvji");
  const std::vector<double> y0 = e.get("Y").v;
  ten_gradient_packed_pair_index_blockwise("G", "H", "Y", kN, kFirst, kCount, kBlocks, d);
  return {e.read("Y"), added_to_block(y0, e.sum("np", {{1.0, {e.f("Hf", "nvji"), e.f("G", "vpji")}}}))};
}

// G keeps the block index before p, matching the target layout of the forward kernel in
// packed_general.
Outcome grad_packed_general(int32_t d, bool all_blocks) {
  const std::string b = all_blocks ? "k" : "j";
  Env e(letters(d));
  e.rec("Y", "nM", false);
  e.rec("G", "v" + b + "pi");
  e.rec("H", "P" + b + "i");
  expanded(e, "H", "nv" + b + "i");
  const std::vector<double> y0 = e.get("Y").v;
  if (all_blocks) ten_gradient_packed_pair_index("G", "H", "Y", kN, kFirst, kCount, d);
  else ten_gradient_packed_pair_index_general("G", "H", "Y", kN, kFirst, kBlocks, kCount, d);
  return {e.read("Y"), added_to_block(y0, e.sum("np", {{1.0, {e.f("Hf", "nv" + b + "i"), e.f("G", "v" + b + "pi")}}}))};
}

// Both records are packed in the pair, yet the sum runs over all 25 ordered pairs. Each of the 10
// off-diagonal values therefore counts twice and the 5 diagonal ones once, which a plain sum over
// P would miss.
Outcome grad_pair_record(int32_t d) {
  Env e(letters(d));
  e.rec("Y", "nM", false);
  e.rec("G", "Ppi");
  e.rec("H", "Pli");
  expanded(e, "G", "nvpi");
  expanded(e, "H", "nvli");
  const std::vector<double> y0 = e.get("Y").v;
  ten_gradient_pair_record_index("G", "H", "Y", kN, kFirst, kCount, d);
  return {e.read("Y"), added_to_block(y0, e.sum("lp", {{1.0, {e.f("Hf", "nvli"), e.f("Gf", "nvpi")}}}))};
}

// ------------------------------------------------------------ back-transformations
// acc 0 over a NaN-filled target (never read), acc 1 over random values.

Outcome back_first_index(int32_t d, int32_t acc) {
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("G", "pqji");
  // Without accumulation the target starts as NaN, so a kernel that scaled the old content by 0
  // instead of overwriting it would be caught.
  e.rec("H", "nqji", true, acc ? 0 : 2);
  const std::vector<double> h0 = e.get("H").v;
  coefficient_block(e, "Cb", kCount, "np");
  ten_backtransform_block_first_index("G", "H", "C", kN, kFirst, kCount, kCols, kBlocks, d, acc);
  return {e.read("H"), plus(acc, h0, e.sum("nqji", {{1.0, {e.f("Cb", "np"), e.f("G", "pqji")}}}))};
}

// This kernel has no acc switch: it subtracts from H in place, so H starts with ordinary values
// and h0 enters with factor 1.
Outcome back_subtract_transposed(int32_t d) {
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("G", "pqji");
  e.rec("H", "npji");
  const std::vector<double> h0 = e.get("H").v;
  coefficient_block(e, "Cq", kCols, "nq");
  ten_backsubtract_block_first_index_transposed("G", "H", "C", kN, kFirst, kCount, kCols, kBlocks, d);
  return {e.read("H"), plus(1.0, h0, e.sum("npji", {{-1.0, {e.f("Cq", "nq"), e.f("G", "pqji")}}}))};
}

// Reverses the roles of second_index: p is summed away and l comes back, H(n,l,j,i) = G(n,p,j,i)
// C(l,p), on top of the old H when acc is 1.
Outcome back_second_index(int32_t d, int32_t acc) {
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("G", "npji");
  e.rec("H", "nlji", true, acc ? 0 : 2);
  const std::vector<double> h0 = e.get("H").v;
  coefficient_block(e, "Cb", kCount, "lp");
  ten_backtransform_block_second_index("G", "H", "C", kN, kFirst, kCount, kBlocks, d, acc);
  return {e.read("H"), plus(acc, h0, e.sum("nlji", {{1.0, {e.f("G", "npji"), e.f("Cb", "lp")}}}))};
}

// The symmetric half-sums of the packed targets, as packed triangles.
Outcome back_packed_blockwise(int32_t d, int32_t acc) {
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("G", "npji");
  e.rec("H", "Pji", true, acc ? 0 : 2);
  const std::vector<double> h0 = e.get("H").v;
  coefficient_block(e, "Cb", kCount, "np");
  ten_backtransform_packed_pair_index_blockwise("G", "H", "C", kN, kFirst, kCount, kBlocks, d, acc);
  // Cb and G are each read under two sets of letters. Adding the product to its transpose, with
  // weight 0.5 each, makes every block symmetric, so the triangle kept by packed_of loses nothing.
  const std::vector<double> dense = e.sum(
      "nvji", {{0.5, {e.f("Cb", "np"), e.f("G", "vpji")}}, {0.5, {e.f("G", "npji"), e.f("Cb", "vp")}}});
  return {e.read("H"), plus(acc, h0, packed_of(dense))};
}

Outcome back_packed_general(int32_t d, int32_t acc, bool all_blocks) {
  const std::string b = all_blocks ? "k" : "j";
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("G", "n" + b + "pi");
  e.rec("H", "P" + b + "i", true, acc ? 0 : 2);
  const std::vector<double> h0 = e.get("H").v;
  coefficient_block(e, "Cb", kCount, "np");
  if (all_blocks) ten_backtransform_packed_pair_index("G", "H", "C", kN, kFirst, kCount, d, acc);
  else ten_backtransform_packed_pair_index_general("G", "H", "C", kN, kFirst, kBlocks, kCount, d, acc);
  const std::vector<double> dense =
      e.sum("nv" + b + "i", {{0.5, {e.f("G", "n" + b + "pi"), e.f("Cb", "vp")}},
                             {0.5, {e.f("Cb", "np"), e.f("G", "v" + b + "pi")}}});
  return {e.read("H"), plus(acc, h0, packed_of(dense))};
}

// The pair P is a spectator here, so no half-sum is needed: the result is the single product over
// p.
Outcome back_pair_record(int32_t d, int32_t acc) {
  Env e(letters(d));
  e.rec("C", "nM", false);
  e.rec("G", "Ppi");
  e.rec("H", "Pli", true, acc ? 0 : 2);
  const std::vector<double> h0 = e.get("H").v;
  coefficient_block(e, "Cb", kCount, "lp");
  ten_backtransform_pair_record_index("G", "H", "C", kN, kFirst, kCount, d, acc);
  return {e.read("H"), plus(acc, h0, e.sum("Pli", {{1.0, {e.f("G", "Ppi"), e.f("Cb", "lp")}}}))};
}

// ------------------------------------------------------------ one-particle blocks

Outcome into_columns() {
  Env e(letters(2));
  e.rec("Z", "nM", false);
  e.rec("X", "np", false);
  e.rec("D", "pq", false);  // its first p x p values are the density
  const std::vector<double> z0 = e.get("Z").v;
  // D as a p x p matrix: the first kCount*kCount values of "D".
  std::vector<double> dvals(e.get("D").v.begin(), e.get("D").v.begin() + kCount * kCount);
  if (run_state.master) rec_write("D", 0, dvals.data(), 8 * kCount * kCount);
  ten_multiply_into_columns("Z", "X", "D", 1.5, kN, kFirst + 1, kCount);
  // Only columns 2 to 4 are replaced and the rest must keep their old values. The new content
  // overwrites rather than adds.
  std::vector<double> want = z0;
  const std::vector<double>& x = e.get("X").v;
  for (int32_t p = 0; p < kCount; ++p)
    for (int32_t mu = 0; mu < kN; ++mu) {
      // Column p of the result is 1.5 times X times column p of the density, whose element (r, p)
      // sits at p * 3 + r.
      double s = 0.0;
      for (int32_t r = 0; r < kCount; ++r) s += x[r * kN + mu] * dvals[p * kCount + r];
      want[(kFirst + 1 + p) * kN + mu] = 1.5 * s;
    }
  return {e.read("Z"), want};
}

// Off-diagonal block (first1 != first2, m != n), beta 0 over NaN and beta 0.5.
Outcome matrix_block(double beta) {
  Env e(letters(2));
  e.rec("C", "nM", false);
  e.rec("D", "pq", false);  // m = 3 x n = 4
  e.rec("Z", "P", false, beta == 0.0 ? 2 : 0);
  const std::vector<double> z0 = e.get("Z").v;
  const std::vector<double>& c = e.get("C").v;
  const std::vector<double>& dm = e.get("D").v;
  // Orbital ranges 2 to 4 and 1 to 4 overlap but differ in start and length, so exchanged offsets
  // or counts would give another result.
  const int32_t f1 = 2, f2 = 1;
  ten_backtransform_matrix_block("Z", "C", "D", 0.8, beta, kN, f1, f2, kCount, kCols);
  // The factor 0.4 is half of the 0.8 passed to the kernel, shared between the product and its
  // transpose. The dense matrix is thus symmetric before it is packed.
  std::vector<double> dense(kN * kN, 0.0);
  for (int32_t mu = 0; mu < kN; ++mu)
    for (int32_t nu = 0; nu < kN; ++nu)
      for (int32_t p = 0; p < kCount; ++p)
        for (int32_t q = 0; q < kCols; ++q)
          dense[nu * kN + mu] += 0.4 * dm[q * kCount + p] *
                                 (c[(f1 + p) * kN + mu] * c[(f2 + q) * kN + nu] +
                                  c[(f2 + q) * kN + mu] * c[(f1 + p) * kN + nu]);
  return {e.read("Z"), plus(beta, z0, packed_of(dense))};
}

// ------------------------------------------------------------ packing

// (ij|kl) with the 8-fold symmetry, slice position l + j n + k n^2 of index i.
Outcome pack_roundtrip(int32_t n) {
  // Q counts pairs of pairs: n = 3 gives 6 pairs and 6 * 7 / 2 = 21 values, while n = 1 gives a
  // single one.
  Env e({{'a', n}, {'b', n}, {'c', n}, {'d', n}, {'Q', (n * (n + 1) / 2) * (n * (n + 1) / 2 + 1) / 2}});
  e.rec("A", "Q", false);
  e.rec("X", "abcd", true, 2);
  e.rec("Z", "Q", false, 2);
  ten_unpack_integrals_8fold("A", "X", n);
  ten_pack_integrals_8fold("Z", "X", n);
  std::vector<double> got = e.read("Z");
  // Every element of the unpacked record is its pair-of-pairs entry.
  const std::vector<double> x = e.read("X"), a = e.get("A").v;
  // Checks the unpacked form as well, since a round trip alone would hide an error made the same
  // way in both directions. For n = 3 and i, j, k, l = 2, 1, 1, 0 the pairs are 4 and 1, so the
  // entry is 10 + 1 = 11.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k)
      for (int32_t j = 0; j < n; ++j)
        for (int32_t l = 0; l < n; ++l)
          got.push_back(x[l + j * n + k * n * n + int64_t{i} * n * n * n] - a[tri(tri(i, j), tri(k, l))]);
  std::vector<double> want = a;
  // The appended entries are differences, so their expected value is 0.
  want.resize(got.size(), 0.0);
  return {got, want};
}

Outcome lower_triangle() {
  Env e({{'n', kN}, {'m', kN}, {'P', kPacked}});
  e.rec("X", "nm", false);
  e.rec("Z", "P", false, 2);
  e.rec("W", "nm", false, 2);
  ten_pack_lower_triangle("Z", "X", kN);
  ten_unpack_lower_triangle("Z", "W", kN);
  const std::vector<double>& x = e.get("X").v;
  std::vector<double> got = e.read("Z"), w = e.read("W"), want(kPacked);
  // X is not symmetric, so this fixes which triangle is read: the values x[r * N + s] with s <= r.
  for (int32_t r = 0; r < kN; ++r)
    for (int32_t s = 0; s <= r; ++s) want[tri(r, s)] = x[r * kN + s];
  for (int32_t r = 0; r < kN; ++r)
    for (int32_t s = 0; s < kN; ++s) {
      got.push_back(w[r * kN + s]);
      // Unpacking must fill both halves from that one triangle: (1, 3) and (3, 1) both expect
      // x[16].
      want.push_back(x[std::max(r, s) * kN + std::min(r, s)]);
    }
  return {got, want};
}

// ------------------------------------------------------------ doubles records and basis-function pairs
// N = 5, eight orbitals: Nc = 1; open shell No1 = 3 (j), No2 = 2 (i), Nv1 = 3
// (a), Nv2 = 2 (b); closed shell No = 2, Nv = 3 (j, i, a and b of those sizes).
constexpr int32_t kNc = 1;

// The closed-shell sizes make j equal to i and a equal to b, which the sums need when they read a
// record with a and b exchanged.
Extents pair_letters(bool open) {
  return {{'n', kN}, {'v', kN}, {'M', 8}, {'j', open ? 3 : 2}, {'i', 2}, {'a', 3}, {'b', open ? 2 : 3}};
}

// Columns from..from+count-1 of a coefficient record, for the reference.
Record& columns(Env& e, const std::string& name, const std::string& source, int32_t from, const std::string& idx) {
  Record& r = e.rec(name, idx, false);
  const std::vector<double>& c = e.get(source).v;
  // The record's own size decides how many columns are copied, so the letters in idx set the count
  // and from + count must stay within the source's 8 columns.
  std::copy(c.begin() + kN * from, c.begin() + kN * from + static_cast<int64_t>(r.v.size()), r.v.begin());
  return r;
}

// Turns both virtual indices into basis functions in one call. The virtual columns follow the core
// and occupied ones: they start at 1 + 3 = 4 in C1 and 1 + 2 = 3 in C2 for the open shell, and at
// 3 for the closed shell, where C1 serves both indices.
Outcome to_ao(bool open) {
  Env e(pair_letters(open));
  e.rec("C1", "nM", false);
  e.rec("C2", "nM", false);
  e.rec("X", "abji");
  e.rec("Z", "nvji", true, 2);
  const int32_t No1 = open ? 3 : 2, No2 = 2, Nv1 = 3, Nv2 = open ? 2 : 3;
  columns(e, "C1v", "C1", kNc + No1, "na");
  columns(e, "C2v", open ? "C2" : "C1", kNc + No2, "vb");
  if (open) ten_transform_vvoo_to_ao_open("X", "Z", "C1", "C2", kN, kNc, No1, No2, Nv1, Nv2);
  else ten_transform_vvoo_to_ao("X", "Z", "C1", kN, kNc, No1, Nv1);
  return {e.read("Z"), e.sum("nvji", {{1.0, {e.f("C1v", "na"), e.f("X", "abji"), e.f("C2v", "vb")}}})};
}

// The reverse direction, which adds to its target. Both directions take the virtual record first
// and the basis-function record second, so here the target Z is the first argument, whereas in
// to_ao it is the second.
Outcome from_ao(bool open) {
  Env e(pair_letters(open));
  e.rec("C1", "nM", false);
  e.rec("C2", "nM", false);
  e.rec("X", "nvji");
  e.rec("Z", "abji");
  const std::vector<double> z0 = e.get("Z").v;
  const int32_t No1 = open ? 3 : 2, No2 = 2, Nv1 = 3, Nv2 = open ? 2 : 3;
  columns(e, "C1v", "C1", kNc + No1, "na");
  columns(e, "C2v", open ? "C2" : "C1", kNc + No2, "vb");
  if (open) ten_transform_vvoo_from_ao_open("Z", "X", "C1", "C2", kN, kNc, No1, No2, Nv1, Nv2);
  else ten_transform_vvoo_from_ao("Z", "X", "C1", kN, kNc, No1, Nv1);
  return {e.read("Z"),
          plus(1.0, z0, e.sum("abji", {{1.0, {e.f("C1v", "na"), e.f("X", "nvji"), e.f("C2v", "vb")}}}))};
}

// W's virtual columns (from `from`) with `add` (N x count) added.
std::vector<double> added_from(std::vector<double> w, int32_t from, const std::vector<double>& add) {
  for (size_t k = 0; k < add.size(); ++k) w[kN * from + k] += add[k];
  return w;
}

Outcome contract_closed() {
  Env e(pair_letters(false));
  e.rec("C", "nM", false);
  e.rec("W", "nM", false);
  e.rec("X", "abji");
  e.rec("A", "nvji");
  const std::vector<double> w0 = e.get("W").v;
  columns(e, "Cv", "C", kNc + 2, "vb");
  // With the scale 0.7, the parts 2X and -X give the factors 1.4 and -0.7. The second pair of
  // terms reads A with n and v exchanged, because A is not symmetric in them, and all four go into
  // columns 3 to 5 of W.
  ten_contract_nnoo_vvoo_nv("X", "A", "C", "W", 0.7, kN, kNc, 2, 3);
  // X~(a,b) = 2X(a,b) - X(b,a); the second term uses X~(b,a).
  const std::vector<double> add =
      e.sum("na", {{1.4, {e.f("A", "nvji"), e.f("Cv", "vb"), e.f("X", "abji")}},
                   {-0.7, {e.f("A", "nvji"), e.f("Cv", "vb"), e.f("X", "baji")}},
                   {1.4, {e.f("A", "vnji"), e.f("Cv", "vb"), e.f("X", "baji")}},
                   {-0.7, {e.f("A", "vnji"), e.f("Cv", "vb"), e.f("X", "abji")}}});
  return {e.read("W"), added_from(w0, kNc + 2, add)};
}

// In the same-spin case C1 and W1 are passed for both spins and the closed-shell sizes apply; the
// mixed case uses separate records and the open-shell sizes.
Outcome contract_open(bool mixed) {
  Env e(pair_letters(mixed));
  e.rec("C1", "nM", false);
  e.rec("C2", "nM", false);
  e.rec("W1", "nM", false);
  e.rec("W2", "nM", false);
  e.rec("X", "abji");
  e.rec("A", "nvji");
  const std::vector<double> w1 = e.get("W1").v, w2 = e.get("W2").v;
  const int32_t No1 = mixed ? 3 : 2, No2 = 2, Nv1 = 3, Nv2 = mixed ? 2 : 3;
  const char* C2 = mixed ? "C2" : "C1";
  columns(e, "C1v", "C1", kNc + No1, "va");
  columns(e, "C2v", C2, kNc + No2, "vb");
  ten_contract_nnoo_vvoo_nv_open("X", "A", "C1", C2, "W1", mixed ? "W2" : "W1", 0.6, kN, kNc, No1, No2, Nv1, Nv2,
                                 mixed ? 1 : 0);
  const std::vector<double> first = e.sum("na", {{0.6, {e.f("A", "nvji"), e.f("C2v", "vb"), e.f("X", "abji")}}});
  if (!mixed) {
    // Both terms into W1 (b runs over the same virtual range as a); W2 untouched.
    const std::vector<double> second =
        e.sum("na", {{0.6, {e.f("A", "vnji"), e.f("C2v", "vb"), e.f("X", "baji")}}});
    // W1 and W2 are joined into one vector of 40 + 40 values, in the same order as in want, so
    // that a stray write to W2 shows up.
    std::vector<double> got = e.read("W1"), w2_now = e.read("W2");
    got.insert(got.end(), w2_now.begin(), w2_now.end());
    std::vector<double> want = added_from(added_from(w1, kNc + No1, first), kNc + No1, second);
    want.insert(want.end(), w2.begin(), w2.end());
    return {got, want};
  }
  // For mixed spins the second term sums over a with C1 and leaves b free, so it belongs to W2,
  // from column 3 on, while the first goes to W1 from column 4 on.
  const std::vector<double> second = e.sum("nb", {{0.6, {e.f("A", "vnji"), e.f("C1v", "va"), e.f("X", "abji")}}});
  std::vector<double> got = e.read("W1"), w2_now = e.read("W2");
  got.insert(got.end(), w2_now.begin(), w2_now.end());
  std::vector<double> want = added_from(w1, kNc + No1, first), want2 = added_from(w2, kNc + No2, second);
  want.insert(want.end(), want2.begin(), want2.end());
  return {got, want};
}

}  // namespace

// The table is built on the first call and the same object is returned afterwards. The lambdas put
// off all record and kernel work until a case is run; their arguments vary the outer extent d from
// 1 to 3 and choose the kernel variant.
const std::vector<KernelCase>& quarter_cases() {
  static const std::vector<KernelCase> cases = {
      {"q_packed_matrix", [] { return packed_matrix(); }},
      {"q_row_index", [] { return row_index(); }},
      {"q_diagonal", [] { return diagonal(); }},
      {"q_packed_general", [] { return packed_general(3, false); }},
      {"q_packed_pair_d2", [] { return packed_general(2, true); }},
      {"q_packed_blockwise", [] { return packed_blockwise(2); }},
      {"q_pair_record", [] { return pair_record(3); }},
      {"q_second_index", [] { return second_index(2); }},
      {"q_first_index", [] { return first_index(3, 0); }},
      {"q_first_index_d1", [] { return first_index(1, 0); }},
      {"q_first_antisym", [] { return first_index(2, -1); }},
      {"q_first_antisym_mode1", [] { return first_index(2, 1); }},
      {"q_subtract_transposed", [] { return subtract_transposed(3); }},
      {"q_grad_first_index", [] { return grad_first_index(3); }},
      {"q_grad_first_transposed", [] { return grad_first_transposed(2); }},
      {"q_grad_second_index", [] { return grad_second_index(2); }},
      {"q_grad_packed_blockwise", [] { return grad_packed_blockwise(3); }},
      {"q_grad_packed_general", [] { return grad_packed_general(2, false); }},
      {"q_grad_packed_pair", [] { return grad_packed_general(3, true); }},
      {"q_grad_pair_record", [] { return grad_pair_record(2); }},
      {"q_back_first_index", [] { return back_first_index(3, 0); }},
      {"q_back_first_index_acc", [] { return back_first_index(2, 1); }},
      {"q_back_subtract_transposed", [] { return back_subtract_transposed(2); }},
      {"q_back_second_index", [] { return back_second_index(2, 0); }},
      {"q_back_second_index_acc", [] { return back_second_index(3, 1); }},
      {"q_back_packed_blockwise", [] { return back_packed_blockwise(3, 0); }},
      {"q_back_packed_blockwise_acc", [] { return back_packed_blockwise(2, 1); }},
      {"q_back_packed_general", [] { return back_packed_general(2, 0, false); }},
      {"q_back_packed_pair_acc", [] { return back_packed_general(3, 1, true); }},
      {"q_back_pair_record", [] { return back_pair_record(2, 0); }},
      {"q_back_pair_record_acc", [] { return back_pair_record(3, 1); }},
      {"q_into_columns", [] { return into_columns(); }},
      {"q_matrix_block", [] { return matrix_block(0.0); }},
      {"q_matrix_block_beta", [] { return matrix_block(0.5); }},
      {"q_pack_8fold_n1", [] { return pack_roundtrip(1); }},
      {"q_pack_8fold_n3", [] { return pack_roundtrip(3); }},
      {"q_lower_triangle", [] { return lower_triangle(); }},
      {"q_vvoo_to_ao", [] { return to_ao(false); }},
      {"q_vvoo_to_ao_open", [] { return to_ao(true); }},
      {"q_vvoo_from_ao", [] { return from_ao(false); }},
      {"q_vvoo_from_ao_open", [] { return from_ao(true); }},
      {"q_nnoo_vvoo_nv", [] { return contract_closed(); }},
      {"q_nnoo_vvoo_nv_same_spin", [] { return contract_open(false); }},
      {"q_nnoo_vvoo_nv_mixed", [] { return contract_open(true); }},
  };
  return cases;
}

}  // namespace kelvane::tensor_test
