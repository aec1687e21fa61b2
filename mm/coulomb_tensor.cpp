// Interaction matrices and contractions of the Coulomb tensor of point
// multipoles; the tensor itself is in coulomb_tensor_unrolled.cpp.
#include <cmath>

#include "mm/coulomb_tensor.h"

namespace kelvane {

// Component x^a y^b z^c sits at a + 9 b + 81 c in the tensor cube, so the offset of a product is
// the sum of the offsets: x is 1, y is 9 and xy is 10. Sums stay unambiguous while no axis goes
// beyond power 8. The 35 entries cover degrees 0 to 4.
const int32_t kCartesianCubeOffset[35] = {0,   1,   9,  81,  2,   18,  162, 10,  82,
                                          90,  3,   27, 243, 11,  83,  19,  99,  163,
                                          171, 91,  4,  36,  324, 12,  84,  28,  108,
                                          244, 252, 20, 164, 180, 92,  100, 172};
const int32_t kCartesianParity[35] = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                                      1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

// Components of degree <= l, and the first component of degree l.
constexpr int32_t cartesian_count(int32_t l) { return (l + 1) * (l + 2) * (l + 3) / 6; }
// Equal to the number of components below degree l: degree 2 starts at entry 4, after 1 + 3 lower
// ones.
constexpr int32_t cartesian_first(int32_t l) { return l * (l + 1) * (l + 2) / 6; }

const double kSqrt3 = std::sqrt(3.0), kSqrt5 = std::sqrt(5.0), kSqrt15 = std::sqrt(15.0),
             kSqrt7 = std::sqrt(7.0), kSqrt21_8 = std::sqrt(21.0 / 8.0),
             kSqrt105 = std::sqrt(105.0), kSqrt35_8 = std::sqrt(35.0 / 8.0);

// Degree-l Cartesian values (Cartesian order, contiguous) to the 2l+1
// solid-harmonic values at dst[m * stride].
void cart_to_sh_l0(double* dst, const double* v, int32_t) { dst[0] = v[0]; }
void cart_to_sh_l1(double* dst, const double* v, int32_t s) {
  dst[0] = kSqrt3 * v[2];
  dst[s] = kSqrt3 * v[0];
  dst[2 * s] = kSqrt3 * v[1];
}
void cart_to_sh_l2(double* dst, const double* v, int32_t s) {
  // xx yy zz xy xz yz
  dst[0] = kSqrt5 * v[2] - 0.5 * kSqrt5 * v[0] - 0.5 * kSqrt5 * v[1];
  dst[s] = kSqrt15 * v[4];
  dst[2 * s] = kSqrt15 * v[5];
  dst[3 * s] = 0.5 * kSqrt15 * (v[0] - v[1]);
  dst[4 * s] = kSqrt15 * v[3];
}
// The outputs run in the order z^3, xz^2, yz^2, z(x^2 - y^2), xyz, x^3 - 3xy^2, 3x^2y - y^3, so m
// = 0 comes first as in the lower degrees.
void cart_to_sh_l3(double* dst, const double* v, int32_t s) {
  // xxx yyy zzz xxy xxz xyy yyz xzz yzz xyz
  dst[0] = kSqrt7 * (v[2] - 1.5 * v[4] - 1.5 * v[6]);
  dst[s] = kSqrt21_8 * (4.0 * v[7] - v[0] - v[5]);
  dst[2 * s] = kSqrt21_8 * (4.0 * v[8] - v[3] - v[1]);
  dst[3 * s] = 0.5 * kSqrt105 * (v[4] - v[6]);
  dst[4 * s] = kSqrt105 * v[9];
  dst[5 * s] = kSqrt35_8 * (v[0] - 3.0 * v[5]);
  dst[6 * s] = kSqrt35_8 * (3.0 * v[3] - v[1]);
}

using CartToSh = void (*)(double*, const double*, int32_t);
constexpr CartToSh mm0_cart_to_sh_by_l[4] = {cart_to_sh_l0, cart_to_sh_l1, cart_to_sh_l2,
                                             cart_to_sh_l3};

// The same from the components src[offsets[k]] of a cube.
template <int L>
void gather_cart_to_sh(double* dst, const double* src, const int32_t* offsets, int32_t stride) {
  constexpr int32_t K = (L + 1) * (L + 2) / 2;
  double v[K];
  for (int32_t k = 0; k < K; ++k) v[k] = src[offsets[k]];
  mm0_cart_to_sh_by_l[L](dst, v, stride);
}

using GatherCartToSh = void (*)(double*, const double*, const int32_t*, int32_t);
constexpr GatherCartToSh mm0_gather_cart_to_sh_by_l[4] = {gather_cart_to_sh<0>, gather_cart_to_sh<1>,
                                                          gather_cart_to_sh<2>, gather_cart_to_sh<3>};

// out[i] += sum over the N_L components j of (-1)^deg(j) T(c_i + c_j) M_j.
template <int L>
void tensor_contract(double* out, const double* T, const double* M, const int32_t* offsets,
                     int32_t count) {
  constexpr int32_t N = cartesian_count(L);
  double m[N];
  // The sign is folded into a copy of M once, which leaves a plain dot product for each output
  // component and the caller's M unchanged.
  for (int32_t j = 0; j < N; ++j) m[j] = kCartesianParity[j] ? -M[j] : M[j];
  for (int32_t i = 0; i < count; ++i) {
    const double* t = T + offsets[i];
    double s = 0.0;
    for (int32_t j = 0; j < N; ++j) s += t[kCartesianCubeOffset[j]] * m[j];
    out[i] += s;
  }
}

// out[i] += (-1)^deg(i) sum_j T(c_i + c_j) M_j.
template <int L>
void tensor_contract_signed(double* out, const double* T, const double* M, const int32_t* offsets,
                            const int32_t* parities, int32_t count) {
  constexpr int32_t N = cartesian_count(L);
  for (int32_t i = 0; i < count; ++i) {
    const double* t = T + offsets[i];
    double s = 0.0;
    for (int32_t j = 0; j < N; ++j) s += t[kCartesianCubeOffset[j]] * M[j];
    // Here the sign belongs to the output component, so offsets and parities must start at the
    // same component.
    out[i] += parities[i] ? -s : s;
  }
}

using TensorContract = void (*)(double*, const double*, const double*, const int32_t*, int32_t);
constexpr TensorContract mm0_tensor_contract_by_l[4] = {tensor_contract<0>, tensor_contract<1>,
                                                        tensor_contract<2>, tensor_contract<3>};
using TensorContractSigned = void (*)(double*, const double*, const double*, const int32_t*,
                                      const int32_t*, int32_t);
constexpr TensorContractSigned mm0_tensor_contract_signed_by_l[4] = {
    tensor_contract_signed<0>, tensor_contract_signed<1>, tensor_contract_signed<2>,
    tensor_contract_signed<3>};

// Derivative codes of the blocks in output order: none; x, y, z; xx, xy, yy,
// xz, yz, zz.
constexpr int32_t kBlockDerivatives[10] = {0, 1, 2, 3, 4, 7, 5, 8, 9, 6};

// Counts are cumulative: the value, then three first and then six second derivatives. Orders above
// 2 still give 10.
int32_t block_count(int32_t order) { return order <= 0 ? 1 : (order == 1 ? 4 : 10); }

}  // namespace

void mm0_cartesian_to_solid(double* dst, const double* v, int32_t l, int32_t stride) {
  mm0_cart_to_sh_by_l[l](dst, v, stride);
}

// D[k] = (-1)^k (2k - 1)!! / r^(2k + 1), which is (1/r) d/dr applied k times to 1/r. For r2 = 4
// the values are 0.5, -0.125 and 0.09375. D needs n + 1 entries, and r2 must be above 0.
void mm0_coulomb_radial_derivatives(double* D, double r2, int32_t n) {
  const double inv = 1.0 / r2;
  D[0] = std::sqrt(inv);
  for (int32_t k = 1; k <= n; ++k) D[k] = D[k - 1] * -(2.0 * k - 1.0) * inv;
}

// T is built in place from the highest radial derivative down. For n = 2 the first step puts x
// D[2] into the x entry and D[1] into T[0]; the second forms xx as x times that entry plus T[0],
// that is x^2 D[2] + D[1]. Only entries with a + b + c <= n are written, and e must be at least n
// + 1, or powers of different axes would share an address.
void mm0_build_coulomb_tensor_strided(double* T, const double* D, const double* R, int32_t e,
                                      int32_t n) {
  const int32_t e2 = e * e;
  T[0] = D[n];
  for (int32_t k = n - 1; k >= 0; --k) {
    // Degrees run downwards because an entry of degree m reads degrees m - 1 and m - 2 as the
    // previous k left them; going upwards would overwrite those first.
    for (int32_t m = n - k; m >= 1; --m)
      for (int32_t c = 0; c <= m; ++c)
        for (int32_t b = 0; b <= m - c; ++b) {
          const int32_t a = m - b - c;
          const int32_t at = a + e * b + e2 * c;
          if (a > 0) T[at] = R[0] * T[at - 1] + (a > 1 ? (a - 1) * T[at - 2] : 0.0);
          else if (b > 0) T[at] = R[1] * T[at - e] + (b > 1 ? (b - 1) * T[at - 2 * e] : 0.0);
          else T[at] = R[2] * T[at - e2] + (c > 1 ? (c - 1) * T[at - 2 * e2] : 0.0);
        }
    // Last in the step, since the entries of degree 1 and 2 still need the previous T[0].
    T[0] = D[k];
  }
}

// The block is column-major, block[m1 + n1 * m2], for degrees l1 and l2 alone. The first loop
// transforms the first index for each Cartesian component k of the second, the next one transforms
// k for each m1. T must reach order l1 + l2 plus the degree of component d.
void mm0_interaction_block_sh(double* block, const double* T, int32_t l1, int32_t l2, int32_t d) {
  const int32_t K = (l2 + 1) * (l2 + 2) / 2;
  const int32_t n1 = 2 * l1 + 1, n2 = 2 * l2 + 1;
  const int32_t* first1 = kCartesianCubeOffset + cartesian_first(l1);
  const int32_t* first2 = kCartesianCubeOffset + cartesian_first(l2);
  const double* Td = T + kCartesianCubeOffset[d];
  double scratch[10 * 7];
  for (int32_t k = 0; k < K; ++k)
    mm0_gather_cart_to_sh_by_l[l1](scratch + k, Td + first2[k], first1, K);
  for (int32_t m1 = 0; m1 < n1; ++m1) mm0_cart_to_sh_by_l[l2](block + m1, scratch + K * m1, n1);
  // The factor (-1)^l2 arises because derivatives with respect to the second centre have the
  // opposite sign of those with respect to R.
  if (l2 & 1)
    for (int32_t k = 0; k < n1 * n2; ++k) block[k] = -block[k];
}

// Unlike the solid-harmonic block, this one holds all degrees up to a and b. With a = b = 1 and d
// = 0, block[1 + 4 * 2] pairs x with y and is minus the cube entry 1 + 9 = 10.
void mm0_interaction_block_cart(double* block, const double* T, int32_t a, int32_t b, int32_t d) {
  const int32_t na = cartesian_count(a), nb = cartesian_count(b);
  const double* Td = T + kCartesianCubeOffset[d];
  for (int32_t j = 0; j < nb; ++j) {
    const double* t = Td + kCartesianCubeOffset[j];
    const double sign = kCartesianParity[j] ? -1.0 : 1.0;
    for (int32_t i = 0; i < na; ++i) block[i + na * j] = sign * t[kCartesianCubeOffset[i]];
  }
}

void mm0_build_multipole_interaction_sh(double* out, const double* R, int32_t l1, int32_t l2,
                                        int32_t order) {
  // D has nine entries, so l1 + l2 + order may be at most 8, as for 3 + 3 + 2. A negative order
  // counts as 0.
  const int32_t n = l1 + l2 + (order > 0 ? order : 0);
  const double r2 = R[0] * R[0] + R[1] * R[1] + R[2] * R[2];
  double D[9];
  const double inv = 1.0 / r2;
  D[0] = std::sqrt(inv);
  for (int32_t k = 1; k <= n; ++k) D[k] = D[k - 1] * -(2.0 * k - 1.0) * inv;
  double T[kCoulombTensorSize];
  mm0_build_coulomb_tensor(T, D, R, n);
  const int32_t size = (2 * l1 + 1) * (2 * l2 + 1);
  for (int32_t b = 0; b < block_count(order); ++b)
    mm0_interaction_block_sh(out + b * size, T, l1, l2, kBlockDerivatives[b]);
}

void mm0_build_multipole_interaction_cart(double* out, const double* R, int32_t a, int32_t b,
                                          int32_t order) {
  const int32_t n = a + b + (order > 0 ? order : 0);
  double D[9];
  mm0_coulomb_radial_derivatives(D, R[0] * R[0] + R[1] * R[1] + R[2] * R[2], n);
  double T[kCoulombTensorSize];
  mm0_build_coulomb_tensor(T, D, R, n);
  const int32_t size = cartesian_count(a) * cartesian_count(b);
  for (int32_t k = 0; k < block_count(order); ++k)
    mm0_interaction_block_cart(out + k * size, T, a, b, kBlockDerivatives[k]);
}

// Results are added to out, so it must hold valid numbers on entry. A sign of 0 or more negates
// the odd-degree moments, a negative one the odd-degree outputs. lm selects from tables of four
// and must be 0 to 3, while lf may reach 4.
void mm0_contract_coulomb_tensor(double* out, const double* T, const double* M, int32_t lf,
                                 int32_t lm, int32_t sign) {
  const int32_t count = cartesian_count(lf);
  if (sign >= 0) mm0_tensor_contract_by_l[lm](out, T, M, kCartesianCubeOffset, count);
  else mm0_tensor_contract_signed_by_l[lm](out, T, M, kCartesianCubeOffset, kCartesianParity, count);
}

// One generic loop with the same sign rule, for an extra derivative component d; without the
// tables, lm may also reach 4.
void mm0_contract_coulomb_tensor_any(double* out, const double* T, const double* M, int32_t lf,
                                     int32_t lm, int32_t sign, int32_t d) {
  const double* Td = T + kCartesianCubeOffset[d];
  for (int32_t i = 0; i < cartesian_count(lf); ++i) {
    double s = 0.0;
    for (int32_t j = 0; j < cartesian_count(lm); ++j) {
      const double t = Td[kCartesianCubeOffset[i] + kCartesianCubeOffset[j]] * M[j];
      s += sign >= 0 && kCartesianParity[j] ? -t : t;
    }
    out[i] += sign < 0 && kCartesianParity[i] ? -s : s;
  }
}

// Applying it twice restores the expansion.
void mm0_negate_odd_degrees(double* expansion, int32_t order) {
  for (int32_t k = 0; k < cartesian_count(order); ++k)
    if (kCartesianParity[k]) expansion[k] = -expansion[k];
}

}  // namespace kelvane
