// Coulomb, exchange, one-centre, three-body and coupling builds over the QM
// model's two-electron lists. Every class is copied out as its dense block
// (eri_lists.h) and contracted with the density blocks of its index ranges;
// the rules below follow from the index symmetry each class stands for.
#include "qmmodel/eri_builds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/vector.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/hessian_blocks.h"
#include "qmmodel/packed_tensor.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Contracts packed two-electron integral lists with packed symmetric densities to add Coulomb,
// exchange and coupling matrices, and turns densities into per-integral weights for energies and
// second derivatives. A Walk lists one region's classes, and each is copied out as a dense
// four-index block for a class kernel, which gathers density blocks, contracts them and scatters
// the result. Region 2 follows region 1 in a list, so region functions return a length by which
// callers step forward. In derivative builds qm_walk_eri_derivatives calls a sink per class, which
// feeds the same kernels or dots the block with a pair density.
inline int64_t tri(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Widest of the 2n ranges, set 1 first (offsets[0..n]) and set 2 behind it. With n = 2 and offsets
// 0, 4, 5, 10, 10 the widths are 4, 1, 5, 0 and the result is 5. The floor of 1 keeps the scratch
// sizes nonzero when the ranges are empty.
int32_t largest_range(const int32_t* offsets, int32_t n) {
  int32_t h = 1;
  for (int32_t a = 0; a < 2 * n; ++a) h = std::max(h, offsets[a + 1] - offsets[a]);
  return h;
}

// The classes of one region and the scratch the contractions need (the
// largest dense block, two pair vectors and a few square blocks), one pool
// block per build.
struct Walk {
  // classes, dense and work point into block, and the destructor releases block alone. A copied
  // Walk would release it twice, so pass it by reference as expand does.
  QmEriClassEntry* classes = nullptr;
  int64_t count = 0;
  double* dense = nullptr;
  // coulomb_class uses the most of it, four parts of h^2: two density blocks and two result
  // vectors.
  double* work = nullptr;  // 6 h^2 ... pair-sized vectors and blocks
  int32_t h = 1;
  void* block = nullptr;

  Walk(const int32_t* offsets, int32_t n, int32_t region, int32_t level) {
    // Two passes: with a null output the call gives the number of classes, setup sizes the block
    // from it, and the second call fills the entries. count has to be set before setup runs.
    count = qm_list_eri_classes(nullptr, offsets, n, region, level);
    setup(offsets, n);
    qm_list_eri_classes(classes, offsets, n, region, level);
  }
  // A list given by the caller (one-centre regions).
  Walk(QmEriClassEntry* given, int64_t number, const int32_t* offsets, int32_t n) : count(number) {
    // setup reads count, which the initialiser has already set. The entries are copied into the
    // block, so the caller's array is not needed after this constructor.
    setup(offsets, n);
    std::copy(given, given + number, classes);
  }
  void setup(const int32_t* offsets, int32_t n) {
    h = largest_range(offsets, n);
    const int64_t h2 = int64_t{h} * h;
    // Rounded up to a multiple of 64 bytes, which keeps the doubles behind the entries aligned
    // relative to the block start: 100 bytes of entries reserve (100 + 63) / 64 * 64 = 128. An
    // empty list still gets room for one entry.
    const int64_t entries = (std::max<int64_t>(count, 1) * static_cast<int64_t>(sizeof(QmEriClassEntry)) + 63) / 64 * 64;
    char* p = mem_take<char>(entries + static_cast<int64_t>(sizeof(double)) * (h2 * h2 + 6 * h2));
    block = p;
    classes = reinterpret_cast<QmEriClassEntry*>(p);
    dense = reinterpret_cast<double*>(p + entries);
    work = dense + h2 * h2;
  }
  ~Walk() { mem_release(block); }
  // Number of doubles the region takes up in the list, read from the end of the last class, so the
  // last entry must also be the last one stored. Classes that run skips are included, which makes
  // list + length() the start of the next region.
  int64_t length() const { return count > 0 ? classes[count - 1].position + classes[count - 1].size : 0; }

  template <class Body>
  int64_t run(const double* list, const int32_t* offsets, int32_t n, Body body) {
    for (int64_t k = 0; k < count; ++k) {
      QmEriDenseView v;
      // Empty views have to be dropped here. An empty range has the same start as the range after
      // it, and scatter and exchange_class compare starts to tell whether two ranges are the same.
      if (!qm_eri_class_view(&v, classes[k], offsets, n) || v.size() == 0) continue;
      // The final 1 copies from the list into dense; 0 copies the other way, as
      // pair_density_region does, hence the non-const parameter and the cast. dense is reused for
      // the next class, so body must be done with it on return.
      qm_copy_eri_class(const_cast<double*>(list) + classes[k].position, dense, classes[k], v, 1);
      body(dense, v);
    }
    return length();
  }
};

// D block over ranges (x, y): out[a][b] = D(sx + a, sy + b).
void gather(double* out, const double* D, int32_t sx, int32_t nx, int32_t sy, int32_t ny) {
  // Writes the full block with row stride ny. On one range D_ab and D_ba are both filled from the
  // same packed entry, which lets the kernels sum over whole pairs without extra weights.
  for (int32_t a = 0; a < nx; ++a)
    for (int32_t b = 0; b < ny; ++b) out[a * ny + b] = D[tri(sx + a, sy + b)];
}

// Adds a block over ranges (x, y) to the packed F: a block on one range adds
// its lower triangle (symmetric blocks), or C + C^T when sym_add is set.
void scatter(double* F, const double* C, double x, int32_t sx, int32_t nx, int32_t sy, int32_t ny, bool sym_add) {
  if (sx == sy) {
    for (int32_t a = 0; a < nx; ++a) {
      // Row sx + a is contiguous in the packed triangle, so f[b] is F(sx + a, sx + b) for b <= a.
      // With sym_add the diagonal receives 2 C_aa, as the sum of C and its transpose demands.
      double* f = F + tri(sx + a, sx);
      for (int32_t b = 0; b <= a; ++b) f[b] += x * (sym_add ? C[a * nx + b] + C[b * nx + a] : C[a * nx + b]);
    }
    return;
  }
  // On two different ranges each block element has a packed slot of its own, which stands for F_xy
  // and F_yx together. tri orders the indices, so either range may come first.
  for (int32_t a = 0; a < nx; ++a)
    for (int32_t b = 0; b < ny; ++b) F[tri(sx + a, sy + b)] += x * C[a * ny + b];
}

// Coulomb of one class: the block as a (c0 c1) x (c2 c3) matrix.
void coulomb_class(double* F, const double* D, const double* T, const QmEriDenseView& v, double* work, int32_t h) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t rows = int64_t{c[0]} * c[1], cols = int64_t{c[2]} * c[3], h2 = int64_t{h} * h;
  double *d1 = work, *d2 = work + h2, *v1 = work + 2 * h2, *v2 = work + 3 * h2;
  gather(d1, D, s[0], c[0], s[1], c[1]);
  // A product pair is held in one order, so its density counts twice, as D_ab + D_ba; a pair on
  // one range has both orders in the full block. A class (ii|ij) with a product second pair has f1
  // = 1 and f2 = 2.
  const double f1 = v.product1 ? 2.0 : 1.0, f2 = v.product2 ? 2.0 : 1.0;
  // In a self class the two pairs coincide and the block is symmetric, so one matrix-vector
  // product is the whole contribution. Adding the transposed product as below would count it
  // twice.
  if (v.self) {
    for (int64_t r = 0; r < rows; ++r) {
      const double* t = T + r * cols;
      double sum = 0.0;
      for (int64_t q = 0; q < cols; ++q) sum += t[q] * d1[q];
      v1[r] = sum;
    }
    scatter(F, v1, f1, s[0], c[0], s[1], c[1], false);
    return;
  }
  gather(d2, D, s[2], c[2], s[3], c[3]);
  std::fill(v2, v2 + cols, 0.0);
  // One pass over T gives both products, v1 = T d2 for the first pair and v2 = T^T d1 for the
  // second. A weight belongs to the density that was summed, so v1 is scattered with f2 and v2
  // with f1.
  for (int64_t r = 0; r < rows; ++r) {
    const double* t = T + r * cols;
    const double w = d1[r];
    double sum = 0.0;
    for (int64_t q = 0; q < cols; ++q) {
      sum += t[q] * d2[q];
      v2[q] += w * t[q];
    }
    v1[r] = sum;
  }
  scatter(F, v1, f2, s[0], c[0], s[1], c[1], false);
  scatter(F, v2, f1, s[2], c[2], s[3], c[3], false);
}

// Exchange of one class: each distinct pairing of an index of the first pair
// with one of the second gives the block of the two free indices.
void exchange_class(double* F, const double* D, const double* T, const QmEriDenseView& v, double x, double* work,
                    int32_t h) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t h2 = int64_t{h} * h;
  double *B = work, *C = work + h2;
  // f0 and f1 are the free indices, p0 and p1 those summed with the density, all as positions 0 to
  // 3 in the class. The kernels take the extents last index first. B and C are reused, so C is
  // cleared for each pairing.
  auto pairing = [&](int32_t f0, int32_t f1, int32_t p0, int32_t p1, auto kernel) {
    gather(B, D, s[p0], c[p0], s[p1], c[p1]);
    std::fill(C, C + int64_t{c[f0]} * c[f1], 0.0);
    kernel(T, B, C, c[3], c[2], c[1], c[0]);
    // With both free indices on one range of a non-self class, the mirrored class (cd|ab)
    // contributes the transpose, so C + C^T is added. A self class already holds both halves in
    // its block, and adding the transpose would double them.
    const bool same = s[f0] == s[f1];
    scatter(F, C, x, s[f0], c[f0], s[f1], c[f1], same && !v.self);
  };
  // Every class needs this pairing. A product pair adds the pairings with its two indices
  // exchanged, while a pair on one range has both orders in the block. So (ii|jj) takes one
  // pairing, (ii|ij) two, and a non-self class of two product pairs four.
  pairing(0, 2, 1, 3, qm_t4_contract_jl_ik);
  if (v.product2) pairing(0, 3, 1, 2, qm_t4_contract_jk_il);
  // For a self class this block is the transpose of the (0, 3) pairing, and the packed F stores
  // just one of the two. A class (ij|ij) therefore takes three pairings, which give the blocks ii,
  // ij and jj.
  if (v.product1 && !v.self) pairing(1, 2, 0, 3, qm_t4_contract_il_jk);
  if (v.product1 && v.product2) pairing(1, 3, 0, 2, qm_t4_contract_ik_jl);
}

int64_t coulomb_region(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                       int32_t region) {
  if (n < 1) return 0;
  Walk w(offsets, n, region, 4);
  return w.run(list, offsets, n, [&](const double* T, const QmEriDenseView& v) {
    coulomb_class(F, D, T, v, w.work, w.h);
  });
}

int64_t exchange_region(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                        int32_t region, double x) {
  if (n < 1) return 0;
  Walk w(offsets, n, region, 4);
  // A zero factor skips the contraction, but the classes are still listed so that the region's
  // length is returned; qm_add_exchange needs it to find set 2.
  if (x == 0.0) return w.length();
  return w.run(list, offsets, n, [&](const double* T, const QmEriDenseView& v) {
    exchange_class(F, D, T, v, x, w.work, w.h);
  });
}

// The one-centre list's classes: (ii|ii) of every atom (region 1) or
// (ii|iI) of every atom (region 2).
std::vector<QmEriClassEntry> onecentre_classes(const int32_t* offsets, int32_t n, int32_t region) {
  std::vector<QmEriClassEntry> out;
  int64_t p = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t ni = offsets[i + 1] - offsets[i], mi = offsets[n + i + 1] - offsets[n + i];
    // P counts the pairs a >= b of set-1 functions on the atom. Four set-1 and five set-2
    // functions give P = 10, so region 1 stores 10 * 11 / 2 = 55 values and region 2 stores 10 * 4
    // * 5 = 200.
    const int64_t P = ni * (ni + 1) / 2, size = region == 1 ? P * (P + 1) / 2 : P * ni * mi;
    // Positions count from the start of the region. An atom without functions adds an entry of
    // size 0 that leaves p where it is.
    out.push_back(QmEriClassEntry{region == 1 ? kQmIiIi : kQmIiIImix, i, i, p, size});
    p += size;
  }
  return out;
}

int64_t onecentre_region(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                         int32_t region) {
  if (n < 1) return 0;
  std::vector<QmEriClassEntry> cls = onecentre_classes(offsets, n, region);
  Walk w(cls.data(), static_cast<int64_t>(cls.size()), offsets, n);
  return w.run(list, offsets, n, [&](const double* T, const QmEriDenseView& v) {
    coulomb_class(F, D, T, v, w.work, w.h);
  });
}

// Writes every dense position of the classes into the full array.
void expand(double* out, const double* list, Walk& w, const int32_t* offsets, int32_t n) {
  // Mirror positions of a class fall on the same element of out and are written repeatedly with
  // one value, so this has to assign and not add. k follows the dense order, last index fastest.
  // Elements outside the walked classes are not touched, so the caller clears out first.
  w.run(list, offsets, n, [&](const double* T, const QmEriDenseView& v) {
    const int32_t* s = v.start;
    const int32_t* c = v.count;
    int64_t k = 0;
    for (int32_t a = 0; a < c[0]; ++a)
      for (int32_t b = 0; b < c[1]; ++b) {
        const int64_t p = tri(s[0] + a, s[1] + b);
        for (int32_t d = 0; d < c[2]; ++d)
          for (int32_t e = 0; e < c[3]; ++e, ++k) out[tri(p, tri(s[2] + d, s[3] + e))] = T[k];
      }
  });
}

int64_t full_size(const int32_t* offsets, int32_t n, int32_t combined) {
  // T is the number of function pairs, over set 1 alone or over both sets when combined is
  // nonzero, and the result is the number of pairs of pairs. Four functions give T = 10 and 55
  // elements.
  const int64_t c = combined ? offsets[2 * n] : offsets[n], T = c * (c + 1) / 2;
  return T * (T + 1) / 2;
}

// Position of the sorted pair triple x <= y <= z in the packed six-index
// tensor.
inline int64_t triple_index(int64_t x, int64_t y, int64_t z) { return x + y * (y + 1) / 2 + z * (z + 1) * (z + 2) / 6; }

// Pair-weighted density of one atom: d[pair(a, b)] = D_ab (2 D_ab for a != b,
// both orders of the pair).
void pair_density(double* d, const double* D, int32_t s, int32_t m) {
  for (int32_t a = 0; a < m; ++a)
    for (int32_t b = 0; b <= a; ++b) d[a * (a + 1) / 2 + b] = (a == b ? 1.0 : 2.0) * D[tri(s + a, s + b)];
}

}  // namespace

// ------------------------------------------------------- Coulomb, exchange
int64_t qm_add_coulomb_set1(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n) {
  return coulomb_region(F, D, list, offsets, n, 1);
}
int64_t qm_add_coulomb_set2(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n) {
  return coulomb_region(F, D, list, offsets, n, 2);
}
int64_t qm_add_coulomb(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                       int32_t mode) {
  // The set-1 build returns its length, which is where set 2 starts in list. With mode > 0 the
  // result is the set-2 length alone and not the sum of the two.
  const int64_t set1 = qm_add_coulomb_set1(F, D, list, offsets, n);
  return mode > 0 ? qm_add_coulomb_set2(F, D, list + set1, offsets, n) : set1;
}

int64_t qm_add_exchange_set1(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                             double x) {
  return exchange_region(F, D, list, offsets, n, 1, x);
}
int64_t qm_add_exchange_set2(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                             double x) {
  return exchange_region(F, D, list, offsets, n, 2, x);
}
int64_t qm_add_exchange(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                        int32_t mode, double x) {
  const int64_t set1 = qm_add_exchange_set1(F, D, list, offsets, n, x);
  return mode > 0 ? qm_add_exchange_set2(F, D, list + set1, offsets, n, x) : set1;
}

// Checks the class-wise exchange build against a reference read straight from the expanded
// integrals, one unit density at a time, and returns the largest deviation. Each density runs both
// builds in full and prints a triangle of values, so the cost rises steeply with the number of
// functions.
double qm_test_exchange(const double* list, const int32_t* offsets, int32_t n) {
  const int32_t c = offsets[2 * n];
  std::printf("N=%d\n", c);
  const int64_t packed = int64_t{c} * (c + 1) / 2;
  double* full = mem_take<double>(full_size(offsets, n, 1));
  double* D = mem_take<double>(packed);
  double* K = mem_take<double>(packed);
  qm_expand_pairpair_list(full, list, offsets, n, 4, 1);
  int32_t set1 = 0, set2 = 0;
  qm_size_eri_tensors(&set1, &set2, offsets, n, 4);
  double largest = 0.0;
  int32_t bad = 0;
  for (int32_t b = 0; b < c; ++b)
    for (int32_t cc = 0; cc <= b; ++cc) {
      std::fill(D, D + packed, 0.0);
      std::fill(K, K + packed, 0.0);
      // A single packed 1 means D_bc = D_cb = 1 when b != cc, so the reference has the two terms
      // (b m|cc nn) and (b nn|cc m). For b == cc there is one unit element and one term.
      D[tri(b, cc)] = 1.0;
      qm_add_exchange_set1(K, D, list, offsets, n, 1.0);
      qm_add_exchange_set2(K, D, list + set1, offsets, n, 1.0);
      for (int32_t m = 0; m < c; ++m)
        for (int32_t nn = 0; nn <= m; ++nn) {
          double ref = full[tri(tri(b, m), tri(cc, nn))];
          if (b != cc) ref += full[tri(tri(b, nn), tri(cc, m))];
          const double k = K[tri(m, nn)], diff = k - ref;
          std::printf("%2d %2d %2d %2d %12.8lf (%11.8lf)\n", nn, m, cc, b, k, diff);
          largest = std::max(largest, std::fabs(diff));
          if (std::fabs(diff) > 1e-8) ++bad;
        }
    }
  std::printf("max=%12.8lf n=%d\n", largest, bad);
  mem_release(full);
  return largest;
}

// ------------------------------------------------------------- one-centre
int64_t qm_add_onecentre_coulomb_set1(double* F, const double* D, const double* list, const int32_t* offsets,
                                      int32_t n) {
  return onecentre_region(F, D, list, offsets, n, 1);
}
int64_t qm_add_onecentre_coulomb_set2(double* F, const double* D, const double* list, const int32_t* offsets,
                                      int32_t n) {
  return onecentre_region(F, D, list, offsets, n, 2);
}
int64_t qm_add_onecentre_coulomb(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                                 int32_t mode) {
  // The list holds (ii|ii) of all atoms and then (ii|iI) of all atoms, so the second part starts
  // at set1. As in qm_add_coulomb, the result is the length of the last region walked.
  const int64_t set1 = qm_add_onecentre_coulomb_set1(F, D, list, offsets, n);
  return mode > 0 ? qm_add_onecentre_coulomb_set2(F, D, list + set1, offsets, n) : set1;
}

// ------------------------------------------------------------- three-body
// G_p = sum over the distinct orderings (q, r, p) of every stored triple of
// t d_q d2_r, with d the pair-weighted densities; F_ef = G_pair(e,f).
void qm_add_three_body(double* F, const double* D, const double* D2, const double* list, const int32_t* offsets,
                       int32_t n) {
  if (list == nullptr) return;
  // Without a second density both factors come from D, which makes F quadratic in it.
  if (D2 == nullptr) D2 = D;
  int32_t h = 1;
  for (int32_t i = 0; i < n; ++i) h = std::max(h, offsets[i + 1] - offsets[i]);
  const int64_t hp = int64_t{h} * (h + 1) / 2;
  // One pool block holds the three pair vectors, sized for the atom with the most set-1 functions,
  // and releasing d frees them together.
  double* d = mem_take<double>(3 * hp);
  double *d2 = d + hp, *G = d + 2 * hp;
  const double* t = list;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t s = offsets[i], m = offsets[i + 1] - offsets[i];
    const int64_t P = int64_t{m} * (m + 1) / 2;
    pair_density(d, D, s, m);
    pair_density(d2, D2, s, m);
    std::fill(G, G + P, 0.0);
    for (int64_t z = 0; z < P; ++z)
      for (int64_t y = 0; y <= z; ++y) {
        // x < y: x, y, z with y < z give six orderings, y == z three.
        const double* row = t + triple_index(0, y, z);
        double gz = 0.0, gy = 0.0;
        const double dy = d[y], d2y = d2[y], dz = d[z], d2z = d2[z];
        // With three different pairs each one is the output once, with the other two in both
        // orders. If v and the densities are all 1, G[x], G[y] and G[z] gain 2 each, six orderings
        // in all.
        if (y < z) {
          for (int64_t x = 0; x < y; ++x) {
            const double v = row[x];
            gz += v * (d[x] * d2y + dy * d2[x]);
            gy += v * (d[x] * d2z + dz * d2[x]);
            G[x] += v * (dy * d2z + dz * d2y);
          }
        } else {
          // With y == z, output y takes (x, y) and (y, x) and output x takes (y, y). gy stays 0
          // because G[y] and G[z] are the same element, and filling it too would count those
          // orderings twice.
          for (int64_t x = 0; x < y; ++x) {
            const double v = row[x];
            gz += v * (d[x] * d2y + dy * d2[x]);
            G[x] += v * dy * d2y;
          }
        }
        G[z] += gz;
        G[y] += gy;
        // x == y
        const double v = row[y];
        // For x == y < z, output z takes (y, y) and output y takes (y, z) and (z, y). When all
        // three are equal a single ordering is left.
        if (y < z) {
          G[z] += v * dy * d2y;
          G[y] += v * (dy * d2z + dz * d2y);
        } else {
          G[z] += v * dy * d2y;
        }
      }
    // G goes into F without a factor of two, since a packed entry already stands for F_ef and
    // F_fe.
    for (int32_t a = 0; a < m; ++a)
      for (int32_t b = 0; b <= a; ++b) F[tri(s + a, s + b)] += G[a * (a + 1) / 2 + b];
    // This is the number of sorted triples that triple_index covers for P pairs. The atoms' blocks
    // follow each other without gaps, so a different step would misread each later atom.
    t += P * (P + 1) * (P + 2) / 6;
  }
  mem_release(d);
}

// --------------------------------------------------------------- couplings
void qm_add_diagonal_coupling(double* F, const double* D, const double* R, int32_t n) {
  for (int64_t k = 0; k < n; ++k) {
    const double* r = R + k * (k + 1) / 2;
    // k (k + 3) / 2 is the packed position of the diagonal, the same as tri(k, k): k = 2 gives 5.
    const double dk = D[k * (k + 3) / 2];
    double sum = r[k] * dk;
    // Each stored R_kl with l < k serves two rows: R_kl D_kk goes to F_ll and R_kl D_ll to F_kk.
    // R_kk enters once, as the starting value of sum. D is read after parts of F are written, so
    // the two must not overlap.
    for (int64_t l = 0; l < k; ++l) {
      F[l * (l + 3) / 2] += r[l] * dk;
      sum += r[l] * D[l * (l + 3) / 2];
    }
    F[k * (k + 3) / 2] += sum;
  }
}

void qm_add_elementwise_coupling(double* F, const double* D, const double* R, int32_t n, double x) {
  const int64_t size = int64_t{n} * (n + 1) / 2;
  // Works on packed entries, so diagonal and off-diagonal elements get the same factor x.
  for (int64_t p = 0; p < size; ++p) F[p] += x * R[p] * D[p];
}

// -------------------------------------------------------------- expansion
void qm_expand_pairpair_list(double* out, const double* list, const int32_t* offsets, int32_t n, int32_t level,
                             int32_t combined) {
  // Cleared before the walks, because expand writes just the elements its classes cover. out must
  // hold full_size values, which for combined == 0 means set-1 functions alone.
  std::fill(out, out + full_size(offsets, n, combined), 0.0);
  if (n < 1) return;
  Walk w1(offsets, n, 1, level);
  expand(out, list, w1, offsets, n);
  if (!combined) return;
  Walk w2(offsets, n, 2, level);
  // The positions in w2 count from the start of set 2, hence the shift by the length of set 1.
  expand(out, list + w1.length(), w2, offsets, n);
}

void qm_expand_onecentre_list(double* out, const double* list, const int32_t* offsets, int32_t n,
                              int32_t combined) {
  std::fill(out, out + full_size(offsets, n, combined), 0.0);
  if (n < 1) return;
  std::vector<QmEriClassEntry> c1 = onecentre_classes(offsets, n, 1);
  Walk w1(c1.data(), static_cast<int64_t>(c1.size()), offsets, n);
  expand(out, list, w1, offsets, n);
  if (!combined) return;
  std::vector<QmEriClassEntry> c2 = onecentre_classes(offsets, n, 2);
  Walk w2(c2.data(), static_cast<int64_t>(c2.size()), offsets, n);
  expand(out, list + w1.length(), w2, offsets, n);
}

// U(r, p) = sum_q T(q, r, p) d_q over the pairs of one atom, added once to
// each stored element (cd|ef) of the atom's block.
void qm_add_three_body_to_expansion(double* out, const double* D, const double* list, const int32_t* offsets,
                                    int32_t n) {
  if (list == nullptr) return;
  int32_t h = 1;
  for (int32_t i = 0; i < n; ++i) h = std::max(h, offsets[i + 1] - offsets[i]);
  const int64_t hp = int64_t{h} * (h + 1) / 2;
  // d is followed by U, a matrix over the atom's pairs. Its stride is the current atom's P and not
  // hp, so clearing P * P entries is enough for each atom.
  double* d = mem_take<double>(hp + hp * hp);
  double* U = d + hp;
  const double* t = list;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t s = offsets[i], m = offsets[i + 1] - offsets[i];
    const int64_t P = int64_t{m} * (m + 1) / 2;
    pair_density(d, D, s, m);
    std::fill(U, U + P * P, 0.0);
    // Books one ordering: q is the pair summed with the density, r and p stay free as row and
    // column.
    auto add = [&](int64_t q, int64_t r, int64_t p, double v) { U[r * P + p] += v * d[q]; };
    for (int64_t z = 0; z < P; ++z)
      for (int64_t y = 0; y <= z; ++y)
        for (int64_t x = 0; x <= y; ++x) {
          const double v = t[triple_index(x, y, z)];
          // the distinct orderings of (x, y, z)
          add(x, y, z, v);
          // A stored value stands for six, three or one distinct orderings, and each must enter U
          // once. Running all six permutations on x x z would book each of its three orderings
          // twice.
          if (x != y || y != z) {
            if (x == y) {  // x x z
              add(x, z, x, v);
              add(z, x, x, v);
            } else if (y == z) {  // x y y
              add(y, x, y, v);
              add(y, y, x, v);
            } else {
              add(x, z, y, v);
              add(y, x, z, v);
              add(y, z, x, v);
              add(z, x, y, v);
              add(z, y, x, v);
            }
          }
        }
    // U is symmetric; each stored element (pair r >= pair p) once.
    for (int32_t a = 0; a < m; ++a)
      for (int32_t b = 0; b <= a; ++b) {
        const int64_t r = a * (a + 1) / 2 + b, gr = tri(s + a, s + b);
        for (int32_t c = 0; c < m; ++c)
          for (int32_t e = 0; e <= c; ++e) {
            const int64_t p = c * (c + 1) / 2 + e, gp = tri(s + c, s + e);
            // The loops meet each two different pairs in both orders. Keeping gp <= gr adds the
            // value to the packed slot one time, where adding both would double it.
            if (gp > gr) continue;
            out[tri(gr, gp)] += U[r * P + p];
          }
      }
    t += P * (P + 1) * (P + 2) / 6;
  }
  mem_release(d);
}

}  // namespace kelvane

// ------------------------------------------------ set-1/set-2 mixed builds
namespace kelvane {
namespace {

// Walks the mixed list: (ii|jJ) and (jj|iI) of every pair, (ii|iI) of every
// atom. body(T, view, kind) with T[a][b][k][L]: (a b) the set-1 pair on one
// atom, k a set-1 and L a set-2 function of the product's atom.
template <class Body>
int64_t walk_mixed(const double* list, const int32_t* offsets, int32_t n, Body body) {
  // Region 2 at level 1 selects the mixed classes. body also receives the Walk's work area and h,
  // so the kernels need no scratch of their own.
  if (n < 1) return 0;
  Walk w(offsets, n, 2, 1);
  return w.run(list, offsets, n, [&](const double* T, const QmEriDenseView& v) { body(T, v, w.work, w.h); });
}

// V[k][L] += sum_ab T[a][b][k][L] D_ab (k: range 2, L: range 3).
void mixed_coulomb_class(double* V, const double* D, const double* T, const QmEriDenseView& v, double* work,
                         int32_t n1, int32_t n2) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t rows = int64_t{c[0]} * c[1], cols = int64_t{c[2]} * c[3];
  // The pair (a b) lies on one atom, so the gathered block has D_ab and D_ba and the sum needs no
  // factor of two.
  gather(work, D, s[0], c[0], s[1], c[1]);
  for (int32_t k = 0; k < c[2]; ++k) {
    // V is an n1 x n2 rectangle, while the ranges number set-2 functions after the n1 set-1 ones,
    // hence s[3] - n1. With n1 = 8 and n2 = 10, row 2 and function 11 give 2 * 10 + 3 = 23.
    double* out = V + int64_t{s[2] + k} * n2 + (s[3] - n1);
    for (int32_t L = 0; L < c[3]; ++L) {
      const double* t = T + int64_t{k} * c[3] + L;
      double sum = 0.0;
      for (int64_t r = 0; r < rows; ++r) sum += t[r * cols] * work[r];
      out[L] += sum;
    }
  }
}

// V[b][L] (b: range 1, L: range 3) += x sum_ak T[a][b][k][L] D[a][k].
void mixed_exchange_class(double* V, const double* D, const double* T, const QmEriDenseView& v, double x,
                          double* work, int32_t n1, int32_t n2) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  // a and b both run over the whole range of one atom, so the term with the two exchanged is
  // already part of the loops and no second pairing is needed.
  gather(work, D, s[0], c[0], s[2], c[2]);
  for (int32_t b = 0; b < c[1]; ++b) {
    double* out = V + int64_t{s[1] + b} * n2 + (s[3] - n1);
    for (int32_t L = 0; L < c[3]; ++L) {
      double sum = 0.0;
      for (int32_t a = 0; a < c[0]; ++a) {
        const double* t = T + ((int64_t{a} * c[1] + b) * c[2]) * c[3] + L;
        const double* d = work + int64_t{a} * c[2];
        for (int32_t k = 0; k < c[2]; ++k) sum += t[int64_t{k} * c[3]] * d[k];
      }
      out[L] += x * sum;
    }
  }
}

// F (block of ranges 0, 1) += 2 sum_kL T[a][b][k][L] X[k][L].
void mixed_coulomb_back_class(double* F, const double* X, const double* T, const QmEriDenseView& v, double* work,
                              int32_t n1, int32_t n2) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t rows = int64_t{c[0]} * c[1], cols = int64_t{c[2]} * c[3];
  // The row results come first in work and the gathered X block behind them. rows + cols is at
  // most 2 h^2, well inside the 6 h^2 provided.
  double* x = work + rows;
  for (int32_t k = 0; k < c[2]; ++k) vec_copy(x + int64_t{k} * c[3], X + int64_t{s[2] + k} * n2 + (s[3] - n1), c[3]);
  for (int64_t r = 0; r < rows; ++r) work[r] = vec_dot(T + r * cols, x, cols);
  // The 2 stands for X_kL and its mirror, as X stores one of them. F is thereby the derivative of
  // 2 <X, V> with respect to D, with V as built by mixed_coulomb_class; changing one factor means
  // changing the other.
  scatter(F, work, 2.0, s[0], c[0], s[1], c[1], false);
}

// F (block of ranges 0, 2) += x sum_bL T[a][b][k][L] X[b][L].
void mixed_exchange_back_class(double* F, const double* X, const double* T, const QmEriDenseView& v, double x,
                               double* work, int32_t h, int32_t n1, int32_t n2) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  // C[a][k] = sum_bL T[a][b][k][L] X[b][L], X rows of range 1, columns of range 3.
  double* C = work;
  double* xb = work + int64_t{h} * h;
  for (int32_t b = 0; b < c[1]; ++b) vec_copy(xb + int64_t{b} * c[3], X + int64_t{s[1] + b} * n2 + (s[3] - n1), c[3]);
  for (int32_t a = 0; a < c[0]; ++a)
    for (int32_t k = 0; k < c[2]; ++k) {
      double sum = 0.0;
      for (int32_t b = 0; b < c[1]; ++b)
        sum += vec_dot(T + ((int64_t{a} * c[1] + b) * c[2] + k) * c[3], xb + int64_t{b} * c[3], c[3]);
      C[int64_t{a} * c[2] + k] = sum;
    }
  // In (ii|iI) a and k share a range and C need not be symmetric, so its transpose is added too.
  // On two atoms the packed slot already stands for F_ak and F_ka.
  scatter(F, C, x, s[0], c[0], s[2], c[2], s[0] == s[2]);
}

}  // namespace

int64_t qm_add_mixed_coulomb(double* V, const double* D, const double* list, const int32_t* offsets, int32_t n) {
  const int32_t n1 = offsets[n], n2 = offsets[2 * n] - n1;
  return walk_mixed(list, offsets, n, [&](const double* T, const QmEriDenseView& v, double* work, int32_t) {
    mixed_coulomb_class(V, D, T, v, work, n1, n2);
  });
}

int64_t qm_add_mixed_coulomb_back(double* F, const double* X, const double* list, const int32_t* offsets,
                                  int32_t n) {
  const int32_t n1 = offsets[n], n2 = offsets[2 * n] - n1;
  return walk_mixed(list, offsets, n, [&](const double* T, const QmEriDenseView& v, double* work, int32_t) {
    mixed_coulomb_back_class(F, X, T, v, work, n1, n2);
  });
}

int64_t qm_add_mixed_exchange(double* V, const double* D, const double* list, const int32_t* offsets, int32_t n,
                              double x) {
  const int32_t n1 = offsets[n], n2 = offsets[2 * n] - n1;
  // Here a zero factor returns 0 and not the length of the list, unlike exchange_region, so the
  // result cannot be used as an offset in that case.
  if (x == 0.0) return 0;
  return walk_mixed(list, offsets, n, [&](const double* T, const QmEriDenseView& v, double* work, int32_t) {
    mixed_exchange_class(V, D, T, v, x, work, n1, n2);
  });
}

int64_t qm_add_mixed_exchange_back(double* F, const double* X, const double* list, const int32_t* offsets,
                                   int32_t n, double x) {
  const int32_t n1 = offsets[n], n2 = offsets[2 * n] - n1;
  if (x == 0.0) return 0;
  return walk_mixed(list, offsets, n, [&](const double* T, const QmEriDenseView& v, double* work, int32_t h) {
    mixed_exchange_back_class(F, X, T, v, x, work, h, n1, n2);
  });
}

}  // namespace kelvane

// ------------------------------------------ two-electron gradient at fixed densities
namespace kelvane {
namespace {

struct GradientWalk {
  // F and V must be zero whenever the sink starts on a component; class_trace and class_coupling
  // restore that after use. F is the start of the pool block, and V, dense and work point into it.
  const QmEriGradientDensities* dens;
  const int32_t* offsets;
  int32_t n, n1, n2, h, mixed;
  double* g;
  double *F, *V, *dense, *work;
};

// sum over the block (ranges x, y) of F D (twice off the diagonal), then
// the block of F cleared.
double take_block(double* F, const double* D, int32_t sx, int32_t nx, int32_t sy, int32_t ny) {
  double sum = 0.0;
  if (sx == sy) {
    for (int32_t a = 0; a < nx; ++a) {
      const int64_t r = tri(sx + a, sx);
      // A packed off-diagonal entry stands for two matrix elements and counts twice, the diagonal
      // once. Each entry is summed before it is cleared.
      for (int32_t b = 0; b < a; ++b) sum += 2.0 * F[r + b] * D[r + b], F[r + b] = 0.0;
      sum += F[r + a] * D[r + a];
      F[r + a] = 0.0;
    }
    return sum;
  }
  for (int32_t a = 0; a < nx; ++a)
    for (int32_t b = 0; b < ny; ++b) {
      const int64_t k = tri(sx + a, sy + b);
      sum += 2.0 * F[k] * D[k];
      F[k] = 0.0;
    }
  return sum;
}

// tr(F D) over the blocks a class can touch, F cleared there afterwards.
double class_trace(double* F, const double* D, const QmEriDenseView& v) {
  // Collects the distinct ranges and then visits each pair of them once: (ij|ij) gives the ranges
  // i and j and the blocks ii, ji and jj. Clearing just these blocks avoids wiping the whole
  // matrix for each class.
  int32_t s[4], c[4], m = 0;
  for (int32_t k = 0; k < 4; ++k) {
    bool seen = false;
    for (int32_t q = 0; q < m; ++q) seen = seen || s[q] == v.start[k];
    if (!seen) s[m] = v.start[k], c[m] = v.count[k], ++m;
  }
  double sum = 0.0;
  for (int32_t a = 0; a < m; ++a)
    for (int32_t b = 0; b <= a; ++b) sum += take_block(F, D, s[a], c[a], s[b], c[b]);
  return sum;
}

// <X, V> over the rows of ranges 0-2 and the columns of range 3, V cleared there.
double class_coupling(double* V, const double* X, const QmEriDenseView& v, int32_t n1, int32_t n2) {
  // The rows cover what the two mixed kernels write, range 2 for Coulomb and range 1 for exchange.
  // A range that occurs twice is listed once.
  int32_t s[3], c[3], m = 0;
  for (int32_t k = 0; k < 3; ++k) {
    bool seen = false;
    for (int32_t q = 0; q < m; ++q) seen = seen || s[q] == v.start[k];
    if (!seen) s[m] = v.start[k], c[m] = v.count[k], ++m;
  }
  double sum = 0.0;
  for (int32_t r = 0; r < m; ++r)
    for (int32_t a = 0; a < c[r]; ++a) {
      const int64_t row = int64_t{s[r] + a} * n2 + (v.start[3] - n1);
      for (int32_t L = 0; L < v.count[3]; ++L) sum += V[row + L] * X[row + L], V[row + L] = 0.0;
    }
  return sum;
}

void gradient_sink(void* context, const QmEriClassEntry& entry, const double* derivatives, int32_t first,
                   int32_t second) {
  GradientWalk& w = *static_cast<GradientWalk*>(context);
  const QmEriGradientDensities& d = *w.dens;
  QmEriDenseView v;
  if (!qm_eri_class_view(&v, entry, w.offsets, w.n) || v.size() == 0) return;
  // The second density takes part in exchange alone, so it is left out when the exchange factor is
  // zero.
  const bool spin = d.d != nullptr && d.exchange != 0.0;
  for (int32_t c = 0; c < 3; ++c) {
    // derivatives holds three component blocks in a row, entry.size values each, stored in the
    // same order as a class of the list.
    qm_copy_eri_class(const_cast<double*>(derivatives) + c * entry.size, w.dense, entry, v, 1);
    double e = 0.0;
    if (w.mixed) {
      mixed_coulomb_class(w.V, d.dP, w.dense, v, w.work, w.n1, w.n2);
      if (d.exchange != 0.0) mixed_exchange_class(w.V, d.dP, w.dense, v, d.exchange, w.work, w.n1, w.n2);
      // The energy is linear in D and in the coupling, and the 2 counts the mirrored set-2/set-1
      // block. V comes back cleared, so the second exchange term below starts from zero.
      e = 2.0 * class_coupling(w.V, d.c, v, w.n1, w.n2);
      if (spin && d.cs != nullptr) {
        mixed_exchange_class(w.V, d.d, w.dense, v, d.exchange, w.work, w.n1, w.n2);
        e += 2.0 * class_coupling(w.V, d.cs, v, w.n1, w.n2);
      }
    } else {
      coulomb_class(w.F, d.dP, w.dense, v, w.work, w.h);
      if (d.exchange != 0.0) exchange_class(w.F, d.dP, w.dense, v, d.exchange, w.work, w.h);
      // The energy is quadratic in the density while F is linear in it, hence one half of tr(F D).
      // The trace also clears F, which keeps this part out of the trace with the second density.
      e = 0.5 * class_trace(w.F, d.dP, v);
      if (spin) {
        exchange_class(w.F, d.d, w.dense, v, d.exchange, w.work, w.h);
        e += 0.5 * class_trace(w.F, d.d, v);
      }
    }
    // The two atoms get opposite shares, so a class leaves the sum of the gradient over all atoms
    // unchanged.
    w.g[3 * first + c] += e;
    w.g[3 * second + c] -= e;
  }
}

}  // namespace

void qm_add_eri_gradient_at_densities(double* gradient, const QmEriGradientDensities& densities, const double* xyz,
                                      const int32_t* z, QmData* data, const int32_t* offsets, int32_t n,
                                      int32_t level) {
  if (n < 2) return;
  GradientWalk w;
  w.dens = &densities;
  w.offsets = offsets;
  w.n = n;
  w.n1 = offsets[n];
  w.n2 = offsets[2 * n] - w.n1;
  w.h = largest_range(offsets, n);
  w.g = gradient;
  // Below level 2 F receives set-1 functions alone and its triangle can be smaller. With n1 = 4
  // and n2 = 5 it takes 9 * 10 / 2 = 45 values at level 2 and 4 * 5 / 2 = 10 at level 1.
  const int32_t nf = level >= 2 ? w.n1 + w.n2 : w.n1;
  const int64_t h2 = int64_t{w.h} * w.h;
  w.F = mem_take<double>(int64_t{nf} * (nf + 1) / 2 + int64_t{w.n1} * w.n2 + h2 * h2 + 6 * h2);
  w.V = w.F + int64_t{nf} * (nf + 1) / 2;
  w.dense = w.V + int64_t{w.n1} * w.n2;
  w.work = w.dense + h2 * h2;
  // F and V are neighbours in the block, so one fill clears both.
  std::fill(w.F, w.V + int64_t{w.n1} * w.n2, 0.0);
  const QmEriDerivativeSink sink{gradient_sink, &w};
  w.mixed = 0;
  qm_walk_eri_derivatives(sink, xyz, z, data, n, 1, level);
  // At level 1 region 2 means the mixed classes, which need the coupling c and at least one set-2
  // function; from level 2 on its classes go through F like those of region 1. The sink reads
  // mixed, so it is set before the walk.
  if (level >= 2 || (level == 1 && densities.c != nullptr && w.n2 > 0)) {
    w.mixed = level == 1 ? 1 : 0;
    qm_walk_eri_derivatives(sink, xyz, z, data, n, 2, level);
  }
  mem_release(w.F);
}

}  // namespace kelvane

// ------------------------------------------------------------ pair densities
namespace kelvane {
namespace {

// Per class: out[abde] = the weight of integral (ab|de) in the energy.
// Both pairs run over full blocks, so a pair on one range holds each
// function pair in both orders; a product pair or a pair of different pairs
// stands for its mirror images too, hence the factors of two.
void coulomb_pair_class(double* out, const double* D, const QmEriDenseView& v, double* work, int32_t h) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t rows = int64_t{c[0]} * c[1], cols = int64_t{c[2]} * c[3], h2 = int64_t{h} * h;
  double *d1 = work, *d2 = work + h2;
  gather(d1, D, s[0], c[0], s[1], c[1]);
  gather(d2, D, s[2], c[2], s[3], c[3]);
  // One half from the energy times the number of index orders not present in the dense block. A
  // non-self (ii|ij) gives 0.5 * 1 * 2 * 2 = 2, a self class on one range 0.5.
  const double w = 0.5 * (v.product1 ? 2.0 : 1.0) * (v.product2 ? 2.0 : 1.0) * (v.self ? 1.0 : 2.0);
  for (int64_t r = 0; r < rows; ++r) {
    const double f = w * d1[r];
    double* o = out + r * cols;
    for (int64_t q = 0; q < cols; ++q) o[q] = f * d2[q];
  }
}

// Exchange weight x/2 D_ad D_be summed over the index orders the class
// stands for; a pair on one range takes the mean of its two orders so that
// the block keeps the symmetry of the stored class.
void exchange_pair_class(double* out, const double* D, const QmEriDenseView& v, double x) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  // For a self class on one range w is 0.125 x, so the products D_ac D_bd and D_ad D_bc carry 0.25
  // x each, the mean of two orders of x / 2. For a self class of product pairs w is 0.5 x and each
  // product carries x.
  const double w1 = v.product1 ? 1.0 : 0.5, w2 = v.product2 ? 1.0 : 0.5;
  const double w = 0.5 * x * (v.self ? 1.0 : 2.0) * w1 * w2;
  int64_t k = 0;
  for (int32_t a = 0; a < c[0]; ++a)
    for (int32_t b = 0; b < c[1]; ++b) {
      const int32_t A = s[0] + a, B = s[1] + b;
      for (int32_t d = 0; d < c[2]; ++d)
        for (int32_t e = 0; e < c[3]; ++e, ++k) {
          const int32_t C = s[2] + d, E = s[3] + e;
          const double ac = D[tri(A, C)], bd = D[tri(B, E)], ad = D[tri(A, E)], bc = D[tri(B, C)];
          out[k] += w * (2.0 * ac * bd + 2.0 * ad * bc);
        }
    }
}

// Walks one region of P: the class is copied out (add) or cleared (set),
// filled, and copied back.
template <class Fill>
int64_t pair_density_region(double* P, const int32_t* offsets, int32_t n, int32_t region, bool add, Fill fill) {
  if (n < 1) return 0;
  Walk w(offsets, n, region, 4);
  // The loop is written out because run has no step that stores the block back after body.
  for (int64_t k = 0; k < w.count; ++k) {
    QmEriDenseView v;
    const QmEriClassEntry& e = w.classes[k];
    if (!qm_eri_class_view(&v, e, offsets, n) || v.size() == 0) continue;
    // The copy back replaces the whole class, so adding needs the old values in dense first.
    // Setting discards what P held, which means the Coulomb part has to be set before exchange is
    // added.
    if (add)
      qm_copy_eri_class(P + e.position, w.dense, e, v, 1);
    else
      std::fill(w.dense, w.dense + v.size(), 0.0);
    fill(w.dense, v, w.work, w.h);
    qm_copy_eri_class(P + e.position, w.dense, e, v, 0);
  }
  return w.length();
}

int64_t coulomb_pair_region(const double* D, double* P, const int32_t* offsets, int32_t n, int32_t region) {
  return pair_density_region(P, offsets, n, region, false,
                             [&](double* out, const QmEriDenseView& v, double* work, int32_t h) {
                               coulomb_pair_class(out, D, v, work, h);
                             });
}

int64_t exchange_pair_region(const double* D, double* P, const int32_t* offsets, int32_t n, int32_t region,
                             double x) {
  return pair_density_region(P, offsets, n, region, true, [&](double* out, const QmEriDenseView& v, double*, int32_t) {
    exchange_pair_class(out, D, v, x);
  });
}

}  // namespace

int64_t qm_set_coulomb_pair_density_set1(const double* D, double* P, const int32_t* offsets, int32_t n) {
  return coulomb_pair_region(D, P, offsets, n, 1);
}
int64_t qm_set_coulomb_pair_density_set2(const double* D, double* P, const int32_t* offsets, int32_t n) {
  return coulomb_pair_region(D, P, offsets, n, 2);
}
int64_t qm_set_coulomb_pair_density(const double* D, double* P, const int32_t* offsets, int32_t n, int32_t mode) {
  // P has the layout of the integral list, so set 2 starts after the length of set 1 here as well.
  const int64_t set1 = qm_set_coulomb_pair_density_set1(D, P, offsets, n);
  return mode > 0 ? qm_set_coulomb_pair_density_set2(D, P + set1, offsets, n) : set1;
}

int64_t qm_add_exchange_pair_density_set1(const double* D, double* P, const int32_t* offsets, int32_t n, double x) {
  return exchange_pair_region(D, P, offsets, n, 1, x);
}
int64_t qm_add_exchange_pair_density_set2(const double* D, double* P, const int32_t* offsets, int32_t n, double x) {
  return exchange_pair_region(D, P, offsets, n, 2, x);
}
int64_t qm_add_exchange_pair_density(const double* D, double* P, const int32_t* offsets, int32_t n, int32_t mode,
                                     double x) {
  const int64_t set1 = qm_add_exchange_pair_density_set1(D, P, offsets, n, x);
  return mode > 0 ? qm_add_exchange_pair_density_set2(D, P + set1, offsets, n, x) : set1;
}

void qm_set_diagonal_pair_density(const double* D, double* P, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    // Each packed entry becomes D_kk D_ll with no one half for k == l and no 2 elsewhere, so such
    // weights are left to the contraction.
    const double dk = D[tri(k, k)];
    for (int32_t l = 0; l <= k; ++l) P[tri(k, l)] = dk * D[tri(l, l)];
  }
}

void qm_add_elementwise_pair_density(const double* D, double* P, int32_t n, double x) {
  const int64_t size = int64_t{n} * (n + 1) / 2;
  for (int64_t p = 0; p < size; ++p) P[p] += x * D[p] * D[p];
}

double qm_pair_density_energy(const double* list, const double* P, const int32_t* offsets, int32_t n,
                              int32_t mode) {
  if (n < 1) return 0.0;
  double sum = 0.0;
  int64_t start = 0;
  for (int32_t region = 1; region <= (mode > 0 ? 2 : 1); ++region) {
    Walk w(offsets, n, region, 4);
    // The Walk's own dense block is taken by the integrals, so the weights need a second one of
    // h^4 values. The cast comes first to keep the product in 64 bits.
    double* dense2 = mem_take<double>(int64_t{w.h} * w.h * w.h * w.h);
    for (int64_t k = 0; k < w.count; ++k) {
      QmEriDenseView v;
      const QmEriClassEntry& e = w.classes[k];
      if (!qm_eri_class_view(&v, e, offsets, n) || v.size() == 0) continue;
      qm_copy_eri_class(const_cast<double*>(list) + start + e.position, w.dense, e, v, 1);
      qm_copy_eri_class(const_cast<double*>(P) + start + e.position, dense2, e, v, 1);
      // The sum runs over every dense entry, mirror positions included. The pair densities are
      // weighted for just that, so no further factor enters.
      for (int64_t q = 0; q < v.size(); ++q) sum += w.dense[q] * dense2[q];
    }
    mem_release(dense2);
    start += w.length();
  }
  return sum;
}

void qm_test_coulomb_energy(double* energies, const double* D, const double* list, const int32_t* offsets,
                            int32_t n) {
  // Computes the Coulomb energy in two ways, from the matrix J and from the pair densities, and
  // prints both. They agree when the weights in coulomb_pair_class match the factors in
  // coulomb_class, so a change to either can be checked here.
  const int32_t c = offsets[2 * n];
  std::printf("N=%d\n", c);
  const int64_t packed = int64_t{c} * (c + 1) / 2;
  int32_t set1 = 0, set2 = 0;
  qm_size_eri_tensors(&set1, &set2, offsets, n, 4);
  const int64_t length = int64_t{set1} + set2;
  double* J = mem_take<double>(packed + length);
  double* P = J + packed;
  std::fill(J, J + packed + length, 0.0);
  qm_add_coulomb(J, D, list, offsets, n, 1);
  double e1 = 0.0;
  // Half the trace over the full matrix: an off-diagonal packed entry stands for two elements and
  // gets 2 * 0.5 = 1, a diagonal one 0.5.
  for (int32_t m = 0; m < c; ++m)
    for (int32_t l = 0; l <= m; ++l) e1 += (m == l ? 0.5 : 1.0) * J[tri(m, l)] * D[tri(m, l)];
  qm_set_coulomb_pair_density(D, P, offsets, n, 1);
  const double e2 = qm_pair_density_energy(list, P, offsets, n, 1);
  std::printf("E=%12.8lf\n", e1);
  std::printf("E=%12.8lf\n", e2);
  if (energies != nullptr) energies[0] = e1, energies[1] = e2;
  mem_release(J);
}

namespace {

// Walks the mixed list's two-centre classes: body(entry, view, dense block).
template <class Body>
int64_t walk_mixed_pairs(const int32_t* offsets, int32_t n, Body body) {
  if (n < 1) return 0;
  Walk w(offsets, n, 2, 1);
  for (int64_t k = 0; k < w.count; ++k) {
    QmEriDenseView v;
    const QmEriClassEntry& e = w.classes[k];
    // The one-centre classes are passed over but still count in the returned length, since they
    // occupy room in the list. Their entries in P are neither set nor read through this walk.
    if (e.kind == kQmIiIImix || !qm_eri_class_view(&v, e, offsets, n) || v.size() == 0) continue;
    body(e, v, w.dense);
  }
  return w.length();
}

// T[a][b][k][L] layout: (a b) the set-1 pair on one atom, k set-1, L set-2.
int64_t mixed_pair_density(const double* X, const double* D, double* P, const int32_t* offsets, int32_t n,
                           bool add, double x) {
  const int32_t n1 = offsets[n], n2 = offsets[2 * n] - n1;
  return walk_mixed_pairs(offsets, n, [&](const QmEriClassEntry& e, const QmEriDenseView& v, double* dense) {
    const int32_t* s = v.start;
    const int32_t* c = v.count;
    if (add) qm_copy_eri_class(P + e.position, dense, e, v, 1);
    int64_t q = 0;
    for (int32_t a = 0; a < c[0]; ++a)
      for (int32_t b = 0; b < c[1]; ++b) {
        const int32_t A = s[0] + a, B = s[1] + b;
        for (int32_t k = 0; k < c[2]; ++k) {
          const int32_t K = s[2] + k;
          const double* xa = X + int64_t{A} * n2 + (s[3] - n1);
          const double* xb = X + int64_t{B} * n2 + (s[3] - n1);
          const double* xk = X + int64_t{K} * n2 + (s[3] - n1);
          const double dab = D[tri(A, B)], dak = D[tri(A, K)], dbk = D[tri(B, K)];
          // The Coulomb weight 2 D_ab X_kL matches the energy 2 <X, V> of gradient_sink. For
          // exchange the weight 2 x D_ak X_bL is split evenly over the two orders of a and b,
          // which keeps the block symmetric in that pair.
          for (int32_t L = 0; L < c[3]; ++L, ++q)
            dense[q] = add ? dense[q] + x * (dak * xb[L] + dbk * xa[L]) : 2.0 * dab * xk[L];
        }
      }
    qm_copy_eri_class(P + e.position, dense, e, v, 0);
  });
}

}  // namespace

int64_t qm_set_mixed_coulomb_pair_density(const double* X, const double* D, double* P, const int32_t* offsets,
                                          int32_t n) {
  return mixed_pair_density(X, D, P, offsets, n, false, 0.0);
}

int64_t qm_add_mixed_exchange_pair_density(const double* X, const double* D, double* P, const int32_t* offsets,
                                           int32_t n, double x) {
  return mixed_pair_density(X, D, P, offsets, n, true, x);
}

double qm_mixed_pair_density_energy(const double* list, const double* P, const int32_t* offsets, int32_t n) {
  double sum = 0.0;
  const int32_t h = largest_range(offsets, n);
  double* block = mem_take<double>(int64_t{h} * h * h * h);
  walk_mixed_pairs(offsets, n, [&](const QmEriClassEntry& e, const QmEriDenseView& v, double* dense) {
    qm_copy_eri_class(const_cast<double*>(list) + e.position, dense, e, v, 1);
    qm_copy_eri_class(const_cast<double*>(P) + e.position, block, e, v, 1);
    for (int64_t q = 0; q < v.size(); ++q) sum += dense[q] * block[q];
  });
  mem_release(block);
  return sum;
}

}  // namespace kelvane

// ------------------------------- second derivatives and derivative Fock matrices
namespace kelvane {
namespace {

// The 2N+1 function offsets of a structure (pool memory).
int32_t* function_offsets(const int32_t* z, QmData* data, int32_t n) {
  // The caller releases the array. The other outputs of qm_lay_out_basis are passed as null, since
  // just the offsets are wanted.
  int32_t* offsets = mem_take<int32_t>(2 * int64_t{n} + 1);
  qm_lay_out_basis(offsets, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, z, data, n);
  return offsets;
}

// One scratch for a derivative walk: the dense block of a component, the
// dense block of the pair density and the kernels' work vectors.
struct DerivativeScratch {
  // One pool block released through its first pointer; dense, second and work point into it, so
  // this struct must not be copied either.
  double *block = nullptr, *dense = nullptr, *second = nullptr, *work = nullptr;
  int32_t h = 1;
  DerivativeScratch(const int32_t* offsets, int32_t n) {
    h = largest_range(offsets, n);
    const int64_t h2 = int64_t{h} * h;
    block = mem_take<double>(2 * h2 * h2 + 6 * h2);
    dense = block, second = block + h2 * h2, work = second + h2 * h2;
  }
  ~DerivativeScratch() { mem_release(block); }
};

// Second derivatives of sum (class block . pair-density block) at a fixed
// pair density: the six components of every moving class dotted with the
// density's block, added by the two-body rule.
struct HessianWalk {
  // W is laid out like the region being walked, so entry.position addresses a class's weights
  // directly.
  double* H;
  const double* W;
  const int32_t* offsets;
  int32_t n;
  DerivativeScratch* s;
};

void hessian_sink(void* context, const QmEriClassEntry& entry, const double* derivatives, int32_t first,
                  int32_t second) {
  HessianWalk& w = *static_cast<HessianWalk*>(context);
  QmEriDenseView v;
  if (!qm_eri_class_view(&v, entry, w.offsets, w.n) || v.size() == 0) return;
  const int64_t size = v.size();
  // The weights are the same for the six components, so they are copied out once before the loop.
  qm_copy_eri_class(const_cast<double*>(w.W) + entry.position, w.s->second, entry, v, 1);
  double S[6];
  for (int32_t k = 0; k < 6; ++k) {
    qm_copy_eri_class(const_cast<double*>(derivatives) + k * entry.size, w.s->dense, entry, v, 1);
    S[k] = vec_dot(w.s->dense, w.s->second, size);
  }
  qm_hessian_add_two_body(w.H, S, first, second);
}

int64_t add_region_hessian(double* H, const double* W, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                           int32_t region, int32_t level) {
  if (n < 1) return 0;
  int32_t* offsets = function_offsets(z, data, n);
  // The return value comes from these sizes and not from the walk, so it is the region's full
  // length whichever classes the walk visits.
  int32_t set1 = 0, set2 = 0;
  qm_size_eri_tensors(&set1, &set2, offsets, n, level);
  {
    // The scope ends before offsets is released, so the scratch is given back first, in reverse
    // order of taking.
    DerivativeScratch s(offsets, n);
    HessianWalk w{H, W, offsets, n, &s};
    // The final 2 asks for second derivatives, of which the sink reads six blocks per class; the
    // Fock-type walks pass 1 and read three.
    qm_walk_eri_derivatives(QmEriDerivativeSink{hessian_sink, &w}, xyz, z, data, n, region, level, 2);
  }
  mem_release(offsets);
  return region == 1 ? set1 : set2;
}

// Derivative Fock-type matrices at fixed densities: every component of a
// moving class goes through the class's Coulomb and exchange kernels into
// the matrix of its builder's first atom, and negated into that of the
// second.
struct FockDerivativeWalk {
  // p and q each hold 3n packed matrices of a elements, one per atom and component, and are added
  // to. A null q turns off the second density.
  double *p, *q;
  const double *D, *D2;
  double b;
  int64_t a;
  const int32_t* offsets;
  int32_t n;
  DerivativeScratch* s;
};

void fock_derivative_sink(void* context, const QmEriClassEntry& entry, const double* derivatives, int32_t first,
                          int32_t second) {
  FockDerivativeWalk& w = *static_cast<FockDerivativeWalk*>(context);
  QmEriDenseView v;
  if (!qm_eri_class_view(&v, entry, w.offsets, w.n) || v.size() == 0) return;
  double* T = w.s->dense;
  for (int32_t c = 0; c < 3; ++c) {
    qm_copy_eri_class(const_cast<double*>(derivatives) + c * entry.size, T, entry, v, 1);
    for (int32_t side = 0; side < 2; ++side) {
      // Start of the matrix for this atom and component. With a = 55, atom 2 and component 1 give
      // (3 * 2 + 1) * 55 = 385.
      const int64_t m = (3 * int64_t{side == 0 ? first : second} + c) * w.a;
      // The second atom's derivative is the negative of the first's. T is flipped in place once
      // the first side is finished, and the next component loads it afresh.
      if (side == 1) vec_scale(T, -1.0, v.size());
      coulomb_class(w.p + m, w.D, T, v, w.s->work, w.s->h);
      if (w.b == 0.0) continue;
      exchange_class(w.p + m, w.D, T, v, w.b, w.s->work, w.s->h);
      if (w.q != nullptr) exchange_class(w.q + m, w.D2, T, v, w.b, w.s->work, w.s->h);
    }
  }
}

void add_region_fock_derivatives(double* p, double* q, const double* D, const double* D2, const double* xyz,
                                 const int32_t* z, QmData* data, int64_t a, int32_t n, double b, int32_t region) {
  if (n < 2) return;
  int32_t* offsets = function_offsets(z, data, n);
  {
    DerivativeScratch s(offsets, n);
    // q is dropped when D2 is missing, so the sink's test of q covers both pointers.
    FockDerivativeWalk w{p, D2 != nullptr ? q : nullptr, D, D2, b, a, offsets, n, &s};
    qm_walk_eri_derivatives(QmEriDerivativeSink{fock_derivative_sink, &w}, xyz, z, data, n, region, 4, 1);
  }
  mem_release(offsets);
}

// The mixed list's builds at fixed D, X: forward into the couplings r (and
// s), backward into the set-1 matrices p (and q).
struct MixedDerivativeWalk {
  // p and q step by a, the packed set-1 triangle, and r and s by nL, the n1 x n2 coupling
  // rectangle, with one of each per atom and component.
  double *p, *q, *r, *s;
  const double *D, *Ds, *X, *Xs;
  double b;
  int64_t a, nL;
  const int32_t* offsets;
  int32_t n, n1, n2;
  DerivativeScratch* scratch;
};

void mixed_derivative_sink(void* context, const QmEriClassEntry& entry, const double* derivatives, int32_t first,
                           int32_t second) {
  MixedDerivativeWalk& w = *static_cast<MixedDerivativeWalk*>(context);
  QmEriDenseView v;
  if (!qm_eri_class_view(&v, entry, w.offsets, w.n) || v.size() == 0) return;
  double* T = w.scratch->dense;
  double* work = w.scratch->work;
  const int32_t h = w.scratch->h;
  for (int32_t c = 0; c < 3; ++c) {
    qm_copy_eri_class(const_cast<double*>(derivatives) + c * entry.size, T, entry, v, 1);
    for (int32_t side = 0; side < 2; ++side) {
      const int64_t k = 3 * int64_t{side == 0 ? first : second} + c;
      if (side == 1) vec_scale(T, -1.0, v.size());
      mixed_coulomb_class(w.r + k * w.nL, w.D, T, v, work, w.n1, w.n2);
      mixed_coulomb_back_class(w.p + k * w.a, w.X, T, v, work, w.n1, w.n2);
      if (w.b == 0.0) continue;
      mixed_exchange_class(w.r + k * w.nL, w.D, T, v, w.b, work, w.n1, w.n2);
      mixed_exchange_back_class(w.p + k * w.a, w.X, T, v, w.b, work, h, w.n1, w.n2);
      if (w.q == nullptr) continue;
      mixed_exchange_class(w.s + k * w.nL, w.Ds, T, v, w.b, work, w.n1, w.n2);
      mixed_exchange_back_class(w.q + k * w.a, w.Xs, T, v, w.b, work, h, w.n1, w.n2);
    }
  }
}

}  // namespace

int64_t qm_add_set1_eri_hessian(double* H, const double* W, const double* xyz, const int32_t* z, QmData* data,
                                int32_t n) {
  return add_region_hessian(H, W, xyz, z, data, n, 1, 1);
}

int64_t qm_add_set2_eri_hessian(double* H, const double* W, const double* xyz, const int32_t* z, QmData* data,
                                int32_t n, int32_t level) {
  return add_region_hessian(H, W, xyz, z, data, n, 2, level);
}

int64_t qm_add_eri_hessian(double* H, const double* W, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  // W follows the list layout, so the set-2 weights begin set1 values further on. The result is
  // the length of set 2 alone.
  const int64_t set1 = qm_add_set1_eri_hessian(H, W, xyz, z, data, n);
  return qm_add_set2_eri_hessian(H, W + set1, xyz, z, data, n, 4);
}

void qm_add_set1_fock_derivatives(double* p, double* q, const double* D, const double* D2, const double* xyz,
                                  const int32_t* z, QmData* data, int64_t a, int32_t n, double b) {
  add_region_fock_derivatives(p, q, D, D2, xyz, z, data, a, n, b, 1);
}

void qm_add_set2_fock_derivatives(double* p, double* q, const double* D, const double* D2, const double* xyz,
                                  const int32_t* z, QmData* data, int64_t a, int32_t n, double b) {
  add_region_fock_derivatives(p, q, D, D2, xyz, z, data, a, n, b, 2);
}

void qm_add_fock_derivatives(double* p, double* q, const double* D, const double* D2, const double* xyz,
                             const int32_t* z, QmData* data, int32_t n, double b) {
  int32_t n1 = 0, n2 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, z, data, n);
  // Both sets add into the same matrices over n1 + n2 functions, so set 1 has to step by the
  // combined size as well: 4 and 5 functions give a = 9 * 10 / 2 = 45.
  const int64_t c = int64_t{n1} + n2, a = c * (c + 1) / 2;
  qm_add_set1_fock_derivatives(p, q, D, D2, xyz, z, data, a, n, b);
  qm_add_set2_fock_derivatives(p, q, D, D2, xyz, z, data, a, n, b);
}

void qm_add_mixed_fock_derivatives(double* p, double* q, double* r, double* s, const double* D, const double* Ds,
                                   const double* X, const double* Xs, const double* xyz, const int32_t* z,
                                   QmData* data, int32_t n, double b) {
  if (n < 2) return;
  int32_t* offsets = function_offsets(z, data, n);
  const int32_t n1 = offsets[n], n2 = offsets[2 * n] - n1;
  // Without set-2 functions there is no coupling to differentiate; offsets is released either way.
  if (n2 > 0) {
    DerivativeScratch scratch(offsets, n);
    MixedDerivativeWalk w{p, q, r, s, D, Ds, X, Xs, b, int64_t{n1} * (n1 + 1) / 2, int64_t{n1} * n2,
                          offsets, n, n1, n2, &scratch};
    // The sink tests q alone before it uses s, Ds and Xs, so a null among any of the four has to
    // clear it.
    if (q == nullptr || s == nullptr || Ds == nullptr || Xs == nullptr) w.q = nullptr;
    qm_walk_eri_derivatives(QmEriDerivativeSink{mixed_derivative_sink, &w}, xyz, z, data, n, 2, 1, 1);
  }
  mem_release(offsets);
}

}  // namespace kelvane
