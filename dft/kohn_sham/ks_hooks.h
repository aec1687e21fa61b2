// Work of the layers above Kohn-Sham DFT that its drivers call: the post-SCF
// report and the NMR shieldings (properties) and the Dirac-Coulomb
// Kohn-Sham codes (relativistic). The program fills the table once at start,
// before any run (job set-up); a run that reaches an empty member stops with
// a message naming what is missing.
#pragma once

#include <cstdint>

namespace kelvane {

struct ScfData;
struct FunctionalDescriptor;

struct KohnShamHooks {
  // The post-SCF report after an evaluation (every node).
  void (*print_analysis)(const char* theory, const char* options) = nullptr;
  // Hands the "C6P" print of the Kohn-Sham driver to the report.
  void (*set_c6_print)(void (*print)(int32_t closed)) = nullptr;
  // NMR shieldings from the records of a converged fitted Kohn-Sham run.
  void (*nmr_shieldings)(const char* molecule, const char* basis, const char* fit_basis, const char* orbitals,
                         const char* energies, const char* fitted, const ScfData& scf) = nullptr;
  // Theory "DFT" at relativistic level four (2, 3 or 4) and derivative level
  // 0 or 1, after the driver's own stops.
  void (*four_component)(const ScfData& scf, const FunctionalDescriptor& functional, int32_t four,
                         int32_t level) = nullptr;
};

void ks_set_hooks(const KohnShamHooks& hooks);

// The calls through the table.
void ks_print_analysis(const char* theory, const char* options);
void ks_set_c6_print(void (*print)(int32_t closed));
void ks_nmr_shieldings(const char* molecule, const char* basis, const char* fit_basis, const char* orbitals,
                       const char* energies, const char* fitted, const ScfData& scf);
void ks_four_component(const ScfData& scf, const FunctionalDescriptor& functional, int32_t four, int32_t level);

}  // namespace kelvane
