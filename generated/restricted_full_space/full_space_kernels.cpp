// Dense full-space kernels. The four-index transformation is carried out as
// a sum of at most two plain (Mulliken-order) transformations of V, each
// with its own order of the first three coefficient sets and its own
// placement in the block: the flags only choose these terms. Every quarter
// step is one blocked matrix multiply over contiguous slabs; the last
// coefficient set is applied to up to kChunk orbitals at a time.
#include "generated/restricted_full_space/full_space_kernels.h"

#include <algorithm>
#include <cmath>

#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Upper bound on the rows of C4 handled per pass: a pass holds this many slabs of N^3 doubles, so
// the constant trades scratch size against the number of sweeps over V. With size4 = 6 the passes
// take 4 and then 2 rows. The scratch count and the loops both use it, so they change together.
constexpr int32_t kChunk = 4;

inline int64_t sq(int64_t n) { return n * n; }

// ------------------------------------------------------------ Mulliken terms
// One term of a flag: the block element (p, q, r, s) receives sign times
// M(i, j, k, s) = sum X1(i,a) X2(j,b) X3(k,c) C4(s,d) V(a,b,c,d), where
// X1..X3 are the sets set[0..2] (0 = C1, 1 = C2, 2 = C3) and i, j, k are the
// block indices axis[0..2] (0 = p, 1 = q, 2 = r).
struct Term {
  int32_t set[3];
  // In the four constants below axis equals set slot by slot, which is what lets place() take an
  // extent from the set and a stride from the axis for the same index.
  int32_t axis[3];
  double sign;
};

constexpr Term kPlain = {{0, 1, 2}, {0, 1, 2}, 1.0};      // (pq|rs)
constexpr Term kDirac = {{0, 2, 1}, {0, 2, 1}, 1.0};      // (pr|qs)
// Exchanging p and r also exchanges the sets they run over: i walks C3 as r and k walks C1 as p,
// so the term stays correct when C1 and C3 differ in size.
constexpr Term kPlainSwap = {{2, 1, 0}, {2, 1, 0}, -1.0};  // -(rq|ps)
constexpr Term kDiracSwap = {{1, 2, 0}, {1, 2, 0}, -1.0};  // -(qr|ps)

// Fills t[0], and t[1] only when the antisymmetry bit is set, so callers must stop at the returned
// count. Flags 1 gives (pr|qs) - (qr|ps); flags 2 gives (pq|rs) alone.
int32_t terms_of(int32_t flags, Term* t) {
  const bool mulliken = (flags & 2) != 0, anti = (flags & 1) != 0;
  t[0] = mulliken ? kPlain : kDirac;
  if (anti) t[1] = mulliken ? kPlainSwap : kDiracSwap;
  return anti ? 2 : 1;
}

// The sets, sizes and block strides of one term.
struct Placed {
  const double* X[3];
  int32_t m[3];
  int64_t stride[3];  // block stride of i, j, k
};

// Translates a term into coefficient pointers, extents and strides for this call. With sizes 2, 3,
// 4 the block strides are 1, 2, 6; kDirac then gets m = {2, 4, 3} and stride = {1, 6, 2}, so its j
// steps r and its k steps q. The pointers are borrowed from the caller.
Placed place(const Term& t, const double* const C[3], const int32_t size[3]) {
  const int64_t block_stride[3] = {1, size[0], int64_t{size[0]} * size[1]};
  Placed p{};
  for (int32_t k = 0; k < 3; ++k) {
    p.X[k] = C[t.set[k]];
    p.m[k] = size[t.set[k]];
    p.stride[k] = block_stride[t.axis[k]];
  }
  return p;
}

// Work arrays of one slab: T2 (m3 x N^2), T3 (m3 m2 x N), M (m3 m2 m1).
struct SlabWork {
  double* T2;
  double* T3;
  double* M;
};

// Here n is the largest extent of the three sets, not the basis size, so one slab area serves both
// terms although they order the sets differently.
int64_t slab_doubles(int64_t n, int64_t N, int64_t m1m2m3) { return n * N * N + n * n * N + m1m2m3; }

// The layout has to match slab_doubles: n N^2 doubles for T2, n^2 N for T3, and the rest for M.
SlabWork carve_slab(double* w, int64_t n, int64_t N) {
  SlabWork s{};
  s.T2 = w;
  s.T3 = s.T2 + n * N * N;
  s.M = s.T3 + n * n * N;
  return s;
}

void multiply(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t code_a,
              int32_t code_b, double beta) {
  // Code -1 uses a factor as stored and 1 uses its transpose; beta 0 overwrites C and beta 1 adds
  // to it. Dimensions narrow to 32 bits here, so the N^3 columns passed by the callers must fit,
  // which holds up to N = 1290.
  la_multiply_blocked(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n), code_a,
                      code_b, -1, 1.0, beta);
}

// M(i,j,k) at i + m1 (j + m2 k) from one slab T1(a,b,c) = a + N (b + N c); a
// null set stands for the identity over the N functions (its size is N).
const double* forward_slab(const double* T1, const double* const X[3], const int32_t m[3], int32_t N,
                           const SlabWork& w) {
  // Contracts c, then b, then a. Seen row-major, T1 is an N x N^2 matrix with c as its row, so
  // each step is a plain matrix product without reordering. The result may lie in T2, T3, M or,
  // with three null sets, in T1 itself; use it before the next call on the same work area.
  const int64_t n = N, m1 = m[0], m2 = m[1], m3 = m[2];
  const double* t = T1;
  if (X[2] != nullptr) {
    multiply(X[2], t, w.T2, m3, n, n * n, -1, -1, 0.0);
    t = w.T2;
  }
  if (X[1] != nullptr) {
    // For each k the slab is an N x N matrix with b as row and a as column, so X2 multiplies from
    // the left.
    for (int64_t k = 0; k < m3; ++k) multiply(X[1], t + k * n * n, w.T3 + k * m2 * n, m2, n, n, -1, -1, 0.0);
    t = w.T3;
  }
  if (X[0] != nullptr) {
    // All (k, j) rows are handled in one product; transposing X1 leaves i as the fastest index of
    // M.
    multiply(t, X[0], w.M, m3 * m2, n, m1, -1, 1, 0.0);
    t = w.M;
  }
  return t;
}

// T1(a,b,c) += sum X1(i,a) X2(j,b) X3(k,c) B(i,j,k); B is w.M.
void adjoint_slab(double* T1, const double* const X[3], const int32_t m[3], int32_t N, const SlabWork& w) {
  const int64_t n = N, m1 = m[0], m2 = m[1], m3 = m[2];
  // Runs the forward steps backwards with each set transposed: i to a, j to b, k to c. All three
  // sets must be non-null here. Only the last product accumulates, which lets several terms add
  // into one T1, while T3 and T2 are overwritten.
  multiply(w.M, X[0], w.T3, m3 * m2, m1, n, -1, -1, 0.0);
  for (int64_t k = 0; k < m3; ++k) multiply(X[1], w.T3 + k * m2 * n, w.T2 + k * n * n, n, m2, n, 1, -1, 0.0);
  multiply(X[2], w.T2, T1, n, m3, n * n, 1, -1, 1.0);
}

// Block offset of slab s, and the walk over its elements in term order.
template <class Visit>
void walk_slab(const Placed& p, int64_t base, Visit&& visit) {
  // The counter e follows the storage order of M, i fastest, while the second argument is the
  // matching place in the block. Both directions of copying share this walk, so gathering and
  // scattering cannot disagree on the mapping.
  int64_t e = 0;
  for (int32_t k = 0; k < p.m[2]; ++k)
    for (int32_t j = 0; j < p.m[1]; ++j) {
      const int64_t row = base + k * p.stride[2] + j * p.stride[1];
      for (int32_t i = 0; i < p.m[0]; ++i) visit(e++, row + i * p.stride[0]);
    }
}

int64_t max3(int32_t a, int32_t b, int32_t c) { return std::max<int64_t>({a, b, c}); }

// The terms of one call, placed on its sets, with the slab sizes.
struct Plan {
  Term term[2];
  Placed placed[2];
  double sign[2];
  int32_t nterms;
  int64_t n3, s123;
};

// Shared by the forward, adjoint and gradient kernels, so the three interpret the flags
// identically.
Plan make_plan(const double* C1, const double* C2, const double* C3, int32_t N, int32_t size1, int32_t size2,
               int32_t size3, int32_t flags) {
  const double* const C[3] = {C1, C2, C3};
  const int32_t size[3] = {size1, size2, size3};
  Term terms[2];
  Plan plan{};
  plan.nterms = terms_of(flags, terms);
  for (int32_t t = 0; t < plan.nterms; ++t) {
    plan.term[t] = terms[t];
    plan.placed[t] = place(terms[t], C, size);
    plan.sign[t] = terms[t].sign;
  }
  plan.n3 = int64_t{N} * N * N;
  plan.s123 = int64_t{size1} * size2 * size3;
  return plan;
}

// Replaces every element of V by the mean of its eight symmetric copies.
void average_symmetries(double* V, int32_t N) {
  const int64_t n = N;
  // The bounds visit one representative (i, j, k, l) of each symmetry class. This matters because
  // the mean is written back at once.
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j)
      for (int64_t k = 0; k <= i; ++k)
        for (int64_t l = 0; l <= (k == i ? j : k); ++l) {
          // Coinciding indices repeat positions, but each distinct one appears equally often, so a
          // factor of 1/8 still gives the true mean. For i = j = 1, k = l = 0 the list holds
          // (1,1,0,0) and (0,0,1,1) four times each.
          const int64_t pos[8] = {i + n * (j + n * (k + n * l)), j + n * (i + n * (k + n * l)),
                                  i + n * (j + n * (l + n * k)), j + n * (i + n * (l + n * k)),
                                  k + n * (l + n * (i + n * j)), l + n * (k + n * (i + n * j)),
                                  k + n * (l + n * (j + n * i)), l + n * (k + n * (j + n * i))};
          double sum = 0.0;
          for (int64_t x : pos) sum += V[x];
          const double mean = 0.125 * sum;
          for (int64_t x : pos) V[x] = mean;
        }
}

}  // namespace

// ================================================================ Coulomb, exchange

void oo_build_coulomb(double* F, const double* D, const double* V, double s, int32_t N) {
  // Treats V as an N^2 x N^2 matrix and adds one row per density element. Pair order within m and
  // x does not matter because V stores all symmetric copies. Zero density elements skip a whole
  // row of N^2 integrals.
  const int64_t n2 = sq(N);
  for (int64_t m = 0; m < n2; ++m) {
    const double d = s * D[m];
    if (d == 0.0) continue;
    const double* v = V + m * n2;
    for (int64_t x = 0; x < n2; ++x) F[x] += d * v[x];
  }
}

void oo_build_exchange(double* F, const double* D, const double* V, double s, int32_t N) {
  const int64_t n = N;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t l = 0; l < n; ++l)
      for (int64_t k = 0; k < n; ++k) {
        const double d = s * D[k * n + l];
        if (d == 0.0) continue;
        // Fixing k, l and i leaves j as the fastest index of V, so the inner loop reads contiguous
        // integrals and updates one row of F.
        const double* v = V + n * k + n * n * (l + n * i);
        double* f = F + i * n;
        for (int64_t j = 0; j < n; ++j) f[j] -= d * v[j];
      }
}

void oo_add_coulomb_pair_density(const double* A, const double* B, double* P, double s, int32_t N) {
  const int64_t n2 = sq(N);
  // Half the weight goes to A(x)B(m) and half to A(m)B(x), making the added density symmetric
  // under exchange of its two index pairs. The contraction with a symmetric V still gives the full
  // s.
  const double h = 0.5 * s;
  for (int64_t m = 0; m < n2; ++m) {
    double* p = P + m * n2;
    const double a = h * A[m], b = h * B[m];
    for (int64_t x = 0; x < n2; ++x) p[x] += A[x] * b + a * B[x];
  }
}

void oo_add_exchange_pair_density(const double* A, const double* B, double* P, double s, int32_t N) {
  const int64_t n = N;
  const double h = 0.5 * s;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t l = 0; l < n; ++l)
      for (int64_t k = 0; k < n; ++k) {
        const double a = h * A[k * n + l], b = h * B[k * n + l];
        // Uses the same element placement as oo_build_exchange, with A and B sharing the weight as
        // in the Coulomb case; the two must keep the same index order to stay adjoint.
        double* p = P + n * k + n * n * (l + n * i);
        const double* ai = A + i * n;
        const double* bi = B + i * n;
        for (int64_t j = 0; j < n; ++j) p[j] -= ai[j] * b + a * bi[j];
      }
}

// ================================================================ two-index kernels

void oo_transform_two_index(double* out, const double* X, const double* B, const double* C, int32_t a, int32_t b,
                            int32_t count, int32_t accumulate) {
  for (int64_t i = 0; i < count; ++i) {
    double* o = out + i * b;
    if (accumulate == 0) std::fill(o, o + b, 0.0);
    const double* c = C + i * a;
    // Forms one element t of row i of C X at a time and spreads it over the b outputs, so no
    // intermediate matrix is needed. The output must not overlap the inputs, which are still read
    // after the first writes.
    for (int64_t j = 0; j < a; ++j) {
      double t = 0.0;
      for (int64_t m = 0; m < a; ++m) t += c[m] * X[m * a + j];
      for (int64_t k = 0; k < b; ++k) o[k] += t * B[k * a + j];
    }
  }
}

void oo_symmetric_product(const double* G, double* M, const double* B, const double* C, int32_t a, int32_t b,
                          int32_t count) {
  for (int64_t i = 0; i < a; ++i)
    for (int64_t j = 0; j < b; ++j) {
      double t = 0.0;
      for (int64_t m = 0; m < count; ++m) t += C[m * a + i] * G[m * b + j];
      const double* bj = B + j * a;
      double* mi = M + i * a;
      for (int64_t k = 0; k < a; ++k) mi[k] += t * bj[k];
    }
  // Averaging covers the whole of M, including what it held on entry, so an antisymmetric part
  // accumulated earlier is lost too.
  for (int64_t i = 0; i < a; ++i)
    for (int64_t j = 0; j < i; ++j) {
      const double mean = 0.5 * (M[i * a + j] + M[j * a + i]);
      M[i * a + j] = mean;
      M[j * a + i] = mean;
    }
}

void oo_build_two_index_gradient(const double* G, const double* X, const double* B, const double* C, double* dB,
                                 double* dC, int32_t b, int32_t c, int32_t count) {
  for (int64_t i = 0; i < count; ++i) {
    const double* g = G + i * c;
    const double* ci = C + i * b;
    // Each j needs two scalars: cx is element (i, j) of C X and feeds dB, while gb is element (i,
    // j) of G B and feeds dC. X is used as given, without assuming symmetry.
    for (int64_t j = 0; j < b; ++j) {
      double cx = 0.0;
      for (int64_t m = 0; m < b; ++m) cx += ci[m] * X[m * b + j];
      for (int64_t k = 0; k < c; ++k) dB[k * b + j] += g[k] * cx;
      double gb = 0.0;
      for (int64_t k = 0; k < c; ++k) gb += g[k] * B[k * b + j];
      for (int64_t m = 0; m < b; ++m) dC[i * b + m] += gb * X[m * b + j];
    }
  }
}

// ================================================================ four-index kernels

int64_t oo_four_index_scratch(int32_t kind, int32_t N, int32_t size1, int32_t size2, int32_t size3, int32_t size4,
                              int32_t flags) {
  (void)flags;
  // With N = 10 and sizes 3, 4, 2, 6, kinds 0 and 1 need 4 x 1000 for the chunk plus 400 + 160 +
  // 24 for the slab, 4584 in all.
  const int64_t n = N, chunk = std::min(size4, kChunk), s123 = int64_t{size1} * size2 * size3;
  const int64_t m = max3(size1, size2, size3);
  if (kind != 2) return chunk * n * n * n + slab_doubles(m, n, s123);
  // The gradient replaces one set at a time by the identity, so an extent can grow to N and the
  // slab is sized for the larger of the two. It also holds a reordered copy of the block. The
  // sizes in the example above then give 144 + 4000 + 3000 = 7144.
  const int64_t mi = std::max<int64_t>(m, n);
  return s123 * size4 + chunk * n * n * n + slab_doubles(mi, n, mi * mi * mi);
}

void oo_transform_four_index(double* out, const double* V, const double* C1, const double* C2, const double* C3,
                             const double* C4, int32_t N, int32_t size1, int32_t size2, int32_t size3,
                             int32_t size4, int32_t flags, int32_t accumulate) {
  const int64_t block = int64_t{size1} * size2 * size3 * size4;
  // An empty orbital set returns before any pool block is taken; there is nothing to clear either.
  if (block == 0) return;
  if (accumulate == 0) std::fill(out, out + block, 0.0);
  const int64_t n = N;
  const Plan plan = make_plan(C1, C2, C3, N, size1, size2, size3, flags);
  double* T1 = mem_take(oo_four_index_scratch(0, N, size1, size2, size3, size4, flags));
  const SlabWork w = carve_slab(T1 + std::min(size4, kChunk) * plan.n3, max3(size1, size2, size3), n);
  for (int32_t s0 = 0; s0 < size4; s0 += kChunk) {
    const int32_t cs = std::min(kChunk, size4 - s0);
    // Since s is the slowest index of V, a chunk of C4 rows times V viewed as N x N^3 gives one
    // contiguous slab per orbital s. Both terms reuse it, because they differ only in the first
    // three sets.
    multiply(C4 + s0 * n, V, T1, cs, n, plan.n3, -1, -1, 0.0);
    for (int32_t s = 0; s < cs; ++s)
      for (int32_t t = 0; t < plan.nterms; ++t) {
        const Placed& p = plan.placed[t];
        const double* M = forward_slab(T1 + s * plan.n3, p.X, p.m, N, w);
        const double sign = plan.sign[t];
        // Adding is right in both modes, as out was cleared above if accumulation was off, and the
        // second term must land on top of the first.
        walk_slab(p, (s0 + s) * plan.s123, [&](int64_t e, int64_t at) { out[at] += sign * M[e]; });
      }
  }
  mem_release(T1);
}

void oo_backtransform_four_index(const double* block, double* V, const double* C1, const double* C2,
                                 const double* C3, const double* C4, int32_t N, int32_t size1, int32_t size2,
                                 int32_t size3, int32_t size4, int32_t flags) {
  const int64_t blocksize = int64_t{size1} * size2 * size3 * size4;
  if (blocksize > 0) {
    const int64_t n = N;
    const Plan plan = make_plan(C1, C2, C3, N, size1, size2, size3, flags);
    double* T1 = mem_take(oo_four_index_scratch(1, N, size1, size2, size3, size4, flags));
    const SlabWork w = carve_slab(T1 + std::min(size4, kChunk) * plan.n3, max3(size1, size2, size3), n);
    for (int32_t s0 = 0; s0 < size4; s0 += kChunk) {
      const int32_t cs = std::min(kChunk, size4 - s0);
      // adjoint_slab adds into T1, so each chunk must start from zero; otherwise the previous
      // chunk's orbitals would be counted again.
      std::fill(T1, T1 + cs * plan.n3, 0.0);
      for (int32_t s = 0; s < cs; ++s)
        for (int32_t t = 0; t < plan.nterms; ++t) {
          const Placed& p = plan.placed[t];
          const double sign = plan.sign[t];
          walk_slab(p, (s0 + s) * plan.s123, [&](int64_t e, int64_t at) { w.M[e] = sign * block[at]; });
          adjoint_slab(T1 + s * plan.n3, p.X, p.m, N, w);
        }
      // Beta 1 keeps what V already held and sums over the chunks.
      multiply(C4 + s0 * n, T1, V, n, cs, plan.n3, 1, -1, 1.0);
    }
    mem_release(T1);
  }
  // Runs even for an empty block, so V leaves symmetric either way. Averaging does not change the
  // contraction with integrals of the same symmetry, but it acts on the earlier contents of V as
  // well.
  average_symmetries(V, N);
}

void oo_build_four_index_gradient(const double* G, const double* V, const double* C1, const double* C2,
                                  const double* C3, const double* C4, double* dC1, double* dC2, double* dC3,
                                  double* dC4, int32_t N, int32_t size1, int32_t size2, int32_t size3,
                                  int32_t size4, int32_t flags) {
  const int64_t s123 = int64_t{size1} * size2 * size3;
  if (s123 * size4 == 0) return;
  const int64_t n = N, n3 = n * n * n;
  double* const dC[3] = {dC1, dC2, dC3};
  const Plan plan = make_plan(C1, C2, C3, N, size1, size2, size3, flags);
  double* pool = mem_take(oo_four_index_scratch(2, N, size1, size2, size3, size4, flags));
  double* Gt = pool;  // G in the order of one term: M(i,j,k,l)
  double* T1 = Gt + s123 * size4;
  const int64_t mi = std::max<int64_t>(max3(size1, size2, size3), n);
  const SlabWork w = carve_slab(T1 + std::min(size4, kChunk) * n3, mi, n);
  for (int32_t t = 0; t < plan.nterms; ++t) {
    const Placed& p = plan.placed[t];
    const double sign = plan.sign[t];
    for (int32_t s = 0; s < size4; ++s)
      walk_slab(p, s * s123, [&](int64_t e, int64_t at) { Gt[s * s123 + e] = sign * G[at]; });
    const int64_t m1 = p.m[0], m2 = p.m[1], m3 = p.m[2];
    // The last set: its basis index d is the slowest index of V.
    for (int64_t d = 0; d < n; ++d) {
      // Transforming the slab of fixed d with the first three sets leaves exactly the factor of
      // C4(l, d), so its dot product with slice l of Gt is the derivative.
      const double* M = forward_slab(V + d * n3, p.X, p.m, N, w);
      for (int64_t l = 0; l < size4; ++l) {
        const double* g = Gt + l * s123;
        double sum = 0.0;
        for (int64_t e = 0; e < s123; ++e) sum += g[e] * M[e];
        dC4[l * n + d] += sum;
      }
    }
    // The first three sets, each with the identity in its own place.
    for (int32_t l0 = 0; l0 < size4; l0 += kChunk) {
      const int32_t cl = std::min(kChunk, size4 - l0);
      multiply(C4 + l0 * n, V, T1, cl, n, n3, -1, -1, 0.0);
      for (int32_t l = 0; l < cl; ++l) {
        const double* g = Gt + (l0 + l) * s123;
        for (int32_t slot = 0; slot < 3; ++slot) {
          const double* X[3] = {p.X[0], p.X[1], p.X[2]};
          int32_t m[3] = {p.m[0], p.m[1], p.m[2]};
          // A null set keeps the basis index open in that slot, so contracting G with the result
          // over the other two indices gives the derivative for the set in that slot.
          X[slot] = nullptr;
          m[slot] = N;
          const double* M = forward_slab(T1 + l * n3, X, m, N, w);
          // The slot belongs to the term, not to the argument list: in kDirac slot 1 holds C3, so
          // its contribution goes to dC3.
          double* d = dC[plan.term[t].set[slot]];
          if (slot == 0) {
            // Row-major, g is (m3 m2) x m1 and M is (m3 m2) x N, so g^T M sums over j and k.
            multiply(g, M, d, m1, m2 * m3, n, 1, -1, 1.0);
          } else if (slot == 1) {
            // The open index sits between i and k, so the sum over i is one product per k: g is m2
            // x m1 and M is N x m1, taken transposed.
            for (int64_t k = 0; k < m3; ++k) multiply(g + k * m1 * m2, M + k * m1 * n, d, m2, m1, n, -1, 1, 1.0);
          } else {
            multiply(g, M, d, m3, m1 * m2, n, -1, 1, 1.0);
          }
        }
      }
    }
  }
  mem_release(pool);
}

// ================================================================ orbital steps

void oo_rotate_orbital_pairs(double* C1, double* C2, const double* K, int32_t length, int32_t m, int32_t n) {
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < n; ++j) {
      // Rotations sharing an orbital do not commute, so the loop order is part of the step's
      // definition: with m = 1 and n = 2, the second rotation acts on a C1 row already mixed with
      // the first C2 row. Negating K undoes the step only if the pairs are also taken in reverse
      // order.
      const double theta = K[i * n + j];
      vec_plane_rotation(C1 + i * length, C2 + j * length, std::sin(theta), std::cos(theta), length);
    }
}

}  // namespace kelvane
