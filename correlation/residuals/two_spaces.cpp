// Doubles residuals in two nested orbital spaces: first-order (MP2-like)
// equations in the outer space and the full CCD terms in the inner space,
// the leading orbitals of the outer one.  The inner amplitudes are read out
// of the corner of the outer record, the inner residual is written back
// into the corner of the outer residual, and the outer residual is
// pair-symmetrised last.  Every call prints the inner-space CCD energy.
#include <cstdio>

#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// E = <Rvvoo | 2T - T^T> on the master, printed there.
double inner_energy(const char* Rvvoo, const char* T, int32_t No, int32_t Nv) {
  double E = 0.0;
  ten_dot_vvoo_slots(Rvvoo, T, &E, 0, 0, 1, No, Nv);
  if (run_state.master) std::printf("E(CCD)=%12.8lf\n", E);
  return E;
}

// G += c X with the master's coefficient c.
void add_scaled(const char* G, const char* X, double c, int32_t No, int32_t Nv) {
  ten_combine_vvoo_slots(G, X, &c, 1.0, 0, 0, 1, No, Nv, 0);
}

}  // namespace

void cc_residual_ccd_two_virtual_spaces(const char* Foo, const char* Fuu, const char* Ruuoo,
                                        const char* Tuuoo, const char* Guuoo, const char* Roooo,
                                        const char* Rvvoo, const char* Rvovo, const char* Rvvvv,
                                        const char* T2, const char* G2, const char* Qoo,
                                        const char* Qvv, const char* Qoooo, const char* Q,
                                        int32_t No, int32_t Nv, int32_t NU) {
  const double one = 1.0;
  ten_copy_vvoo_subblock(Tuuoo, T2, No, NU, No, Nv, 1);
  ten_combine_vvoo_slots(Guuoo, Ruuoo, &one, 0.0, 0, 0, 1, No, NU, 0);
  cc_doubles_diagonal_term(Foo, Fuu, Tuuoo, Guuoo, No, NU, 1);
  ten_copy_vvoo_subblock(Guuoo, G2, No, NU, No, Nv, 1);
  cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, T2, G2, No, Nv);
  cc_doubles_quadratic_block(T2, Rvvoo, T2, G2, Qoo, Qvv, Qoooo, Q, No, Nv);
  const double E = inner_energy(Rvvoo, T2, No, Nv);
  add_scaled(G2, T2, -E, No, Nv);
  ten_copy_vvoo_subblock(Guuoo, G2, No, NU, No, Nv, 0);
  ten_symmetrize_vvoo_baji(Guuoo, No, NU, 0);
}

void cc_residual_ccd_two_spaces(const char* FOO, const char* FVV, const char* RVVOO,
                                const char* TVVOO, const char* GVVOO, const char* Roooo,
                                const char* Rvvoo, const char* Rvovo, const char* Rvvvv,
                                const char* T2, const char* G2, const char* Qoo, const char* Qvv,
                                const char* Qoooo, const char* Q, int32_t NO, int32_t NV,
                                int32_t No, int32_t Nv) {
  const double one = 1.0;
  ten_copy_vvoo_subblock(TVVOO, T2, NO, NV, No, Nv, 1);
  ten_combine_vvoo_slots(GVVOO, RVVOO, &one, 0.0, 0, 0, 1, NO, NV, 0);
  ten_combine_vvoo_slots(G2, Rvvoo, &one, 0.0, 0, 0, 1, No, Nv, 0);
  const double E = inner_energy(Rvvoo, T2, No, Nv);
  add_scaled(G2, T2, -E, No, Nv);
  // An empty inner space has no CCD terms (the kernels are not asked to
  // share out zero blocks).
  if (No > 0 && Nv > 0) {
    cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, T2, G2, No, Nv);
    cc_doubles_quadratic_block(T2, Rvvoo, T2, G2, Qoo, Qvv, Qoooo, Q, No, Nv);
  }
  ten_copy_vvoo_subblock(GVVOO, G2, NO, NV, No, Nv, 0);
  cc_doubles_diagonal_term(FOO, FVV, TVVOO, GVVOO, NO, NV, 1);
  ten_symmetrize_vvoo_baji(GVVOO, NO, NV, 0);
}

void cc_residual_ccd_response_two_spaces(const char* FOO, const char* FVV, const char* RVVOO,
                                         const char* TVVOO, const char* ZVVOO, const char* GVVOO,
                                         const char* Roooo, const char* Rvvoo, const char* Rvovo,
                                         const char* Rvvvv, const char* T2, const char* Z,
                                         const char* G2, const char* Qoo, const char* Qvv,
                                         const char* Qoooo, const char* Q, int32_t NO, int32_t NV,
                                         int32_t No, int32_t Nv) {
  const double one = 1.0;
  ten_copy_vvoo_subblock(TVVOO, T2, NO, NV, No, Nv, 1);
  ten_copy_vvoo_subblock(ZVVOO, Z, NO, NV, No, Nv, 1);
  ten_combine_vvoo_slots(GVVOO, RVVOO, &one, 0.0, 0, 0, 1, NO, NV, 0);
  double s = 0.0;
  ten_dot_vvoo_slots(Z, T2, &s, 0, 0, 1, No, Nv);
  const double c = 1.0 - s;
  ten_combine_vvoo_slots(G2, Rvvoo, &c, 0.0, 0, 0, 1, No, Nv, 0);
  const double E = inner_energy(Rvvoo, T2, No, Nv);
  add_scaled(G2, Z, -E, No, Nv);
  if (No > 0 && Nv > 0) {
    cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, Z, G2, No, Nv);
    cc_doubles_quadratic_block(Z, T2, Rvvoo, G2, Qoo, Qvv, Qoooo, Q, No, Nv);
    cc_doubles_quadratic_block(Rvvoo, T2, Z, G2, Qoo, Qvv, Qoooo, Q, No, Nv);
  }
  ten_copy_vvoo_subblock(GVVOO, G2, NO, NV, No, Nv, 0);
  cc_doubles_diagonal_term(FOO, FVV, ZVVOO, GVVOO, NO, NV, 1);
  ten_symmetrize_vvoo_baji(GVVOO, NO, NV, 0);
}

}  // namespace kelvane
