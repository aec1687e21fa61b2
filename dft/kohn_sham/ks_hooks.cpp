/*
 * Forwards calls from the Kohn-Sham drivers through one file-wide table of function pointers,
 * which must be filled before the first forwarded call.
 */
#include "dft/kohn_sham/ks_hooks.h"

#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Every member starts null, which marks it as not installed.
KohnShamHooks hooks;

void missing(const char* what) {
  run_fatal_stop_printf("\n Kohn-Sham DFT: %s is not available in this build\n", what);
}

}  // namespace

// Replaces the whole table, so a member left null in h also clears one set earlier.
void ks_set_hooks(const KohnShamHooks& h) { hooks = h; }

void ks_print_analysis(const char* theory, const char* options) {
  // The stop has to end the run, because the next line calls through the pointer unconditionally.
  if (hooks.print_analysis == nullptr) missing("the post-SCF report");
  hooks.print_analysis(theory, options);
}

// Without the report there is nothing to hand the print to; the report's
// own call stops the run.
void ks_set_c6_print(void (*print)(int32_t closed)) {
  if (hooks.set_c6_print != nullptr) hooks.set_c6_print(print);
}

void ks_nmr_shieldings(const char* molecule, const char* basis, const char* fit_basis, const char* orbitals,
                       const char* energies, const char* fitted, const ScfData& scf) {
  if (hooks.nmr_shieldings == nullptr) missing("the NMR shielding task");
  hooks.nmr_shieldings(molecule, basis, fit_basis, orbitals, energies, fitted, scf);
}

void ks_four_component(const ScfData& scf, const FunctionalDescriptor& functional, int32_t four, int32_t level) {
  if (hooks.four_component == nullptr) missing("four-component Kohn-Sham DFT");
  hooks.four_component(scf, functional, four, level);
}

}  // namespace kelvane
