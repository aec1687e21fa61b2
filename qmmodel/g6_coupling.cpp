// The "ag6" coupling matrix, its weights and its gradient.
#include "qmmodel/g6_coupling.h"

#include "linalg/vector.h"
#include "qmmodel/coupling_blocks.h"
#include "qmmodel/hessian_blocks.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Tabulates the shell parameters, r0, l limit and function range of each atom, then walks atom
// pairs with j before i and has qm_build_pair_g6_block fill one dense block per pair. The blocks
// are either copied into a packed lower triangle or contracted with packed weights or densities to
// give the gradient, Hessian and Fock derivatives. These entry points share the same function
// numbering, so the packed arrays passed between them must use the same atom order. Elements
// without shell values read the zero table below.
const double kNoShells[32] = {};

struct G6Atom {
  const double* shells;  // (a, b) per set-1 shell
  double r0;
  int32_t l, start, count;
};

// Per-atom shell tables, l-limits and set-1 starts.
G6Atom* g6_atoms(const int32_t* z, QmData* data, int32_t n) {
  // The caller releases the array, but not the shells pointers in it, which lead into data or the
  // static table. Asking for at least one entry keeps n = 0 from being a zero-sized request.
  G6Atom* atoms = mem_take<G6Atom>(n > 0 ? n : 1);
  int32_t start = 0;
  for (int32_t a = 0; a < n; ++a) {
    const int32_t slot = qm_slot_of(data, z[a]);
    const int32_t l = qm_slot_l(data, 1, slot);
    const double* s = qm_element_values(data, kQmAg6, slot);
    const double* r0 = qm_element_values(data, kQmR0, slot);
    // An l limit of 2 gives 9 functions; -1 gives 0, so such an atom takes no rows and the next
    // atom has the same start.
    atoms[a] = G6Atom{s != nullptr ? s : kNoShells, r0 != nullptr ? r0[0] : 0.0, l, start, (l + 1) * (l + 1)};
    start += atoms[a].count;
  }
  return atoms;
}

// Packed lower triangle, valid only for r >= c: tri(4, 2) = 10 + 2 = 12. Pairs with j < i meet
// this because the starts grow with the atom index.
inline int64_t tri(int64_t r, int64_t c) { return r * (r + 1) / 2 + c; }

}  // namespace

// Overwrites the whole triangle of R, so R needs no clearing beforehand; a single atom still gets
// its block written.
void qm_build_g6_matrix(double* R, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  if (n < 1) return;
  G6Atom* atoms = g6_atoms(z, data, n);
  int32_t largest = 1;
  for (int32_t a = 0; a < n; ++a) largest = atoms[a].count > largest ? atoms[a].count : largest;
  double* block = mem_take<double>(int64_t{largest} * largest);
  for (int32_t i = 0; i < n; ++i) {
    const G6Atom& A = atoms[i];
    for (int32_t j = 0; j <= i; ++j) {
      const G6Atom& B = atoms[j];
      const int64_t size = int64_t{A.count} * B.count;
      // The builder is not called for j == i, so these zeros are what R receives within an atom.
      // Without the fill, values of the previous pair would end up there.
      vec_fill(block, 0.0, size);
      if (j != i)
        qm_build_pair_g6_block(block, xyz + 3 * j, xyz + 3 * i, B.shells, A.shells, B.r0 + A.r0, B.l, A.l, 0);
      for (int32_t r = 0; r < A.count; ++r)
        for (int32_t c = 0; c < B.count && (j != i || c <= r); ++c)
          R[tri(A.start + r, B.start + c)] = block[int64_t{r} * B.count + c];
    }
  }
  mem_release(block);
  mem_release(atoms);
}

void qm_fill_g6_weights(double* w, const int32_t* z, QmData* data, int32_t n) {
  G6Atom* atoms = g6_atoms(z, data, n);
  // Atoms with a negative l limit are skipped: they own no entries of w, and their start is
  // already that of the next atom.
  for (int32_t a = 0; a < n; ++a)
    if (atoms[a].l >= 0) qm_expand_shell_coefficients(w + atoms[a].start, atoms[a].shells, atoms[a].l);
  mem_release(atoms);
}

// Adds to gradient, which the caller must have initialised. Each packed element of W enters once,
// with no factor of two for the mirrored half.
void qm_add_g6_gradient(double* gradient, const double* W, const double* xyz, const int32_t* z, QmData* data,
                        int32_t n) {
  if (n < 2) return;
  G6Atom* atoms = g6_atoms(z, data, n);
  int32_t largest = 1;
  for (int32_t a = 0; a < n; ++a) largest = atoms[a].count > largest ? atoms[a].count : largest;
  const int64_t l2 = int64_t{largest} * largest;
  double* block = mem_take<double>(4 * l2);
  // The fourth quarter of the buffer holds the pair's weights, clear of the three derivative parts
  // even for the largest pair.
  double* w = block + 3 * l2;
  for (int32_t i = 1; i < n; ++i) {
    const G6Atom& A = atoms[i];
    for (int32_t j = 0; j < i; ++j) {
      const G6Atom& B = atoms[j];
      const int64_t size = int64_t{A.count} * B.count;
      if (size == 0) continue;
      vec_fill(block, 0.0, 3 * size);
      qm_build_pair_g6_block(block, xyz + 3 * j, xyz + 3 * i, B.shells, A.shells, B.r0 + A.r0, B.l, A.l, 1);
      // Gathers the scattered packed weights into the block's row order, so that each component
      // below is one dot product.
      for (int32_t r = 0; r < A.count; ++r)
        for (int32_t c = 0; c < B.count; ++c) w[int64_t{r} * B.count + c] = W[tri(A.start + r, B.start + c)];
      // Parts lie size apart, not l2: with 4 and 9 functions the second starts at 36. The terms
      // for j and i are opposite, so a pair leaves the summed gradient unchanged.
      for (int32_t k = 0; k < 3; ++k) {
        const double g = vec_dot(block + k * size, w, size);
        gradient[3 * j + k] += g;
        gradient[3 * i + k] -= g;
      }
    }
  }
  mem_release(block);
  mem_release(atoms);
}

namespace {

// The blocks of every atom pair (j earlier, i later) at a derivative order:
// body(blocks, i, j, block size), blocks rows of i, columns of j.
template <class Body>
void for_each_g6_pair(const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t order, Body body) {
  // The buffer is refilled for each pair, so body must use the block before it returns and not
  // keep the pointer.
  if (n < 2) return;
  G6Atom* atoms = g6_atoms(z, data, n);
  int32_t largest = 1;
  for (int32_t a = 0; a < n; ++a) largest = atoms[a].count > largest ? atoms[a].count : largest;
  // Order 2 needs the six distinct elements of a symmetric 3 x 3 matrix, order 1 the three
  // components.
  const int32_t parts = order == 2 ? 6 : 3;
  double* block = mem_take<double>(int64_t{parts} * largest * largest);
  for (int32_t i = 1; i < n; ++i) {
    const G6Atom& A = atoms[i];
    for (int32_t j = 0; j < i; ++j) {
      const G6Atom& B = atoms[j];
      const int64_t size = int64_t{A.count} * B.count;
      if (size == 0) continue;
      vec_fill(block, 0.0, parts * size);
      qm_build_pair_g6_block(block, xyz + 3 * j, xyz + 3 * i, B.shells, A.shells, B.r0 + A.r0, B.l, A.l, order);
      body(block, A, B, i, j, size);
    }
  }
  mem_release(block);
  mem_release(atoms);
}

}  // namespace

void qm_add_g6_hessian(double* hessian, const double* W, const double* xyz, const int32_t* z, QmData* data,
                       int32_t n) {
  for_each_g6_pair(xyz, z, data, n, 2,
                   [&](const double* block, const G6Atom& A, const G6Atom& B, int32_t i, int32_t j, int64_t size) {
                     // The six sums keep the part order of the block, which
                     // qm_hessian_add_two_body has to share.
                     double Y[6];
                     for (int32_t k = 0; k < 6; ++k) {
                       double sum = 0.0;
                       for (int32_t r = 0; r < A.count; ++r)
                         for (int32_t c = 0; c < B.count; ++c)
                           sum += block[k * size + int64_t{r} * B.count + c] * W[tri(A.start + r, B.start + c)];
                       Y[k] = sum;
                     }
                     qm_hessian_add_two_body(hessian, Y, j, i);
                   });
}

// p and q hold 3n packed matrices, length apart, indexed by 3 * atom + component; length must
// cover the whole triangle. Both are added to, not cleared.
void qm_add_g6_fock_derivatives(double* p, double* q, const double* D, const double* D2, const double* xyz,
                                const int32_t* z, QmData* data, int64_t length, int32_t n, double x) {
  for_each_g6_pair(xyz, z, data, n, 1,
                   [&](const double* block, const G6Atom& A, const G6Atom& B, int32_t i, int32_t j, int64_t size) {
                     for (int32_t c = 0; c < 3; ++c) {
                       const double* T = block + c * size;
                       double* Pj = p + (3 * int64_t{j} + c) * length;
                       double* Pi = p + (3 * int64_t{i} + c) * length;
                       for (int32_t r = 0; r < A.count; ++r) {
                         const int32_t k = A.start + r;
                         const double dk = D[tri(k, k)];
                         for (int32_t col = 0; col < B.count; ++col) {
                           const int32_t l = B.start + col;
                           const double t = T[int64_t{r} * B.count + col];
                           // population coupling: F_kk += T D_ll, F_ll += T D_kk
                           const double u = t * D[tri(l, l)], w = t * dk;
                           Pj[tri(k, k)] += u, Pi[tri(k, k)] -= u;
                           Pj[tri(l, l)] += w, Pi[tri(l, l)] -= w;
                           // The remaining terms scale with x, so at x = 0 q stays untouched even
                           // when D2 is given.
                           if (x == 0.0) continue;
                           // Only the element coupling k and l changes here: x = -0.5, t = 0.5 and
                           // D_kl = 0.4 give -0.1. D2 enters q through this term alone, with no
                           // diagonal part.
                           const double e = x * t * D[tri(k, l)];
                           Pj[tri(k, l)] += e, Pi[tri(k, l)] -= e;
                           if (q == nullptr || D2 == nullptr) continue;
                           const double es = x * t * D2[tri(k, l)];
                           q[(3 * int64_t{j} + c) * length + tri(k, l)] += es;
                           q[(3 * int64_t{i} + c) * length + tri(k, l)] -= es;
                         }
                       }
                     }
                   });
}

}  // namespace kelvane
