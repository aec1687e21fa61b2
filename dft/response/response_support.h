// Orbital-space pieces shared by the Kohn-Sham response codes: the sizes of
// the response vectors, the occupied-virtual and occupied-occupied
// projections of perturbed matrices, the fitted Coulomb plus
// exchange-correlation Fock response to first-order orbitals, and the
// subspace solver of the coupled-perturbed equations.
//
// Layouts: orbitals row-major (orbital k is row k, occupied first); a
// response vector holds the alpha block (o_a rows of v_a) then, with two
// spins, the beta block; an occupied-occupied quantity is packed per spin
// (alpha triangle, then beta triangle); a block of first-order orbitals holds
// o_a rows of n, then o_b rows of n. Everything runs on the master except
// resp_response_fock and resp_subspace_solve, which every node calls.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvane {

struct Basis;
struct Grid;
struct Molecule;
struct ScfData;

// The images of "Molecule", "Basis", "Basis2" (and "Grid") on every node,
// released together (newest first) at the end of the scope. Collective.
struct RespImages {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  Basis* fit = nullptr;
  Grid* grid = nullptr;
  explicit RespImages(bool with_grid);
  ~RespImages();
  RespImages(const RespImages&) = delete;
  RespImages& operator=(const RespImages&) = delete;
};

// Full symmetric n x n from a packed triangle.
void resp_unpack(const double* packed, double* full, int64_t n);
// sum_ij A_ij B_ij of two packed symmetric matrices of order n.
double resp_packed_dot(const double* a, const double* b, int64_t n);

struct RespSpins {
  int32_t n = 0, m = 0, natom = 0, P = 0, ns = 1;
  bool closed = true;
  int32_t o[2] = {0, 0}, v[2] = {0, 0};
  int64_t L = 0, off[2] = {0, 0};      // vector length, block offsets
  int64_t U = 0, u_off[2] = {0, 0};    // packed occupied size, offsets
  int64_t row_off[2] = {0, 0};         // first row of each spin in an orbital block
  int64_t occupied_rows() const { return ns == 1 ? o[0] : static_cast<int64_t>(o[0]) + o[1]; }
};

// Sizes from the SCF data: closed shell when restricted with equal counts.
RespSpins resp_spins(const ScfData& scf);

// The first `count` doubles of a record (master).
std::vector<double> resp_read(const char* name, int64_t count);

struct RespOrbitals {
  std::vector<double> C[2], e[2];
};
// "Ca", "ea" (and "Cb", "eb" with two spins); master.
RespOrbitals resp_read_orbitals(const RespSpins& S);

// Atoms per batch of nuclear perturbations: n1 (closed) or n1/2 (open)
// perturbations rounded down to whole atoms, at least one.
int32_t resp_batch_atoms(const ScfData& scf, const RespSpins& S);

// y_a += K_aa x_a + K_ab^T x_b, y_b += K_bb x_b + K_ab x_a (closed shell: y_a
// += K x_a and y_b = y_a). K_aa, K_bb packed; K_ab square, row on the beta side.
void resp_kernel_apply(const double* kaa, const double* kbb, const double* kab, const double* xa,
                       const double* xb, double* ya, double* yb, int64_t m, bool closed);

// T (o_s rows of n, row i = M c_i) given: y[off_s + i v + a] += fy c_a . T_i,
// w (packed, spin s) += fw c_i . T_j. w may be null.
void resp_project_occupied_block(const double* T, const RespOrbitals& orb, const RespSpins& S, int32_t s,
                                 double* y, double* w, double fy, double fw);
// The same for a packed n x n matrix M.
void resp_project_fock(const double* M, const RespOrbitals& orb, const RespSpins& S, int32_t s, double* y,
                       double* w, double fy, double fw);
// Overlap terms of one nuclear perturbation (packed S1 over the basis):
// S1oo = C_o S1 C_o^T (to s1, spin s), y_ia -= e_i c_a S1 c_i,
// w_ij -= (e_i + e_j) S1oo_ij / 2.
void resp_overlap_terms(const double* S1, const RespOrbitals& orb, const RespSpins& S, int32_t s, double* y,
                        double* w, double* s1);
// c1_i = -1/2 sum_j S1oo_ij c_j (o_s rows of n) from the packed S1oo of spin s.
void resp_overlap_orbitals(const double* s1oo, const RespOrbitals& orb, const RespSpins& S, int32_t s,
                           double* c1);
// c1_i = sum_a x_ia c_a for both spins (one orbital block).
void resp_vector_orbitals(const double* x, const RespOrbitals& orb, const RespSpins& S, double* c1);
// ax += (e_a - e_i) x per spin block.
void resp_apply_gaps(double* ax, const double* x, const RespOrbitals& orb, const RespSpins& S);
// sum over spins of tr(A B) for packed symmetric occupied blocks.
double resp_packed_trace(const double* a, const double* b, const RespSpins& S);

// What the Fock response needs beyond the images: the metric factor and the
// kernel matrices (master), solve shift and mode, integral cut-off.
struct RespFockContext {
  RespSpins S;
  std::vector<double> factor, kaa, kbb, kab;
  double shift = 0, cutoff = 0;
  int32_t invert = 0;
  // the relativistic level of the SCF: at four != 0 the fitted Coulomb
  // response takes the large plus small pair densities, as the SCF does
  int32_t four = 0;
};
// Reads "invA", "faa" (and "fbb", "fab") on the master.
RespFockContext resp_fock_context(const RespSpins& S, const ScfData& scf);

// The fitted Coulomb plus exchange-correlation response matrices of
// `count` packed AO densities per spin (D: set (j, s) at s count + j, spin
// densities; closed shell: the alpha sets only). On return D holds the
// response matrices in the same layout (master); `fitted` and `potential`
// (may be null) receive the fitted densities and the potential
// coefficients (Coulomb of the total plus the spin's kernel term), m per set.
// Collective.
void resp_fitted_response(const RespFockContext& ctx, const Basis* basis, const Basis* fit,
                          std::vector<double>& D, int32_t count, std::vector<double>* fitted,
                          std::vector<double>* potential);

// For `count` blocks of first-order orbitals c1 (master), the blocks
// K_p c_i (same layout) of the fitted Coulomb plus exchange-correlation
// response to the first-order density sum_i (c_i c1_i^T + c1_i c_i^T).
// Collective.
void resp_response_fock(const RespFockContext& ctx, const Basis* basis, const Basis* fit, const RespOrbitals& orb,
                        const std::vector<double>& c1, std::vector<double>& kc, int32_t count);

// Solves A u_p = -Y_p for P right-hand sides (vectors of L in Y, solutions to
// X; master) in batches of at most R with one subspace of at most
// `per` vectors per right-hand side; preconditioned by the orbital-energy
// gaps; residual threshold tau. apply(X, count, AX) computes A x for count
// vectors (called on every node, vectors valid on the master). Prints
// " Solving for responses" and the iteration lines. Collective.
using RespApply = std::function<void(const std::vector<double>&, int32_t, std::vector<double>&)>;
void resp_subspace_solve(int64_t P, int32_t R, int32_t per, double tau, int64_t L, const std::vector<double>& Y,
                         std::vector<double>& X, const RespOrbitals& orb, const RespSpins& S,
                         const RespApply& apply);

}  // namespace kelvane

namespace kelvane {

struct FunctionalDescriptor;

// The same context with the kernel matrices integrated here on grid 1 from
// the SCF's fitted densities "da", "db" and "atomic_d" (zero kernels for a
// functional without exchange and correlation terms). Collective.
RespFockContext resp_fock_context_on_grid(const RespSpins& S, const ScfData& scf,
                                          const FunctionalDescriptor& functional, const Molecule* mol, Basis* fit,
                                          Grid* grid);

}  // namespace kelvane
