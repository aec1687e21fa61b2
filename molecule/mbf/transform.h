// Kernels that carry vectors and matrices of a molecule between its
// primitive functions (atom, l, radial function, 2l+1 components) and its
// contracted functions (the rows of the coefficient blocks, in up to three
// classes: all class-1 functions of the molecule first, then class 2, then
// class 3; within a class atom, l, function, component), and their
// adjoints onto the coefficient blocks.
//
// X is the matrix of all contracted functions over the primitives: the
// column of function f, component m of (atom, l) holds C[f][j] in the row
// of primitive j, component m. The products run over the components as
// strides (C times the block read as n rows of 2l+1), never through the
// expanded Kronecker form.
#pragma once

#include <cstdint>

#include "molecule/mbf/atom_blocks.h"

namespace kelvane {

struct MbfClassTables {
  const int32_t* atoms = nullptr;  // kind of each atom (element), or null: atom i is kind i
  const int32_t* lmax = nullptr;
  MbfCounts n = nullptr;
  MbfCounts c1 = nullptr, c2 = nullptr, c3 = nullptr;  // c3 null: no third class
  int32_t count = 0;                                    // atoms
};

inline MbfClassTables mbf_class_tables(const int32_t* atoms, const int32_t* lmax, MbfCounts n, MbfCounts c1,
                                       MbfCounts c2, MbfCounts c3, int32_t count) {
  MbfClassTables t;
  t.atoms = atoms;
  t.lmax = lmax;
  t.n = n;
  t.c1 = c1;
  t.c2 = c2;
  t.c3 = c3;
  t.count = count;
  return t;
}

// Lengths of the primitive and the contracted vector.
int64_t mbf_primitive_length(const MbfClassTables& t);
int64_t mbf_contracted_length(const MbfClassTables& t);

// Every kernel with class tables does nothing when c2 is null.
// y = X^T x.
void mbf_transform_vector(double* y, const double* x, MbfBlocks C, const MbfClassTables& t);
// grad[f][j] += sum over the atoms of the kind and the components of
// dy(f, m) x(j, m).
void mbf_transform_vector_gradient(MbfBlocks grad, const double* dy, const double* x, const MbfClassTables& t);
// M (packed over the contracted functions) = X^T A X, or with C2
// X^T A X2 + X2^T A X; A packed over the primitives.
void mbf_transform_matrix(double* M, const double* A, MbfBlocks C, MbfBlocks C2, const MbfClassTables& t);
// grad += d/dC of sum_ij G_ij M_ij (G packed, symmetric), M = X^T A X:
// 2 A X G folded back onto the blocks.
void mbf_transform_matrix_gradient(MbfBlocks grad, const double* G, const double* A, MbfBlocks C,
                                   const MbfClassTables& t);

// Charge functions: Q[k][0] holds one vector over the l = 0 radial
// functions of kind k; the molecule vector q carries it in every atom's
// l = 0 part and zeros elsewhere.
// u = X^T A q, or with C2 and Q2 X2^T A q + X^T A q2.
void mbf_transform_charge_coupling(double* u, const double* A, MbfBlocks C, MbfBlocks C2, MbfBlocks Q, MbfBlocks Q2,
                                   const MbfClassTables& t);
// grad += (A q) du^T folded onto the blocks.
void mbf_transform_charge_coupling_gradient(MbfBlocks grad, const double* du, const double* A, MbfBlocks Q,
                                            const MbfClassTables& t);
// charge_grad[k][0] += the l = 0 part of A X du at every atom of kind k.
void mbf_charge_coupling_charge_gradient(MbfBlocks charge_grad, const double* du, const double* A, MbfBlocks C,
                                         const MbfClassTables& t);
// q^T A q.
double mbf_charge_self_coupling(const double* A, MbfBlocks Q, const MbfClassTables& t);
// charge_grad[k][0] += alpha times the l = 0 part of A q at every atom.
void mbf_charge_self_coupling_gradient(MbfBlocks charge_grad, double alpha, const double* A, MbfBlocks Q,
                                       const MbfClassTables& t);
// sum over atoms of vectors[k][0] . (the atom's l = 0 part of x).
double mbf_charge_dot(const double* x, MbfBlocks vectors, const MbfClassTables& t);
// vectors[k][0] += alpha times the atom's l = 0 part of x, every atom.
void mbf_charge_axpy(MbfBlocks vectors, double alpha, const double* x, const MbfClassTables& t);
// x = q (primitive vector).
void mbf_expand_charge_functions(double* x, MbfBlocks Q, const MbfClassTables& t);

// The expanded block E(C) ((2l+1)N x (2l+1)n) of the first N rows of C and
// its adjoint (grad[f][j] += sum over m of E[(f, m), (j, m)]).
void mbf_expand_coefficients(double* out, const double* C, int32_t n, int32_t N, int32_t l);
void mbf_trace_coefficients(const double* expanded, double* grad, int32_t n, int32_t N, int32_t l);

}  // namespace kelvane
