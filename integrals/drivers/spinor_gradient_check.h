// The numerical check of the spinor gradient drivers (task "TEST_V44BBA"):
// the spinor nuclear-attraction gradient and the fitted Coulomb gradient at
// fixed coefficients, each against central differences of Re tr(D M) with a
// made-up density and made-up coefficients. Reads "Molecule", "Basis" and
// "Basis2"; prints one line per nuclear coordinate and driver,
// " g(i)=analytic (analytic - numerical)". Every node calls it.
#pragma once

namespace kelvane {

void intd_test_spinor_gradients();

}  // namespace kelvane
