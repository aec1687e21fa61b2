// Spin-orbital CI and CC methods of the in-core program: CIS, CID, CCD, CISD,
// CISDT and CI(n) over the spin orbitals of an unrestricted reference.
//
// A spin-orbital CI vector truncated at level n holds blocks k = 0 .. n one
// after another. Block k has C(No, k) C(Nv, k) elements: hole set I and
// particle set A (both ascending) at rank(I) C(Nv, k) + rank(A), with
// rank(p_0 < .. < p_{k-1}) = sum_r C(p_r, r+1). The determinant of (I, A) is
// the reference with spin orbital i_r replaced in its place by a_r, so that
// a single couples to the reference with F_IA and a double (I > J, A > B)
// with <IJ||AB>.
//
// Kernels take (target block, integral array, source block, No, Nv, k), k the
// higher of the two levels coupled, add into the target and return without
// work when a block they name is empty. The arrays are those of
// icci_transform_spin_orbital (Foo, Fvv, Fov, Woooo, Woovv, Wovov, Wvvvv,
// Wooov, Wovvv).
#pragma once

#include <cstdint>

namespace kelvane {

// ---------------------------------------------------------------- layout
// C(m, k) in 64 bits (0 for k < 0 or k > m), INT64_MAX when it does not fit.
int64_t icci_binomial(int32_t m, int32_t k);
// NT(n) = sum_{k<=n} C(No, k) C(Nv, k), in 64 bits (saturating).
int64_t icci_ci_length(int32_t No, int32_t Nv, int32_t n);
// Prints the elements of one level-k block whose magnitude is strictly above
// threshold as " |holes particles|  value".
void icci_print_amplitudes(const double* block, int32_t No, int32_t Nv, int32_t k, double threshold);

// ---------------------------------------------------------------- general-level kernels
void icci_add_level_foo(double* t, const double* Foo, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_level_fvv(double* t, const double* Fvv, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_level_oooo(double* t, const double* Woooo, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_level_vvvv(double* t, const double* Wvvvv, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_level_ovov(double* t, const double* Wovov, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_up_fov(double* t, const double* Fov, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_down_fov(double* t, const double* Fov, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_up_ooov(double* t, const double* Wooov, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_down_ooov(double* t, const double* Wooov, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_up_ovvv(double* t, const double* Wovvv, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_down_ovvv(double* t, const double* Wovvv, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_up_two_oovv(double* t, const double* Woovv, const double* s, int32_t No, int32_t Nv, int32_t k);
void icci_add_down_two_oovv(double* t, const double* Woovv, const double* s, int32_t No, int32_t Nv, int32_t k);
// target(I, A) += source(I, A) / (shift - D(I, A)), D the sum of F_aa over A
// minus the sum of F_ii over I. A denominator smaller in magnitude than
// kIcciMinDenominator is replaced by that value with its sign (0 counts as
// positive), so the result is always finite.
void icci_update_level(double* t, const double* s, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv, int32_t k);
constexpr double kIcciMinDenominator = 1e-4;

// ---------------------------------------------------------------- fixed-level kernels
// Singles (level 1) and doubles (level 2) blocks of H_N.
void icci_add_singles_foo(double* t, const double* Foo, const double* s, int32_t No, int32_t Nv);
void icci_add_singles_fvv(double* t, const double* Fvv, const double* s, int32_t No, int32_t Nv);
void icci_add_singles_ovov(double* t, const double* Wovov, const double* s, int32_t No, int32_t Nv);
void icci_add_doubles_foo(double* t, const double* Foo, const double* s, int32_t No, int32_t Nv);
void icci_add_doubles_fvv(double* t, const double* Fvv, const double* s, int32_t No, int32_t Nv);
void icci_add_doubles_oooo(double* t, const double* Woooo, const double* s, int32_t No, int32_t Nv);
void icci_add_doubles_vvvv(double* t, const double* Wvvvv, const double* s, int32_t No, int32_t Nv);
void icci_add_doubles_ovov(double* t, const double* Wovov, const double* s, int32_t No, int32_t Nv);
void icci_add_reference_from_singles(double* t0, const double* Fov, const double* x1, int32_t No, int32_t Nv);
void icci_add_reference_from_doubles(double* t0, const double* Woovv, const double* x2, int32_t No, int32_t Nv);
void icci_add_singles_from_reference(double* t1, const double* Fov, const double* x0, int32_t No, int32_t Nv);
void icci_add_doubles_from_reference(double* t2, const double* Woovv, const double* x0, int32_t No, int32_t Nv);
void icci_add_singles_from_doubles_fov(double* t1, const double* Fov, const double* x2, int32_t No, int32_t Nv);
void icci_add_doubles_from_singles_fov(double* t2, const double* Fov, const double* x1, int32_t No, int32_t Nv);
void icci_add_singles_from_doubles_ooov(double* t1, const double* Wooov, const double* x2, int32_t No, int32_t Nv);
void icci_add_doubles_from_singles_ooov(double* t2, const double* Wooov, const double* x1, int32_t No, int32_t Nv);
void icci_add_singles_from_doubles_ovvv(double* t1, const double* Wovvv, const double* x2, int32_t No, int32_t Nv);
void icci_add_doubles_from_singles_ovvv(double* t2, const double* Wovvv, const double* x1, int32_t No, int32_t Nv);
// target += source / (d_I + d_J - e_A - e_B) over the stored doubles.
void icci_update_doubles(double* t, const double* s, const double* d, const double* e, int32_t No, int32_t Nv);
// target += source / (d_I - e_A).
void icci_update_singles(double* t, const double* s, const double* d, const double* e, int32_t No, int32_t Nv);
// CCD quadratic terms: the ladder term through the noo x noo intermediate,
// and the ring, occupied and virtual terms through Z (nov x nov, element
// ((I C), (J D)) = 1/4 sum_ME <JM||DE> T(IM, CE)), O and V; *energy gets
// the sum of <IJ||AB> T(IJ, AB).
void icci_add_ccd_ladder(double* t, const double* Woovv, const double* T, double* ladder, int32_t No, int32_t Nv);
void icci_add_ccd_quadratic(double* t, const double* Woovv, const double* T, double* Z, double* O, double* V,
                            double* energy, int32_t No, int32_t Nv);

// S = H_N X over the levels 0 .. L of a CI vector (S is cleared first): the
// five level-keeping terms, the couplings from the levels below and above.
void icci_ci_sigma(double* S, const double* X, const double* Foo, const double* Fvv, const double* Fov,
                   const double* Woooo, const double* Woovv, const double* Wovov, const double* Wvvvv,
                   const double* Wooov, const double* Wovvv, int32_t No, int32_t Nv, int32_t L);

// ---------------------------------------------------------------- drivers
// The CIS matrix (packed, u = No Nv, relative to the reference), built column
// by column through the singles kernels; unit: u doubles of scratch.
void icci_build_cis_matrix(double* A, double* unit, const double* Foo, const double* Fvv, const double* Wovov,
                           int32_t No, int32_t Nv);
// E points to the reference energy (read only); results go to standard output.
// The correlated drivers return the total energy of the ground state (the
// lowest root of CISD and CI(n)), reference energy included.
void icci_solve_cis(const double* E, const double* Foo, const double* Fvv, const double* Wovov, int32_t No,
                    int32_t Nv);
double icci_solve_cid(const double* E, const double* Foo, const double* Fvv, const double* Woooo, const double* Woovv,
                    const double* Wovov, const double* Wvvvv, int32_t No, int32_t Nv);
double icci_solve_ccd(const double* E, const double* Foo, const double* Fvv, const double* Woooo, const double* Woovv,
                    const double* Wovov, const double* Wvvvv, int32_t No, int32_t Nv);
double icci_solve_cisd(const double* E, const double* Foo, const double* Fvv, const double* Fov, const double* Woooo,
                     const double* Woovv, const double* Wovov, const double* Wvvvv, const double* Wooov,
                     const double* Wovvv, int32_t No, int32_t Nv);
double icci_solve_cisdt(const double* E, const double* Foo, const double* Fvv, const double* Fov, const double* Woooo,
                      const double* Woovv, const double* Wovov, const double* Wvvvv, const double* Wooov,
                      const double* Wovvv, int32_t No, int32_t Nv);
double icci_solve_ci(const double* E, const double* Foo, const double* Fvv, const double* Fov, const double* Woooo,
                   const double* Woovv, const double* Wovov, const double* Wvvvv, const double* Wooov,
                   const double* Wovvv, int32_t No, int32_t Nv, int32_t level, int32_t roots);

// Stops with a message, before any work, when a spin-orbital method cannot
// run on No occupied and Nv virtual spin orbitals (a CI level below 1, no
// root to follow, a CISD start without 15 singles, a CI space beyond the
// int32 addressing).
void icci_check_spin_orbital_method(const char* theory, int32_t No, int32_t Nv, int32_t roots);

}  // namespace kelvane
