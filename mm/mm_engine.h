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
// dipoles stop with a message naming what is missing. Theory MM evaluates
// the same model without the Hessian, the charge flux and the exponential
// self-energy.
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
// 9i + 3b + a. print: the " q:" and " s:" blocks. c6_sum: the
// population-weighted c6 sum -sum "c6" (q - "cq"); potentials: the
// electrostatic potential of the charges, permanent multipoles and induced
// dipoles at the npoints outside points (3 each).
void mm_evaluate_serial(double* energy, double* dipole, double* gradient, double* polarizability,
                        double* dipole_derivatives, double* hessian, const double* field,
                        const double* coordinates, const int32_t* atomic_numbers,
                        const char* type_strings, const int32_t* partners, const int32_t* values,
                        const MmData* mmdata, int32_t slots, int32_t n, int32_t print, double* c6_sum = nullptr,
                        double* potentials = nullptr, const double* points = nullptr, int32_t npoints = 0);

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
// induced multipoles above dipoles, which this build does not evaluate.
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
                       const MmData* mmdata, int32_t slots, int32_t n);

// Theory "MM", one node's share in phases with sums over the nodes between
// them: (1) the charges (increments and angle flux) and the coordination
// sums K; (2) the permanent "pb" moments M from the summed K; (3) with the
// summed q, K and M the energy, gradient, charge potential V = dE/dq,
// coordination potential C = dE/dK, moment potential psi = dE/dM and the
// field F at the polarisable sites (atom energies, pair and angle terms,
// angle-dependent increments, potential shifts, "vb" fields, the
// short-range corrections over the neighbour lists and the bare sums over
// all pairs: 1/r and r^-6 for a charge model, Cartesian multipole fields
// otherwise); (4) with the summed F the induced dipoles mu = -alpha(q) F and
// their potentials and forces; (5) with the summed psi the moments'
// coordination potential u; (6) with the summed V and C + u the
// back-propagation through the charges and coordination sums into the
// gradient. The charge flux and the exponential self-energy are not part
// of this engine.
struct MmParallelNode {
  std::vector<double> V, C, psi, F, mu, gradient;  // partial sums of this node (mu: complete)
  double energy = 0.0;
  // Kept from phase 3 for the forces on mu: the Cartesian fields of this
  // node's pairs, their orders, and the Cartesian moments of q and M.
  std::vector<double> fields, moments;
  std::vector<int32_t> field_orders;
};
void mm_parallel_charges(double* q, double* K, const MmMolecule& m, const MmData* mmdata, int32_t nodes,
                         int32_t node);
void mm_parallel_moments(double* M, const double* K, const MmMolecule& m, const MmData* mmdata, int32_t nodes,
                         int32_t node);
void mm_parallel_potentials(MmParallelNode* w, const double* q, const double* K, const double* M,
                            const MmMolecule& m, const MmData* mmdata, int32_t nodes, int32_t node);
void mm_parallel_induced(MmParallelNode* w, const double* F, const double* q, const double* M, const MmMolecule& m,
                         const MmData* mmdata, int32_t nodes, int32_t node);
void mm_parallel_back_moments(double* u, double* gradient, const double* psi, const double* K, const MmMolecule& m,
                              const MmData* mmdata, int32_t nodes, int32_t node);
void mm_parallel_back(double* gradient, const double* V, const double* C, const MmMolecule& m,
                      const MmData* mmdata, int32_t nodes, int32_t node);
// All phases with the sums over the nodes of the run; every node receives
// energy, dipole and gradient.
void mm_evaluate_parallel(double* energy, double* dipole, double* gradient, const double* coordinates,
                          const int32_t* atomic_numbers, const char* type_strings, const int32_t* partners,
                          const int32_t* values, const MmData* mmdata, int32_t slots, int32_t n);

// Theory entry: engine 0 "MM_1" (serial, level 2 with Hessian, negative
// level with the derivative check), engine 1 "MM".
void mm_evaluate(int32_t level, int32_t engine);

}  // namespace kelvane
