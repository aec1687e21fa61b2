// The residuals of the orbital-optimising doubles methods CC0D and CC02.
// Their iterations keep the orbital-rotation amplitude themselves and call
// the builder with the integrals of the current rotated orbitals; the
// builder returns the orbital gradient G1 and the doubles residual G2.
#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// G1 := F + (2T - T^T) F + the (vo|oo) and (vv|vo) terms with T2.
void orbital_gradient(const char* F, const char* Rvooo, const char* Rvvvo, const char* T2,
                      const char* G1, int32_t No, int32_t Nv) {
  const double one = 1.0;
  ten_combine_replicated_slots(G1, F, &one, 0.0, 0, 0, 1, Nv, No);
  ten_contract_vvoo_abij_bj(T2, F, G1, 1.0, 1.0, No, Nv, -2);
  ten_contract_vvooo_bijk_bajk(Rvooo, T2, G1, -1.0, 1.0, No, Nv);
  ten_contract_vvvoo_bcaj_bcij(Rvvvo, T2, G1, No, Nv);
}

}  // namespace

void cc_residual_cc0d(const char* Foo, const char* Fvv, const char* F, const char* Roooo,
                      const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                      const char* Rvvvv, const char* T2, const char* G1, const char* G2,
                      const char* Qoo, const char* Qvv, const char* Qoooo, const char* Q,
                      int32_t No, int32_t Nv) {
  // The orbital-optimised iteration has no other source of the
  // particle-particle ladder than the stored (vv|vv) integrals.
  if (!Rvvvv || !*Rvvvv || !rec_exists(Rvvvv))
    run_fatal_stop_printf(
        "CC0D needs the stored (vv|vv) integrals and cannot run integral-direct: "
        "run it with stored integrals\n");
  orbital_gradient(F, Rvooo, Rvvvo, T2, G1, No, Nv);
  cc_residual_ccd(Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, T2, G2, Qoo, Qvv, Qoooo, Q, No, Nv, 1);
}

void cc_residual_cc02(const char* eo, const char* ev, const char* F, const char* Rvooo,
                      const char* Rvvoo, const char* Rvvvo, const char* T2, const char* G1,
                      const char* G2, int32_t No, int32_t Nv) {
  const double one = 1.0;
  orbital_gradient(F, Rvooo, Rvvvo, T2, G1, No, Nv);
  ten_combine_vvoo_slots(G2, Rvvoo, &one, 0.0, 0, 0, 1, No, Nv, 0);
  ten_apply_denominator_vvoo(G2, T2, eo, ev, 1.0, 1.0, No, Nv, 1);
}

}  // namespace kelvane
