// Point evaluation of the exchange-correlation functional: the exchange and
// correlation energy densities of two spin densities and their gradients at
// one point, with all derivatives of their sum to third order.
//
// Variables of spin s: rho_s and the gradient components x_s, y_s, z_s.
// Derivative arrays (owned by the caller, written, never added to):
//   first (per spin, 4)   rho, x, y, z
//   second aa, bb (10)    rho rho; rho x, rho y, rho z; pairs xx xy yy xz yz zz
//   second ab (16)        rho_a rho_b; rho_a with beta x y z; alpha x y z with
//                         rho_b; alpha component i with beta component j at 7+i+3j
//   third aaa, bbb (20)   rho rho rho; rho rho x/y/z; rho with the six pairs;
//                         triples xxx xxy xyy yyy xxz xyz yyz xzz yzz zzz
//   third aab, abb (40)   D the doubled spin, S the single: rho_D rho_D rho_S;
//                         rho_D, D component i, rho_S at 1+i; rho_D rho_D, S
//                         component j at 4+j; D pairs with rho_S at 7+pair;
//                         rho_D, D component i, S component j at 13+i+3j;
//                         D pair with S component k at 22+pair+6k
// Pairs i >= j are numbered i(i+1)/2 + j, triples i >= j >= k
// i(i+1)(i+2)/6 + j(j+1)/2 + k (x = 0, y = 1, z = 2).
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;

// Density of one spin at a point: rho and its gradient.
struct XcPointDensity {
  double rho;
  double dx, dy, dz;
};

// Ex and Ec at the point and the derivatives of Ex + Ec to `order` (0..3);
// arrays above the order are not touched and may be null. A closed-shell
// caller passes the same record for both spins. The two-spin attenuated
// exchange kinds have first derivatives only: asking them for order 2 or 3
// stops the run with a message.
void xc_evaluate(double* ex, double* ec, double* first_a, double* first_b, double* second_aa,
                 double* second_ab, double* second_bb, double* third_aaa, double* third_aab,
                 double* third_abb, double* third_bbb, const XcPointDensity* alpha,
                 const XcPointDensity* beta, const FunctionalDescriptor* f, int order);

// Order 1 at n points: ex[p], ec[p] and the first derivatives of both spins
// at potentials + 8 p (alpha's four, then beta's) for the densities at
// densities + 8 p (alpha rho, x, y, z, then beta's; closed: beta is alpha
// and only the first four are read). Points the regularisation leaves
// alone go four at a time through vector lanes where the functional's kinds
// allow: in the reference arithmetic each point's numbers are those of
// xc_evaluate bit for bit; in the default arithmetic the lanes take their
// own forms of the elementary functions (within a few ulp of the library's),
// and every such point goes through lanes, so that its numbers do not
// depend on where it stands among the n.
void xc_evaluate_points(double* ex, double* ec, double* potentials, const double* densities, int n, int closed,
                        const FunctionalDescriptor* f);

// The same in one form of the lanes by number, for the tests and
// benchmarks: 0 plain, 1 AVX2, 2 AVX-512. False (nothing done) where the
// processor lacks the form's extensions or the vector forms are turned off.
bool xc_evaluate_points_form(int32_t form, double* ex, double* ec, double* potentials, const double* densities,
                             int n, int closed, const FunctionalDescriptor* f);

// Chain rule from derivatives by the kernel variables (regularised density
// R_s and weighted gradient W_s g_s) to derivatives by the density
// variables, in place, for orders 1..order. Plain records: R[5], W[4] of
// each spin by its own density; two-spin records: [10] by (own, other).
void xc_chain_rule_plain(double* first_a, double* first_b, double* second_aa, double* second_ab,
                         double* second_bb, double* third_aaa, double* third_aab,
                         double* third_abb, double* third_bbb, const XcPointDensity* alpha,
                         const XcPointDensity* beta, const double* r_alpha, const double* r_beta,
                         const double* w_alpha, const double* w_beta, int order);
void xc_chain_rule_two_spin(double* first_a, double* first_b, double* second_aa,
                            double* second_ab, double* second_bb, double* third_aaa,
                            double* third_aab, double* third_abb, double* third_bbb,
                            const XcPointDensity* alpha, const XcPointDensity* beta,
                            const double* r_alpha, const double* r_beta, const double* w_alpha,
                            const double* w_beta, int order);

}  // namespace kelvane
