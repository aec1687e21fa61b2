// Contractions of the functional derivatives of xc_evaluate with perturbed
// spin densities at one point. A perturbation of a spin is
// [d rho, d x, d y, d z]; with `gradient` 0 only the density entries
// (index 0) take part and only the index-0 outputs are written.
#pragma once

namespace kelvane {

// sum of first * p over both spins.
double xc_contract_first_order(const double* first_a, const double* first_b, const double* pa,
                               const double* pb, int gradient);
// First-order change of the potential: u_s[i] = sum over t, j of E(s i, t j) p_t[j].
void xc_contract_second_order(double* ua, double* ub, const double* aa, const double* ab,
                              const double* bb, const double* pa, const double* pb, int gradient);
// Third derivatives contracted once: outputs in the second-derivative
// layouts (aa 10, ab 16, bb 10).
void xc_contract_third_order(double* waa, double* wab, double* wbb, const double* aaa,
                             const double* aab, const double* abb, const double* bbb,
                             const double* pa, const double* pb, int gradient);
// Closed-shell third-order form: v[i] = sum over j, k of T(i, j, k) M[4j + k].
void xc_contract_third_order_closed(double* v, const double* aaa, const double* aab,
                                    const double* m, int gradient);
// Closed-shell kernel matrix K[4i + j] = E(a i, a j) + (E(a i, b j) + E(a j, b i)) / 2.
void xc_second_order_closed_matrix(double* k, const double* aa, const double* ab, int gradient);

}  // namespace kelvane
