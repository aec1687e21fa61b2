// The internally contracted general CI ("CCI1", "CCI2"): contracted
// functions are excitation operators on one reference function c0 (an
// eigenvector of the reference-space Hamiltonian); the configurations of a
// class share the operator's external string.
//
// Contracted layout of a class (ha, hb holes, pa, pb particles, rem the
// remaining level; dA = |pa - ha|, dB = |pb - hb|, G = C(no, ha) C(no, hb),
// f(k) = C(nf, k)): up to six sub-blocks of operators, each operator followed
// by its Q = C(nv, pa) C(nv, pb) external strings:
//   1 plain G f(dA) f(dB);
//   2 (rem >= 1) plus an active alpha single G f(dB) (dA+2) f(dA+2);
//   3 (rem >= 1) plus an active beta single  G f(dA) (dB+2) f(dB+2);
//   4 (rem = 2) active alpha-alpha double    G f(dB) (dA+4)(dA+3)/2 f(dA+4);
//   5 (rem = 2) active beta-beta double      G f(dA) (dB+4)(dB+3)/2 f(dB+4);
//   6 (rem = 2) active alpha-beta double     G (dA+2) f(dA+2) (dB+2) f(dB+2).
// The contracted vector holds the class blocks in class order (length L).
// The reference class maps its active single replacements of c0 into its
// sub-blocks 2 and 3 like the other classes of remaining level 1.
#pragma once

#include <cstdint>

#include "correlation/gci/gci_space.h"

namespace kelvane {

// Operators of the six sub-blocks of a class.
void gci_contracted_sub_blocks(int64_t* sizes, const GciClass& c, int32_t no, int32_t nf);
// Doubles of the contracted block of a class (operators times Q).
int64_t gci_contracted_class_length(const GciClass& c, int32_t no, int32_t nf, int32_t nv);

// Collective. direction +1: vector e of the configuration record (stride
// NT) becomes the expansion of vector f of the contracted record (stride
// L) over reference vector g (stride nref); direction -1: vector f of the
// contracted record becomes the transpose map of vector e of the
// configuration record. Direction 0 stops the run.
void gci_transform_contracted(const char* conf, const char* contr, const char* ref, const char* Ko,
                              const int64_t* nto_offset, const GciClass* classes, int32_t m, int32_t no, int32_t nf,
                              int32_t wa, int32_t wb, int32_t nclass, int64_t e, int64_t f, int64_t g,
                              int32_t direction);

// Collective. The roots one after another, each from the first contracted
// function over its own reference function, the subspace grown by the
// normalised residual and solved by canonical orthogonalisation (metric
// eigenvalues below 1e-10 of the largest left out); a root is converged at
// residual norm 1e-5, whatever the threshold of the run says, and stops at
// min(L, 256) subspace vectors. Rows of "ci.T" and "ci.E" receive the roots
// (E0 included).
void gci_solve_contracted(const char* Fm, const char* Rmm, const char* Ko, const char* T, const char* E,
                          const int64_t* nto_offset, const GciClass* classes, int32_t m, int32_t wa, int32_t wb,
                          int32_t no, int32_t nf, int32_t nclass, int32_t nroots, double E0, double threshold);

}  // namespace kelvane
