// First-order magnetic-field matrices of a closed-shell determinant: the
// exchange-type matrices (x, y, z) of the occupied density with the
// field-derivative two-electron integrals, built after the SCF when the job
// asks for magnetic-field integrals.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. Stored four-index integrals: the occupied density of the first
// `occupied` orbitals of `orbitals` ("Ca") goes to `density` ("D1mag"), the
// three matrices of the magnetic integral record ("VhNNNN") to `out` ("Fh",
// declared by the caller with room for 3 n(n+1)/2 doubles) and are printed
// after "Fx:", "Fy:", "Fz:". The scratch records `density`, `first_order`
// ("F1mag") and "mag.Y" are declared and freed again.
void scf_magnetic_first_order_stored(const char* integrals, const char* out, const char* orbitals,
                                     const char* density, const char* first_order, int32_t occupied, int32_t n);

// The same from fitted three-index integrals; needs the fitted
// field-derivative Coulomb and exchange builds, which are not built: stops
// the run with a message naming them.
[[noreturn]] void scf_magnetic_first_order_fitted(const char* layout, const char* values,
                                                  const char* magnetic_layout, const char* magnetic_values,
                                                  const char* metric, const char* out, const char* orbitals,
                                                  const char* density, const char* first_order, int32_t occupied,
                                                  int32_t n);

}  // namespace kelvane
