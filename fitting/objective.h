// The fit objective F(p) = 0.5 r^T W r + 0.5 sum_k w_k R_k^2 + sum_f
// penalty_f over the training molecules, with g = J^T W r and the
// Gauss-Newton Hessian J^T W J, evaluated over the nodes molecule by
// molecule.
//
// Residual layout of one molecule (N atoms, P points), blocks in order:
// energy 1, gradient 3N, [level 2: dipole derivatives 9N, Hessian packed
// 3N], dipole 3, polarizability 6, e2r6 1, [multipoles 16N], [bond orders
// N(N-1)/2], [MBF blocks], point values P, [kind 2: point matrix packed P].
#pragma once

#include <cstdint>
#include <vector>

#include "fitting/fit_blocks.h"
#include "fitting/parameters.h"
#include "fitting/reference_data.h"
#include "fitting/training_set.h"

namespace kelvane {

struct Molecule;
struct FitRun;

// Status of a molecule whose model values are undefined at the parameters
// (a structure without a defined orbital response, say): the fit rejects
// such a trial point and stops when it is its start point. Status 1: the
// model did not converge (its values kept, its derivatives zero).
constexpr int32_t kFitStatusUndefined = 3;

// Fills the model values of one molecule (and with rows its derivatives by
// the active parameters, one column each); returns a status code (0 normal).
using FitEvaluatorFn = int32_t (*)(FitRun& run, int32_t molecule, const FitBlocks& values, const FitBlocks* rows,
                                   const int32_t* active, int32_t active_count);

// Everything one fit works with; every node holds the same copy (names on
// the master only).
struct FitRun {
  int32_t mode = 0;
  int32_t molecules = 0;    // M
  int32_t parameters = 0;   // n
  int32_t entry_count = 0;  // E
  int32_t reactions = 0;    // R
  int32_t functions = 0;    // Fc
  int32_t multipoles = 0;   // multipole flag
  int32_t mbf_level = 0;
  int32_t print = 0;
  std::vector<Molecule*> structures;
  std::vector<ReferenceData> references;
  std::vector<TrainingMolecule> training;
  std::vector<char> names;  // kFitTextWidth apart
  std::vector<ParameterEntry> entries;
  std::vector<int32_t> indices, offsets, members;
  std::vector<double> reaction_coefficients, reaction_weights;      // R x M, R
  std::vector<double> function_coefficients, function_bounds;      // Fc x n, Fc x 4
  std::vector<int32_t> assignment[2];                              // 0 with derivatives, 1 values only
  std::vector<int32_t> status, active_counts;
  std::vector<double> times;
  std::vector<double> t2_estimates;  // saved cost estimates of the derivative evaluations
  std::vector<int64_t> slice_offsets;  // M + 1: residual slices; K = slice_offsets[M]
  FitEvaluatorFn evaluate = nullptr;
  void* model = nullptr;
  const char* name(int32_t i) const { return names.empty() ? "" : &names[static_cast<size_t>(i) * kFitTextWidth]; }
};

// Residual count of a molecule; a molecule with steric data stops the run
// naming it. With base, `blocks` points into base (rows of `columns`).
int64_t par_lay_out_residuals(FitBlocks* blocks, double* base, const ReferenceData& ref, int32_t columns,
                              int32_t multipoles, int32_t mbf_level, const char* name);
// Reference values in the layout; the slice length.
int64_t par_copy_reference_values(double* slice, const ReferenceData& ref, int32_t multipoles, int32_t mbf_level);
// Multiplies a block of residual rows (`columns` each) by the weights.
void par_weigh_residuals(double* block, const TrainingMolecule& t, const ReferenceData& ref, int32_t columns,
                         int32_t multipoles, int32_t mbf_level);
// The 15 parts (e g r h q a c6 v u c b f d ff zz) of one molecule; returns
// their sum.
double par_objective_parts(double* parts, const double* residuals, const double* weighted, const ReferenceData& ref,
                           int32_t multipoles, int32_t mbf_level);
// The MBF blocks of a molecule's MBF slice (`mbf` of its FitBlocks), rows of
// `columns`: matrices A and B, densities A and B, arrays r and z (null when
// absent). pairs = c(c+1)/2, supers = pairs(pairs+1)/2.
struct FitMbfBlocks {
  double *fa, *fb, *da, *db, *r, *z;
  int64_t pairs, supers;
};
FitMbfBlocks par_mbf_blocks(double* mbf, const ReferenceData& ref, int32_t columns, int32_t mbf_level);
// Greedy balance: molecules by descending cost to the least loaded node.
void par_balance_load(double* loads, const double* costs, int32_t* assignment, int32_t m, int32_t nodes);
// Parameters with an entry that applies to the molecule; their count.
int32_t par_active_parameters(int32_t* active, const FitRun& run, int32_t molecule);
// H (packed n) += A^T B over `rows` rows of n (A^T B symmetric); blocked
// over the rows.
void par_packed_gram_add(double* h, const double* a, const double* b, int64_t rows, int32_t n);

// Evaluates F on every node (p used from the master); with g and h (master)
// also g = J^T W r and H = J^T W J. residuals and weighted (K + R) and the
// per-molecule contributions are filled on the master; reference is K + R.
void par_evaluate_objective(double* f, double* g, double* h, const double* p, double* residuals, double* weighted,
                            const double* reference, FitRun& run, int32_t which);

}  // namespace kelvane
