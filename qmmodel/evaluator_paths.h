// Internal pieces the evaluator's model paths share: the clamped controls,
// the layout and electron counts of one evaluation, list sizes and the
// orbital helpers.
#pragma once

#include <cstdint>

#include "qmmodel/evaluator.h"
#include "qmmodel/params/qm_params.h"

namespace kelvane {
namespace qm_paths {

// Controls of one evaluation after the clamps.
struct Settings {
  double scf_threshold = 1e-12, response_threshold = 1e-6;
  int32_t iterations = 80, subspace = 12;
};

// The layout and the electron counts of one evaluation.
struct Layout {
  int32_t* offsets = nullptr;  // 2N+1 (set 1, then set 2 in combined numbering)
  int32_t* shells = nullptr;   // set-1 shell sizes, zero-terminated
  int32_t n1 = 0, n2 = 0, nref = 0, ne = 0, na = 0, nb = 0;
  int32_t size() const { return n1 + n2; }
};

// The list sizes of the level: four-index (set-1 region, set-2 piece),
// one-centre (two regions) and three-body (0 without "ha" entries).
struct ListSizes {
  int32_t eri1 = 0, eri2 = 0, one1 = 0, one2 = 0, three = 0;
};

ListSizes list_sizes(const Layout& l, QmData* data, int32_t level, int32_t n);
// Symmetric eigenproblem (eigenvectors as rows, ascending).
void diagonalise(double* A, double* V, double* e, int32_t n);
// Length of the full expansion over c functions.
int64_t expansion_length(int64_t c);
void write_orbitals(double* out, const double* C, const double* e, int32_t k, int32_t n, int32_t spins);
void embed_start_orbitals(double* P, const double* start, int32_t k, int32_t n, int32_t spins);
void print_orbitals(const double* C, const double* e, int32_t n);

// Models 1 to 4 (self-consistent); returns the energy.
double run_self_consistent(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data, const Layout& l,
                           const Settings& settings);

}  // namespace qm_paths
}  // namespace kelvane
