// Three-dimensional Hermite coefficient blocks of one pair of Cartesian
// components. Every block of the members here is a product of one entry per
// axis, each taken from one of the caller's sets (base, A, B, AA, BB, AB); a
// member is therefore fixed by its list of per-block set choices and its
// raise. The x-y part of each product is formed once per (t, u) and the
// innermost loop runs over v, advancing the map index by 529.
#include "integrals/primitives/product_assembly.h"

#include <algorithm>

#include "linalg/vector.h"

namespace kelvane {

namespace {

constexpr int kMapStrideU = 23;
constexpr int kMapStrideV = 529;
constexpr int kMaxSets = 6;
constexpr int kMaxBlocks = 21;

// Set numbers in the per-block choices.
enum : int8_t { kBase = 0, kA = 1, kB = 2, kAA = 3, kBB = 4, kAB = 5 };

struct BlockChoice {
  int8_t x, y, z;  // set taken on each axis
};

// out[k size + map[t,u,v]] += X_k[t] Y_k[u] Z_k[v] for the visited triples;
// box = true visits the whole box without the total-order test.
void assemble_blocks(double* out, const double* const* xs, const double* const* ys, const double* const* zs,
                     const BlockChoice* blocks, int nblocks, const int32_t* map, int imax, int jmax, int kmax,
                     int size, int raise, bool box) {
  vec_fill(out, 0.0, static_cast<int64_t>(nblocks) * size);
  const int tmax = imax + raise, umax = jmax + raise, vmax = kmax + raise;
  const int total = box ? tmax + umax + vmax : imax + jmax + kmax + raise;
  double xy[kMaxBlocks];
  const double* zk[kMaxBlocks];
  double* ok[kMaxBlocks];
  for (int k = 0; k < nblocks; ++k) {
    zk[k] = zs[blocks[k].z];
    ok[k] = out + static_cast<int64_t>(k) * size;
  }
  for (int t = 0; t <= tmax && t <= total; ++t) {
    for (int u = 0; u <= umax && t + u <= total; ++u) {
      for (int k = 0; k < nblocks; ++k) xy[k] = xs[blocks[k].x][t] * ys[blocks[k].y][u];
      const int vtop = std::min(vmax, total - t - u);
      const int32_t* m = map + t + kMapStrideU * u;
      for (int v = 0; v <= vtop; ++v) {
        const int c = m[kMapStrideV * v];
        for (int k = 0; k < nblocks; ++k) ok[k][c] += xy[k] * zk[k][v];
      }
    }
  }
}

constexpr BlockChoice kGradBlocks[6] = {
    {kA, kBase, kBase}, {kBase, kA, kBase}, {kBase, kBase, kA},
    {kB, kBase, kBase}, {kBase, kB, kBase}, {kBase, kBase, kB},
};

// Second derivatives: A-A and B-B packed (xx, xy, yy, xz, yz, zz), then A-B
// with the B coordinate outer and the A coordinate inner.
constexpr BlockChoice kHessBlocks[21] = {
    {kAA, kBase, kBase}, {kA, kA, kBase},    {kBase, kAA, kBase},
    {kA, kBase, kA},     {kBase, kA, kA},    {kBase, kBase, kAA},
    {kBB, kBase, kBase}, {kB, kB, kBase},    {kBase, kBB, kBase},
    {kB, kBase, kB},     {kBase, kB, kB},    {kBase, kBase, kBB},
    {kAB, kBase, kBase}, {kB, kA, kBase},    {kB, kBase, kA},
    {kA, kB, kBase},     {kBase, kAB, kBase}, {kBase, kB, kA},
    {kA, kBase, kB},     {kBase, kA, kB},    {kBase, kBase, kAB},
};

}  // namespace

void prim_assemble_products(double* out, const double* x, const double* y, const double* z, const int32_t* map,
                            int imax, int jmax, int kmax, int size) {
  static constexpr BlockChoice block = {kBase, kBase, kBase};
  const double* xs[1] = {x};
  const double* ys[1] = {y};
  const double* zs[1] = {z};
  assemble_blocks(out, xs, ys, zs, &block, 1, map, imax, jmax, kmax, size, 0, true);
}

void prim_assemble_products_grad(double* out, const double* base_x, const double* base_y, const double* base_z,
                                 const double* a_x, const double* a_y, const double* a_z, const double* b_x,
                                 const double* b_y, const double* b_z, const int32_t* map, int imax, int jmax,
                                 int kmax, int size) {
  const double* xs[3] = {base_x, a_x, b_x};
  const double* ys[3] = {base_y, a_y, b_y};
  const double* zs[3] = {base_z, a_z, b_z};
  assemble_blocks(out, xs, ys, zs, kGradBlocks, 6, map, imax, jmax, kmax, size, 1, false);
}

void prim_assemble_products_hess(double* out, const double* base_x, const double* base_y, const double* base_z,
                                 const double* a_x, const double* a_y, const double* a_z, const double* b_x,
                                 const double* b_y, const double* b_z, const double* aa_x, const double* aa_y,
                                 const double* aa_z, const double* bb_x, const double* bb_y, const double* bb_z,
                                 const double* ab_x, const double* ab_y, const double* ab_z, const int32_t* map,
                                 int imax, int jmax, int kmax, int size) {
  const double* xs[kMaxSets] = {base_x, a_x, b_x, aa_x, bb_x, ab_x};
  const double* ys[kMaxSets] = {base_y, a_y, b_y, aa_y, bb_y, ab_y};
  const double* zs[kMaxSets] = {base_z, a_z, b_z, aa_z, bb_z, ab_z};
  assemble_blocks(out, xs, ys, zs, kHessBlocks, 21, map, imax, jmax, kmax, size, 2, false);
}

}  // namespace kelvane
