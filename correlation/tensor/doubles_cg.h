// First-order (MP2-type) doubles with non-diagonal Fock blocks, by a
// preconditioned conjugate-gradient iteration.
#pragma once

#include <cstdint>

namespace kelvane {

// Solves A T = -R for the closed-shell doubles T (Nv, Nv, No, No), with
// (A p)(a,b,i,j) = S[2 sum_c Fvv(c,a) p(c,b,i,j) - 2 sum_k p(a,b,k,j) Foo(k,i)],
// S the pair symmetrisation, in the spin-adapted inner product <u, 2v - v^T>,
// preconditioned by the orbital-energy denominators.  At most 32 iterations,
// each printing " it=%2d: g=%7.1e"; " converged." when the residual norm
// reaches the threshold, a line saying so when it never does.  R is only
// read; a zero R gives T = 0.  Uses the scratch records "ci.Gvvoo_tmp",
// "ci.Xvvoo_tmp", "ci.Yvvoo_tmp", "ci.Zvvoo_tmp" (the newest records while
// it runs; freed on return).  Collective.
void ten_solve_doubles_cg(const char* Foo, const char* Fvv, const char* eo, const char* ev,
                          const char* R, const char* T, int32_t No, int32_t Nv, double threshold);

}  // namespace kelvane
