// The bare all-pairs sum of the MM model's charges and multipoles in
// Cartesian form, the conversions between solid-harmonic multipole vectors
// and Cartesian per-atom blocks, the forces of Cartesian fields on Cartesian
// moments and the c6 charge coupling.
#include <array>
#include <vector>

#include "mm/coulomb_tensor.h"
#include "mm/mm_data.h"
#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"

namespace kelvane {

namespace {

// Components of all degrees up to l: 1, 4, 10, 20, 35 for l = 0 to 4. cartesian_first counts those
// below degree l, so degree 2 starts at 4.
constexpr int32_t cartesian_count(int32_t l) { return (l + 1) * (l + 2) * (l + 3) / 6; }
constexpr int32_t cartesian_first(int32_t l) { return l * (l + 1) * (l + 2) / 6; }

// U of degree l (Cartesian k, solid harmonic m at k (2l+1) + m) with
// solid = U^T Cartesian, the map of the interaction blocks.
struct SolidMaps {
  // Sized for degree 3; lower degrees fill just the front, at their own row width 2l + 1.
  std::array<double, 10 * 7> U[4];
  SolidMaps() {
    for (int32_t l = 0; l <= 3; ++l) {
      const int32_t K = (l + 1) * (l + 2) / 2, W = 2 * l + 1;
      for (int32_t k = 0; k < K; ++k) {
        double v[10] = {};
        v[k] = 1.0;
        // Converting the k-th Cartesian unit vector yields row k of U.
        mm0_cartesian_to_solid(U[l].data() + k * W, v, l, 1);
      }
    }
  }
};

// Built on the first call and shared read-only afterwards; the language makes this initialisation
// thread-safe.
const SolidMaps& solid_maps() {
  static const SolidMaps maps;
  return maps;
}

// For each Cartesian component of degree <= 3 the components with the x, y
// and z exponent raised by one.
struct RaisedComponents {
  // Raising degree 3 gives degree 4, so the entries index a block of 35 components.
  int32_t index[20][3];
  RaisedComponents() {
    for (int32_t k = 0; k < 20; ++k)
      for (int32_t c = 0; c < 3; ++c) {
        // Cube offsets are a + 9 b + 81 c for exponents a, b, c. Raising y of (1, 0, 2) leads from
        // 163 to 172.
        const int32_t target = kCartesianCubeOffset[k] + (c == 0 ? 1 : c == 1 ? 9 : 81);
        for (int32_t j = 0; j < 35; ++j)
          if (kCartesianCubeOffset[j] == target) index[k][c] = j;
      }
  }
};

const RaisedComponents& raised_components() {
  static const RaisedComponents table;
  return table;
}

}  // namespace

// Each atom takes at least one component, as a negative order counts as 0: orders 1, -1, 2 give
// offsets 0, 4, 5 and the total 15. The other walks over per-atom blocks must keep this rule.
// offsets may be null.
int64_t mm_count_cartesian_components(int64_t* offsets, const int32_t* orders, int32_t n) {
  int64_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (offsets) offsets[i] = total;
    total += cartesian_count(orders[i] > 0 ? orders[i] : 0);
  }
  return total;
}

// Deals round robin within each group: groups 0, 1, 0, 0 on two nodes give nodes 0, 0, 1, 0. Group
// numbers out of range count as group 0.
void mm_deal_atoms_to_nodes(int32_t* node_of, const int32_t* groups, int32_t group_count, int32_t n, int32_t nodes) {
  if (nodes < 1) nodes = 1;
  std::vector<int32_t> seen(group_count > 0 ? group_count : 1, 0);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t g = groups[i] >= 0 && groups[i] < group_count ? groups[i] : 0;
    node_of[i] = seen[g]++ % nodes;
  }
}

void mm_multipole_pair_fields(double* F1, double* F2, const double* M1, const double* M2, const double* R1,
                              const double* R2, int32_t e1, int32_t e2, int32_t p1, int32_t p2) {
  const double R[3] = {R1[0] - R2[0], R1[1] - R2[1], R1[2] - R2[2]};
  const int32_t a = e1 + p2, b = e2 + p1;
  // One tensor serves both directions, so it must reach the larger sum of field and moment order.
  // A negative order switches its direction off below.
  const int32_t order = a > b ? a : b;
  double D[9];
  mm0_coulomb_radial_derivatives(D, R[0] * R[0] + R[1] * R[1] + R[2] * R[2], order);
  double T[kCoulombTensorSize];
  mm0_build_coulomb_tensor(T, D, R, order);
  // The tensor is built for R1 - R2. The last argument sets the parity: 1 negates the odd moments,
  // -1 the odd field components.
  if (e1 >= 0 && p2 >= 0) mm0_contract_coulomb_tensor(F1, T, M2, e1, p2, 1);
  if (e2 >= 0 && p1 >= 0) mm0_contract_coulomb_tensor(F2, T, M1, e2, p1, -1);
}

void mm_eval_multipole_fields_parallel(double* fields, const double* moments, const double* coordinates,
                                       const int32_t* field_orders, const int32_t* moment_orders,
                                       const int32_t* node_of, int32_t n, int32_t node) {
  std::vector<int64_t> fo(n > 0 ? n : 1), mo(n > 0 ? n : 1);
  mm_count_cartesian_components(fo.data(), field_orders, n);
  mm_count_cartesian_components(mo.data(), moment_orders, n);
  for (int32_t i = 0; i < n; ++i) {
    if (node_of[i] != node) continue;
    // Each pair is visited once, by the node that owns the higher index, and adds to both field
    // blocks. The full field is thus the sum over the nodes.
    for (int32_t j = 0; j < i; ++j)
      mm_multipole_pair_fields(fields + fo[j], fields + fo[i], moments + mo[j], moments + mo[i], coordinates + 3 * j,
                               coordinates + 3 * i, field_orders[j], field_orders[i], moment_orders[j],
                               moment_orders[i]);
  }
}

// direction >= 0 adds s U other to cartesian, a negative one adds s U^T cartesian to other. The
// two are transposes, so moments and fields converted this way keep the same contraction.
// Spherical orders must not exceed 3 or the atom's Cartesian order.
void mm_convert_moments(double* cartesian, double* other, const int32_t* cartesian_orders,
                        const int32_t* spherical_orders, double s, int32_t n, int32_t direction) {
  const SolidMaps& maps = solid_maps();
  int64_t c = 0, o = 0;
  for (int32_t i = 0; i < n; ++i) {
    double* block = cartesian + c;
    c += cartesian_count(cartesian_orders[i] > 0 ? cartesian_orders[i] : 0);
    // Without spherical orders, other holds one charge per atom and pairs with the degree 0
    // component.
    if (!spherical_orders) {
      if (direction >= 0) block[0] += s * other[i];
      else other[i] += s * block[0];
      continue;
    }
    for (int32_t l = 1; l <= spherical_orders[i]; ++l) {
      const int32_t K = (l + 1) * (l + 2) / 2, W = 2 * l + 1;
      const double* U = maps.U[l].data();
      double* cart = block + cartesian_first(l);
      // The spherical vector starts at degree 1, so degree 2 begins at 2 * 2 - 1 = 3.
      double* sph = other + o + l * l - 1;
      if (direction >= 0) {
        for (int32_t k = 0; k < K; ++k) {
          double x = 0.0;
          for (int32_t m = 0; m < W; ++m) x += U[k * W + m] * sph[m];
          cart[k] += s * x;
        }
      } else {
        for (int32_t m = 0; m < W; ++m) {
          double x = 0.0;
          for (int32_t k = 0; k < K; ++k) x += U[k * W + m] * cart[k];
          sph[m] += s * x;
        }
      }
    }
    o += mm_multipole_components(spherical_orders[i]);
  }
}

// Sums each moment times the field component one degree higher along c; a charge thus picks up the
// three first-degree components. The field must reach order + 1, and order is at most 3. out is
// overwritten.
void mm_multipole_site_force(double* out, const double* field, const double* moments, int32_t order) {
  const RaisedComponents& raised = raised_components();
  out[0] = out[1] = out[2] = 0.0;
  for (int32_t k = 0; k < cartesian_count(order); ++k)
    for (int32_t c = 0; c < 3; ++c) out[c] += moments[k] * field[raised.index[k][c]];
}

void mm_multipole_forces(double* gradient, const double* fields, const double* moments, const int32_t* field_orders,
                         const int32_t* moment_orders, double s, int32_t n) {
  // Fields and moments have different orders per atom, so each needs its own running offset.
  int64_t f = 0, m = 0;
  for (int32_t i = 0; i < n; ++i) {
    double g[3];
    mm_multipole_site_force(g, fields + f, moments + m, moment_orders[i]);
    for (int32_t c = 0; c < 3; ++c) gradient[3 * i + c] += s * g[c];
    f += cartesian_count(field_orders[i] > 0 ? field_orders[i] : 0);
    m += cartesian_count(moment_orders[i] > 0 ? moment_orders[i] : 0);
  }
}

// A positive mode overwrites x with (y - cq) c6; with cq = 0.5, c6 = 2 and y = 0.75, x is 0.5.
// Otherwise the transpose adds c6 x to y, which carries a derivative in x back to y. A class
// without a row gives x = 0 or leaves y as it is.
void mm_charge_c6_scaling(double* x, double* y, const int32_t* groups, const MmData* mmdata, int32_t n,
                          int32_t mode) {
  for (int32_t i = 0; i < n; ++i) {
    const double* qa = mm_class_row(mmdata, kMmRowQa, groups[i]);
    const double cq = qa ? qa[0] : 0.0, c6 = qa ? qa[4] : 0.0;
    if (mode > 0) x[i] = (y[i] - cq) * c6;
    else y[i] += c6 * x[i];
  }
}

// Overwrites out with minus the c6-weighted sum of the shifts; classes without a row add nothing.
void mm_sum_c6_charge_shift(double* out, const double* shifts, const int32_t* groups, const MmData* mmdata,
                            int32_t n) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double* qa = mm_class_row(mmdata, kMmRowQa, groups[i]);
    s += (qa ? qa[4] : 0.0) * shifts[i];
  }
  *out = -s;
}

}  // namespace kelvane
