// The serial MM engine of theory "MM_1": typing, neighbour lists, the
// geometry-dependent charges and every charge term of the polarisable force
// field with energy, dipole, gradient, packed Hessian and dipole derivatives,
// and the finite-difference check of all of them.
//
// MM_1 evaluates the charge part of the model (atom energies, pair and
// angle terms, coordination sums with the angle-dependent atom increments,
// bond charge increments, angle charge flux and charge-dependent flux,
// potential shifts, the charge and dispersion matrices, the charge
// self-energy and an external field), the permanent multipoles ("pb"
// moments, "vb" fields, their damped interaction with the charges and among
// themselves) and the direct induced dipoles of the polarisable atoms ("pa"
// L1 = 1, charge-dependent polarisabilities). Induced multipoles above
// dipoles stop with a message naming what is missing; theory MM also stops
// for permanent multipoles and induced dipoles.
#pragma once

#include <cstdint>
#include <vector>

#include "mm/mm_terms.h"

namespace kelvane {

struct MmData;

// Atom groups and charge offsets (null allowed); stops with "type='%s'" when
// a type string matches no type of the model.
void mm_type_atoms(int32_t* groups, int32_t* offsets, const int32_t* atomic_numbers,
                   const char* type_strings, const MmData* mmdata, int32_t n);
// U(x) = u1 x + u2 x^2/2 + S(x) pieces: out = S, S', S'' (up to order) with
// S(x) = (u2/e^2)(exp(e x) - 1) - (u2/e) x - u2 x^2/2, e = u3/u2; 0 for u3 = 0.
void mm_charge_self_energy_term(double* out, double charge, double u1, double u2, double u3,
                                int32_t order);

// One evaluation; null outputs are not formed. positions 3N (bohr), the
// molecule's connection table (slots per atom, partner -1 ends a row, bond
// values), the external field (3 doubles). dipole_derivatives: 9N, element
// 9i + 3b + a. print: the " q:" and " s:" blocks.
void mm_evaluate_serial(double* energy, double* dipole, double* gradient, double* polarizability,
                        double* dipole_derivatives, double* hessian, const double* field,
                        const double* coordinates, const int32_t* atomic_numbers,
                        const char* type_strings, const int32_t* partners, const int32_t* values,
                        const MmData* mmdata, int32_t slots, int32_t n, int32_t print);

// Finite-difference check over the coordinates and the field (3N + 3
// entries): prints the analytic and numerical gradient and Hessian and their
// largest differences; returns them in gmax and hmax when given.
void mm_check_derivatives(const double* field, const double* coordinates, const int32_t* atomic_numbers,
                          const char* type_strings, const int32_t* partners, const int32_t* values,
                          const MmData* mmdata, int32_t slots, int32_t n, double* gmax = nullptr,
                          double* hmax = nullptr);

// The set-up of one evaluation: groups, charge offsets, the bond list with
// bond positions and the pair list without self and connected partners.
// Stops with a message for an unknown type, a group without its "fa" or "qa"
// row, an "fa" r0 below 1 bohr, a bond value the model does not list, or
// induced multipoles above dipoles (and, without `multipoles`, permanent
// multipoles and induced dipoles), which this build does not evaluate there.
struct MmMolecule {
  int32_t n = 0;
  const double* coordinates = nullptr;
  std::vector<int32_t> groups, offsets, orders;  // orders: the "pa" L of each atom
  std::vector<int32_t> induced;                  // the "pa" L1 of each atom (0 or 1)
  std::vector<int32_t> bond_offsets, bond_partners, bond_positions, pair_offsets, pair_partners;
  MmNeighbours lists() const {
    return {bond_offsets.data(), bond_partners.data(), bond_positions.data(), pair_offsets.data(),
            pair_partners.data()};
  }
};
void mm_setup_molecule(MmMolecule* m, const double* coordinates, const int32_t* atomic_numbers,
                       const char* type_strings, const int32_t* partners, const int32_t* values,
                       const MmData* mmdata, int32_t slots, int32_t n, bool multipoles = false);

// Theory "MM" for the charge model, one node's share in three phases with
// sums over the nodes between them: (1) the charges (increments and angle flux) and
// the coordination sums K, (2) with the summed q and K the energy, gradient,
// charge potential V = dE/dq and coordination potential C = dE/dK (atom
// energies, pair and angle terms, angle-dependent increments, potential
// shifts, neighbour corrections and the bare 1/r and r^-6 sums over all
// pairs), (3) with the summed V and C the back-propagation through the
// charges and coordination sums into the gradient. The charge flux and the exponential
// self-energy are not part of this engine.
void mm_parallel_charges(double* q, double* K, const MmMolecule& m, const MmData* mmdata, int32_t nodes,
                         int32_t node);
void mm_parallel_potentials(double* energy, double* gradient, double* V, double* C, const double* q, const double* K,
                            const MmMolecule& m, const MmData* mmdata, int32_t nodes, int32_t node);
void mm_parallel_back(double* gradient, const double* V, const double* C, const MmMolecule& m,
                      const MmData* mmdata, int32_t nodes, int32_t node);
// All three phases with the sums over the nodes of the run; every node
// receives energy, dipole and gradient.
void mm_evaluate_parallel(double* energy, double* dipole, double* gradient, const double* coordinates,
                          const int32_t* atomic_numbers, const char* type_strings, const int32_t* partners,
                          const int32_t* values, const MmData* mmdata, int32_t slots, int32_t n);

// Theory entry: engine 0 "MM_1" (serial, level 2 with Hessian, negative
// level with the derivative check), engine 1 "MM".
void mm_evaluate(int32_t level, int32_t engine);

}  // namespace kelvane
