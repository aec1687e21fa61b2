// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Kernels of the unrestricted orbital-optimised method: energies, gradient
// set, right-hand side, products and densities over the orbital blocks.
// Arrays are full, first index fastest; counts are 32-bit, sizes 64-bit.
#pragma once

#include <cstdint>

namespace kelvane {

// un_energy_gradient
void oo_un_kernel_energy_gradient(double* E0, double* E2, double* Gcoa, double* Gcob, double* Gcva, double* Gcvb, double* Gova, double* Govb, double* Gaa, double* Gbb, double* Gab, double* Fcc_a, double* Fcc_b, double* Foo_a, double* Foo_b, double* Fvv_a, double* Fvv_b, const double* T2aa, const double* T2bb, const double* T2ab, const double* h_caca, const double* h_cbcb, const double* h_oaca, const double* h_obcb, const double* h_vaca, const double* h_vbcb, const double* h_oaoa, const double* h_obob, const double* h_vaoa, const double* h_vbob, const double* h_vava, const double* h_vbvb, const double* x_cacacaca, const double* x_cbcbcbcb, const double* v_cacbcacb, const double* x_oacacaca, const double* x_obcbcbcb, const double* v_oacbcacb, const double* v_obcacbca, const double* x_vacacaca, const double* x_vbcbcbcb, const double* v_vacbcacb, const double* v_vbcacbca, const double* x_oacaoaca, const double* x_obcbobcb, const double* v_oacboacb, const double* v_obcaobca, const double* x_vacaoaca, const double* x_vbcbobcb, const double* v_vacboacb, const double* v_vbcaobca, const double* x_vacavaca, const double* x_vbcbvbcb, const double* v_vacbvacb, const double* v_vbcavbca, const double* x_oaoaoaca, const double* x_obobobcb, const double* v_oaoboacb, const double* v_oboaobca, const double* x_vaoaoaca, const double* x_vbobobcb, const double* v_vaobcaob, const double* v_vboacboa, const double* x_oaoaoaoa, const double* x_obobobob, const double* v_oaoboaob, const double* x_vaoaoaoa, const double* x_vbobobob, const double* v_vaoboaob, const double* v_vboaoboa, const double* x_vaoavaoa, const double* x_vbobvbob, const double* v_vaobvaob, const double* v_vboavboa, const double* x_vavaoaoa, const double* x_vbvbobob, const double* v_vavboaob, const double* x_vavavaoa, const double* x_vbvbvbob, const double* v_vavbvaob, const double* v_vbvavboa, int32_t Nc, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

}  // namespace kelvane
