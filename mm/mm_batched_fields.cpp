// The batched form of the bare all-pairs multipole sum: the atoms sorted into
// classes of equal field and moment orders, and eight pairs of one class pair
// evaluated side by side (radial derivatives, Coulomb tensor and both
// contractions with the eight values of every quantity adjacent in memory).
// Every lane does the operations of the one-pair form in the same order, so
// each pair's contributions are bit for bit those of mm_multipole_pair_fields;
// only the order in which the pairs are added to a field block differs.
#include <cmath>
#include <vector>

#include "mm/coulomb_tensor.h"
#include "mm/mm_terms.h"

namespace kelvane {

namespace {

constexpr int32_t kLanes = 8;
constexpr int32_t kMaxOrder = 7;  // field orders up to 4 and moment orders up to 3
constexpr int32_t kBatchedOrders = 4;  // classes of field and moment orders 0..3

constexpr int32_t cartesian_count(int32_t l) { return (l + 1) * (l + 2) * (l + 3) / 6; }

// One step of the in-place tensor recursion: T[at] = X_axis T[s1] + f T[s2]
// (no second term for s2 < 0); axis < 0 seeds T[0] = D[s1].
struct TensorStep {
  int32_t at, s1, s2, axis;
  double f;
};

// The steps for each order n over the table of edge n + 1 (element
// t + (n+1) u + (n+1)^2 v), in the order of the one-pair tensor: level k
// from n - 1 down to 0, within a level from the highest total order down,
// each element reached along its first non-zero exponent.
struct TensorPlans {
  std::vector<TensorStep> steps[kMaxOrder + 1];
  int32_t offsets[kMaxOrder + 1][35];  // the Cartesian components in each table
  TensorPlans() {
    for (int32_t n = 0; n <= kMaxOrder; ++n) {
      const int32_t e = n + 1;
      auto at = [e](int32_t a, int32_t b, int32_t c) { return a + e * (b + e * c); };
      std::vector<TensorStep>& s = steps[n];
      s.push_back({0, n, -1, -1, 0.0});
      for (int32_t k = n - 1; k >= 0; --k) {
        for (int32_t m = n - k; m >= 1; --m)
          for (int32_t c = 0; c <= m; ++c)
            for (int32_t b = 0; b <= m - c; ++b) {
              const int32_t a = m - b - c;
              if (a > 0)
                s.push_back({at(a, b, c), at(a - 1, b, c), a > 1 ? at(a - 2, b, c) : -1, 0, a - 1.0});
              else if (b > 0)
                s.push_back({at(a, b, c), at(a, b - 1, c), b > 1 ? at(a, b - 2, c) : -1, 1, b - 1.0});
              else
                s.push_back({at(a, b, c), at(a, b, c - 1), c > 1 ? at(a, b, c - 2) : -1, 2, c - 1.0});
            }
        s.push_back({0, k, -1, -1, 0.0});
      }
      for (int32_t k = 0; k < 35; ++k) {
        const int32_t o = kCartesianCubeOffset[k];
        offsets[n][k] = at(o % 9, o / 9 % 9, o / 81);
      }
    }
  }
};

const TensorPlans& tensor_plans() {
  static const TensorPlans plans;
  return plans;
}

// Eight lanes as one value: the compiler maps the operations onto the widest
// vectors of the target (one AVX-512 register, two AVX2 or four SSE2), lane
// by lane the same IEEE operations as the one-pair code.
typedef double Lanes [[gnu::vector_size(kLanes * sizeof(double))]];

// out[l][i] += sum_j T_l(c_i + c_j) m_l[j] over the nf field and nm moment
// components, negated for odd i when `parity_out`.
[[gnu::always_inline]] inline void contract_x8(double* const* out, const Lanes* T, const Lanes* m,
                                               const int32_t* offsets, int32_t nf, int32_t nm, bool parity_out) {
  Lanes s[20];
  for (int32_t i = 0; i < nf; ++i) {
    const Lanes* t = T + offsets[i];
    s[i] = Lanes{};
    for (int32_t j = 0; j < nm; ++j) s[i] += t[offsets[j]] * m[j];
    if (parity_out && kCartesianParity[i]) s[i] = -s[i];
  }
  // Lane after lane: lanes that share a block (the batched walk gives eight
  // pairs of one atom) then add to it in turn without waiting on each other.
  for (int32_t l = 0; l < kLanes; ++l) {
    double* o = out[l];
    for (int32_t i = 0; i < nf; ++i) o[i] += s[i][l];
  }
}

[[gnu::always_inline]] inline void radial_x8(Lanes* D, const Lanes& r2, int32_t n) {
  const Lanes inv = 1.0 / r2;
  for (int32_t l = 0; l < kLanes; ++l) D[0][l] = std::sqrt(inv[l]);
  for (int32_t k = 1; k <= n; ++k) D[k] = D[k - 1] * -(2.0 * k - 1.0) * inv;
}

[[gnu::always_inline]] inline void tensor_x8(Lanes* T, const Lanes* D, const Lanes* axes, int32_t n) {
  for (const TensorStep& s : tensor_plans().steps[n]) {
    if (s.axis < 0) T[s.at] = D[s.s1];
    else if (s.s2 < 0) T[s.at] = axes[s.axis] * T[s.s1];
    else T[s.at] = axes[s.axis] * T[s.s1] + s.f * T[s.s2];
  }
}

}  // namespace

void mm_radial_inverse_derivatives_x8(double* D, const double* r2, int32_t n) {
  Lanes d[kMaxOrder + 1], r;
  for (int32_t l = 0; l < kLanes; ++l) r[l] = r2[l];
  radial_x8(d, r, n);
  for (int32_t k = 0; k <= n; ++k)
    for (int32_t l = 0; l < kLanes; ++l) D[kLanes * k + l] = d[k][l];
}

void mm_cartesian_tensor_x8(double* T, const double* D, const double* X, const double* Y, const double* Z,
                            int32_t n) {
  const int32_t e = n + 1, size = e * e * e;
  std::vector<Lanes> t(size), d(n + 1);
  Lanes axes[3];
  for (int32_t l = 0; l < kLanes; ++l) {
    axes[0][l] = X[l];
    axes[1][l] = Y[l];
    axes[2][l] = Z[l];
    for (int32_t k = 0; k <= n; ++k) d[k][l] = D[kLanes * k + l];
  }
  tensor_x8(t.data(), d.data(), axes, n);
  // Elements outside the tetrahedron a + b + c <= n are not written.
  for (int32_t c = 0; c <= n; ++c)
    for (int32_t b = 0; b + c <= n; ++b)
      for (int32_t a = 0; a + b + c <= n; ++a) {
        const int32_t at = a + e * (b + e * c);
        for (int32_t l = 0; l < kLanes; ++l) T[kLanes * at + l] = t[at][l];
      }
}

// The pair loop is chosen at run time for the widest vectors the machine
// has; every lane does the same operations in the same order whatever the
// width, so every clone gives the same numbers.
[[gnu::target_clones("avx512f", "avx2", "default")]]
void mm_multipole_pair_fields_x8(double* const* F1, double* const* F2, const double* const* M1,
                                 const double* const* M2, const double* const* R1, const double* const* R2,
                                 int32_t e1, int32_t e2, int32_t p1, int32_t p2) {
  const int32_t a = e1 + p2, b = e2 + p1;
  const int32_t n = a > b ? a : b;
  Lanes axes[3];
  for (int32_t l = 0; l < kLanes; ++l)
    for (int32_t c = 0; c < 3; ++c) axes[c][l] = R1[l][c] - R2[l][c];
  const Lanes r2 = axes[0] * axes[0] + axes[1] * axes[1] + axes[2] * axes[2];
  Lanes D[kMaxOrder + 1];
  radial_x8(D, r2, n);
  Lanes T[(kMaxOrder + 1) * (kMaxOrder + 1) * (kMaxOrder + 1)];
  tensor_x8(T, D, axes, n);
  const int32_t* offsets = tensor_plans().offsets[n];
  Lanes m[20];
  if (e1 >= 0 && p2 >= 0) {
    // Field at site 1 from the moments of site 2, odd moments negated.
    const int32_t nm = cartesian_count(p2);
    for (int32_t j = 0; j < nm; ++j)
      for (int32_t l = 0; l < kLanes; ++l) m[j][l] = kCartesianParity[j] ? -M2[l][j] : M2[l][j];
    contract_x8(F1, T, m, offsets, cartesian_count(e1), nm, false);
  }
  if (e2 >= 0 && p1 >= 0) {
    // Field at site 2 from the moments of site 1, odd field components negated.
    const int32_t nm = cartesian_count(p1);
    for (int32_t j = 0; j < nm; ++j)
      for (int32_t l = 0; l < kLanes; ++l) m[j][l] = M1[l][j];
    contract_x8(F2, T, m, offsets, cartesian_count(e2), nm, true);
  }
}

bool mm_sort_atoms_by_orders(int32_t* order, int32_t* class_offsets, const int32_t* field_orders,
                             const int32_t* moment_orders, int32_t n) {
  constexpr int32_t classes = kBatchedOrders * kBatchedOrders;
  for (int32_t c = 0; c <= classes; ++c) class_offsets[c] = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t f = field_orders[i], p = moment_orders[i];
    if (f < 0 || f >= kBatchedOrders || p < 0 || p >= kBatchedOrders) return false;
    ++class_offsets[f + kBatchedOrders * p + 1];
  }
  for (int32_t c = 0; c < classes; ++c) class_offsets[c + 1] += class_offsets[c];
  int32_t next[classes];
  for (int32_t c = 0; c < classes; ++c) next[c] = class_offsets[c];
  for (int32_t i = 0; i < n; ++i) order[next[field_orders[i] + kBatchedOrders * moment_orders[i]]++] = i;
  return true;
}

void mm_eval_multipole_fields_batched(double* fields, const double* moments, const double* coordinates,
                                      const int32_t* field_orders, const int32_t* moment_orders,
                                      const int32_t* node_of, int32_t n, int32_t node) {
  constexpr int32_t classes = kBatchedOrders * kBatchedOrders;
  std::vector<int32_t> order(n > 0 ? n : 1);
  int32_t starts[classes + 1];
  if (!mm_sort_atoms_by_orders(order.data(), starts, field_orders, moment_orders, n)) {
    mm_eval_multipole_fields_parallel(fields, moments, coordinates, field_orders, moment_orders, node_of, n, node);
    return;
  }
  std::vector<int64_t> fo(n > 0 ? n : 1), mo(n > 0 ? n : 1);
  mm_count_cartesian_components(fo.data(), field_orders, n);
  mm_count_cartesian_components(mo.data(), moment_orders, n);
  double* F1[kLanes];
  double* F2[kLanes];
  const double* M1[kLanes];
  const double* M2[kLanes];
  const double* R1[kLanes];
  const double* R2[kLanes];
  // Site 2 (atom g) of the first class, site 1 (atom l < g) of the second.
  for (int32_t cg = 0; cg < classes; ++cg) {
    if (starts[cg] == starts[cg + 1]) continue;
    const int32_t e2 = cg % kBatchedOrders, p2 = cg / kBatchedOrders;
    for (int32_t cl = 0; cl < classes; ++cl) {
      if (starts[cl] == starts[cl + 1]) continue;
      const int32_t e1 = cl % kBatchedOrders, p1 = cl / kBatchedOrders;
      int32_t lanes = 0, below = starts[cl];
      for (int32_t a = starts[cg]; a < starts[cg + 1]; ++a) {
        const int32_t g = order[a];
        // The atoms of the second class below g: a prefix that grows with g.
        while (below < starts[cl + 1] && order[below] < g) ++below;
        if (node_of[g] != node) continue;
        for (int32_t b = starts[cl]; b < below; ++b) {
          const int32_t j = order[b];
          F1[lanes] = fields + fo[j];
          F2[lanes] = fields + fo[g];
          M1[lanes] = moments + mo[j];
          M2[lanes] = moments + mo[g];
          R1[lanes] = coordinates + 3 * static_cast<int64_t>(j);
          R2[lanes] = coordinates + 3 * static_cast<int64_t>(g);
          if (++lanes < kLanes) continue;
          mm_multipole_pair_fields_x8(F1, F2, M1, M2, R1, R2, e1, e2, p1, p2);
          lanes = 0;
        }
      }
      for (int32_t l = 0; l < lanes; ++l)
        mm_multipole_pair_fields(F1[l], F2[l], M1[l], M2[l], R1[l], R2[l], e1, e2, p1, p2);
    }
  }
}

}  // namespace kelvane
