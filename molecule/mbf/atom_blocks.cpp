// MBF parameter sets, coefficient block tables and their shared kernels.
#include "molecule/mbf/atom_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "linalg/eigen.h"
#include "linalg/ortho.h"
#include "linalg/print.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

int64_t packed_index(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

int64_t block_size(int64_t n, int32_t shape) { return shape > 0 ? n * n : shape == 0 ? n * (n + 1) / 2 : n; }

// Dense n x n from packed.
void unpack(double* full, const double* packed, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) full[i * n + j] = full[j * n + i] = packed[int64_t{i} * (i + 1) / 2 + j];
}

// out (packed n) = X A X^T, A dense n x n, X rows (r rows of n).
void sandwich(double* out, const double* x, const double* a, int32_t r, int32_t n, double* work) {
  // work = X A (r x n)
  std::fill(work, work + int64_t{r} * n, 0.0);
  for (int32_t i = 0; i < r; ++i)
    for (int32_t k = 0; k < n; ++k) {
      const double xik = x[int64_t{i} * n + k];
      if (xik == 0.0) continue;
      const double* ak = a + int64_t{k} * n;
      double* wi = work + int64_t{i} * n;
      for (int32_t j = 0; j < n; ++j) wi[j] += xik * ak[j];
    }
  for (int32_t i = 0; i < r; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double s = 0.0;
      const double* wi = work + int64_t{i} * n;
      const double* xj = x + int64_t{j} * n;
      for (int32_t k = 0; k < n; ++k) s += wi[k] * xj[k];
      out[int64_t{i} * (i + 1) / 2 + j] = s;
    }
}

// Jacobi on the diagonal block [first, first + size) of the packed M (over
// n), rotations applied to the rows first.. of X; eigenvalues to e[first..].
void diagonalize_range(const double* m, double* x, double* e, int32_t first, int32_t size, int32_t n) {
  // An empty class (no core, open or complement rows) arrives here as size 0 and leaves X and e
  // untouched.
  if (size <= 0) return;
  double* sub = mem_take<double>(int64_t{size} * (size + 1) / 2);
  for (int32_t i = 0; i < size; ++i)
    for (int32_t j = 0; j <= i; ++j) sub[int64_t{i} * (i + 1) / 2 + j] = m[packed_index(first + i, first + j)];
  la_jacobi_eigen(sub, x + int64_t{first} * n, e + first, size, n);
  mem_release(sub);
}

}  // namespace

void mbf_fix_atom_parameter_pointers(MbfAtomParameters* p) {
  // Each count table is one slab of storage with kMbfAngular entries per element, so element 6, l
  // = 2 is storage[t][62]. The pointers are absolute addresses: after a byte copy they still point
  // into the source object until this has run.
  for (int32_t q = 0; q < kMbfElements; ++q) {
    p->n[q] = &p->storage[0][q * kMbfAngular];
    p->nc[q] = &p->storage[1][q * kMbfAngular];
    p->no[q] = &p->storage[2][q * kMbfAngular];
    p->nv[q] = &p->storage[3][q * kMbfAngular];
    p->rest[q] = &p->storage[4][q * kMbfAngular];
  }
}

void mbf_init_atom_parameters(MbfAtomParameters* p) {
  std::memset(p, 0, sizeof *p);
  std::fill(p->lmax, p->lmax + kMbfElements, -1);
  mbf_fix_atom_parameter_pointers(p);
}

int64_t mbf_allocate_atom_blocks(double*** table, MbfCounts n, const int32_t* lmax, int32_t count, int32_t shape) {
  if (count < 1) {
    double** empty = mem_take<double*>(1);
    empty[0] = mem_take<double>(0);
    table[0] = empty;
    return 0;
  }
  int64_t pointers = 0, total = 0;
  for (int32_t k = 0; k < count; ++k) {
    if (lmax[k] < 0) continue;
    // These are lmax + 1 block starts and one end pointer. With lmax = 1, n = {3, 2} and packed
    // blocks, this gives 3 pointers and 6 + 3 = 9 doubles, the pointers at offsets 0, 6 and 9.
    pointers += lmax[k] + 2;
    for (int32_t l = 0; l <= lmax[k]; ++l) total += block_size(n[k][l], shape);
  }
  double** ptr = mem_take<double*>(std::max<int64_t>(pointers, 1));
  double* data = mem_take<double>(total);
  int64_t at = 0;
  for (int32_t k = 0; k < count; ++k) {
    if (lmax[k] < 0) {
      table[k] = nullptr;
      continue;
    }
    table[k] = ptr;
    for (int32_t l = 0; l <= lmax[k]; ++l) {
      ptr[l] = data + at;
      at += block_size(n[k][l], shape);
    }
    ptr[lmax[k] + 1] = data + at;
    ptr += lmax[k] + 2;
  }
  // With every kind absent all entries are null and mbf_release_atom_blocks would find nothing to
  // release; table[0] then keeps the pointer array, so absence must be tested by lmax and not by
  // the pointer.
  if (pointers == 0) table[0] = ptr;
  return total;
}

void mbf_release_atom_blocks(double*** table, const int32_t* lmax, int32_t count) {
  (void)lmax;
  // The pointer array was taken first; releasing it releases the data.
  for (int32_t k = 0; k < std::max(count, 1); ++k)
    if (table[k]) {
      // Pointer rows were handed out in kind order from the start of the array, so the first
      // non-null entry is the array itself and one release is enough.
      mem_release(table[k]);
      return;
    }
}

void mbf_average_atom_blocks(MbfBlocks packed, const double* matrix, MbfCounts n, const int32_t* lmax,
                             const int32_t* kinds, int32_t atoms) {
  int64_t f = 0;
  for (int32_t i = 0; i < atoms; ++i) {
    const int32_t q = kinds ? kinds[i] : i;
    if (lmax[q] < 0) continue;
    for (int32_t l = 0; l <= lmax[q]; ++l) {
      const int32_t m = 2 * l + 1, nl = n[q][l];
      double* block = packed[q][l];
      for (int32_t r = 0; r < nl; ++r)
        for (int32_t s = 0; s <= r; ++s) {
          double sum = 0.0;
          for (int32_t t = 0; t < m; ++t) {
            // s <= r keeps b <= a, so the packed index needs no swap. For l = 1, f = 5, r = 1, s =
            // 0, t = 2: a = 10, b = 7, element 55 + 7 = 62.
            const int64_t a = f + int64_t{r} * m + t, b = f + int64_t{s} * m + t;
            sum += matrix[a * (a + 1) / 2 + b];
          }
          // The mean over the 2l + 1 components is added, so atoms of one kind accumulate in the
          // same block. The blocks must be cleared beforehand, and an average over the atoms still
          // needs a division, which mbf_diagonalize_atom_blocks offers through its divisors.
          block[int64_t{r} * (r + 1) / 2 + s] += sum / m;
        }
      f += int64_t{m} * nl;
    }
  }
}

void mbf_diagonalize_atom_blocks(MbfBlocks coefficients, MbfBlocks eigenvalues, MbfBlocks matrix, MbfBlocks metric,
                                 MbfCounts n, MbfCounts first, MbfCounts second, const int32_t* lmax,
                                 const double* divisors, int32_t count, int32_t split, int32_t product) {
  for (int32_t q = 0; q < count; ++q) {
    if (lmax[q] < 0) continue;
    const double s = divisors ? 1.0 / divisors[q] : 1.0;
    for (int32_t l = 0; l <= lmax[q]; ++l) {
      const int32_t nl = n[q][l];
      if (nl == 0) continue;
      const int64_t nn = int64_t{nl} * nl, pn = int64_t{nl} * (nl + 1) / 2;
      // One pool block holds four n x n areas (full, second_area, x, scratch), the n eigenvalues
      // and the packed M'; for n = 3 that is 36 + 3 + 6 = 45 doubles. Another area would need this
      // size raised.
      double* work = mem_take<double>(4 * nn + nl + pn);
      double* full = work;             // dense n x n
      double* second_area = full + nn;  // dense n x n
      double* x = second_area + nn;     // basis rows
      double* e = x + nn;
      double* mp = e + nl;  // packed M'
      double* scratch = mp + pn;
      unpack(full, matrix[q][l], nl);
      for (int64_t k = 0; k < nn; ++k) full[k] *= s;
      if (metric) {
        unpack(second_area, metric[q][l], nl);
        for (int64_t k = 0; k < nn; ++k) second_area[k] *= s;
        if (product) {
          // M = S M S
          std::fill(scratch, scratch + nn, 0.0);
          for (int32_t i = 0; i < nl; ++i)
            for (int32_t k = 0; k < nl; ++k) {
              const double a = second_area[int64_t{i} * nl + k];
              for (int32_t j = 0; j < nl; ++j) scratch[int64_t{i} * nl + j] += a * full[int64_t{k} * nl + j];
            }
          std::fill(full, full + nn, 0.0);
          for (int32_t i = 0; i < nl; ++i)
            for (int32_t k = 0; k < nl; ++k) {
              const double a = scratch[int64_t{i} * nl + k];
              for (int32_t j = 0; j < nl; ++j) full[int64_t{i} * nl + j] += a * second_area[int64_t{k} * nl + j];
            }
        }
        // X S X^T = 1 from the eigenpairs of S.
        for (int32_t i = 0; i < nl; ++i)
          for (int32_t j = 0; j <= i; ++j) mp[int64_t{i} * (i + 1) / 2 + j] = second_area[int64_t{i} * nl + j];
        // x is still unset here, so with a last argument of 0 the call has to supply the
        // eigenvectors itself; the later calls pass the row length and rotate the rows already in
        // x.
        la_jacobi_eigen(mp, x, e, nl, 0);
        for (int32_t i = 0; i < nl; ++i) {
          // Scaling eigenvector i by 1/sqrt(e_i) normalises it in the metric: for e_i = 4 the row
          // is halved and 0.5 * 4 * 0.5 = 1. The metric must have no zero eigenvalue.
          const double f = 1.0 / std::sqrt(std::fabs(e[i]));
          for (int32_t j = 0; j < nl; ++j) x[int64_t{i} * nl + j] *= f;
        }
      } else {
        // Without a metric the current blocks are input as well as output: they must hold a basis
        // on entry, and rotating its rows keeps the orthonormality they have.
        std::copy(coefficients[q][l], coefficients[q][l] + nn, x);
      }
      sandwich(mp, x, full, nl, nl, scratch);
      if (!first || !second) {
        la_jacobi_eigen(mp, x, e, nl, nl);
        if (product) la_sort_eigenpairs(x, e, nl, nl, -1);
      } else {
        const int32_t a = first[q][l], b = second[q][l];
        // The diagonal blocks of M' before the rotations of the others.
        double* m0 = mem_take<double>(pn);
        std::copy(mp, mp + pn, m0);
        // For n = 5, a = 1, b = 2 the ranges are [0, 1), [1, 3), [3, 5) when split and [0, 3), [3,
        // 5) otherwise. Each range is solved on its own, so rows never mix across a range boundary
        // and eigenvalues are not ordered across it.
        if (split) {
          diagonalize_range(m0, x, e, 0, a, nl);
          diagonalize_range(m0, x, e, a, b, nl);
        } else {
          diagonalize_range(m0, x, e, 0, a + b, nl);
        }
        diagonalize_range(m0, x, e, a + b, nl - a - b, nl);
        mem_release(m0);
      }
      std::copy(x, x + nn, coefficients[q][l]);
      if (eigenvalues) std::copy(e, e + nl, eigenvalues[q][l]);
      mem_release(work);
    }
  }
}

int32_t mbf_count_rotations(MbfCounts n, MbfCounts nc, MbfCounts no, const int32_t* lmax, int32_t count,
                            int32_t inner) {
  if (!no || count < 1) return 0;
  int32_t total = 0;
  for (int32_t q = 0; q < count; ++q)
    for (int32_t l = 0; l <= lmax[q]; ++l) {
      const int32_t c = nc[q][l], o = no[q][l];
      // For n = 5, c = 1, o = 2 there are 3 * 2 = 6 outer parameters, plus 1 * 2 = 2 inner ones. A
      // kind with lmax < 0 never enters the l loop.
      total += (c + o) * (n[q][l] - c - o);
      if (inner) total += c * o;
    }
  return total;
}

void mbf_rotation_gradient(double* g, MbfBlocks G, MbfBlocks C, MbfCounts n, MbfCounts nc, MbfCounts no,
                           const int32_t* lmax, int32_t count, int32_t inner) {
  if (!no) return;
  auto dot = [](const double* a, const double* b, int32_t len) {
    double s = 0.0;
    for (int32_t k = 0; k < len; ++k) s += a[k] * b[k];
    return s;
  };
  // g is walked in the order in which mbf_apply_rotations reads k (kind, l, outer block, then
  // inner block); the two functions and mbf_count_rotations must change together.
  for (int32_t q = 0; q < count; ++q)
    for (int32_t l = 0; l <= lmax[q]; ++l) {
      const int32_t nl = n[q][l], c = nc[q][l], o = no[q][l], v = nl - c - o;
      const double* cq = C[q][l];
      const double* gq = G[q][l];
      // Parameter (p, s) adds complement row s to inner row p, so its derivative is the product of
      // that row with row p of G. The opposite change of the complement row needs no term, as E
      // does not depend on it.
      for (int32_t p = 0; p < c + o; ++p)
        for (int32_t s = 0; s < v; ++s)
          *g++ += dot(cq + int64_t{c + o + s} * nl, gq + int64_t{p} * nl, nl);
      if (!inner) continue;
      // Here both partners matter: +k adds open row s to core row p while -k adds the core row to
      // the open one, hence the difference.
      for (int32_t p = 0; p < c; ++p)
        for (int32_t s = 0; s < o; ++s)
          *g++ += dot(cq + int64_t{c + s} * nl, gq + int64_t{p} * nl, nl) -
                  dot(gq + int64_t{c + s} * nl, cq + int64_t{p} * nl, nl);
    }
}

void mbf_apply_rotations(const double* k, MbfBlocks out, MbfBlocks in, MbfCounts n, MbfCounts nc, MbfCounts no,
                         const int32_t* lmax, int32_t count, int32_t inner, int32_t mode) {
  if (!no) return;
  for (int32_t q = 0; q < count; ++q)
    for (int32_t l = 0; l <= lmax[q]; ++l) {
      const int32_t nl = n[q][l], c = nc[q][l], o = no[q][l], v = nl - c - o;
      if (nl == 0) continue;
      const int64_t nn = int64_t{nl} * nl;
      double* u = mem_take<double>(2 * nn);
      double* product = u + nn;
      std::fill(u, u + nn, 0.0);
      // The parameters fill only the upper triangle. For n = 3, c = o = 1, k[0] goes to (0, 2),
      // k[1] to (1, 2) and, with inner set, k[2] to (0, 1).
      for (int32_t p = 0; p < c + o; ++p)
        for (int32_t s = 0; s < v; ++s) u[int64_t{p} * nl + c + o + s] = *k++;
      if (inner)
        for (int32_t p = 0; p < c; ++p)
          for (int32_t s = 0; s < o; ++s) u[int64_t{p} * nl + c + s] = *k++;
      // K - K^T
      for (int32_t i = 0; i < nl; ++i)
        for (int32_t j = 0; j < i; ++j) {
          const double a = u[int64_t{i} * nl + j], b = u[int64_t{j} * nl + i];
          u[int64_t{i} * nl + j] = a - b;
          u[int64_t{j} * nl + i] = b - a;
        }
      if (mode >= 0)
        for (int32_t i = 0; i < nl; ++i) u[int64_t{i} * nl + i] += 1.0;
      // (I + K)(I + K)^T = I - K K for antisymmetric K, so I + K is orthonormal only to first
      // order in k; orthonormalising U lets C_out keep the orthonormality of C_in for finite
      // steps.
      if (mode > 0) la_gram_schmidt(nullptr, u, nl);
      const double* cin = in[q][l];
      std::fill(product, product + nn, 0.0);
      for (int32_t p = 0; p < nl; ++p)
        for (int32_t t = 0; t < nl; ++t) {
          const double a = u[int64_t{p} * nl + t];
          if (a == 0.0) continue;
          for (int32_t j = 0; j < nl; ++j) product[int64_t{p} * nl + j] += a * cin[int64_t{t} * nl + j];
        }
      // The product is finished in its own area before the copy, which is what lets out be in.
      std::copy(product, product + nn, out[q][l]);
      mem_release(u);
    }
}

void mbf_print_atom_parameters(MbfCounts n, MbfCounts nc, MbfCounts no, MbfCounts third, const int32_t* map,
                               const int32_t* charges, const double* weights, const int32_t* lmax, int32_t count) {
  int32_t big_l = -1, lc = -1, lo = -1;
  for (int32_t q = 0; q < count; ++q) {
    big_l = std::max(big_l, lmax[q]);
    for (int32_t l = 0; l <= lmax[q]; ++l) {
      if (nc[q][l] > 0) lc = std::max(lc, l);
      if (no[q][l] > 0) lo = std::max(lo, l);
    }
  }
  auto counts = [&](const char* key, MbfCounts t, int32_t q, int32_t pad_to) {
    int32_t top = 0;
    for (int32_t l = 0; l <= lmax[q]; ++l)
      if (t[q][l] > 0) top = l;
    std::printf(" %s=%d", key, t[q][0]);
    for (int32_t l = 1; l <= top; ++l) std::printf(",%d", t[q][l]);
    // Two blanks stand for one missing comma and one-digit count: {2, 0, 0} with pad_to = 2 prints
    // 2 and four blanks, while {2, 0, 1} prints 2,0,1.
    for (int32_t l = top + 1; l <= pad_to; ++l) std::printf("  ");
  };
  for (int32_t q = 0; q < count; ++q) {
    if (lmax[q] < 0) continue;
    std::printf(" atom %3d:", map ? map[q] : q);
    if (weights) std::printf(" w=%3.0lf", weights[q]);
    if (charges) std::printf(" q=%3d", charges[q]);
    std::printf(" L=%d", lmax[q]);
    std::printf(" n=%2d", n[q][0]);
    for (int32_t l = 1; l <= lmax[q]; ++l) std::printf(",%2d", n[q][l]);
    for (int32_t l = lmax[q] + 1; l <= big_l; ++l) std::printf("   ");
    counts("c", nc, q, lc);
    counts("o", no, q, lo);
    if (third) {
      std::printf(" v=%d", third[q][0]);
      for (int32_t l = 1; l <= lmax[q]; ++l) std::printf(",%d", third[q][l]);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void mbf_print_atom_blocks(MbfBlocks blocks, MbfBlocks second, MbfCounts n, const int32_t* lmax, int32_t count,
                           int32_t square) {
  for (int32_t q = 0; q < count; ++q) {
    if (lmax[q] < 0) continue;
    std::printf("\n atom %3d:\n", q);
    for (int32_t l = 0; l <= lmax[q]; ++l) {
      const int32_t nl = n[q][l];
      std::printf(" L=%d\n", l);
      if (second) {
        vec_print_matrix(second[q][l], 1, nl, 0);
        std::printf("\n");
      }
      if (nl == 0) continue;
      // A column count of 0 selects the packed triangle, as in mbf_print_bond_orders.
      vec_print_matrix(blocks[q][l], nl, square ? nl : 0, 0);
    }
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace kelvane
