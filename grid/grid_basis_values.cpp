// Basis-function values on points and point densities.
#include "grid/grid_basis_values.h"

#include <cmath>
#include <cstring>

#include "grid/grid_block_radial.h"
#include "integrals/angular/solid_harmonics.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Component of the second derivative (a, b) and the pairs and triples of
// the component order.
constexpr int kSecond[3][3] = {{4, 7, 8}, {7, 5, 9}, {8, 9, 6}};
constexpr int kTriple[10][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 1}, {0, 0, 2},
                                {0, 1, 1}, {1, 1, 2}, {0, 2, 2}, {1, 2, 2}, {0, 1, 2}};

template <int ORDER>
constexpr int kValues = ORDER == 0 ? 1 : ORDER == 1 ? 4 : ORDER == 2 ? 10 : 20;

template <int ORDER>
inline void harmonics(double* out, double* monomials, int32_t lmax) {
  if constexpr (ORDER == 0) ang_solid_harmonics(out, monomials, lmax);
  else if constexpr (ORDER == 1) ang_solid_harmonics_grad(out, monomials, lmax);
  else if constexpr (ORDER == 2) ang_solid_harmonics_hess(out, monomials, lmax);
  else ang_solid_harmonics_third(out, monomials, lmax);
}

// Cartesian derivatives of a radial part R(r^2) with R' terms g1, g2, g3
// (g_k = sum c (-2 alpha)^k e) at the displacement d:
// R_a = d_a g1, R_ab = delta_ab g1 + d_a d_b g2,
// R_abc = (delta_ab d_c + delta_ac d_b + delta_bc d_a) g2 + d_a d_b d_c g3.
template <int ORDER, class T>
[[gnu::always_inline]] inline void radial_derivatives(T* R, const T* g, const T* d) {
  R[0] = g[0];
  if constexpr (ORDER >= 1) {
    R[1] = d[0] * g[1];
    R[2] = d[1] * g[1];
    R[3] = d[2] * g[1];
  }
  if constexpr (ORDER >= 2) {
    R[4] = g[1] + d[0] * d[0] * g[2];
    R[5] = g[1] + d[1] * d[1] * g[2];
    R[6] = g[1] + d[2] * d[2] * g[2];
    R[7] = d[0] * d[1] * g[2];
    R[8] = d[0] * d[2] * g[2];
    R[9] = d[1] * d[2] * g[2];
  }
  if constexpr (ORDER >= 3) {
    R[10] = (d[0] + d[0] + d[0]) * g[2] + d[0] * d[0] * d[0] * g[3];
    R[11] = (d[1] + d[1] + d[1]) * g[2] + d[1] * d[1] * d[1] * g[3];
    R[12] = (d[2] + d[2] + d[2]) * g[2] + d[2] * d[2] * d[2] * g[3];
    R[13] = d[1] * g[2] + d[0] * d[0] * d[1] * g[3];
    R[14] = d[2] * g[2] + d[0] * d[0] * d[2] * g[3];
    R[15] = d[0] * g[2] + d[0] * d[1] * d[1] * g[3];
    R[16] = d[2] * g[2] + d[1] * d[1] * d[2] * g[3];
    R[17] = d[0] * g[2] + d[0] * d[2] * d[2] * g[3];
    R[18] = d[1] * g[2] + d[1] * d[2] * d[2] * g[3];
    R[19] = d[0] * d[1] * d[2] * g[3];
  }
}

// Product rule: the K values of R S from the K values of each (written out
// so that the compiler keeps everything in registers).
template <int ORDER, class T>
[[gnu::always_inline]] inline void product(T* v, const T* R, const T* S) {
  v[0] = R[0] * S[0];
  if constexpr (ORDER >= 1) {
    v[1] = R[1] * S[0] + R[0] * S[1];
    v[2] = R[2] * S[0] + R[0] * S[2];
    v[3] = R[3] * S[0] + R[0] * S[3];
  }
  if constexpr (ORDER >= 2) {
    v[4] = R[4] * S[0] + R[1] * S[1] + R[1] * S[1] + R[0] * S[4];
    v[5] = R[5] * S[0] + R[2] * S[2] + R[2] * S[2] + R[0] * S[5];
    v[6] = R[6] * S[0] + R[3] * S[3] + R[3] * S[3] + R[0] * S[6];
    v[7] = R[7] * S[0] + R[1] * S[2] + R[2] * S[1] + R[0] * S[7];
    v[8] = R[8] * S[0] + R[1] * S[3] + R[3] * S[1] + R[0] * S[8];
    v[9] = R[9] * S[0] + R[2] * S[3] + R[3] * S[2] + R[0] * S[9];
  }
  if constexpr (ORDER >= 3) {
    v[10] = R[10] * S[0] + R[4] * S[1] + R[4] * S[1] + R[4] * S[1] + R[1] * S[4] + R[1] * S[4] + R[1] * S[4] + R[0] * S[10];
    v[11] = R[11] * S[0] + R[5] * S[2] + R[5] * S[2] + R[5] * S[2] + R[2] * S[5] + R[2] * S[5] + R[2] * S[5] + R[0] * S[11];
    v[12] = R[12] * S[0] + R[6] * S[3] + R[6] * S[3] + R[6] * S[3] + R[3] * S[6] + R[3] * S[6] + R[3] * S[6] + R[0] * S[12];
    v[13] = R[13] * S[0] + R[4] * S[2] + R[7] * S[1] + R[7] * S[1] + R[1] * S[7] + R[1] * S[7] + R[2] * S[4] + R[0] * S[13];
    v[14] = R[14] * S[0] + R[4] * S[3] + R[8] * S[1] + R[8] * S[1] + R[1] * S[8] + R[1] * S[8] + R[3] * S[4] + R[0] * S[14];
    v[15] = R[15] * S[0] + R[7] * S[2] + R[7] * S[2] + R[5] * S[1] + R[1] * S[5] + R[2] * S[7] + R[2] * S[7] + R[0] * S[15];
    v[16] = R[16] * S[0] + R[5] * S[3] + R[9] * S[2] + R[9] * S[2] + R[2] * S[9] + R[2] * S[9] + R[3] * S[5] + R[0] * S[16];
    v[17] = R[17] * S[0] + R[8] * S[3] + R[8] * S[3] + R[6] * S[1] + R[1] * S[6] + R[3] * S[8] + R[3] * S[8] + R[0] * S[17];
    v[18] = R[18] * S[0] + R[9] * S[3] + R[9] * S[3] + R[6] * S[2] + R[2] * S[6] + R[3] * S[9] + R[3] * S[9] + R[0] * S[18];
    v[19] = R[19] * S[0] + R[7] * S[3] + R[8] * S[2] + R[9] * S[1] + R[1] * S[9] + R[2] * S[8] + R[3] * S[7] + R[0] * S[19];
  }
}

// Scratch doubles of one point: harmonics of degrees 0 ... lmax (at most
// 9) and the radial parts of the largest atom.
int64_t scratch_doubles(const Basis* basis, int32_t order) {
  int32_t shells = 0;
  for (int32_t a = 0; a < basis->natom; ++a)
    if (basis->blocks[a]->nshell > shells) shells = basis->blocks[a]->nshell;
  const int32_t l = basis->lmax < 9 ? basis->lmax : 9;
  return int64_t{(l + 1) * (l + 1)} * grid_values_per_function(order) + int64_t{shells} * (order + 1) + 1;
}

template <int ORDER>
[[gnu::always_inline]] inline int32_t values_at_point(const Basis* basis, const double* point,
                                                      const int32_t* list, double* values,
                                                      int32_t* function_indices, int32_t* atom_offsets,
                                                      double* harmonic, double* radial) {
  constexpr int K = kValues<ORDER>;
  constexpr int G = ORDER + 1;
  double monomials[kPointMonomialsSize];
  double Rd[20];
  int32_t n = 0, i = 0;
  for (; list[i] >= 0; ++i) {
    const int32_t atom = list[i];
    atom_offsets[i] = n;
    const AtomBasis* block = basis->blocks[atom];
    const double* centre = basis->xyz + 3 * atom;
    const double d[3] = {point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]};
    const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (block->nprim <= 0 || r2 > block->prim_extent[0]) continue;
    monomials[1] = d[0];
    monomials[2] = d[1];
    monomials[3] = d[2];
    harmonics<ORDER>(harmonic, monomials, block->lmax);
    const int32_t S = block->nshell;
    for (int32_t k = 0; k < G * S; ++k) radial[k] = 0.0;
    for (int32_t j = 0; j < block->nprim; ++j) {
      if (r2 > block->prim_extent[j]) continue;
      const double alpha = block->exponents[j];
      double t[4];
      t[0] = std::exp(-alpha * r2);
      for (int o = 1; o < G; ++o) t[o] = -2.0 * alpha * t[o - 1];
      const double* c = block->coef1 + static_cast<int64_t>(j) * S;
      for (int32_t k = 0; k < S; ++k)
        for (int o = 0; o < G; ++o) radial[G * k + o] += c[k] * t[o];
    }
    const int32_t first = basis->atom_function_offset[atom];
    for (int32_t k = 0; k < S; ++k) {
      const double* g = radial + G * k;
      bool zero = true;
      for (int o = 0; o < G; ++o) zero = zero && g[o] == 0.0;  // NaN counts as non-zero
      if (zero) continue;
      radial_derivatives<ORDER>(Rd, g, d);
      const int32_t l = block->shell_l[k];
      const int32_t index = first + block->shell_offset[k];
      const double* Sh = harmonic + static_cast<int64_t>(l * l) * K;
      for (int32_t m = 0; m <= 2 * l; ++m) {
        product<ORDER>(values + static_cast<int64_t>(n) * K, Rd, Sh + m * K);
        function_indices[n] = index + m;
        ++n;
      }
    }
  }
  atom_offsets[i] = n;
  return n;
}

template <int ORDER>
[[gnu::always_inline]] inline int32_t values_one_point(const Basis* basis, const double* point,
                                                       const int32_t* list, double* values,
                                                       int32_t* function_indices, int32_t* atom_offsets) {
  const int32_t l = basis->lmax < 9 ? basis->lmax : 9;
  double* scratch = mem_take<double>(scratch_doubles(basis, ORDER));
  const int32_t n = values_at_point<ORDER>(basis, point, list, values, function_indices, atom_offsets,
                                           scratch, scratch + (l + 1) * (l + 1) * kValues<ORDER>);
  mem_release(scratch);
  return n;
}

typedef double Lanes4 __attribute__((vector_size(32)));
typedef int64_t Mask4 __attribute__((vector_size(32)));
typedef double Lanes4Unaligned __attribute__((vector_size(32), aligned(8), may_alias));
typedef double Lanes8 __attribute__((vector_size(64)));
typedef int64_t Mask8 __attribute__((vector_size(64)));
typedef double Lanes8Unaligned __attribute__((vector_size(64), aligned(8), may_alias));

// The vector types of L points side by side.
template <int L>
struct PointLanes;
template <>
struct PointLanes<4> {
  using Values = Lanes4;
  using Mask = Mask4;
  using Unaligned = Lanes4Unaligned;
};
template <>
struct PointLanes<8> {
  using Values = Lanes8;
  using Mask = Mask8;
  using Unaligned = Lanes8Unaligned;
};

template <int L>
[[gnu::always_inline]] inline void load_lanes(typename PointLanes<L>::Values& v, const double* x) {
  v = *reinterpret_cast<const typename PointLanes<L>::Unaligned*>(x);
}

// Four points' four components (value and gradient, vector c holding
// component c of the points) as four vectors, one point's components each.
[[gnu::always_inline]] inline void transpose4(Lanes4* lane, const Lanes4* v) {
  const Lanes4 t0 = __builtin_shuffle(v[0], v[1], Mask4{0, 4, 2, 6});
  const Lanes4 t1 = __builtin_shuffle(v[0], v[1], Mask4{1, 5, 3, 7});
  const Lanes4 t2 = __builtin_shuffle(v[2], v[3], Mask4{0, 4, 2, 6});
  const Lanes4 t3 = __builtin_shuffle(v[2], v[3], Mask4{1, 5, 3, 7});
  lane[0] = __builtin_shuffle(t0, t2, Mask4{0, 1, 4, 5});
  lane[1] = __builtin_shuffle(t1, t3, Mask4{0, 1, 4, 5});
  lane[2] = __builtin_shuffle(t0, t2, Mask4{2, 3, 6, 7});
  lane[3] = __builtin_shuffle(t1, t3, Mask4{2, 3, 6, 7});
}

// Pass two for points k .. k + L - 1 of an atom (all within the runs of
// the atom's shells): the radial derivatives and products of the L points
// side by side in vector lanes, each lane with the scalar operations of one
// point, then each point's values written to its own place (n[j]: the next
// function slot of lane j).
template <int ORDER, int L>
[[gnu::always_inline]] inline void lane_points(double* values, int32_t* function_indices, int32_t* n,
                                               const AtomBasis* block, int32_t first, const double* radial,
                                               const double* d, const double* harmonic, int32_t m, int32_t k) {
  using V = typename PointLanes<L>::Values;
  using M = typename PointLanes<L>::Mask;
  constexpr int K = kValues<ORDER>;
  constexpr int G = ORDER + 1;
  constexpr int64_t B = kAngBatchPoints;
  V dk[3];
  for (int c = 0; c < 3; ++c) load_lanes<L>(dk[c], d + c * B + k);
  const V zero = {};
  for (int32_t s = 0; s < block->nshell; ++s) {
    V g[4];
    M stored = {};
    for (int o = 0; o < G; ++o) {
      load_lanes<L>(g[o], radial + (int64_t{G} * s + o) * m + k);
      stored |= g[o] != zero;  // NaN counts as non-zero
    }
    int64_t any = 0;
#pragma GCC unroll 8
    for (int j = 0; j < L; ++j) any |= stored[j];
    if (!any) continue;
    V Rd[20], Sh[20], v[20];
    radial_derivatives<ORDER>(Rd, g, dk);
    const int32_t ls = block->shell_l[s];
    const int32_t index = first + block->shell_offset[s];
    const double* H = harmonic + int64_t{ls * ls} * K * B + k;
    for (int32_t q = 0; q <= 2 * ls; ++q, H += K * B) {
#pragma GCC unroll 20
      for (int c = 0; c < K; ++c) load_lanes<L>(Sh[c], H + c * B);
      product<ORDER>(v, Rd, Sh);
      if constexpr (K == 4) {
        // Transposed: lane j's four components in one vector, four lanes
        // at a time.
#pragma GCC unroll 2
        for (int h = 0; h < L / 4; ++h) {
          // Four lanes straight from the registers: a copy through memory
          // (in halves) stalls the whole-vector reloads.
          Lanes4 quarter[4], lane[4];
          if constexpr (L == 4)
            for (int c = 0; c < 4; ++c) quarter[c] = v[c];
          else
            for (int c = 0; c < 4; ++c) std::memcpy(&quarter[c], reinterpret_cast<const double*>(&v[c]) + 4 * h, 32);
          transpose4(lane, quarter);
          for (int j = 0; j < 4; ++j)
            if (stored[4 * h + j]) {
              *reinterpret_cast<Lanes4Unaligned*>(values + int64_t{n[4 * h + j]} * 4) = lane[j];
              function_indices[n[4 * h + j]++] = index + q;
            }
        }
      } else {
        for (int j = 0; j < L; ++j)
          if (stored[j]) {
            double* out = values + int64_t{n[j]} * K;
            for (int c = 0; c < K; ++c) out[c] = v[c][j];
            function_indices[n[j]++] = index + q;
          }
      }
    }
  }
}

// The block form, in two passes over the listed atoms and up to
// kAngBatchPoints points at a time. Pass one: per atom the points within its
// extent (nearest first), the radial parts and how many functions are not
// zero at each point, kept per atom; the offsets follow. Pass two: per atom
// the harmonics of its points in one batch and the products written to each
// point's place. A function is stored where its radial part or one of its
// r^2 derivatives is not zero, as in the single-point routine. LANES 4 or
// 8: pass two takes that many points at a time (lane_points, eight only in
// the AVX-512 form up to first derivatives, then four) as far as every
// shell's run holds them, with the same bits as one point at a time
// (LANES 1).
template <int ORDER, int LANES>
[[gnu::always_inline]] inline int32_t values_batch(const Basis* basis, const double* points, int32_t np,
                                                   const int32_t* list, int32_t length, double* values,
                                                   int32_t* function_indices, int32_t* atom_offsets,
                                                   int32_t* point_offsets, int32_t total, double* scratch) {
  constexpr int K = kValues<ORDER>;
  constexpr int G = ORDER + 1;
  constexpr int64_t B = kAngBatchPoints;
  const int32_t l = basis->lmax < 9 ? basis->lmax : 9;
  // Shared: the monomial record and the harmonics; per atom: distances,
  // positions, runs and radial parts (by the atom's shells), and the counts
  // of each point.
  double* mono = scratch;
  double* harmonic = mono + B * kPointMonomialsSize;
  double* e = harmonic + int64_t{(l + 1) * (l + 1)} * K * B;
  double* kept = e + B;
  auto* counts = reinterpret_cast<int32_t*>(kept);  // length x B
  double* atoms = kept + (int64_t{length} * B + 1) / 2 + 1;
  // Pass one. The default arithmetic takes its own exponential for the
  // orbital basis; the fitting functions keep the series, as the
  // fitted-density energies with relativistic basis sets move by 1e-10 Eh
  // under one-ulp changes of their values.
  const bool fast_exp = !rt_reference_kernels();
  double* at = atoms;
  for (int32_t i = 0; i < length; ++i) {
    int32_t* count = counts + int64_t{i} * B;
    for (int32_t p = 0; p < np; ++p) count[p] = 0;
    const AtomBasis* block = basis->blocks[list[i]];
    const int32_t S = block->nshell;
    GridAtomBlock w;
    w.mono = mono;
    w.e = e;
    w.fast_exp = fast_exp;
    double* head = at;  // m, then d (3 B), r2 (B), order (B / 2), runs, radial
    double* d = head + 1;
    w.r2 = d + 3 * B;
    w.order = reinterpret_cast<int32_t*>(w.r2 + B);
    w.shell_run = reinterpret_cast<int32_t*>(w.r2 + B + B / 2);
    w.radial = w.r2 + B + B / 2 + (S + 1) / 2;
    const int32_t m = grid_atom_block_radial<ORDER, false>(block, basis->xyz + 3 * list[i], points, np, w);
    head[0] = m;
    if (m == 0) {
      at = d;
      continue;
    }
    for (int c = 0; c < 3; ++c)
      for (int32_t k = 0; k < m; ++k) d[c * B + k] = mono[(1 + c) * B + k];
    // The counts by position first (branch-free, over the runs), then
    // to the points (the positions hold distinct points).
    int32_t taken[B];
    for (int32_t k = 0; k < m; ++k) taken[k] = 0;
    for (int32_t s = 0; s < S; ++s) {
      const double* g = w.radial + int64_t{G} * s * m;
      const int32_t functions = 2 * block->shell_l[s] + 1;
      const int32_t run = w.shell_run[s];
      for (int32_t k = 0; k < run; ++k) {
        bool stored = false;
        for (int o = 0; o < G; ++o) stored |= g[int64_t{o} * m + k] != 0.0;  // NaN counts as non-zero
        taken[k] += functions & -static_cast<int32_t>(stored);
      }
    }
    for (int32_t k = 0; k < m; ++k) count[w.order[k]] = taken[k];
    at = w.radial + int64_t{G} * S * m;
  }
  for (int32_t p = 0; p < np; ++p) {
    point_offsets[p] = total;
    int32_t* offsets = atom_offsets + int64_t{p} * (length + 1);
    int32_t n = 0;
    for (int32_t i = 0; i < length; ++i) {
      offsets[i] = n;
      n += counts[int64_t{i} * B + p];
    }
    offsets[length] = n;
    total += n;
  }
  // Pass two.
  at = atoms;
  double Rd[20], Sh[20];
  for (int32_t i = 0; i < length; ++i) {
    const int32_t m = static_cast<int32_t>(at[0]);
    if (m == 0) {
      ++at;
      continue;
    }
    const int32_t atom = list[i];
    const AtomBasis* block = basis->blocks[atom];
    const int32_t S = block->nshell;
    const double* d = at + 1;
    const double* r2 = d + 3 * B;
    const auto* order = reinterpret_cast<const int32_t*>(r2 + B);
    const auto* shell_run = reinterpret_cast<const int32_t*>(r2 + B + B / 2);
    const double* radial = r2 + B + B / 2 + (S + 1) / 2;
    for (int c = 0; c < 3; ++c)
      for (int32_t k = 0; k < m; ++k) mono[(1 + c) * B + k] = d[c * B + k];
    grid_block_harmonics<ORDER>(harmonic, mono, block->lmax, m);
    const int32_t first = basis->atom_function_offset[atom];
    int32_t k = 0;
    if constexpr (LANES > 1) {
      // LANES (eight or four) points at a time where every shell's run
      // holds them all, then four. With second and third derivatives the
      // eight-point groups measured slower (their 60 vectors of products
      // spill), so those orders take four at a time in every form.
      int32_t shortest = m;
      for (int32_t s = 0; s < S; ++s)
        if (shell_run[s] > 0 && shell_run[s] < shortest) shortest = shell_run[s];
      auto slots = [&](int32_t* n, int32_t count) {
        for (int j = 0; j < count; ++j) {
          const int32_t p = order[k + j];
          n[j] = point_offsets[p] + atom_offsets[int64_t{p} * (length + 1) + i];
        }
      };
      if constexpr (LANES == 8 && ORDER <= 1)
        for (; k + 8 <= shortest; k += 8) {
          int32_t n[8];
          slots(n, 8);
          lane_points<ORDER, 8>(values, function_indices, n, block, first, radial, d, harmonic, m, k);
        }
      for (; k + 4 <= shortest; k += 4) {
        int32_t n[4];
        slots(n, 4);
        lane_points<ORDER, 4>(values, function_indices, n, block, first, radial, d, harmonic, m, k);
      }
    }
    for (; k < m; ++k) {
      const int32_t p = order[k];
      int32_t n = point_offsets[p] + atom_offsets[int64_t{p} * (length + 1) + i];
      const double dk[3] = {d[k], d[B + k], d[2 * B + k]};
      for (int32_t s = 0; s < S; ++s) {
        if (k >= shell_run[s]) continue;
        double g[4];
        bool zero = true;
        for (int o = 0; o < G; ++o) {
          g[o] = radial[(int64_t{G} * s + o) * m + k];
          zero = zero && g[o] == 0.0;
        }
        if (zero) continue;
        radial_derivatives<ORDER>(Rd, g, dk);
        const int32_t ls = block->shell_l[s];
        const int32_t index = first + block->shell_offset[s];
        const double* H = harmonic + int64_t{ls * ls} * K * B + k;
        for (int32_t q = 0; q <= 2 * ls; ++q, H += K * B) {
          for (int c = 0; c < K; ++c) Sh[c] = H[c * B];
          product<ORDER>(values + int64_t{n} * K, Rd, Sh);
          function_indices[n++] = index + q;
        }
      }
    }
    at = const_cast<double*>(radial) + int64_t{G} * S * m;
  }
  return total;
}

template <int ORDER, int LANES>
[[gnu::always_inline]] inline int32_t values_block(const Basis* basis, const double* points, int32_t npoints, const int32_t* list,
                     double* values, int32_t* function_indices, int32_t* atom_offsets,
                     int32_t* point_offsets) {
  int32_t length = 0, shells = 0;
  while (list[length] >= 0) {
    shells += basis->blocks[list[length]]->nshell;
    ++length;
  }
  const int64_t B = kAngBatchPoints;
  const int32_t l = basis->lmax < 9 ? basis->lmax : 9;
  double* scratch = mem_take<double>(B * (kPointMonomialsSize + (l + 1) * (l + 1) * kValues<ORDER> + 1) +
                                     (length * B + 1) / 2 + 1 + int64_t{length} * (1 + 5 * B) + shells +
                                     int64_t{shells} * (ORDER + 1) * B + 1);
  constexpr int32_t chunk = kAngBatchPoints;
  int32_t total = 0;
  for (int32_t start = 0; start < npoints; start += chunk) {
    const int32_t n = npoints - start < chunk ? npoints - start : chunk;
    total = values_batch<ORDER, LANES>(basis, points + 3 * int64_t{start}, n, list, length, values, function_indices,
                                atom_offsets + int64_t{start} * (length + 1), point_offsets + start, total,
                                scratch);
  }
  point_offsets[npoints] = total;
  mem_release(scratch);
  return total;
}

using PointValuesFn = int32_t (*)(const Basis*, const double*, const int32_t*, double*, int32_t*, int32_t*);

// The single-point routine in its plain form and, for values alone,
// compiled for AVX2 (the contraction row c[k] t over the shells of a
// primitive goes four shells to a vector; every value keeps its scalar
// operations in their order). With derivatives the radial parts interleave
// their orders, and the AVX2 form measured no faster.
template <int ORDER>
int32_t point_values_plain(const Basis* basis, const double* point, const int32_t* list, double* values,
                           int32_t* function_indices, int32_t* atom_offsets) {
  return values_one_point<ORDER>(basis, point, list, values, function_indices, atom_offsets);
}

#if defined(__x86_64__)
template <int ORDER>
[[gnu::target("avx2")]] int32_t point_values_avx2(const Basis* basis, const double* point, const int32_t* list,
                                                  double* values, int32_t* function_indices,
                                                  int32_t* atom_offsets) {
  return values_one_point<ORDER>(basis, point, list, values, function_indices, atom_offsets);
}
#endif

template <int ORDER>
PointValuesFn choose_point_values() {
#if defined(__x86_64__)
  if constexpr (ORDER == 0) {
    __builtin_cpu_init();
    if (RT_CPU_SUPPORTS("avx2")) return point_values_avx2<ORDER>;
  }
#endif
  return point_values_plain<ORDER>;
}

template <int ORDER>
int32_t point_values(const Basis* basis, const double* point, const int32_t* list, double* values,
                     int32_t* function_indices, int32_t* atom_offsets) {
  static const PointValuesFn fn = choose_point_values<ORDER>();
  return fn(basis, point, list, values, function_indices, atom_offsets);
}

}  // namespace

int32_t grid_basis_values(const Basis* basis, const double* point, const int32_t* atom_list,
                          double* values, int32_t* function_indices, int32_t* atom_offsets) {
  return point_values<0>(basis, point, atom_list, values, function_indices, atom_offsets);
}
int32_t grid_basis_values_d1(const Basis* basis, const double* point, const int32_t* atom_list,
                             double* values, int32_t* function_indices, int32_t* atom_offsets) {
  return point_values<1>(basis, point, atom_list, values, function_indices, atom_offsets);
}
int32_t grid_basis_values_d2(const Basis* basis, const double* point, const int32_t* atom_list,
                             double* values, int32_t* function_indices, int32_t* atom_offsets) {
  return point_values<2>(basis, point, atom_list, values, function_indices, atom_offsets);
}
int32_t grid_basis_values_d3(const Basis* basis, const double* point, const int32_t* atom_list,
                             double* values, int32_t* function_indices, int32_t* atom_offsets) {
  return point_values<3>(basis, point, atom_list, values, function_indices, atom_offsets);
}

int32_t grid_basis_values_reference(int32_t order, const Basis* basis, const double* point,
                                    const int32_t* atom_list, double* values, int32_t* function_indices,
                                    int32_t* atom_offsets) {
  switch (order) {
    case 0:
      return point_values_plain<0>(basis, point, atom_list, values, function_indices, atom_offsets);
    case 1:
      return point_values_plain<1>(basis, point, atom_list, values, function_indices, atom_offsets);
    case 2:
      return point_values_plain<2>(basis, point, atom_list, values, function_indices, atom_offsets);
    default:
      return point_values_plain<3>(basis, point, atom_list, values, function_indices, atom_offsets);
  }
}

namespace {

template <int LANES>
[[gnu::always_inline]] inline int32_t block_of_order(int32_t order, const Basis* basis, const double* points,
                                                     int32_t npoints, const int32_t* atom_list, double* values,
                                                     int32_t* function_indices, int32_t* atom_offsets,
                                                     int32_t* point_offsets) {
  switch (order) {
    case 0:
      return values_block<0, LANES>(basis, points, npoints, atom_list, values, function_indices,
                                     atom_offsets, point_offsets);
    case 1:
      return values_block<1, LANES>(basis, points, npoints, atom_list, values, function_indices,
                                     atom_offsets, point_offsets);
    case 2:
      return values_block<2, LANES>(basis, points, npoints, atom_list, values, function_indices,
                                     atom_offsets, point_offsets);
    default:
      return values_block<3, LANES>(basis, points, npoints, atom_list, values, function_indices,
                                     atom_offsets, point_offsets);
  }
}

using BlockFn = int32_t (*)(int32_t, const Basis*, const double*, int32_t, const int32_t*, double*, int32_t*,
                            int32_t*, int32_t*);

#if defined(__x86_64__)
[[gnu::target("avx2")]] int32_t block_values_avx2(int32_t order, const Basis* basis, const double* points,
                                                  int32_t npoints, const int32_t* atom_list, double* values,
                                                  int32_t* function_indices, int32_t* atom_offsets,
                                                  int32_t* point_offsets) {
  return block_of_order<4>(order, basis, points, npoints, atom_list, values, function_indices, atom_offsets,
                           point_offsets);
}

[[gnu::target("avx512f")]] int32_t block_values_avx512(int32_t order, const Basis* basis, const double* points,
                                                      int32_t npoints, const int32_t* atom_list, double* values,
                                                      int32_t* function_indices, int32_t* atom_offsets,
                                                      int32_t* point_offsets) {
  return block_of_order<8>(order, basis, points, npoints, atom_list, values, function_indices, atom_offsets,
                           point_offsets);
}
#endif

// Form 0: without processor extensions; 1: four points to a vector
// (AVX2); 2: eight (AVX-512); null where the processor lacks the extension
// or the vector forms are turned off.
BlockFn block_form(int32_t form) {
  if (form == 0) return grid_basis_values_block_generic;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (form == 1 && RT_CPU_SUPPORTS("avx2")) return block_values_avx2;
  if (form == 2 && RT_CPU_SUPPORTS("avx512f")) return block_values_avx512;
#endif
  return nullptr;
}

}  // namespace

int32_t grid_basis_values_block(int32_t order, const Basis* basis, const double* points,
                                int32_t npoints, const int32_t* atom_list, double* values,
                                int32_t* function_indices, int32_t* atom_offsets,
                                int32_t* point_offsets) {
  static const BlockFn chosen = rt_widest_form(block_form, 2);
  return chosen(order, basis, points, npoints, atom_list, values, function_indices, atom_offsets, point_offsets);
}

int32_t grid_basis_values_block_generic(int32_t order, const Basis* basis, const double* points,
                                        int32_t npoints, const int32_t* atom_list, double* values,
                                        int32_t* function_indices, int32_t* atom_offsets,
                                        int32_t* point_offsets) {
  return block_of_order<4>(order, basis, points, npoints, atom_list, values, function_indices, atom_offsets,
                           point_offsets);
}

int32_t grid_basis_values_block_form(int32_t form, int32_t order, const Basis* basis, const double* points,
                                     int32_t npoints, const int32_t* atom_list, double* values,
                                     int32_t* function_indices, int32_t* atom_offsets, int32_t* point_offsets) {
  const BlockFn f = block_form(form);
  if (f == nullptr) return -1;
  return f(order, basis, points, npoints, atom_list, values, function_indices, atom_offsets, point_offsets);
}

// As it always was: compiled for AVX2 as well, chosen by the loader.
[[gnu::target_clones("avx2", "default")]]
int32_t grid_basis_values_block_reference(int32_t order, const Basis* basis, const double* points,
                                          int32_t npoints, const int32_t* atom_list, double* values,
                                          int32_t* function_indices, int32_t* atom_offsets,
                                          int32_t* point_offsets) {
  return block_of_order<1>(order, basis, points, npoints, atom_list, values, function_indices, atom_offsets,
                           point_offsets);
}

// ------------------------------------------------------------ panels

namespace {

// One function's row of a panel: the values (and the first derivatives) of
// radial parts g0 (and g1) times one harmonic's components H (rows B
// apart) at points 0 .. np - 1, the products of radial_derivatives and
// product lane by lane.
template <int ORDER>
[[gnu::always_inline]] inline void panel_row(double* __restrict v0, double* __restrict v1, double* __restrict v2,
                                             double* __restrict v3, const double* __restrict g0,
                                             const double* __restrict g1, const double* __restrict d,
                                             const double* __restrict H, int32_t np) {
  constexpr int64_t B = kAngBatchPoints;
  if constexpr (ORDER == 0) {
    for (int32_t p = 0; p < np; ++p) v0[p] = g0[p] * H[p];
  } else {
    for (int32_t p = 0; p < np; ++p) {
      const double R0 = g0[p], R1 = d[p] * g1[p], R2 = d[B + p] * g1[p], R3 = d[2 * B + p] * g1[p];
      const double S0 = H[p], S1 = H[B + p], S2 = H[2 * B + p], S3 = H[3 * B + p];
      v0[p] = R0 * S0;
      v1[p] = R1 * S0 + R0 * S1;
      v2[p] = R2 * S0 + R0 * S2;
      v3[p] = R3 * S0 + R0 * S3;
    }
  }
}

// The panels of one block (grid_basis_panels), atom by atom: the
// displacements and squared distances of all np points; the exponential of
// every primitive whose extent holds some point, at all points (zero
// beyond its extent), contracted into the radial parts of the shells as in
// the block routine; the harmonics of the points; then for every shell
// that is not zero at some point its 2l + 1 functions, each a row of np
// products (zero where the radial parts vanish) followed by zeros up to
// `width`.
template <int ORDER>
[[gnu::always_inline]] inline int32_t panels_of_order(const Basis* basis, const double* points, int32_t np,
                                                      const int32_t* list, double* const* planes, int64_t ldp,
                                                      int32_t width, int32_t* functions) {
  constexpr int K = kValues<ORDER>;
  constexpr int G = ORDER + 1;
  constexpr int64_t B = kAngBatchPoints;
  static_assert(ORDER <= 1, "panels of values and first derivatives");
  int32_t shells = 1;
  for (int32_t i = 0; list[i] >= 0; ++i)
    if (basis->blocks[list[i]]->nshell > shells) shells = basis->blocks[list[i]]->nshell;
  const int32_t l = basis->lmax < 9 ? basis->lmax : 9;
  double* scratch = mem_take<double>(B * kPointMonomialsSize + int64_t{(l + 1) * (l + 1)} * K * B + 8 * B +
                                     int64_t{G} * shells * B + shells + 1);
  double* mono = scratch;
  double* harmonic = mono + B * kPointMonomialsSize;
  double* e = harmonic + int64_t{(l + 1) * (l + 1)} * K * B;
  double* r2 = e + B;
  double* d = r2 + B;        // 3 B
  double* xyz = d + 3 * B;   // 3 B: the points by coordinate
  double* radial = xyz + 3 * B;  // G S B: order o of shell s at (G s + o) B
  auto* stored = reinterpret_cast<int32_t*>(radial + int64_t{G} * shells * B);
  const bool fast_exp = !rt_reference_kernels();
  for (int c = 0; c < 3; ++c)
    for (int32_t p = 0; p < np; ++p) xyz[c * B + p] = points[3 * p + c];
  int32_t Kb = 0;
  for (int32_t i = 0; list[i] >= 0; ++i) {
    const int32_t atom = list[i];
    const AtomBasis* block = basis->blocks[atom];
    if (block->nprim <= 0) continue;
    const double* C = basis->xyz + 3 * atom;
    double nearest = block->prim_extent[0];
    for (int c = 0; c < 3; ++c)
      for (int32_t p = 0; p < np; ++p) d[c * B + p] = xyz[c * B + p] - C[c];
    for (int32_t p = 0; p < np; ++p) {
      const double q = d[p] * d[p] + d[B + p] * d[B + p] + d[2 * B + p] * d[2 * B + p];
      r2[p] = q;
      nearest = q < nearest ? q : nearest;
    }
    if (nearest > block->prim_extent[0]) continue;
    const int32_t S = block->nshell;
    for (int32_t s = 0; s < S; ++s) stored[s] = 0;
    for (int32_t j = 0; j < block->nprim; ++j) {
      const double alpha = block->exponents[j];
      const double ext = block->prim_extent[j];
      if (nearest > ext) break;
      // Zero beyond the primitive's extent (which adds nothing, as the
      // single-point routine skips the primitive there).
      grid_masked_exponentials(e, r2, np, alpha, ext, fast_exp);
      const double m2a = -2.0 * alpha;
      const double* c = block->coef1 + static_cast<int64_t>(j) * S;
      for (int32_t s = 0; s < S; ++s) {
        if (c[s] == 0.0) continue;
        const double cs = c[s];
        double* __restrict g0 = radial + static_cast<int64_t>(G * s) * B;
        double* __restrict g1 = g0 + B;
        // The sums start with their first term (0 + x would only turn a -0
        // into +0, which no later sum of the values can tell apart).
        if (!stored[s]) {
          for (int32_t p = 0; p < np; ++p) g0[p] = cs * e[p];
          if constexpr (ORDER >= 1)
            for (int32_t p = 0; p < np; ++p) g1[p] = cs * (m2a * e[p]);
        } else {
          for (int32_t p = 0; p < np; ++p) g0[p] += cs * e[p];
          if constexpr (ORDER >= 1)
            for (int32_t p = 0; p < np; ++p) g1[p] += cs * (m2a * e[p]);
        }
        stored[s] = 1;
      }
    }
    // The largest degree of the shells that some point stores (a NaN counts
    // as not zero); the harmonics up to it.
    int32_t lstored = -1;
    for (int32_t s = 0; s < S; ++s) {
      int32_t nonzero = 0;
      if (stored[s]) {
        const double* g = radial + int64_t{G} * s * B;
        for (int o = 0; o < G; ++o)
          for (int32_t p = 0; p < np; ++p) nonzero += g[o * B + p] != 0.0;
      }
      stored[s] = nonzero > 0;
      if (nonzero > 0 && block->shell_l[s] > lstored) lstored = block->shell_l[s];
    }
    if (lstored < 0) continue;
    for (int c = 0; c < 3; ++c)
      for (int32_t p = 0; p < np; ++p) mono[(1 + c) * B + p] = d[c * B + p];
    grid_block_harmonics<ORDER>(harmonic, mono, lstored, np);
    const int32_t first = basis->atom_function_offset[atom];
    for (int32_t s = 0; s < S; ++s) {
      if (!stored[s]) continue;
      const double* g0 = radial + int64_t{G} * s * B;
      const double* g1 = g0 + B;
      const int32_t ls = block->shell_l[s];
      const int32_t index = first + block->shell_offset[s];
      for (int32_t q = 0; q <= 2 * ls; ++q) {
        const double* H = harmonic + int64_t{ls * ls + q} * K * B;
        const int64_t row = int64_t{Kb} * ldp;
        panel_row<ORDER>(planes[0] + row, ORDER ? planes[1] + row : nullptr, ORDER ? planes[2] + row : nullptr,
                         ORDER ? planes[3] + row : nullptr, g0, g1, d, H, np);
        for (int c = 0; c < K; ++c)
          for (int32_t p = np; p < width; ++p) planes[c][row + p] = 0.0;
        functions[Kb++] = index + q;
      }
    }
  }
  mem_release(scratch);
  return Kb;
}

using PanelsFn = int32_t (*)(int32_t, const Basis*, const double*, int32_t, const int32_t*, double* const*, int64_t,
                             int32_t, int32_t*);

[[gnu::always_inline]] inline int32_t panels_dispatch(int32_t order, const Basis* basis, const double* points,
                                                      int32_t np, const int32_t* list, double* const* planes,
                                                      int64_t ldp, int32_t width, int32_t* functions) {
  return order == 0 ? panels_of_order<0>(basis, points, np, list, planes, ldp, width, functions)
                    : panels_of_order<1>(basis, points, np, list, planes, ldp, width, functions);
}

int32_t panels_plain(int32_t order, const Basis* basis, const double* points, int32_t np, const int32_t* list,
                     double* const* planes, int64_t ldp, int32_t width, int32_t* functions) {
  return panels_dispatch(order, basis, points, np, list, planes, ldp, width, functions);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] int32_t panels_avx2(int32_t order, const Basis* basis, const double* points, int32_t np,
                                            const int32_t* list, double* const* planes, int64_t ldp, int32_t width,
                                            int32_t* functions) {
  return panels_dispatch(order, basis, points, np, list, planes, ldp, width, functions);
}

[[gnu::target("avx512f")]] int32_t panels_avx512(int32_t order, const Basis* basis, const double* points,
                                                int32_t np, const int32_t* list, double* const* planes,
                                                int64_t ldp, int32_t width, int32_t* functions) {
  return panels_dispatch(order, basis, points, np, list, planes, ldp, width, functions);
}
#endif

// Form 0: without processor extensions; 1: AVX2; 2: AVX-512; null where
// the processor lacks the extension or the vector forms are turned off.
PanelsFn panels_form(int32_t form) {
  if (form == 0) return panels_plain;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (form == 1 && RT_CPU_SUPPORTS("avx2")) return panels_avx2;
  if (form == 2 && RT_CPU_SUPPORTS("avx512f")) return panels_avx512;
#endif
  return nullptr;
}

}  // namespace

int32_t grid_basis_panels(int32_t order, const Basis* basis, const double* points, int32_t np,
                          const int32_t* atom_list, double* const* planes, int64_t ldp, int32_t width,
                          int32_t* functions) {
  static const PanelsFn chosen = rt_widest_form(panels_form, 2);
  return chosen(order, basis, points, np, atom_list, planes, ldp, width, functions);
}

int32_t grid_basis_panels_form(int32_t form, int32_t order, const Basis* basis, const double* points,
                               int32_t np, const int32_t* atom_list, double* const* planes, int64_t ldp,
                               int32_t width, int32_t* functions) {
  const PanelsFn f = panels_form(form);
  if (f == nullptr) return -1;
  return f(order, basis, points, np, atom_list, planes, ldp, width, functions);
}

// ------------------------------------------------------------ point densities

namespace {

// rows: C rows of n (component c of function i at rows[c n + i]); products:
// P_c = D B_c for c < P, each n doubles. Returns the pool block to release.
double* density_products(double** rows_out, double** products_out, const double* D,
                         const double* values, const int32_t* index, int32_t K, int32_t n,
                         int32_t C, int32_t P) {
  double* block = mem_take<double>(int64_t{n} * (C + P + 1) + 1);
  double* rows = block;
  double* products = rows + static_cast<int64_t>(C) * n;
  double* gathered = products + static_cast<int64_t>(P) * n;
  for (int32_t c = 0; c < C; ++c)
    for (int32_t i = 0; i < n; ++i) rows[static_cast<int64_t>(c) * n + i] = values[static_cast<int64_t>(i) * K + c];
  vec_fill(products, 0.0, static_cast<int64_t>(P) * n);
  for (int32_t i = 0; i < n; ++i) {
    const double* row = D + static_cast<int64_t>(index[i]) * (index[i] + 1) / 2;
    for (int32_t j = 0; j <= i; ++j) gathered[j] = row[index[j]];
    for (int32_t c = 0; c < P; ++c) {
      const double* B = rows + static_cast<int64_t>(c) * n;
      double* Pc = products + static_cast<int64_t>(c) * n;
      Pc[i] += vec_dot(gathered, B, i + 1);
      vec_axpy(Pc, gathered, B[i], i);
    }
  }
  *rows_out = rows;
  *products_out = products;
  return block;
}

}  // namespace

void grid_point_density_order0(double* rho, const double* D, const double* values,
                               const int32_t* function_indices, int32_t K, int32_t n) {
  double *B, *P;
  double* block = density_products(&B, &P, D, values, function_indices, K, n, 1, 1);
  *rho = vec_dot(B, P, n);
  mem_release(block);
}

void grid_point_density_order1(double* rho, double* gradient, const double* D,
                               const double* values, const int32_t* function_indices, int32_t K,
                               int32_t n) {
  double *B, *P;
  double* block = density_products(&B, &P, D, values, function_indices, K, n, 4, 1);
  *rho = vec_dot(B, P, n);
  for (int a = 0; a < 3; ++a) gradient[a] = 2.0 * vec_dot(B + (1 + a) * n, P, n);
  mem_release(block);
}

namespace {

// Gradient and Hessian (packed xx, xy, yy, xz, yz, zz) from rows and the
// four products.
void density_second(double* rho, double* gradient, double* hessian, const double* B,
                    const double* P, int32_t n) {
  *rho = vec_dot(B, P, n);
  for (int a = 0; a < 3; ++a) gradient[a] = 2.0 * vec_dot(B + (1 + a) * n, P, n);
  int k = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b <= a; ++b, ++k)
      hessian[k] = 2.0 * vec_dot(B + (1 + a) * n, P + (1 + b) * n, n) +
                   2.0 * vec_dot(B + kSecond[a][b] * n, P, n);
}

}  // namespace

void grid_point_density_order2(double* rho, double* gradient, double* hessian, const double* D,
                               const double* values, const int32_t* function_indices, int32_t K,
                               int32_t n) {
  double *B, *P;
  double* block = density_products(&B, &P, D, values, function_indices, K, n, 10, 4);
  density_second(rho, gradient, hessian, B, P, n);
  mem_release(block);
}

void grid_point_density_order3(double* rho, double* gradient, double* hessian, double* third,
                               const double* D, const double* values,
                               const int32_t* function_indices, int32_t K, int32_t n) {
  double *B, *P;
  double* block = density_products(&B, &P, D, values, function_indices, K, n, 20, 4);
  density_second(rho, gradient, hessian, B, P, n);
  // Packed order a >= b >= c: xxx, xxy, xyy, yyy, xxz, xyz, yyz, xzz, yzz, zzz
  // (stored with x = 0 as the smallest index, so the triple is (c, b, a)).
  int k = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b <= a; ++b)
      for (int c = 0; c <= b; ++c, ++k) {
        // Component of phi_abc in the value order.
        int q = 0;
        for (; q < 10; ++q) {
          int s[3] = {kTriple[q][0], kTriple[q][1], kTriple[q][2]};
          if (s[0] == c && s[1] == b && s[2] == a) break;
        }
        third[k] = 2.0 * vec_dot(B + (10 + q) * n, P, n) +
                   2.0 * (vec_dot(B + kSecond[a][b] * n, P + (1 + c) * n, n) +
                          vec_dot(B + kSecond[a][c] * n, P + (1 + b) * n, n) +
                          vec_dot(B + kSecond[b][c] * n, P + (1 + a) * n, n));
      }
  mem_release(block);
}

}  // namespace kelvane
