// Assembly of the complex full-space arrays.
#include "generated/restricted_full_space/full_space_complex.h"

#include <algorithm>

#include "correlation/list_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "linalg/vector.h"
#include "ri/ri_integral_list.h"
#include "runtime/runtime.h"

namespace kelvane {

// Real packed records are combined into complex square and four-index arrays, stored as (real,
// imaginary) pairs of doubles. Symmetric matrices go into the real parts and antisymmetric ones,
// weighted by field or moment components, into the imaginary parts, which keeps the one-electron
// arrays Hermitian. The four-index array is first assigned from the plain integrals and then gets
// the field terms added, so that order is fixed. The run routine drives this with a zero field and
// zero moments and then releases everything.
void oo_add_real_symmetric_part(double* M, const double* P, double x, int32_t N) {
  const int64_t n = N;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      const double v = x * P[i * (i + 1) / 2 + j];
      M[2 * (i * n + j)] += v;
      if (i != j) M[2 * (j * n + i)] += v;
    }
}

// The diagonal is skipped, as an antisymmetric matrix has none. With N=4, i=2, j=1 the value comes
// from packed slot 4, is added at double 19 and subtracted at double 13.
void oo_add_imaginary_antisymmetric_part(double* M, const double* A, double x, int32_t N) {
  const int64_t n = N;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < i; ++j) {
      const double c = x * A[i * (i + 1) / 2 + j];
      M[2 * (i * n + j) + 1] += c;
      M[2 * (j * n + i) + 1] -= c;
    }
}

// This assigns both parts instead of adding, so V_c needs no clearing beforehand, and positions
// that coincide for equal indices still get the value once.
void oo_unpack_complex_four_index(double* V_c, const double* packed, int32_t N) {
  full_space::for_each_quartet(N, [&](int64_t at, const int64_t* pos) {
    for (int32_t k = 0; k < 8; ++k) {
      V_c[2 * pos[k]] = packed[at];
      V_c[2 * pos[k] + 1] = 0.0;
    }
  });
}

// Vh is not symmetric under exchange of its two pairs, so both pair indices run over their full
// range. For k = l the plus and minus entries fall on the same position and cancel. With n=2 and
// (i,j,k,l) = (1,0,1,0), position 10 gets +2e, position 5 gets -2e, and positions 6 and 9 cancel
// to zero.
void oo_add_field_four_index(double* V_c, const double* Vh, double x, int32_t N) {
  const int64_t n = N, n2 = n * n, n3 = n2 * n, K = n * (n + 1) / 2;
  auto im = [V_c](int64_t p) -> double& { return V_c[2 * p + 1]; };
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j)
      for (int64_t k = 0; k < n; ++k)
        for (int64_t l = 0; l <= k; ++l) {
          const double e = x * Vh[(i * (i + 1) / 2 + j) * K + k * (k + 1) / 2 + l];
          im(l + n * k + n2 * j + n3 * i) += e;
          im(j + n * i + n2 * l + n3 * k) += e;
          im(k + n * l + n2 * j + n3 * i) -= e;
          im(j + n * i + n2 * k + n3 * l) -= e;
          // For i = j the swapped positions are those already updated above, so adding them again
          // would double the term.
          if (i != j) {
            im(l + n * k + n2 * i + n3 * j) += e;
            im(i + n * j + n2 * l + n3 * k) += e;
            im(k + n * l + n2 * i + n3 * j) -= e;
            im(i + n * j + n2 * k + n3 * l) -= e;
          }
        }
}

void oo_build_complex_full_space(double* S_c, double* H_c, double* V_c, const char* S, const char* H,
                                 const char* Sh, const char* Hh, const char* Vqm, const char* Vqmh,
                                 const char* integrals, const char* field_integrals, const double* B,
                                 const double* moments, int32_t N, int32_t natoms) {
  const int64_t n = N, n2 = n * n, K = n * (n + 1) / 2, atoms = natoms;
  // One scratch array serves the one-electron records in turn, so it is sized for the largest;
  // with no atoms that is 3K.
  const int64_t work = std::max<int64_t>({9 * K * atoms, 3 * K * atoms, 3 * K, K});
  double* m = mem_take(work);
  std::fill(S_c, S_c + 2 * n2, 0.0);
  rec_read(S, 0, m, 8 * K);
  oo_add_real_symmetric_part(S_c, m, 1.0, N);
  rec_read(Sh, 0, m, 8 * 3 * K);
  for (int32_t a = 0; a < 3; ++a) oo_add_imaginary_antisymmetric_part(S_c, m + a * K, B[a], N);
  std::fill(H_c, H_c + 2 * n2, 0.0);
  rec_read(H, 0, m, 8 * K);
  oo_add_real_symmetric_part(H_c, m, 1.0, N);
  rec_read(Hh, 0, m, 8 * 3 * K);
  for (int32_t a = 0; a < 3; ++a) oo_add_imaginary_antisymmetric_part(H_c, m + a * K, B[a], N);
  if (atoms > 0) {
    rec_read(Vqmh, 0, m, 8 * 9 * K * atoms);
    // Matrices are ordered by atom, field component, then moment component: atom 1, a=2, b=0 is
    // matrix 15. The product of two imaginary perturbations is real, hence the real symmetric
    // part.
    for (int64_t A = 0; A < atoms; ++A)
      for (int32_t a = 0; a < 3; ++a)
        for (int32_t b = 0; b < 3; ++b)
          oo_add_real_symmetric_part(H_c, m + (9 * A + 3 * a + b) * K, B[a] * moments[3 * A + b], N);
    rec_read(Vqm, 0, m, 8 * 3 * K * atoms);
    for (int64_t A = 0; A < atoms; ++A)
      for (int32_t b = 0; b < 3; ++b)
        oo_add_imaginary_antisymmetric_part(H_c, m + (3 * A + b) * K, moments[3 * A + b], N);
  }
  mem_release(m);

  rec_allocate("tmp_V", 8 * (K * (K + 1) / 2));
  rec_allocate("tmp_Vh", 8 * 3 * K * K);
  ri_expand_integral_list("tmp_V", integrals, 1);
  ten_unpack_magnetic_list("tmp_Vh", field_integrals, 1);
  // Sized for the field integrals, 3K^2, which also covers the K(K+1)/2 plain ones; these must be
  // unpacked before the second read overwrites them.
  double* block = mem_take(3 * K * K);
  rec_read("tmp_V", 0, block, 8 * (K * (K + 1) / 2));
  oo_unpack_complex_four_index(V_c, block, N);
  rec_read("tmp_Vh", 0, block, 8 * 3 * K * K);
  for (int32_t a = 0; a < 3; ++a) oo_add_field_four_index(V_c, block + a * K * K, B[a], N);
  mem_release(block);
  rec_free("tmp_Vh");
  rec_free("tmp_V");
}

void oo_run_complex_full_space(const char* S, const char* H, const char* Sh, const char* Hh, const char* Vqm,
                               const char* Vqmh, const char* integrals, const char* field_integrals, const char* C,
                               const char* method, double nuclear_repulsion, int32_t natoms, int32_t N, int32_t Nc,
                               int32_t Na) {
  (void)method;
  (void)nuclear_repulsion;
  (void)Nc;
  (void)Na;
  if (run_state.nodes > 1) run_fatal_stop();
  const int64_t n = N, n2 = n * n;
  double* field = mem_take(3 + 3 * int64_t{natoms});
  // Field and moments share this array, three field components first, and all are zero here.
  std::fill(field, field + 3 + 3 * int64_t{natoms}, 0.0);
  double* S_c = mem_take(2 * n2 + 2 * n2 + 2 * n2 * n2 + 2 * n2);
  double* H_c = S_c + 2 * n2;
  double* V_c = H_c + 2 * n2;
  double* C_c = V_c + 2 * n2 * n2;
  // The n2 real coefficients fill the first half of C_c and are then spread to complex pairs in
  // place.
  rec_read(C, 0, C_c, 8 * n2);
  vec_real_to_complex(C_c, C_c, static_cast<int32_t>(n2));
  oo_build_complex_full_space(S_c, H_c, V_c, S, H, Sh, Hh, Vqm, Vqmh, integrals, field_integrals, field,
                              field + 3, N, natoms);
  mem_release(S_c);
  mem_release(field);
}

}  // namespace kelvane
