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

// The same from fitted three-index integrals: ri/ri_magnetic_first_order.h.

// The frame of both: the master declares "mag.Y" (3 occupied (n - occupied)
// doubles), `first_order` and `density` (3 n(n+1)/2 doubles each, in that
// order) and every node takes part in filling the first triangle of
// `density` with the occupied density; the end frees the three again.
void scf_magnetic_first_order_begin(const char* orbitals, const char* density, const char* first_order,
                                    int32_t occupied, int32_t n);
void scf_magnetic_first_order_end(const char* density, const char* first_order);

}  // namespace kelvane
