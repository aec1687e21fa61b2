// Cluster block algebra: four-index transformations as blocked products over
// the g x g^3 view of the full array, scatter and gather by index lists.
#include "nddo/cluster_algebra.h"

#include <cstdio>
#include <utility>

#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }
inline int64_t pair(int64_t a, int64_t b) { return a >= b ? tri(a) + b : tri(b) + a; }
inline int64_t quad(int64_t i, int64_t j, int64_t k, int64_t l) {
  const int64_t P = pair(i, j), Q = pair(k, l);
  return P >= Q ? tri(P) + Q : tri(Q) + P;
}

// The full g^4 array from the packed supermatrix, seen as a g^2 x g^2 matrix
// M[(ij), (kl)]: the elements with pair(k, l) <= pair(i, j) are read along one
// packed row each, the others copied from the mirrored element tile by tile.
void expand(const double* X, double* T, int32_t g) {
  const int64_t n = int64_t{g} * g;
  int32_t* pairs = mem_take<int32_t>(n);
  for (int32_t i = 0; i < g; ++i)
    for (int32_t j = 0; j < g; ++j) pairs[i * g + j] = static_cast<int32_t>(pair(i, j));
  for (int64_t r = 0; r < n; ++r) {
    const int64_t P = pairs[r];
    const double* row = X + tri(P);
    double* out = T + r * n;
    for (int64_t c = 0; c < n; ++c)
      if (pairs[c] <= P) out[c] = row[pairs[c]];
  }
  constexpr int64_t kTile = 32;
  for (int64_t r0 = 0; r0 < n; r0 += kTile)
    for (int64_t c0 = 0; c0 < n; c0 += kTile)
      for (int64_t r = r0; r < r0 + kTile && r < n; ++r)
        for (int64_t c = c0; c < c0 + kTile && c < n; ++c)
          if (pairs[c] > pairs[r]) T[r * n + c] = T[c * n + r];
  mem_release(pairs);
}

void pack(const double* T, double* X, int32_t g) {
  const int64_t g1 = g, g2 = g1 * g, g3 = g2 * g;
  int64_t at = 0;
  for (int32_t i = 0; i < g; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t l = 0; l <= (k < i ? k : j); ++l) X[at++] = T[i * g3 + j * g2 + k * g1 + l];
}

// out[p, i, j, k] = sum over l of op(M)[p, l] in[i, j, k, l]: the last index
// transformed and moved to the front (code -1: M, 1: M^T).
void round(const double* M, int32_t code, const double* in, double* out, int32_t g, double beta = 0.0) {
  // The g^3 x g view of `in` times op(M)^T, the result stored transposed.
  const int32_t g3 = g * g * g;
  la_multiply_blocked(in, M, out, g3, g, g, -1, code == -1 ? 1 : -1, 1, 1.0, beta);
}

}  // namespace

int64_t nddo_supermatrix_size(int32_t n) { return tri(tri(n)); }

void nddo_transform_matrix(double* A, const double* B, int32_t g) {
  if (g <= 0) return;
  double* T = mem_take<double>(int64_t{g} * g);
  la_multiply_blocked(A, B, T, g, g, g, 0, 1, -1, 1.0, 0.0);
  la_multiply_blocked(B, T, A, g, g, g, -1, -1, 0, 1.0, 0.0);
  mem_release(T);
}

void nddo_transform_supermatrix(double* X, const double* B, int32_t g) {
  if (g <= 0) return;
  const int64_t g4 = int64_t{g} * g * g * g;
  double* T = mem_take<double>(2 * g4);
  double* U = T + g4;
  expand(X, T, g);
  for (int32_t r = 0; r < 4; ++r) {
    round(B, -1, T, U, g);
    std::swap(T, U);
  }
  pack(T, X, g);
  mem_release(T < U ? T : U);
}

void nddo_transform_supermatrix_derivative(double* X, double* Y, const double* B, const double* dB, int32_t g) {
  if (g <= 0) return;
  const int64_t g4 = int64_t{g} * g * g * g;
  double* block = mem_take<double>(4 * g4);
  double *Tx = block, *Ty = block + g4, *Ux = block + 2 * g4, *Uy = block + 3 * g4;
  expand(X, Tx, g);
  expand(Y, Ty, g);
  for (int32_t r = 0; r < 4; ++r) {
    round(B, -1, Tx, Ux, g);
    round(dB, -1, Tx, Uy, g);
    round(B, -1, Ty, Uy, g, 1.0);
    std::swap(Tx, Ux);
    std::swap(Ty, Uy);
  }
  pack(Tx, X, g);
  pack(Ty, Y, g);
  mem_release(block);
}

void nddo_back_transform_matrix(double* P, const double* H, const double* B, double* dB, int32_t g) {
  if (g <= 0) return;
  double* T = mem_take<double>(int64_t{g} * g);
  la_multiply_blocked(P, B, T, g, g, g, 0, -1, -1, 1.0, 0.0);     // T = P' B
  la_multiply_blocked(T, H, dB, g, g, g, -1, 0, -1, 2.0, 1.0);    // dB += 2 P' B H
  la_multiply_blocked(T, B, P, g, g, g, 1, -1, 0, 1.0, 0.0);      // P = B^T P' B
  mem_release(T);
}

void nddo_back_transform_supermatrix(double* W, const double* G, const double* B, double* dB, int32_t g) {
  if (g <= 0) return;
  const int64_t g4 = int64_t{g} * g * g * g;
  double* block = mem_take<double>(3 * g4);
  double *Wfull = block, *T = block + g4, *U = block + 2 * g4;
  expand(W, Wfull, g);
  // G transformed in the last three positions, with the untransformed index
  // moved last: [j', k', l', i].
  expand(G, T, g);
  for (int32_t r = 0; r < 3; ++r) {
    round(B, -1, T, U, g);
    std::swap(T, U);
  }
  // Both arrays have the 8-fold symmetry: the four positions contribute alike.
  const int32_t g3 = g * g * g;
  la_multiply_blocked(Wfull, T, dB, g, g3, g, -1, -1, -1, 4.0, 1.0);
  // W := B^T-transform of W'.
  vec_copy(T, Wfull, g4);
  for (int32_t r = 0; r < 4; ++r) {
    round(B, 1, T, U, g);
    std::swap(T, U);
  }
  pack(T, W, g);
  mem_release(block);
}

// ---------------------------------------------------------- scatter, gather
namespace {

int32_t* index_list(NddoClusterLayout layout, int32_t blocks, int32_t* g) {
  int32_t n = 0;
  for (int32_t b = 0; b < blocks; ++b) n += layout.counts[b];
  int32_t* I = mem_take<int32_t>(n + 1);
  int32_t at = 0;
  for (int32_t b = 0; b < blocks; ++b)
    for (int32_t c = 0; c < layout.counts[b]; ++c) I[at++] = layout.offsets[b] + c;
  *g = n;
  return I;
}

// visit(cluster position, molecule position) over the packed cluster matrix
// or the canonical supermatrix elements.
template <class Visit>
void walk_matrix(const int32_t* I, int32_t g, Visit&& visit) {
  int64_t at = 0;
  for (int32_t a = 0; a < g; ++a)
    for (int32_t b = 0; b <= a; ++b) visit(at++, pair(I[a], I[b]));
}

template <class Visit>
void walk_supermatrix(const int32_t* I, int32_t g, Visit&& visit) {
  int64_t at = 0;
  for (int32_t i = 0; i < g; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t l = 0; l <= (k < i ? k : j); ++l) visit(at++, quad(I[i], I[j], I[k], I[l]));
}

}  // namespace

void nddo_scatter_cluster_matrix(double* molecule, const double* cluster, NddoClusterLayout layout, double c,
                                 int32_t blocks) {
  int32_t g = 0;
  int32_t* I = index_list(layout, blocks, &g);
  walk_matrix(I, g, [&](int64_t a, int64_t m) { molecule[m] += c * cluster[a]; });
  mem_release(I);
}

void nddo_scatter_cluster_supermatrix(double* molecule, const double* cluster, NddoClusterLayout layout, double c,
                                      int32_t blocks) {
  int32_t g = 0;
  int32_t* I = index_list(layout, blocks, &g);
  walk_supermatrix(I, g, [&](int64_t a, int64_t m) { molecule[m] += c * cluster[a]; });
  mem_release(I);
}

void nddo_gather_cluster_matrix(const double* molecule, double* cluster, NddoClusterLayout layout, int32_t blocks) {
  int32_t g = 0;
  int32_t* I = index_list(layout, blocks, &g);
  walk_matrix(I, g, [&](int64_t a, int64_t m) { cluster[a] = molecule[m]; });
  mem_release(I);
}

void nddo_gather_cluster_supermatrix(const double* molecule, double* cluster, NddoClusterLayout layout,
                                     int32_t blocks) {
  int32_t g = 0;
  int32_t* I = index_list(layout, blocks, &g);
  walk_supermatrix(I, g, [&](int64_t a, int64_t m) { cluster[a] = molecule[m]; });
  mem_release(I);
}

// ---------------------------------------------------------- occupations
namespace {

double* shell_occupations(double* out, const NddoSpecies* s) {
  for (int32_t l = 0; l <= s->Lo && l < 4; ++l) {
    const double v = static_cast<double>(s->ne[l]) * (1.0 / (2 * l + 1));
    for (int32_t m = 0; m < 2 * l + 1; ++m) *out++ = v;
  }
  return out;
}

}  // namespace

void nddo_function_occupations(double* occupation, const NddoSpecies* const* atoms, int32_t natom) {
  for (int32_t a = 0; a < natom; ++a) occupation = shell_occupations(occupation, atoms[a]);
}

void nddo_function_occupations_from_data(double* occupation, const int32_t* atomic_numbers, const NddoData* data,
                                         int32_t natom) {
  for (int32_t a = 0; a < natom; ++a) {
    const int32_t z = atomic_numbers[a];
    const int32_t s = z >= 0 && z <= kNddoMaxAtomicNumber ? data->species_index[z] : -1;
    if (s < 0) {
      std::printf("\n atom %d: the NDDO data hold no species for atomic number %d\n", a + 1, z);
      run_fatal_stop();
    }
    occupation = shell_occupations(occupation, &data->species[s]);
  }
}

double nddo_contract_packed_supermatrices(const double* X, const double* Y, int32_t n) {
  double sum = 0.0;
  int64_t at = 0;
  for (int32_t a = 0; a < n; ++a)
    for (int32_t b = 0; b <= a; ++b)
      for (int32_t c = 0; c <= a; ++c)
        for (int32_t d = 0; d <= (c < a ? c : b); ++d, ++at) {
          double w = 1.0;
          if (a != b) w *= 2.0;
          if (c != d) w *= 2.0;
          if (a != c || b != d) w *= 2.0;
          sum += w * X[at] * Y[at];
        }
  return sum;
}

}  // namespace kelvane
