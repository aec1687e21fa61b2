// CC0D and CC02: doubles with the singles replaced by an orbital rotation.
// The orbitals C = B exp(K) are rebuilt from the fixed start orbitals B
// after every step, and with them the reference determinant and every
// integral class; the occupied-virtual parameters are driven to make the
// method's singles residual vanish.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/amplitudes/block_diis.h"
#include "correlation/integral_transform.h"
#include "correlation/residuals/residuals.h"
#include "correlation/solvers.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/printing.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/rotation.h"
#include "integrals/fock/coulomb_exchange.h"
#include "linalg/diis.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Iterates doubles amplitudes and orbitals together for two coupled-cluster models. A pass
// rebuilds the determinant from the current "Ca", transforms the integrals, evaluates energy and
// residuals and, unless the run ends there, extrapolates, updates the parameters and forms the
// next "Ca". The steps communicate through named records: "cc.Bno" keeps the start orbitals,
// "ci.Tvo" the accumulated rotation and "ci.Tvvoo" the doubles. The master judges convergence and
// the verdict is shared, so that the nodes leave the loop together. CC0D also rotates the core and
// closes with a canonical pass, while CC02 diagonalises the Fock blocks in every pass.
void copy_replicated(const char* to, const char* from, int32_t rows, int32_t cols) {
  const double one = 1.0;
  ten_combine_replicated_slots(to, from, &one, 0.0, 0, 0, 1, rows, cols);
}
// Scales the record by zero onto itself, so no second record is needed.
void zero_replicated(const char* to, int32_t rows, int32_t cols) {
  const double zero = 0.0;
  ten_combine_replicated_slots(to, to, &zero, 0.0, 0, 0, 1, rows, cols);
}

// The closed-shell determinant of the first Nc + No orbitals of "Ca": its
// density "ci.D0nn", "ci.Jnn" := H + 2J, "Fa" := H + 2J - K and E0 (every
// node).
double rebuild_reference(const char* list, const double* constant, int32_t N, int32_t occupied) {
  // The three calls form a chain: the density needs the current "Ca", the Coulomb and exchange
  // build needs the density, and the energy needs both.
  scf_density_from_orbitals("ci.D0nn", nullptr, "Ca", N, occupied);
  jk_coulomb_exchange_stored("ci.Jnn", "Fa", "ci.D0nn", list, N);
  double e1 = 0.0, ej = 0.0, ek = 0.0, E0 = 0.0;
  scf_energy_and_fock("H", "ci.Jnn", "Fa", "Fa", "Fa", "Fa", "ci.D0nn", "ci.D0nn", nullptr, constant, &e1, &ej, &ek,
                      &E0, 1.0, N, 1);
  msg_transfer(&E0, 1, 2, 0, 'b');
  return E0;
}

// T2 expressed in the orbitals rotated within the occupied ("cc.Coo") and
// virtual ("cc.Cvv") blocks: both index pairs in turn.
void rotate_doubles(const char* T2, int32_t No, int32_t Nv) {
  // Factor 0.0 replaces T2 by its transformed self. Both contractions act on the first index pair
  // (a,i); the swap after round 0 brings the second pair into that place, so that round 1 rotates
  // it with the same kernels.
  for (int32_t k = 0; k < 2; ++k) {
    ten_contract_vvvoo_cbij_ca(T2, T2, "cc.Cvv", 1.0, 0.0, No, Nv, 1);
    ten_contract_vvooo_abkj_ki(T2, T2, "cc.Coo", 1.0, 0.0, No, Nv, 1);
    if (k == 0) ten_symmetrize_vvoo_baji(T2, No, Nv, 1);
  }
}

// The summary of a run: the stop at the limit, the total energy (every
// node) and the largest doubles.
void finish(const char* name, OrbitalOptimisedResult* r, const AmplitudeIterationSettings& s) {
  // The norm is set on the master only, whereas total and E become equal on all nodes through the
  // broadcasts that follow.
  corr_stop_unless_converged(r->converged, name, r->passes, r->norm, s.threshold);
  msg_transfer(&r->total, 1, 2, 0, 'b');
  msg_transfer(&r->E, 1, 2, 0, 'b');
  if (run_state.master) {
    std::printf(" Total Energy   = %15.8lf\n", r->total);
    std::fflush(stdout);
  }
  ten_print_largest_doubles("ci.Tvvoo", 0, s.No, s.Nv, 32, 0.1);
}

void check_settings(const char* name, const AmplitudeIterationSettings& s) {
  // The loop has to run at least once, or E0, E and the norm would never be set. With a limit of
  // one the drivers evaluate the start point and take no step.
  if (s.depth < 1 || s.iterations < 1)
    run_fatal_stop_printf("\n %s: DIIS depth %d or iteration limit %d (both at least 1) out of range\n", name,
                          s.depth, s.iterations);
}

}  // namespace

// On return "Ca" holds the orbitals of the reported energy and "ci.Tvvoo" the doubles in that
// basis. Canonicalisation is limited to the first and the closing pass, because doubles carried
// from pass to pass need a basis that does not turn within the occupied or virtual block.
// Convergence at i = 4 therefore means one more step and a closing pass i = 5, and passes becomes
// 6.
OrbitalOptimisedResult cc_iterate_cc0d(const char* list, const double* constant, int32_t N, int32_t Nc,
                                       const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv, L = s.iterations;
  check_settings("CC0D", s);
  const bool core = Nc > 0;
  if (run_state.master) std::printf(" CCD\n");
  ten_size_record("cc.Bno", N, N, 0, 0, 1);
  // The core records exist only for Nc > 0, so each later use of them is guarded by the same flag.
  if (core) {
    ten_size_record("cc.Toc", No, Nc, 0, 0, 1);
    ten_size_record("cc.Tvc", Nv, Nc, 0, 0, 1);
    ten_size_record("cc.Goc", No, Nc, 0, 0, 1);
    ten_size_record("cc.Gvc", Nv, Nc, 0, 0, 1);
    ten_size_record("cc.Ccc", Nc, Nc, 0, 0, 1);
  }
  ten_size_record("cc.Coo", No, No, 0, 0, 1);
  ten_size_record("cc.Cvv", Nv, Nv, 0, 0, 1);
  std::vector<DiisBlock> blocks;
  if (core) {
    blocks.push_back({"cc.Toc", "cc.Goc", "cc.Xoc", "cc.Yoc", No, Nc, false});
    blocks.push_back({"cc.Tvc", "cc.Gvc", "cc.Xvc", "cc.Yvc", Nv, Nc, false});
  }
  blocks.push_back({"ci.Tvo", "ci.Gvo", "cc.Xvo", "cc.Yvo", Nv, No, false});
  // The doubles block gives no shape of its own; the constructor below receives No and Nv.
  blocks.push_back({"ci.Tvvoo", "ci.Gvvoo", "cc.Xvvoo", "cc.Yvvoo", 0, 0, true});
  OrbitalOptimisedResult r;
  {
    // The inner scope ends the DIIS object before the rec_free calls, which then release the
    // records sized above in reverse order.
    BlockDiis diis(blocks, s.depth, No, Nv);
    if (run_state.master) scf_record_axpby("cc.Bno", "Ca", nullptr, 1.0, 0.0, 0, 0, 0, N * N);
    if (core) {
      zero_replicated("cc.Toc", No, Nc);
      zero_replicated("cc.Tvc", Nv, Nc);
    }
    // Zero parameters stand for no rotation, since exp(0) = 1. Later updates add to them, so they
    // need a defined start.
    zero_replicated("ci.Tvo", Nv, No);
    bool final_pass = false;
    for (int32_t i = 0; i < L; ++i) {
      r.E0 = rebuild_reference(list, constant, N, Nc + No);
      if (i == 0 || final_pass) {
        scf_canonicalize_block("Fa", "Ca", core ? "cc.Ccc" : nullptr, "ea", N, 0, Nc);
        scf_canonicalize_block("Fa", "Ca", "cc.Coo", "ea", N, Nc, No);
        scf_canonicalize_block("Fa", "Ca", "cc.Cvv", "ea", N, Nc + No, Nv);
      }
      if (run_state.master) {
        std::printf(" E0=%16.10lf\n", r.E0);
        std::fflush(stdout);
      }
      ten_transform_integrals(list, "Fa", "Ca", ClosedTransformNames{}, N, Nc, No, Nv, 1, 4, 0);
      if (i == 0) {
        // Factor 0.0 starts the doubles from their first-order values whatever the record held: an
        // integral of 0.1 over a denominator of 2.0 gives -0.05.
        ten_apply_denominator_vvoo("ci.Tvvoo", "ci.Rvvoo", "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
        const double e2 = cc_dot_doubles("ci.Tvvoo", "ci.Rvvoo", No, Nv);
        if (run_state.master) std::printf(" E2=%16.10lf\n", e2);
      }
      // Canonicalisation has just turned the occupied and virtual orbitals, so doubles from the
      // previous pass must follow before they meet the new integrals. The first pass needs no such
      // turn, as its doubles were built from those integrals.
      if (final_pass) rotate_doubles("ci.Tvvoo", No, Nv);
      const double t = cc_dot_doubles("ci.Tvvoo", "ci.Tvvoo", No, Nv);
      double E = cc_dot_doubles("ci.Tvvoo", "ci.Rvvoo", No, Nv);
      // Every node passes E to the shift of the doubles residual below, so it is broadcast first.
      msg_transfer(&E, 1, 2, 0, 'b');
      cc_residual_cc0d("ci.Foo", "ci.Fvv", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                       "ci.Rvvvv", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", No,
                       Nv);
      if (core) {
        // For the core pairs the off-diagonal Fock blocks themselves are the residuals. They are
        // copied into the records that DIIS and the update work on.
        copy_replicated("cc.Goc", "ci.Foc", No, Nc);
        copy_replicated("cc.Gvc", "ci.Fvc", Nv, Nc);
      }
      // Makes the doubles residual G - E T2: with E = -0.2 an amplitude of 0.05 adds 0.01 to its
      // element.
      const double shift = -E;
      ten_combine_vvoo_slots("ci.Gvvoo", "ci.Tvvoo", &shift, 1.0, 0, 0, 1, No, Nv, 0);
      const double g_oc = core ? cc_dot_singles("cc.Goc", "cc.Goc", No, Nc) : 0.0;
      const double g_vc = core ? cc_dot_singles("cc.Gvc", "cc.Gvc", Nv, Nc) : 0.0;
      const double g_vo = cc_dot_singles("ci.Gvo", "ci.Gvo", Nv, No);
      const double g_2 = cc_dot_doubles("ci.Gvvoo", "ci.Gvvoo", No, Nv);
      r.passes = i + 1;
      int32_t state = 0;
      // The norm joins all blocks: without a core, squared norms of 9e-12 for the singles and
      // 16e-12 for the doubles give 5e-6.
      if (run_state.master) {
        r.norm = std::sqrt(g_oc + g_vc + g_vo + g_2);
        r.E = E;
        r.total = r.E0 + E;
        std::printf(" it.%3d:\n E =%16.10lf G2=%10.8lf G1=%10.8lf,%10.8lf,%10.8lf\n", i, r.total, std::sqrt(g_2),
                    std::sqrt(g_vo), std::sqrt(g_vc), std::sqrt(g_oc));
        std::printf(" E0=%16.10lf\n Ec=%16.10lf\n T=%10.8lf\n", r.E0, E, std::sqrt(t));
        std::fflush(stdout);
        state = cc_pass_state(r.norm, r.total, s.threshold);
      }
      state = cc_share_pass_verdict(state, "CC0D", "amplitude and orbital", i);
      // The flag is never cleared, so a closing pass that misses the threshold does not undo it;
      // one that closes a run at its limit can still set it.
      if (state == 1) r.converged = true;
      // A limit of one: no step after the only pass, so that "Ca" stays
      // with the orbitals of the energy reported.
      if (final_pass || i == L - 1) break;
      // The next pass canonicalises and rotates the doubles once more and
      // takes no step; it also closes a run that reaches its limit.
      final_pass = state == 1 || i + 2 == L;
      // Extrapolation comes before the update, which adds -G/D to the amplitudes. Factor 1.0 keeps
      // the old value: G = 0.02 with D = 2.0 lowers an amplitude by 0.01.
      diis.step();
      if (core) {
        // The core plays the part of the lower orbitals here, so the denominators are e_o - e_c
        // and e_v - e_c.
        ten_apply_denominator_vo("cc.Toc", "cc.Goc", "ci.ec", "ci.eo", 1.0, -1.0, Nc, No, -1);
        ten_apply_denominator_vo("cc.Tvc", "cc.Gvc", "ci.ec", "ci.ev", 1.0, -1.0, Nc, Nv, -1);
      }
      ten_apply_denominator_vo("ci.Tvo", "ci.Gvo", "ci.eo", "ci.ev", 1.0, -1.0, No, Nv, -1);
      ten_apply_denominator_vvoo("ci.Tvvoo", "ci.Gvvoo", "ci.eo", "ci.ev", 1.0, -1.0, No, Nv, -1);
      // The parameters accumulate over the steps, so the exponential acts on the start orbitals;
      // applied to the current "Ca" it would count earlier steps again.
      ten_rotate_orbitals_exp("Ca", "cc.Bno", core ? "cc.Toc" : nullptr, core ? "cc.Tvc" : nullptr, "ci.Tvo", N, Nc,
                              No, Nv);
    }
    finish("CC0D", &r, s);
  }
  rec_free("cc.Cvv");
  rec_free("cc.Coo");
  if (core)
    for (const char* name : {"cc.Ccc", "cc.Gvc", "cc.Goc", "cc.Tvc", "cc.Toc"}) rec_free(name);
  rec_free("cc.Bno");
  return r;
}

// Doubles are rebuilt from the current integrals in each pass, so no amplitudes have to follow a
// change of basis and no closing pass is needed. The singles residual alone decides convergence.
// Core orbitals are not rotated: the exponential gets null for both core blocks.
OrbitalOptimisedResult cc_iterate_cc02(const char* list, const double* constant, int32_t N, int32_t Nc,
                                       const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv, L = s.iterations;
  check_settings("CC02", s);
  ten_size_record("cc.Bno", N, N, 0, 0, 1);
  OrbitalOptimisedResult r;
  {
    BlockDiis diis({{"ci.Tvo", "ci.Gvo", "ci.T1K", "ci.G1K", Nv, No, false},
                    {"ci.Tvvoo", "ci.Gvvoo", "ci.T2K", "ci.G2K", 0, 0, true}},
                   s.depth, No, Nv);
    if (run_state.master) scf_record_axpby("cc.Bno", "Ca", nullptr, 1.0, 0.0, 0, 0, 0, N * N);
    zero_replicated("ci.Tvo", Nv, No);
    for (int32_t i = 0; i < L; ++i) {
      r.E0 = rebuild_reference(list, constant, N, Nc + No);
      scf_diagonalize_blocks("Fa", "Fa", "Ca", "ea", nullptr, N, Nc, No);
      if (run_state.master) std::printf(" E0=%16.12lf\n", r.E0);
      ten_transform_integrals(list, "Fa", "Ca", ClosedTransformNames{}, N, Nc, No, Nv, 1, 3, 0);
      // Factor 0.0 drops the earlier contents, so the energy below belongs to the first-order
      // doubles of the present orbitals.
      ten_apply_denominator_vvoo("ci.Tvvoo", "ci.Rvvoo", "ci.eo", "ci.ev", 0.0, -1.0, No, Nv, -1);
      const double t = cc_dot_doubles("ci.Tvvoo", "ci.Tvvoo", No, Nv);
      double E = cc_dot_doubles("ci.Tvvoo", "ci.Rvvoo", No, Nv);
      msg_transfer(&E, 1, 2, 0, 'b');
      cc_residual_cc02("ci.eo", "ci.ev", "ci.Fvo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvvvo", "ci.Tvvoo", "ci.Gvo",
                       "ci.Gvvoo", No, Nv);
      const double g = cc_dot_singles("ci.Gvo", "ci.Gvo", Nv, No);
      r.passes = i + 1;
      int32_t state = 0;
      if (run_state.master) {
        r.norm = std::sqrt(g);
        r.E = E;
        r.total = r.E0 + E;
        std::printf(" it.%3d: E =%14.10lf, T =%12.8lf, G =%12.10lf\n", i, E, std::sqrt(t), r.norm);
        std::fflush(stdout);
        state = cc_pass_state(r.norm, r.total, s.threshold);
      }
      state = cc_share_pass_verdict(state, "CC02", "orbital", i);
      // Both exits come before the step, so that "Ca", E0 and E describe the same orbitals on
      // return. At the limit the flag stays false and finish receives it that way.
      if (state == 1) {
        r.converged = true;
        break;
      }
      if (i == L - 1) break;
      diis.step();
      ten_apply_denominator_vo("ci.Tvo", "ci.Gvo", "ci.eo", "ci.ev", 1.0, -1.0, No, Nv, -1);
      ten_apply_denominator_vvoo("ci.Tvvoo", "ci.Gvvoo", "ci.eo", "ci.ev", 1.0, -1.0, No, Nv, -1);
      ten_rotate_orbitals_exp("Ca", "cc.Bno", nullptr, nullptr, "ci.Tvo", N, Nc, No, Nv);
    }
    finish("CC02", &r, s);
  }
  rec_free("cc.Bno");
  return r;
}

}  // namespace kelvane
