// The fourth-order singles of CCD4S and CCD4ST, closed shell.
#include "correlation/amplitudes/series.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

// Contracts T2 with Wvooo and Wvvvo into G, divides by the orbital-energy denominators with a
// minus sign to get T1, then folds T1 back through the same two records into the symmetrized
// doubles Y. G is scratch, freed at the end.
void cc_singles_ccd4s(const char* eo, const char* ev, const char* Wvooo, const char* Wvvvo, const char* T1,
                      const char* T2, const char* Y, const char* G, double* e41, int32_t No, int32_t Nv) {
  ten_size_record(G, Nv, No, 0, 0, 1);
  ten_contract_vvooo_bijk_bajk(Wvooo, T2, G, -1.0, 0.0, No, Nv);
  // Adds to G, so the term above must come first: its factor 0.0 overwrites old contents.
  ten_contract_vvvoo_bcaj_bcij(Wvvvo, T2, G, No, Nv);
  ten_apply_denominator_vo(T1, G, eo, ev, 0.0, -1.0, No, Nv, -1);
  double e = 0.0;
  ten_dot_replicated_slots(T1, G, &e, 0, 0, 1, Nv, No);
  if (run_state.master) *e41 = e;
  // Zero source slots with factor 0.0 clear Y, since both contractions below only add.
  ten_combine_vvoo_slots(Y, Y, nullptr, 0.0, 0, 0, 0, No, Nv, 0);
  ten_contract_vvvoo_abcj_ci(Y, Wvvvo, T1, 4.0, No, Nv);
  ten_contract_vvooo_akij_bk(Y, Wvooo, T1, -4.0, No, Nv);
  ten_symmetrize_vvoo_baji(Y, No, Nv, 0);
  rec_free(G);
}

void cc_density_ccd4s_singles(const char* occupied, const char* virtuals, const char* Pvooo, const char* Pvvvo,
                              const char* T1, const char* T2, int32_t No, int32_t Nv, int32_t full,
                              int32_t accumulate) {
  const double beta = accumulate != 0 ? 1.0 : 0.0;
  if (full != 0) {
    // The traces, -2 and +2 times the squared norm of T1, cancel between the two blocks.
    ten_contract_voo_ai_aj(occupied, T1, T1, -2.0, beta, No, Nv);
    ten_contract_vvo_ai_bi(virtuals, T1, T1, 2.0, beta, No, Nv);
  } else {
    ten_add_singles_diagonal_density(T1, T1, occupied, virtuals, 2.0, beta, No, Nv);
  }
  ten_contract_vvvoo_abji_cj(Pvvvo, T2, T1, 4.0, beta, No, Nv);
  ten_contract_vvooo_acjk_ci(Pvooo, T2, T1, -4.0, beta, No, Nv, -2);
}

}  // namespace kelvane
