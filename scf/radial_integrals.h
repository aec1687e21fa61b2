// Radial integrals of one spherical atom in its own basis functions.
//
// A radial function of angular momentum l is r^l Sum_p c_p exp(-alpha_p r^2)
// (one contracted shell of the atom's AtomBasis block); its angular part is a
// real solid harmonic whose square averages to 1 over the sphere, so every
// radial integral carries the factor 4 pi (G(n, s) = 4 pi Int_0^inf r^n
// exp(-s r^2) dr). For a spherical atom every one-electron matrix splits into
// blocks of equal l: the members below fill one packed triangle per l over
// the shells of that l (element (i, j), i >= j, at i(i+1)/2 + j, shells in
// basis order). Every member clears its output blocks first.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct AtomPotential;

// Packed per-l layout of an atom: offsets[l] (l = 0 .. lmax + 1) of the
// block of l in one array; returns the total number of doubles.
int64_t atom_radial_block_layout(const AtomBasis* basis, int64_t* offsets);
// table[l] = data + offsets[l] for l = 0 .. lmax.
void atom_radial_block_table(double** table, double* data, const AtomBasis* basis);

// 4 pi Int_0^inf r^n exp(-s r^2) dr for any n >= 0 (0 for n < 0).
double atom_radial_gaussian(int32_t n, double s);

// Coulomb energy of the spherical distributions r^(2i) exp(-a r^2) and
// r^(2j) exp(-b r^2) over all space, 0 <= i, j <= 10:
// K(i, j, a, b) = (-d/da)^i (-d/db)^j 2 pi^(5/2) / (a b sqrt(a + b)).
double atom_radial_coulomb(int32_t i, int32_t j, double a, double b);

void atom_radial_overlap(double* const* out, const AtomBasis* basis);
void atom_radial_kinetic(double* const* out, const AtomBasis* basis);
// Attraction of a nucleus of charge zeff: a point nucleus when zeta is 0,
// else the normalised Gaussian zeff (zeta/pi)^(3/2) exp(-zeta r^2).
void atom_radial_nuclear(double* const* out, const AtomBasis* basis, double zeff, double zeta);
// Kinetically balanced (scalar-relativistic) blocks of speed of light c, the
// small component of a shell (1/2) sigma.p of its second-coefficient
// contraction phi: S = <chi|chi> + (1/4) <grad phi|grad phi> and
// H = c <chi|p^2/2|phi> + c <phi|p^2/2|chi> - (c^2/2) <grad phi|grad phi>
//   + <chi|V|chi> + (1/4) <grad phi|V|grad phi>, V the nucleus as in
// atom_radial_nuclear.
void atom_radial_scalar_relativistic(double* const* H, double* const* S, const AtomBasis* basis, double zeff,
                                     double zeta, double c);
// Four-component (Dirac-Coulomb, kinetically balanced) blocks: one packed
// triangle per spinor block b = 0 .. 2 lmax over the shells of l = (b + 1) / 2
// (b = 2l - 1: the spinors of j = l - 1/2, contractions of sets 1 and 2;
// b = 2l: j = l + 1/2, sets 3 and 4). Each spinor of the block has these
// radial matrices: S and H as in atom_radial_scalar_relativistic with the
// small-component attraction of the spin coupling of the block (its
// spin-orbit part included).
void atom_radial_four_component(double* const* H, double* const* S, const AtomBasis* basis, double zeff,
                                double zeta, double c);
// Shells of spinor block b (those of l = (b + 1) / 2).
int32_t atom_radial_spinor_block_shells(const AtomBasis* basis, int32_t b);
// Scalar-relativistic form of atom_radial_model_potential: the clouds'
// repulsion on the large component plus 1/4 of it on the spin-free small
// component of the second coefficient set.
void atom_radial_model_potential_sr(double* const* out, const AtomBasis* basis, const double* exponents,
                                    const double* coefficients, int32_t count);
// Per spinor block: the repulsion of the clouds of atom_radial_model_potential
// on the large component plus 1/4 of it on the small component of the
// block's coupling.
void atom_radial_model_potential_four(double* const* out, const AtomBasis* basis, const double* exponents,
                                      const double* coefficients, int32_t count);
// Scalar-relativistic (mu nu|P) per l (layout of atom_radial_three_index):
// the large-component product plus 1/4 of the spin-free small-component one.
void atom_radial_three_index_sr(double* const* out, const AtomBasis* basis, const AtomBasis* fit);
// (mu nu|P) per spinor block for the fitting functions of l = 0 (layout of
// atom_radial_three_index): the charge density of a spinor pair is the
// large-component product plus 1/4 of the small-component product.
void atom_radial_three_index_four(double* const* out, const AtomBasis* basis, const AtomBasis* fit);
// Repulsion of electron clouds w_k (beta_k/pi)^(3/2) exp(-beta_k r^2):
// exponents beta_k, normalised coefficients w_k (beta_k/pi)^(3/2).
void atom_radial_model_potential(double* const* out, const AtomBasis* basis, const double* exponents,
                                 const double* coefficients, int32_t count);
// Effective core potential (kind > 0: local terms and the channel of l) or
// kinetic-energy correction (kind <= 0) of the atom's "ECP" entry; nothing
// without an entry or for a potential entry that replaces no electrons.
void atom_radial_ecp(double* const* out, const AtomBasis* basis, const AtomPotential* potential);

// Coulomb metric (P|Q) of the fitting functions of l = 0 (packed over them).
void atom_radial_fit_metric(double* out, const AtomBasis* fit);
// (mu nu|P) per l: out[l] holds, for every fitting function P of l = 0, one
// packed triangle over the shells of l (function P at P n_l(n_l+1)/2).
void atom_radial_three_index(double* const* out, const AtomBasis* basis, const AtomBasis* fit);
// Monopole Coulomb integrals between the pair densities of l and of l' <= l:
// out[l (l+1)/2 + l'] is the dense matrix over packed pairs, element
// (pair of l) * (pairs of l') + (pair of l').
void atom_radial_coulomb_blocks(double* const* out, const AtomBasis* basis);
// Doubles of the block of (l, l') in atom_radial_coulomb_blocks.
int64_t atom_radial_coulomb_block_size(const AtomBasis* basis, int32_t l, int32_t lp);

// Values r^l Sum c exp(-alpha r^2) and radial derivatives of all shells at
// radius r, in shell order (values[s], derivatives[s]); primitives with
// alpha r^2 > 40 contribute nothing.
void atom_radial_values(double* values, double* derivatives, const AtomBasis* basis, double r);
void atom_radial_values_plain(double* values, const AtomBasis* basis, double r);
// Value and radial derivative of every fitting function of l = 0.
void atom_fit_values(double* values, double* derivatives, const AtomBasis* fit, double r);

// Number of shells of l (0 beyond the basis lmax) and the first of them.
int32_t atom_shells_of_l(const AtomBasis* basis, int32_t l);

}  // namespace kelvane
