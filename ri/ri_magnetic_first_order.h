// First-order magnetic-field matrices of a closed-shell determinant from
// fitted three-index integrals: the stored-integral form is in
// scf/magnetic_first_order.h; this one needs the fitted Coulomb and exchange
// kernels of this folder.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. The occupied density of the first `occupied` orbitals of
// `orbitals` ("Ca") goes to `density` ("D1mag"); `out` ("Fh", declared by
// the caller with 3 n(n+1)/2 doubles) receives the three field-derivative
// Coulomb matrices of the fitted closed-shell density (the magnetic layout
// and values "IhMNN"/"VhMNN" with the fit of "IMNN"/"VMNN" and the inverse
// metric "VMM"); the three first-order exchange matrices go to
// `first_order` ("F1mag") and are printed after "FK:". The scratch records
// "mag.Y", `first_order`, `density`, "Vmno" and "Vhmno" are declared and
// freed again. The two stores must hold the same local shells on every node.
void scf_magnetic_first_order_fitted(const char* layout, const char* values, const char* magnetic_layout,
                                     const char* magnetic_values, const char* metric, const char* out,
                                     const char* orbitals, const char* density, const char* first_order,
                                     int32_t occupied, int32_t n);

}  // namespace kelvane
