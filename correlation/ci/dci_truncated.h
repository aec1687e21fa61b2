// The excitation-limited CI of a closed-shell reference by determinants:
// the determinants of Ms = 0 whose alpha and beta strings together are at
// most K excitations from the reference, H applied by the full-CAS string
// sigma (cas_sigma_strings.h) to the vector held on those determinants and
// the result kept on them (the projection P H P), and a one-root Davidson
// solve. Serial; every routine works on plain arrays.
//
// Integrals over the n active orbitals: h packed (p >= q at p(p+1)/2 + q),
// v 8-fold packed ((pq|rs) at elem(pair(p, q), pair(r, s))). Compact vectors
// hold the kept determinants in the order of the full-CAS vector (alpha
// string rank fastest), the reference (rank 0, rank 0) first.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// The kept determinants of na = nb electrons in n orbitals at level <= k.
struct DciTruncatedSpace {
  int32_t na = 0, n = 0, k = 0;
  int64_t strings = 0;               // C(n, na) strings of each spin
  std::vector<int32_t> level;        // excitation level of each string rank
  std::vector<int64_t> determinant;  // full-CAS index of each kept determinant
  std::vector<int32_t> total_level;  // level(alpha) + level(beta) of each kept one
  int64_t size() const { return static_cast<int64_t>(determinant.size()); }
  int64_t full_size() const { return strings * strings; }
};

DciTruncatedSpace dci_truncated_space(int32_t na, int32_t n, int32_t k);

// y = P H P x over the kept determinants (x, y compact), formed through the
// full-CAS vectors xf and yf (full_size() doubles each, scratch). A vector
// symmetric under the exchange of the spins (a singlet, quintet, ...) takes
// the exchange-symmetric sigma with half the work.
void dci_truncated_sigma(const DciTruncatedSpace& s, double* y, const double* x, const double* h, const double* v,
                         double* xf, double* yf, bool exchange_symmetric);

struct DciTruncatedResult {
  double energy = 0.0;          // lowest eigenvalue of P H P (electronic, no constant)
  double reference = 0.0;       // the reference determinant's energy <0|H|0>
  double residual = 0.0;        // norm of H x - E x at the end
  int32_t iterations = 0;
  bool converged = false;
  std::vector<double> level_norm;  // sqrt of the summed squares of each excitation level, 0..k
};

// Doubles of the working storage of dci_truncated_ground_state.
int64_t dci_truncated_work_doubles(const DciTruncatedSpace& s);

// The lowest root reached from the reference determinant (of the spin and
// spatial symmetry of the reference), converged until the residual norm is
// at most `threshold` or `max_iterations` have passed, in `work`
// (dci_truncated_work_doubles(s) doubles). Every iteration calls
// `progress(iteration, energy - reference, residual)` when given.
DciTruncatedResult dci_truncated_ground_state(const DciTruncatedSpace& s, const double* h, const double* v,
                                              double threshold, int32_t max_iterations, double* work,
                                              void (*progress)(int32_t, double, double) = nullptr);

// Spatial integrals of a closed-shell reference from antisymmetrised
// spin-orbital blocks. The blocks are full arrays, first index fastest, in
// the order Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv with
// R(p,q,r,s) = <pq||rs> (positions 1 and 3 electron 1), occupied spin
// orbitals alpha 0..no/2-1 then beta, virtual ones the same. Fills h (the
// one-electron operator, h = F - sum over the occupied orbitals of 2J - K)
// and v over the n = (no + nv)/2 spatial orbitals, occupied first. Returns
// false (h, v undefined) unless no and nv are even and every block element
// agrees, within `tolerance`, with the one the spatial integrals give: a
// reference whose alpha and beta orbitals differ is refused.
bool dci_spatial_from_spin_orbital_blocks(const double* const blocks[9], int32_t no, int32_t nv, double* h,
                                          double* v, double tolerance);

}  // namespace kelvane
