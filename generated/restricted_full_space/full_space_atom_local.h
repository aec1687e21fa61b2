// The analysis "ATLOC": occupied and virtual orbitals localised on each
// atom (the atom's own functions projected onto the two orbital spaces) and
// the closed-shell second-order pair equations in these non-orthogonal local
// orbitals, solved by preconditioned conjugate gradients with the amplitudes
// confined to the pair domains of atom pairs.
//
// Local pair arrays over h local occupied and l local virtual orbitals hold
// X(i,j,a,b) at b + l (a + l (j + h i)). Local orbitals lie orbital after
// orbital, N coefficients each; the offsets no, nv (atoms + 1) give the local
// orbitals of atom A as no[A] .. no[A+1]-1.
#pragma once

#include <cstdint>

namespace kelvane {

// Writes "no", Co, "nv", Cv (records, from offset 0) from the orbitals Ca
// (Nc core, No doubly occupied, the rest virtual) and the packed overlap S.
void oo_build_atom_local_orbitals(const char* Co, const char* Cv, const char* Ca, const char* S, const char* no,
                                  const char* nv, const char* nr_b, int32_t N, int32_t Nc, int32_t No,
                                  int32_t natoms);
// The pair equations on the local orbitals of the records, printing the
// pair energy at every step.
void oo_solve_atom_local_pair_equations(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn,
                                        const char* Ca, const char* Co, const char* Cv, const char* no,
                                        const char* nv, int32_t N, int32_t Nc, int32_t No, int32_t natoms);
// Z = the residual R divided, pair domain by pair domain, by the orbital
// energy differences of the domain's canonical orbitals; positions in no
// pair domain are 0.
void oo_precondition_local_pairs(double* Z, const double* R, const double* Soo, const double* Svv,
                                 const double* Foo, const double* Fvv, const int32_t* no, const int32_t* nv,
                                 int32_t natoms);
// Y = A X, the second-order pair operator in non-orthogonal orbitals.
void oo_apply_local_pair_operator(double* Y, const double* X, const double* Soo, const double* Svv,
                                  const double* Foo, const double* Fvv, int32_t h, int32_t l);
// The same operator for pair-symmetric X written as one loop over all
// indices, without intermediates.
void oo_apply_local_pair_operator_reference(double* Y, const double* X, const double* Soo, const double* Svv,
                                            const double* Foo, const double* Fvv, int32_t h, int32_t l);

}  // namespace kelvane
