/*
 * Builds the three field-derivative Coulomb matrices and the three first-order exchange matrices
 * of a closed shell from fitted three-index integrals. The exchange part goes through two
 * temporary records over the occupied orbitals.
 */
#include "ri/ri_magnetic_first_order.h"

#include "ri/ri_coulomb.h"
#include "ri/ri_exchange.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/magnetic_first_order.h"

namespace kelvane {

namespace {

constexpr const char* kOccupied = "Vmno";
constexpr const char* kOccupiedDerivative = "Vhmno";

}  // namespace

void scf_magnetic_first_order_fitted(const char* layout, const char* values, const char* magnetic_layout,
                                     const char* magnetic_values, const char* metric, const char* out,
                                     const char* orbitals, const char* density, const char* first_order,
                                     int32_t occupied, int32_t n) {
  // Has to come first: the Coulomb step reads the density record prepared here.
  scf_magnetic_first_order_begin(orbitals, density, first_order, occupied, n);
  // alpha and beta densities of the closed shell: the same record twice
  ri_magnetic_coulomb_matrix(out, density, density, layout, values, magnetic_layout, magnetic_values, metric);
  ri_transform_mnn_to_mno(kOccupied, layout, values, orbitals, 0, occupied, 1);
  ri_transform_mnn_to_mno(kOccupiedDerivative, magnetic_layout, magnetic_values, orbitals, 0, occupied, 3);
  // Needs both transformed records from above; its 3 matches the three field components in the
  // derivative record.
  ri_magnetic_exchange_matrix(first_order, kOccupied, kOccupiedDerivative, metric, occupied, 3, -1);
  rec_free(kOccupiedDerivative);
  rec_free(kOccupied);
  scf_magnetic_first_order_end(density, first_order);
}

}  // namespace kelvane
