// Terms of the fit objective beyond the molecules: reaction energies (group
// "$reaction": ( 2 a + b - c ) * w) and soft bounds on linear combinations
// of the parameters (group "$function": a + 2 b - c @ lo hi W kappa).
#pragma once

#include <cstdint>
#include <cstdio>

#include "fitting/parameters.h"

namespace kelvane {

// Reads at most `limit` reactions (coefficients R x M, row-major, or null;
// weights or null) over the molecule names (kFitTextWidth apart). With
// coefficients every reaction is printed. A wrong word stops the run.
int32_t par_read_reactions(double* coefficients, double* weights, const char* names, int32_t m, int32_t limit);
int32_t par_read_reactions_from(std::FILE* input, double* coefficients, double* weights, const char* names,
                                int32_t m, int32_t limit);
void par_print_reaction_formula(const char* names, const double* coefficients, int32_t m);

// Reads the functions (coefficients F x n, bounds F x 4 {lo, hi, W, kappa},
// or null); the count, or -1 after printing the word that is wrong.
int32_t par_read_constraint_functions(double* coefficients, double* bounds, const ParameterEntry* entries,
                                      const int32_t* indices, int32_t n, int32_t entry_count);
int32_t par_read_constraint_functions_from(std::FILE* input, double* coefficients, double* bounds,
                                           const ParameterEntry* entries, const int32_t* indices, int32_t n,
                                           int32_t entry_count);

// Soft box of z against {lo, hi, W, kappa}: zero inside, 0.5 W x^2 just
// outside, growing like 0.5 W |x| / sqrt(kappa) far outside.
void par_soft_box_penalty(double* value, double* first, double* second, const double* bounds, double z);

// objective += 0.5 sum_k w_k R_k^2 with R_k = sum_m c_km r_m (energy errors);
// with jacobian (M x n rows dE_m/dp) also the gradient and the packed lower
// Hessian (n(n+1)/2). scratch: n doubles.
void par_add_reaction_terms(double* objective, double* gradient, double* hessian, const double* coefficients,
                            const double* weights, const double* residuals, const double* jacobian,
                            double* scratch, int32_t r, int32_t m, int32_t n);
void par_add_constraint_terms(double* objective, double* gradient, double* hessian, const double* coefficients,
                              const double* bounds, const double* p, int32_t f, int32_t n);

}  // namespace kelvane
