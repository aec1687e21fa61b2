// Record-based subspace solvers for large symmetric problems whose matrix A
// is only applied to vectors, in reverse-communication style: each call does
// one step on named records and the counters nsub (vectors whose products
// are in the subspace matrix) and nnew (vectors the last step appended at
// nsub .. nsub+nnew-1 of the basis record, whose products the caller writes
// to the product record at the same positions before the next call).
//
// Vectors are len doubles, vector k at byte offset 8 k len. The subspace
// record is packed: element (k, j), k >= j, at k(k+1)/2 + j, holding
// b_j . (A b_k). All four are called on every node; the master computes;
// the steps broadcast nsub and nnew.
#pragma once

#include <cstdint>

namespace kelvane {

// Singles diagonal e(virtual) - e(occupied) (alpha block, then the beta
// block when closed is 0) to `diagonal`, and nvec unit vectors on its
// smallest entries (lowest index first among equals) to `vectors`; with
// `print` the chosen excitations are listed.
void corr_cis_initial_vectors(const char* vectors, const char* diagonal, const char* alpha_energies,
                              const char* beta_energies, int32_t ncore, int32_t noa, int32_t nob, int32_t nva,
                              int32_t nvb, int32_t closed, int32_t nvec, int32_t print);

// The number of start vectors on the smallest of the len entries of d that
// the first nvec of them take with every entry degenerate with the last
// one: a start space that cuts a degenerate level keeps one partner of a
// symmetry and not the other. At most len.
int32_t corr_whole_degenerate_count(const double* d, int64_t len, int32_t nvec);

// nvec unit vectors on the smallest entries of the diagonal record.
void corr_unit_start_vectors(const char* vectors, const char* diagonal, int32_t len, int32_t nvec);

// One Davidson step for the nroots lowest eigenpairs: Ritz vectors to
// `roots`, eigenvalues and residual norms to the arrays, new preconditioned
// (divided by the diagonal, its square in mode 2) and orthonormalised
// residuals appended to `basis` for the roots whose residual norm is above
// *threshold, and for the further Ritz pairs of corr_davidson_block whose
// value lowered by their residual norm still lies below the highest root
// (a pair that a poor start space puts above it may converge below it).
// When no direction is found, those of corr_davidson_missing_directions (at
// most nroots) are appended instead, so a caller that iterates while nnew > 0
// goes on until no root can be missing. A step appends at most 3 nroots
// directions.
void corr_davidson_step(const char* roots, const char* basis, const char* products, const char* diagonal,
                        const char* subspace, double* eigenvalues, double* residual_norms, const double* threshold,
                        int32_t* nsub, int32_t* nnew, int32_t len, int32_t nroots, int32_t batch, int32_t mode);

// The number of Ritz pairs (of nbasis, eigenvalues e ascending) that a step
// for nroots roots works on: twice nroots, and more while the next pair is
// degenerate with the last one, up to 3 nroots (at most nbasis). A block
// that ends inside a degenerate level would give one partner a direction and
// not the other, and a symmetry the subspace kept would be lost: a state
// the block has not reached could then come in with one partner only.
int32_t corr_davidson_block(const double* e, int32_t nroots, int64_t nbasis);

// The guard of a converged Davidson iteration against missing roots. A
// root whose configurations have little weight in the start vectors
// (another symmetry, say) may never be resolved by the subspace, and a
// higher root takes its place. The subspace: nbasis orthonormal vectors of
// `basis` with their products, the packed subspace matrix S, its
// eigenvectors V (vector k at k nbasis) and ascending eigenvalues e, of
// which the first nroots are reported. The margin is the largest amount by
// which the diagonal estimate d exceeds the matrix diagonal on the unit
// vectors of the basis, or a root lies below the estimate of its leading
// configuration. Directions, at most `room`, orthonormalised against the
// basis, go to `out` (len each): the residuals (divided by p) of the
// further Ritz pairs whose value lowered by the margin lies below the
// highest root, and the unit vectors of the configurations that lie less
// than 90% in the subspace and whose estimate lowered by the margin lies
// below the highest root (lowest first, with every near-degenerate
// partner). Returns their number: 0 when no root can be missing, and always
// for a basis without a unit vector (a restart from earlier roots). Master
// only; work holds len doubles.
struct MissingRootSubspace {
  const char *basis, *products;
  int64_t nbasis;
  const double *S, *V, *e;
  int32_t nroots;
};
int32_t corr_davidson_missing_directions(double* out, int32_t room, const MissingRootSubspace& subspace,
                                         const double* d, const double* p, int64_t len, double threshold,
                                         double* work);

// The configurations the guard above adds as unit vectors, in a form that
// also serves solvers streaming their vectors: of `count` candidates with
// estimates d and weights in the subspace (sum of squared components over
// its orthonormal vectors), those that lie less than 90% in it and whose
// estimate lowered by the margin lies below the highest root, lowest
// estimate first (candidate order among equals), with every near-degenerate
// partner unless the first group alone exceeds room. Their positions among
// the candidates go to `chosen` (room entries); returns their number.
int32_t corr_missing_root_configurations(int64_t* chosen, int32_t room, const double* d, const double* weight,
                                         int64_t count, double margin, double highest);

// One step of the subspace solver of A x_r = -f_r (with a trust radius:
// (A + s_r) x_r = -f_r, s_r >= 0). The first call (nsub + nnew = 0) writes
// the preconditioned right-hand sides as the first basis vectors.
// solution_norms and trust_radius may be null; with model_changes (master)
// each right-hand side's f_r . x_r + 1/2 x_r . A x_r of the subspace
// solution, the change of the quadratic model.
void corr_subspace_linear_step(const char* solutions, const char* rhs, const char* basis, const char* products,
                               const char* preconditioner, const char* subspace, const char* projections,
                               double* solution_norms, double* residual_norms, const double* threshold,
                               const double* trust_radius, int32_t* nsub, int32_t* nnew, int32_t nrhs,
                               int32_t len, double* model_changes = nullptr);

// Classical Gram-Schmidt of `count` candidates (len each) against the first
// nbasis vectors of `basis`, then in order against the accepted ones; a
// candidate is accepted when its norm is greater than `threshold` (when
// `strict`) or not below it, normalised and moved to the front. Returns the
// number accepted. Master only.
int32_t corr_orthonormalise_candidates(double* candidates, int32_t count, const char* basis, int64_t nbasis,
                                       int64_t len, double threshold, bool strict, double* work);

// The end of an amplitude or CI iteration: unless `converged` (the same on
// every node), the master prints "\n <name> not converged: <measure> is
// still <norm>, above <threshold>, after <iterations> iterations; no energy
// is reported\n" and every node stops the run. The amplitudes or vectors of
// a limit reached are no result, as the orbitals of an SCF are not.
void corr_stop_unless_converged(bool converged, const char* name, int64_t iterations, double norm, double threshold,
                                const char* measure = "the residual norm");

// One conjugate-gradient update of the MP2 orbital responses on the master:
// step = (p . r)/(p . q) (0 when p . q vanishes, so that a zero right-hand
// side leaves x unchanged), r -= step q, x += step p; prints the iteration
// line with `format` and returns the largest |r|. *pq receives p . q.
double corr_response_update(const double* p, const double* q, double* r, double* x, int64_t len, int32_t it,
                            const char* format, double* pq);
// The warning of a response that reached its iteration limit.
void corr_response_limit_warning(int32_t limit, double g, double threshold);
// " warning: NAME is not converged after N iterations (residual norm ...,
// threshold ...)", flushed: the note of an iteration whose last values are
// kept at its limit (a response that feeds the densities, not the energy).
// Printed where called; the caller picks the node.
void corr_warn_not_converged(const char* name, int64_t iterations, double norm, double threshold);

// Whether a search direction p of an orbital response is flat: its
// curvature p.(A p) is below a small fraction of its curvature in the
// orbital-energy gaps, pDp = sum (e_a - e_i) p_ai^2, the preconditioner
// (pDp > 0).  Such a direction is a rotation that leaves the SCF energy
// unchanged, e.g. about the axis of a linear molecule whose UHF breaks the
// symmetry; the residual points there only once it is at rounding level,
// and a step along it would add an arbitrary rotation to the densities.
bool corr_response_direction_is_flat(double pAp, double pDp);
// The line of a response stopped on a flat direction after `iterations`,
// keeping the solution of the smallest residual g.
void corr_response_flat_stop(const char* what, int32_t iterations, double g);

}  // namespace kelvane
