// Second derivatives and vibrations: the Hessian task (analytic, or finite
// differences of gradients that can be split over runs), the harmonic
// analysis with intensities and thermochemistry, the Molden frequency block
// and the localisation of normal modes.
//
// Hessians are packed lower triangles of order 3N (element (i, j), i >= j,
// at i(i+1)/2 + j); coordinates in bohr; frequencies in hartree.
#pragma once

#include <cstdint>

namespace kelvane {

// The energy engine (derivative level 1 or 2) and the reader of the given
// results (group name, 1 when a Hessian is accepted); both are called on
// every node.
using VibEvaluate = void (*)(int32_t level);
using VibReadGiven = void (*)(const char* group, int32_t hessian_accepted);

// The Hessian task of "HESSIAN", "OPTIMIZE+HESSIAN" and "ANHARMONIC" (group
// "d2edr2" through the records "num_nd", "num_dx", "num_kd"). Leaves the
// Hessian in "Hessian" and sets word 2 of "haveE". Returns 1 (on every node)
// when the step range of this run leaves displaced evaluations undone, after
// naming the steps that remain; else 0. Every node calls it.
int32_t vib_compute_hessian(VibEvaluate evaluate, VibReadGiven read_given);

// The harmonic analysis and thermochemistry of the structure in "Molecule"
// from "Gradient", "Hessian", "DipoleX" and "PolarizX" (group "thermo").
// Every node calls it.
void vib_analyse_vibrations();

// Packed inertia tensor (xx, xy, yy, xz, yz, zz) about the centre of mass.
void vib_inertia_tensor(double* inertia, const double* xyz, const double* mass, int32_t natom);

// Raman activity 45 a^2 + 7 g^2 and depolarisation ratio of a packed
// polarisability derivative (xx, yx, yy, zx, zy, zz).
void vib_raman_invariants(double* activity, double* depolarization, const double* alpha);

// Raman optical activity at 90 and 180 degrees from alpha' (6 packed), G'
// (9, a + 3b) and A' (18, c + 3k with k the packed quadrupole pair), the
// speed of light c and the light energy w; `invariants` (may be null)
// receives b_a, b_G, b_A.
void vib_roa_invariants(double* roa90, double* roa180, const double* alpha, const double* G,
                        const double* A, double c, double w, double* invariants);

// Generators of rotations about x, y, z through the origin: three rows of
// n3 (not normalised).
void vib_rotation_generators(double* rows, const double* xyz, int32_t n3);

// The "freq>" Molden block: frequencies (hartree, negative for imaginary
// modes) and n displacement vectors of 3N (normalised as printed).
void vib_write_molden_frequencies(const int32_t* atomic_number, const double* xyz,
                                  const double* modes, const double* frequencies, int32_t natom,
                                  int32_t n);

// Rotates n modes (rows of 3N) among themselves so that each is confined to
// as small a region as possible; with eigenvalues (may be null) each new mode
// gets sum_j U_ij^2 e_j and the modes are sorted by these values.
void vib_localize_modes(double* modes, const double* xyz, double* eigenvalues, int32_t natom,
                        int32_t n);

// Ideal-gas, rigid-rotor, harmonic-oscillator thermochemistry at one
// temperature. Rows: translation, rotation, vibration, total; columns ln Q,
// S (kcal/(mol K)), U, H, G (kcal/mol).
struct VibThermoTable {
  double lnq[4], S[4], U[4], H[4], G[4];
};
// total_mass and moments in electron masses (moments ascending, bohr^2);
// rigid: the number of rigid-motion vectors (6, 5 linear, 3 one atom);
// frequencies of the n vibrations in hartree; zpve in hartree.
void vib_thermochemistry(VibThermoTable* table, double temperature, double total_mass,
                         const double* moments, int32_t rigid, double sigma,
                         const double* frequencies, int32_t n, double zpve);

// Task ANHARMONIC after the Hessian: scans along the normal modes chosen by
// group "surface", spline interpolation and the anharmonic levels in eight
// oscillator functions; "surf>" groups let a later run resume. Every node
// calls it.
void vib_scan_anharmonic(VibEvaluate evaluate);
// The natural spline through the n scan points evaluated at p points from
// -b to b.
void vib_spline_scan(double* xs, double* vs, const double* x, const double* v, double eigenvalue,
                     double b, int32_t p, int32_t n);
// Packed nb x nb Hamiltonian of unit mass in the oscillator functions of
// frequency sqrt(c) over the potential given at p points.
void vib_oscillator_hamiltonian(double* H, const double* x, const double* v, double c, int32_t p,
                                int32_t nb);

// Electron masses per atomic mass unit as the vibrational code uses them:
// 1836.11 divided by the mass of hydrogen-1.
double vib_mass_unit();

}  // namespace kelvane
