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


// ---- the angular-momentum members ------------------------------------------
// Their blocks are signed sums of products. A set is named by its derivative
// orders (a on A, b on B) on one axis, slot 4a + b; a term is one signed
// product with one slot per axis. The terms of a derivative of a quantity
// follow from the quantity's terms by raising, on the differentiated axis,
// the order on A or B by one.

struct Term {
  int8_t x, y, z;  // set slots (4a + b)
  int8_t block;
  double sign;
};

constexpr int kSlots = 16;
constexpr int kMaxTerms = 96;

struct TermTable {
  Term terms[kMaxTerms];
  int count = 0;
  void add(const Term& t) { terms[count++] = t; }
};

// The quantities Q0 .. Q4 as term lists (block = quantity number).
void quantity_terms(TermTable& q) {
  constexpr int8_t b = 0, A = 4, B = 1, AB = 5;
  q.add({b, b, b, 0, 1.0});
  q.add({AB, b, b, 1, 1.0});
  q.add({b, AB, b, 1, 1.0});
  q.add({b, b, AB, 1, 1.0});
  q.add({A, B, b, 2, 1.0});
  q.add({B, A, b, 2, -1.0});
  q.add({b, A, B, 3, 1.0});
  q.add({b, B, A, 3, -1.0});
  q.add({B, b, A, 4, 1.0});
  q.add({A, b, B, 4, -1.0});
}

// Coordinate d (0-2 A x, y, z; 3-5 B x, y, z) applied to a term.
Term differentiate(Term t, int d) {
  const int8_t step = d < 3 ? 4 : 1;
  int8_t* slot = d % 3 == 0 ? &t.x : d % 3 == 1 ? &t.y : &t.z;
  *slot = static_cast<int8_t>(*slot + step);
  return t;
}

// The 21 coordinate pairs of the second derivatives, in block order.
constexpr int8_t kHessPairs[21][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 3},
                                      {3, 4}, {4, 4}, {3, 5}, {4, 5}, {5, 5}, {0, 3}, {1, 3},
                                      {2, 3}, {0, 4}, {1, 4}, {2, 4}, {0, 5}, {1, 5}, {2, 5}};

// Terms of the five quantities (Q), of their first derivatives (block
// 6 q + d) and of the second derivatives of Q0 and Q1 (block 21 q + k).
const TermTable& angmom_terms(int order) {
  static const TermTable* tables = [] {
    static TermTable t[3];
    TermTable q;
    quantity_terms(q);
    for (int k = 0; k < q.count; ++k) t[0].add(q.terms[k]);
    for (int k = 0; k < q.count; ++k)
      for (int d = 0; d < 6; ++d) {
        Term r = differentiate(q.terms[k], d);
        r.block = static_cast<int8_t>(6 * q.terms[k].block + d);
        t[1].add(r);
      }
    for (int k = 0; k < q.count && q.terms[k].block < 2; ++k)
      for (int h = 0; h < 21; ++h) {
        Term r = differentiate(differentiate(q.terms[k], kHessPairs[h][0]), kHessPairs[h][1]);
        r.block = static_cast<int8_t>(21 * q.terms[k].block + h);
        t[2].add(r);
      }
    return t;
  }();
  return tables[order];
}

// out[block size + map[t,u,v]] += sign X[t] Y[u] Z[v] over the terms whose
// block is below nblocks (terms of one table are ordered by block within
// each quantity, so the sums keep the written order of every block).
void assemble_terms(double* out, const double* const* xs, const double* const* ys, const double* const* zs,
                    const TermTable& table, int nblocks, const int32_t* map, int imax, int jmax, int kmax, int size,
                    int raise_by) {
  vec_fill(out, 0.0, static_cast<int64_t>(nblocks) * size);
  Term terms[kMaxTerms];
  int n = 0;
  for (int k = 0; k < table.count; ++k)
    if (table.terms[k].block < nblocks) terms[n++] = table.terms[k];
  const int tmax = imax + raise_by, umax = jmax + raise_by, vmax = kmax + raise_by;
  const int total = imax + jmax + kmax + raise_by;
  double xy[kMaxTerms];
  const double* zk[kMaxTerms];
  double* ok[kMaxTerms];
  for (int k = 0; k < n; ++k) {
    zk[k] = zs[terms[k].z];
    ok[k] = out + static_cast<int64_t>(terms[k].block) * size;
  }
  for (int t = 0; t <= tmax && t <= total; ++t) {
    for (int u = 0; u <= umax && t + u <= total; ++u) {
      for (int k = 0; k < n; ++k) xy[k] = terms[k].sign * xs[terms[k].x][t] * ys[terms[k].y][u];
      const int vtop = std::min(vmax, total - t - u);
      const int32_t* m = map + t + kMapStrideU * u;
      for (int v = 0; v <= vtop; ++v) {
        const int c = m[kMapStrideV * v];
        for (int k = 0; k < n; ++k) ok[k][c] += xy[k] * zk[k][v];
      }
    }
  }
}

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

void prim_assemble_products_angmom(double* out, const double* base_x, const double* base_y, const double* base_z,
                                   const double* a_x, const double* a_y, const double* a_z, const double* b_x,
                                   const double* b_y, const double* b_z, const double* ab_x, const double* ab_y,
                                   const double* ab_z, int imax, int jmax, int kmax, const int32_t* map, int size) {
  const double* xs[kSlots] = {base_x, b_x, nullptr, nullptr, a_x, ab_x};
  const double* ys[kSlots] = {base_y, b_y, nullptr, nullptr, a_y, ab_y};
  const double* zs[kSlots] = {base_z, b_z, nullptr, nullptr, a_z, ab_z};
  assemble_terms(out, xs, ys, zs, angmom_terms(0), a_x == nullptr ? 2 : 5, map, imax, jmax, kmax, size, 2);
}

void prim_assemble_products_angmom_grad(double* out, const double* base_x, const double* base_y,
                                        const double* base_z, const double* a_x, const double* a_y, const double* a_z,
                                        const double* b_x, const double* b_y, const double* b_z, const double* aa_x,
                                        const double* aa_y, const double* aa_z, const double* ab_x,
                                        const double* ab_y, const double* ab_z, const double* bb_x,
                                        const double* bb_y, const double* bb_z, const double* aab_x,
                                        const double* aab_y, const double* aab_z, const double* abb_x,
                                        const double* abb_y, const double* abb_z, int imax, int jmax, int kmax,
                                        const int32_t* map, int size) {
  // slots 4a + b: base 0, B 1, BB 2, A 4, AB 5, ABB 6, AA 8, AAB 9
  const double* xs[kSlots] = {base_x, b_x, bb_x, nullptr, a_x, ab_x, abb_x, nullptr, aa_x, aab_x};
  const double* ys[kSlots] = {base_y, b_y, bb_y, nullptr, a_y, ab_y, abb_y, nullptr, aa_y, aab_y};
  const double* zs[kSlots] = {base_z, b_z, bb_z, nullptr, a_z, ab_z, abb_z, nullptr, aa_z, aab_z};
  assemble_terms(out, xs, ys, zs, angmom_terms(1), aa_x == nullptr ? 12 : 30, map, imax, jmax, kmax, size, 3);
  if (aa_x == nullptr) vec_fill(out + 12 * static_cast<int64_t>(size), 0.0, 18 * static_cast<int64_t>(size));
}

void prim_assemble_products_angmom_hess(double* out, const double* base_x, const double* base_y,
                                        const double* base_z, const double* a_x, const double* a_y, const double* a_z,
                                        const double* b_x, const double* b_y, const double* b_z, const double* aa_x,
                                        const double* aa_y, const double* aa_z, const double* ab_x,
                                        const double* ab_y, const double* ab_z, const double* bb_x,
                                        const double* bb_y, const double* bb_z, const double* aab_x,
                                        const double* aab_y, const double* aab_z, const double* abb_x,
                                        const double* abb_y, const double* abb_z, const double* aaab_x,
                                        const double* aaab_y, const double* aaab_z, const double* aabb_x,
                                        const double* aabb_y, const double* aabb_z, const double* abbb_x,
                                        const double* abbb_y, const double* abbb_z, int imax, int jmax, int kmax,
                                        const int32_t* map, int size) {
  // slots 4a + b: base 0, B 1, BB 2, A 4, AB 5, ABB 6, ABBB 7, AA 8, AAB 9,
  // AABB 10, AAAB 13
  const double* xs[kSlots] = {base_x, b_x, bb_x, nullptr, a_x,  ab_x,    abb_x,   abbb_x,
                              aa_x,   aab_x, aabb_x, nullptr, nullptr, aaab_x, nullptr, nullptr};
  const double* ys[kSlots] = {base_y, b_y, bb_y, nullptr, a_y,  ab_y,    abb_y,   abbb_y,
                              aa_y,   aab_y, aabb_y, nullptr, nullptr, aaab_y, nullptr, nullptr};
  const double* zs[kSlots] = {base_z, b_z, bb_z, nullptr, a_z,  ab_z,    abb_z,   abbb_z,
                              aa_z,   aab_z, aabb_z, nullptr, nullptr, aaab_z, nullptr, nullptr};
  assemble_terms(out, xs, ys, zs, angmom_terms(2), 42, map, imax, jmax, kmax, size, 4);
}

}  // namespace kelvane

// ---- the magnetic members ----------------------------------------------------
// Their blocks are weighted sums of products of one entry per axis, taken
// from the caller's sets or from per-axis combinations of them formed first
// (a coordinate factor about the origin, sums of derivative sets); the
// weights carry the centres.

namespace kelvane {

namespace {

constexpr int kAxisLength = 24;  // entries 0 .. 22 of a one-dimensional vector
constexpr int kTensorSlots = 10;

// A term with the set slot `slots[a]` on axis a.
Term term_of(const int8_t* slots, int block, double weight) {
  return {slots[0], slots[1], slots[2], static_cast<int8_t>(block), weight};
}

}  // namespace

void prim_assemble_products_cross_moment(double* out, const double* base_x, const double* base_y,
                                         const double* base_z, const double* raised_a_x, const double* raised_a_y,
                                         const double* raised_a_z, const int32_t* map, const double* C,
                                         const double* D, int imax, int jmax, int kmax, int size) {
  const double* base[3] = {base_x, base_y, base_z};
  const double* raised[3] = {raised_a_x, raised_a_y, raised_a_z};
  const int ext[3] = {imax, jmax, kmax};
  const double R[3] = {D[0] - C[0], D[1] - C[1], D[2] - C[2]};
  double w[3][kAxisLength];  // the coordinate about the origin times the product
  for (int a = 0; a < 3; ++a)
    for (int t = 0; t <= ext[a] + 1; ++t) w[a][t] = C[a] * base[a][t] + raised[a][t];
  const double* xs[2] = {base_x, w[0]};
  const double* ys[2] = {base_y, w[1]};
  const double* zs[2] = {base_z, w[2]};
  TermTable table;
  constexpr int8_t b = 0, W = 1;
  table.add({b, b, W, 0, R[1]});
  table.add({b, W, b, 0, -R[2]});
  table.add({W, b, b, 1, R[2]});
  table.add({b, b, W, 1, -R[0]});
  table.add({b, W, b, 2, R[0]});
  table.add({W, b, b, 2, -R[1]});
  assemble_terms(out, xs, ys, zs, table, 3, map, imax, jmax, kmax, size, 1);
}

void prim_assemble_products_cross(double* out, const double* base_x, const double* base_y, const double* base_z,
                                  const double* a_x, const double* a_y, const double* a_z, const double* b_x,
                                  const double* b_y, const double* b_z, const int32_t* map, int imax, int jmax,
                                  int kmax, int size) {
  static const TermTable table = [] {
    TermTable t;
    constexpr int8_t b = 0, A = 1, B = 2;
    t.add({b, A, B, 0, 1.0});
    t.add({b, B, A, 0, -1.0});
    t.add({B, b, A, 1, 1.0});
    t.add({A, b, B, 1, -1.0});
    t.add({A, B, b, 2, 1.0});
    t.add({B, A, b, 2, -1.0});
    return t;
  }();
  const double* xs[3] = {base_x, a_x, b_x};
  const double* ys[3] = {base_y, a_y, b_y};
  const double* zs[3] = {base_z, a_z, b_z};
  assemble_terms(out, xs, ys, zs, table, 3, map, imax, jmax, kmax, size, 2);
}

void prim_assemble_products_tensor(double* out, const double* base_x, const double* base_y, const double* base_z,
                                   const double* a_x, const double* a_y, const double* a_z, const double* b_x,
                                   const double* b_y, const double* b_z, const double* raised_a_x,
                                   const double* raised_a_y, const double* raised_a_z, const double* raised_b_x,
                                   const double* raised_b_y, const double* raised_b_z, const double* a_raised_a_x,
                                   const double* a_raised_a_y, const double* a_raised_a_z,
                                   const double* a_raised_b_x, const double* a_raised_b_y,
                                   const double* a_raised_b_z, const double* b_raised_a_x,
                                   const double* b_raised_a_y, const double* b_raised_a_z,
                                   const double* b_raised_b_x, const double* b_raised_b_y,
                                   const double* b_raised_b_z, const int32_t* map, const double* C, const double* D,
                                   int imax, int jmax, int kmax, int size) {
  const double* S[9][3] = {{base_x, base_y, base_z},
                           {a_x, a_y, a_z},
                           {b_x, b_y, b_z},
                           {raised_a_x, raised_a_y, raised_a_z},
                           {raised_b_x, raised_b_y, raised_b_z},
                           {a_raised_a_x, a_raised_a_y, a_raised_a_z},
                           {a_raised_b_x, a_raised_b_y, a_raised_b_z},
                           {b_raised_a_x, b_raised_a_y, b_raised_a_z},
                           {b_raised_b_x, b_raised_b_y, b_raised_b_z}};
  const int ext[3] = {imax, jmax, kmax};
  const double R[3] = {D[0] - C[0], D[1] - C[1], D[2] - C[2]};
  // per axis: b, s = A + B, e = raised-a + raised-b, q = the four raised
  // derivatives, r = coordinate times the product, f and g its A- and
  // B-derivatives, d = A - B, then the A and B sets themselves
  enum : int8_t { b = 0, s = 1, e = 2, q = 3, r = 4, f = 5, g = 6, d = 7, SA = 8, SB = 9 };
  double v[3][8][kAxisLength];
  const double* slots[3][kTensorSlots];
  for (int a = 0; a < 3; ++a) {
    for (int t = 0; t <= ext[a] + 3; ++t) {
      const double S0 = S[0][a][t], S1 = S[1][a][t], S2 = S[2][a][t];
      v[a][s][t] = S1 + S2;
      v[a][e][t] = S[3][a][t] + S[4][a][t];
      v[a][q][t] = S[5][a][t] + S[6][a][t] + S[7][a][t] + S[8][a][t];
      v[a][r][t] = S[3][a][t] + C[a] * S0;
      v[a][f][t] = S[6][a][t] + D[a] * S1;
      v[a][g][t] = S[7][a][t] + C[a] * S2;
      v[a][d][t] = S1 - S2;
    }
    slots[a][b] = S[0][a];
    for (int k = s; k <= d; ++k) slots[a][k] = v[a][k];
    slots[a][SA] = S[1][a];
    slots[a][SB] = S[2][a];
  }
  TermTable table;
  // first part
  for (int m = 0; m < 3; ++m)
    for (int n = 0; n < 3; ++n) {
      if (m != n) {
        int8_t x[3];
        x[m] = s;
        x[n] = e;
        x[3 - m - n] = b;
        table.add(term_of(x, 3 * m + n, -1.0));
        continue;
      }
      const int k = (m + 1) % 3, l = (m + 2) % 3;
      int8_t x[3];
      x[m] = b;
      x[k] = q;
      x[l] = b;
      table.add(term_of(x, 3 * m + m, 1.0));
      x[k] = b;
      x[l] = q;
      table.add(term_of(x, 3 * m + m, 1.0));
    }
  // second part: column n decreases by V^n x R
  for (int n = 0; n < 3; ++n) {
    Term V[3][3];  // up to three terms per component of V^n (block unset)
    int count[3] = {0, 0, 0};
    {
      const int k = (n + 1) % 3, l = (n + 2) % 3;
      int8_t x[3];
      x[n] = r;
      x[k] = SA;
      x[l] = SB;
      V[n][count[n]++] = term_of(x, 0, 2.0);
      x[k] = SB;
      x[l] = SA;
      V[n][count[n]++] = term_of(x, 0, -2.0);
    }
    for (int k = 0; k < 3; ++k) {
      if (k == n) continue;
      const int l = 3 - n - k;
      const double eps = (k == (n + 1) % 3) ? 1.0 : -1.0;
      int8_t x[3];
      x[n] = b;
      x[k] = f;
      x[l] = SB;
      V[k][count[k]++] = term_of(x, 0, 2 * eps);
      x[k] = g;
      x[l] = SA;
      V[k][count[k]++] = term_of(x, 0, -2 * eps);
      x[k] = b;
      x[l] = d;
      V[k][count[k]++] = term_of(x, 0, eps);
    }
    for (int m = 0; m < 3; ++m) {
      const int m1 = (m + 1) % 3, m2 = (m + 2) % 3;
      for (int j = 0; j < count[m1]; ++j) {
        Term t = V[m1][j];
        t.block = static_cast<int8_t>(3 * m + n);
        t.sign *= -R[m2];
        table.add(t);
      }
      for (int j = 0; j < count[m2]; ++j) {
        Term t = V[m2][j];
        t.block = static_cast<int8_t>(3 * m + n);
        t.sign *= R[m1];
        table.add(t);
      }
    }
  }
  assemble_terms(out, slots[0], slots[1], slots[2], table, 9, map, imax, jmax, kmax, size, 3);
  vec_scale(out, 0.25, 9 * static_cast<int64_t>(size));
}

}  // namespace kelvane
