// Task MOLBF.
#include "fitting/mbf/molbf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fitting/mbf/molecule_data.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "molecule/mbf/dense.h"
#include "molecule/mbf/function_tables.h"
#include "molecule/mbf/transform.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Optimises contraction coefficients so that a small basis reproduces the occupied-orbital
// energies of a set of molecules. mbf_task_molbf first solves each molecule in the primitive basis
// for its reference energy and atom blocks, diagonalises the summed blocks into starting
// coefficients C, refines C by Newton steps and ends with a second-order energy estimate. Dense
// matrices are row-major with orbitals as rows, while files and solvers use packed triangles.
// Molecules are spread over the nodes, and the master alone updates C and broadcasts it, so the
// nodes must make the summing and broadcasting calls in the same order.
size_t at(int32_t i, int32_t j, int32_t n) { return static_cast<size_t>(i) * n + j; }

// Eigenpairs of a dense symmetric matrix through the packed Householder
// solver (rows of V, ascending).
void eigen_rows(const MbfMatrix& A, int32_t n, MbfMatrix* V, std::vector<double>* e) {
  // The extra element keeps the pointers valid for n = 0; V and e are cut back to their true sizes
  // after the solver.
  std::vector<double> packed(static_cast<size_t>(n) * (n + 1) / 2 + 1);
  mbf_pack(packed.data(), A, n);
  V->assign(static_cast<size_t>(n) * n + 1, 0.0);
  e->assign(n + 1, 0.0);
  if (n > 0) la_eigen_symmetric(packed.data(), V->data(), e->data(), n);
  V->resize(static_cast<size_t>(n) * n);
  e->resize(n);
}

// True when the smallest eigenvalue is not positive against the largest.
bool not_positive(const std::vector<double>& e) {
  // An empty matrix passes, so that a basis without core functions is accepted by the callers.
  if (e.empty()) return false;
  const double big = std::max(std::fabs(e.front()), std::fabs(e.back()));
  // Relies on ascending order. The negated comparison also rejects a NaN. With eigenvalues from
  // 1e-15 to 2 the bound is 2e-14 and the matrix is refused.
  return !(e.front() > 1e-14 * big);
}

// X with X S X^T = 1 (rows: eigenvectors over sqrt of their eigenvalue).
bool inverse_root_rows(const MbfMatrix& S, int32_t n, MbfMatrix* X) {
  std::vector<double> e;
  eigen_rows(S, n, X, &e);
  if (not_positive(e)) return false;
  for (int32_t i = 0; i < n; ++i) {
    // Dividing row i by the root of its eigenvalue makes v S v^T = 1 for that row; different rows
    // are already orthogonal.
    const double f = 1.0 / std::sqrt(e[i]);
    for (int32_t j = 0; j < n; ++j) (*X)[at(i, j, n)] *= f;
  }
  return true;
}

// S^power (symmetric); false when S is not positive definite.
bool symmetric_power(const MbfMatrix& S, int32_t n, double power, MbfMatrix* out) {
  MbfMatrix V;
  std::vector<double> e;
  eigen_rows(S, n, &V, &e);
  if (not_positive(e)) return false;
  out->assign(static_cast<size_t>(n) * n, 0.0);
  for (int32_t k = 0; k < n; ++k) {
    // Sums e^power v v^T over the eigenpairs; power -1 gives the inverse and -0.5 the symmetric
    // orthonormaliser.
    const double f = std::pow(e[k], power);
    for (int32_t i = 0; i < n; ++i) {
      const double vi = f * V[at(k, i, n)];
      for (int32_t j = 0; j < n; ++j) (*out)[at(i, j, n)] += vi * V[at(k, j, n)];
    }
  }
  return true;
}

// Orbitals of F c = e S c as rows (C S C^T = 1) and ascending energies.
bool orbitals(const MbfMatrix& F, const MbfMatrix& S, int32_t n, MbfMatrix* C, std::vector<double>* e) {
  MbfMatrix X;
  if (!inverse_root_rows(S, n, &X)) return false;
  // In the basis X the overlap is the unit matrix, which leaves an ordinary eigenproblem. Its
  // eigenvectors W are then taken back to the original functions as W X.
  const MbfMatrix Fx = mbf_multiply(mbf_multiply(X, F, n, n, n), X, n, n, n, false, true);
  MbfMatrix W;
  eigen_rows(Fx, n, &W, e);
  *C = mbf_multiply(W, X, n, n, n);
  return true;
}

// D (weights 1) or W (weights e) over the a and the b lowest orbitals.
MbfMatrix occupied_sum(const MbfMatrix& C, const std::vector<double>* e, int32_t n, int32_t a, int32_t b) {
  MbfMatrix D(static_cast<size_t>(n) * n, 0.0);
  for (int32_t k = 0; k < std::max(a, b); ++k) {
    // Orbitals below both counts weigh 2, those below one count weigh 1: a = 3 and b = 2 give 2,
    // 2, 1. The larger count must not exceed n, which the callers check first.
    const double f = ((k < a) + (k < b)) * (e ? (*e)[k] : 1.0);
    for (int32_t i = 0; i < n; ++i) {
      const double ci = f * C[at(k, i, n)];
      for (int32_t j = 0; j < n; ++j) D[at(i, j, n)] += ci * C[at(k, j, n)];
    }
  }
  return D;
}

// Energies -2, -1, 0.5 with a = 3 and b = 2 give -2.5 - 3 = -5.5. The first entries are taken as
// they stand, so the order of e decides which orbitals are occupied.
double occupied_energy(const std::vector<double>& e, int32_t a, int32_t b) {
  double E = 0.0;
  for (int32_t k = 0; k < a; ++k) E += e[k];
  for (int32_t k = 0; k < b; ++k) E += e[k];
  return E;
}

// n is the row length of the target A, whereas B is stored tightly with cols per row. With add
// false the old block is overwritten, otherwise it is increased by factor times B.
void put_block(MbfMatrix* A, int32_t n, int32_t r0, int32_t c0, const MbfMatrix& B, int32_t rows, int32_t cols,
               double factor, bool add) {
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < cols; ++j) {
      double& x = (*A)[at(r0 + i, c0 + j, n)];
      x = (add ? x : 0.0) + factor * B[at(i, j, cols)];
    }
}

MbfMatrix transpose(const MbfMatrix& A, int32_t rows, int32_t cols) {
  MbfMatrix t(A.size());
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < cols; ++j) t[at(j, i, rows)] = A[at(i, j, cols)];
  return t;
}

// Status 2 means too many occupied orbitals; any other failure is reported as an overlap that is
// not positive definite. These are the codes the energy functions below return.
[[noreturn]] void stop_molecule(const std::string& name, int32_t status, const char* what) {
  if (status == 2)
    std::printf("\n MOLBF: molecule '%s' has more occupied orbitals than functions in its %s\n", name.c_str(), what);
  else
    std::printf("\n MOLBF: the overlap matrix of molecule '%s' in its %s is not positive definite\n", name.c_str(),
                what);
  run_fatal_stop();
}

}  // namespace

// Greedy balancing: the costliest open task goes to the node with the least load, ties to the
// lower index. Costs 5, 4, 3, 3 on two nodes go to nodes 0, 1, 1, 0 and give loads 8 and 7. The
// result depends on the inputs alone, so nodes with equal costs reach the same assignment.
void mbf_assign_tasks_to_nodes(double* load, const double* cost, int32_t* owner, int32_t tasks, int32_t nodes) {
  std::fill(load, load + nodes, 0.0);
  std::fill(owner, owner + tasks, -1);
  for (int32_t r = 0; r < tasks; ++r) {
    int32_t best = -1;
    for (int32_t k = 0; k < tasks; ++k)
      if (owner[k] < 0 && (best < 0 || cost[k] > cost[best])) best = k;
    int32_t node = 0;
    for (int32_t p = 1; p < nodes; ++p)
      if (load[p] < load[node]) node = p;
    owner[best] = node;
    load[node] += cost[best];
  }
}

// Besides the energy this returns its derivatives in place of the input: F becomes the density D =
// dE/dF and S becomes -W = dE/dS, with W the energy-weighted density. On a nonzero status F and S
// are unchanged.
int32_t mbf_occupied_energy(double* E, double* F, double* S, int32_t m, int32_t a, int32_t b) {
  if (a > m || b > m) return 2;
  const MbfMatrix Sf = mbf_unpack(S, m), Ff = mbf_unpack(F, m);
  MbfMatrix C;
  std::vector<double> e;
  if (!orbitals(Ff, Sf, m, &C, &e)) return 1;
  *E = occupied_energy(e, a, b);
  mbf_pack(F, occupied_sum(C, nullptr, m, a, b), m);
  MbfMatrix W = occupied_sum(C, &e, m, a, b);
  for (double& x : W) x = -x;
  mbf_pack(S, W, m);
  return 0;
}

// The variant that keeps the first mc functions, the core, from mixing with the other mo. The
// others are made orthogonal to the core by T, the coupling between the two sets in F is dropped,
// and the orbitals are then filled from the joint spectrum. The outputs have the meaning they have
// in mbf_occupied_energy, but must also carry the dependence of T on S. With mc = 0, T is the unit
// matrix and both variants agree.
int32_t mbf_occupied_energy_core(double* E, double* F, double* S, int32_t mc, int32_t mo, int32_t a, int32_t b) {
  const int32_t m = mc + mo;
  if (a > m || b > m) return 2;
  const MbfMatrix Sf = mbf_unpack(S, m), Ff = mbf_unpack(F, m);
  MbfMatrix Scc_inv;
  if (!symmetric_power(mbf_sub(Sf, m, 0, mc, 0, mc), mc, -1.0, &Scc_inv)) return 1;
  const MbfMatrix Soc = mbf_sub(Sf, m, mc, mo, 0, mc);
  // T = [1 0; -S_oc S_cc^-1 1] subtracts from each outer function its projection on the core,
  // which makes the overlap T S T^T block diagonal.
  const MbfMatrix Toc = mbf_multiply(Soc, Scc_inv, mo, mc, mc);
  MbfMatrix T(static_cast<size_t>(m) * m, 0.0);
  for (int32_t i = 0; i < m; ++i) T[at(i, i, m)] = 1.0;
  put_block(&T, m, mc, 0, Toc, mo, mc, -1.0, false);
  const MbfMatrix ST = mbf_multiply(mbf_multiply(T, Sf, m, m, m), T, m, m, m, false, true);
  MbfMatrix FT = mbf_multiply(mbf_multiply(T, Ff, m, m, m), T, m, m, m, false, true);
  // Without this the eigenproblem would mix core and outer functions again.
  for (int32_t i = mc; i < m; ++i)
    for (int32_t j = 0; j < mc; ++j) FT[at(i, j, m)] = FT[at(j, i, m)] = 0.0;
  MbfMatrix C;
  std::vector<double> e;
  if (!orbitals(FT, ST, m, &C, &e)) return 1;
  *E = occupied_energy(e, a, b);
  MbfMatrix D = occupied_sum(C, nullptr, m, a, b), W = occupied_sum(C, &e, m, a, b);
  // The energy does not depend on the coupling elements that were set to zero, so their derivative
  // must be zero too.
  for (int32_t i = mc; i < m; ++i)
    for (int32_t j = 0; j < mc; ++j) D[at(i, j, m)] = D[at(j, i, m)] = 0.0;
  // From here on W already carries the minus sign of dE/dS, and the products below are added
  // without another one.
  for (double& x : W) x = -x;
  // Direct terms and dE/dT = 2 (-W) T S' + 2 D T F'.
  MbfMatrix dF = mbf_multiply(mbf_multiply(T, D, m, m, m, true), T, m, m, m);
  MbfMatrix dS = mbf_multiply(mbf_multiply(T, W, m, m, m, true), T, m, m, m);
  // These use the original S and F, not the transformed ones, since the derivative is taken with
  // respect to T itself. Just the outer-core block of the sum is needed, as the other blocks of T
  // are constant.
  const MbfMatrix dT1 = mbf_multiply(mbf_multiply(W, T, m, m, m), Sf, m, m, m);
  const MbfMatrix dT2 = mbf_multiply(mbf_multiply(D, T, m, m, m), Ff, m, m, m);
  MbfMatrix P(static_cast<size_t>(mo) * mc);
  for (int32_t i = 0; i < mo; ++i)
    for (int32_t j = 0; j < mc; ++j) P[at(i, j, mc)] = 2.0 * (dT1[at(mc + i, j, m)] + dT2[at(mc + i, j, m)]);
  // Through T_oc = -S_oc S_cc^-1.
  const MbfMatrix PS = mbf_multiply(P, Scc_inv, mo, mc, mc);
  // The change of S_oc contributes -P S_cc^-1. It is split in halves over the outer-core block and
  // its mirror image, so dS stays symmetric and the full amount is not counted twice.
  put_block(&dS, m, mc, 0, PS, mo, mc, -0.5, true);
  put_block(&dS, m, 0, mc, transpose(PS, mo, mc), mc, mo, -0.5, true);
  const MbfMatrix Sco = mbf_sub(Sf, m, 0, mc, mc, mo);
  // The change of S_cc^-1 contributes S_cc^-1 (S_co P) S_cc^-1 to the core block. The middle
  // factor is symmetrised first because S_cc can only change symmetrically.
  MbfMatrix Q = mbf_multiply(Sco, P, mc, mo, mc);
  const MbfMatrix Qt = transpose(Q, mc, mc);
  for (size_t k = 0; k < Q.size(); ++k) Q[k] = 0.5 * (Q[k] + Qt[k]);
  const MbfMatrix R = mbf_multiply(mbf_multiply(Scc_inv, Q, mc, mc, mc), Scc_inv, mc, mc, mc);
  put_block(&dS, m, 0, 0, R, mc, mc, 1.0, true);
  mbf_pack(F, dF, m);
  mbf_pack(S, dS, m);
  return 0;
}

// Solves the molecule in its full primitive basis. The energy is the target the small basis is
// compared with, and the atom blocks of the density and of S supply the starting coefficients. The
// blocks are shared by successive molecules, so the caller clears them before the first one. On a
// failure they are not touched.
int32_t mbf_molecule_reference_energy(double* E, MbfBlocks density, MbfBlocks metric, const double* F,
                                      const double* S, const int32_t* kinds, const int32_t* lmax, MbfCounts n,
                                      int32_t atoms, int32_t N, int32_t a, int32_t b) {
  if (a > N || b > N) return 2;
  MbfMatrix C;
  std::vector<double> e;
  if (!orbitals(mbf_unpack(F, N), mbf_unpack(S, N), N, &C, &e)) return 1;
  *E = occupied_energy(e, a, b);
  std::vector<double> D(static_cast<size_t>(N) * (N + 1) / 2 + 1);
  mbf_pack(D.data(), occupied_sum(C, nullptr, N, a, b), N);
  mbf_average_atom_blocks(density, D.data(), n, lmax, kinds, atoms);
  mbf_average_atom_blocks(metric, S, n, lmax, kinds, atoms);
  return 0;
}

// Contracts F and S with C, evaluates the energy in the small basis and, if G is given, takes the
// derivatives back to the coefficients. A null G asks for the energy alone.
int32_t mbf_molecule_energy(double* E, const double* F, const double* S, MbfBlocks C, MbfBlocks G,
                            const int32_t* kinds, const int32_t* lmax, MbfCounts n, MbfCounts nc, MbfCounts no,
                            int32_t atoms, int32_t a, int32_t b, int32_t inner) {
  const int32_t mc = mbf_count_functions(nullptr, nc, lmax, kinds, atoms);
  const int32_t mo = mbf_count_functions(nullptr, no, lmax, kinds, atoms);
  const int32_t m = mc + mo;
  const MbfClassTables t = mbf_class_tables(kinds, lmax, n, nc, no, nullptr, atoms);
  std::vector<double> Sp(static_cast<size_t>(m) * (m + 1) / 2 + 1), Fp(Sp.size());
  mbf_transform_matrix(Sp.data(), S, C, nullptr, t);
  mbf_transform_matrix(Fp.data(), F, C, nullptr, t);
  // Both variants overwrite Sp and Fp with dE/dS and dE/dF, which the two gradient calls below
  // take as weights.
  const int32_t status = inner ? mbf_occupied_energy_core(E, Fp.data(), Sp.data(), mc, mo, a, b)
                               : mbf_occupied_energy(E, Fp.data(), Sp.data(), m, a, b);
  if (status != 0 || !G) return status;
  // The two chain-rule parts, through S and through F, add up in G. Earlier contents of G are kept
  // as well, so the caller clears it before the first molecule.
  mbf_transform_matrix_gradient(G, Sp.data(), S, C, t);
  mbf_transform_matrix_gradient(G, Fp.data(), F, C, t);
  return 0;
}

// Works in the whole space of core (c), outer (o) and remaining (v) functions. Orbitals are found
// within each of the three sets separately, and the coupling between the sets is then added to
// second order. Returns 2 for too many occupied orbitals and 1 for an overlap that is not positive
// definite.
int32_t mbf_molecule_final_energy(double* E, const double* F, const double* S, MbfBlocks C, const int32_t* kinds,
                                  const int32_t* lmax, MbfCounts n, MbfCounts nc, MbfCounts no, MbfCounts rest,
                                  int32_t atoms, int32_t a, int32_t b, int32_t print) {
  const int32_t c = mbf_count_functions(nullptr, nc, lmax, kinds, atoms);
  const int32_t o = mbf_count_functions(nullptr, no, lmax, kinds, atoms);
  const int32_t v = mbf_count_functions(nullptr, rest, lmax, kinds, atoms);
  const int32_t g = c + o + v;
  if (a > g || b > g) return 2;
  const MbfClassTables t = mbf_class_tables(kinds, lmax, n, nc, no, rest, atoms);
  std::vector<double> Sp(static_cast<size_t>(g) * (g + 1) / 2 + 1), Fp(Sp.size());
  mbf_transform_matrix(Sp.data(), S, C, nullptr, t);
  mbf_transform_matrix(Fp.data(), F, C, nullptr, t);
  const MbfMatrix Sf = mbf_unpack(Sp.data(), g), Ff = mbf_unpack(Fp.data(), g);
  MbfMatrix Scc_inv, Sig_inv;
  if (!symmetric_power(mbf_sub(Sf, g, 0, c, 0, c), c, -1.0, &Scc_inv)) return 1;
  const MbfMatrix Soc = mbf_sub(Sf, g, c, o, 0, c), Sco = mbf_sub(Sf, g, 0, c, c, o);
  const MbfMatrix Svc = mbf_sub(Sf, g, c + o, v, 0, c), Svo = mbf_sub(Sf, g, c + o, v, c, o);
  const MbfMatrix CinvCo = mbf_multiply(Scc_inv, Sco, c, c, o);
  // Sigma = S_oo - S_oc S_cc^-1 S_co is the overlap of the outer functions after their core part
  // has been projected out.
  MbfMatrix Sigma = mbf_sub(Sf, g, c, o, c, o);
  const MbfMatrix SocCC = mbf_multiply(Soc, CinvCo, o, c, o);
  for (size_t k = 0; k < Sigma.size(); ++k) Sigma[k] -= SocCC[k];
  if (!symmetric_power(Sigma, o, -1.0, &Sig_inv)) return 1;
  MbfMatrix Svo_t = Svo;
  const MbfMatrix VcCC = mbf_multiply(Svc, CinvCo, v, c, o);
  for (size_t k = 0; k < Svo_t.size(); ++k) Svo_t[k] -= VcCC[k];
  const MbfMatrix Tvo = mbf_multiply(Svo_t, Sig_inv, v, o, o);
  MbfMatrix Tvc_in = mbf_multiply(Tvo, Soc, v, o, c);
  for (size_t k = 0; k < Tvc_in.size(); ++k) Tvc_in[k] += Svc[k];
  const MbfMatrix Tvc = mbf_multiply(Tvc_in, Scc_inv, v, c, c);
  const MbfMatrix Toc = mbf_multiply(Soc, Scc_inv, o, c, c);
  MbfMatrix T(static_cast<size_t>(g) * g, 0.0);
  for (int32_t i = 0; i < g; ++i) T[at(i, i, g)] = 1.0;
  put_block(&T, g, c, 0, Toc, o, c, -1.0, false);
  put_block(&T, g, c + o, c, Tvo, v, o, -1.0, false);
  put_block(&T, g, c + o, 0, Tvc, v, c, -1.0, false);
  const MbfMatrix ST = mbf_multiply(mbf_multiply(T, Sf, g, g, g), T, g, g, g, false, true);
  MbfMatrix Y;
  // The symmetric inverse root orthonormalises the whole set, so B = Y T fulfils B S B^T = 1.
  if (!symmetric_power(ST, g, -0.5, &Y)) return 1;
  const MbfMatrix B = mbf_multiply(Y, T, g, g, g);
  const MbfMatrix FB = mbf_multiply(mbf_multiply(B, Ff, g, g, g), B, g, g, g, false, true);
  MbfMatrix orb(static_cast<size_t>(g) * g, 0.0);
  std::vector<double> u(g);
  const int32_t start[4] = {0, c, c + o, g};
  // Each diagonal block of F is diagonalised on its own. u holds the energies in block order,
  // ascending inside a block but not across blocks.
  for (int32_t blk = 0; blk < 3; ++blk) {
    const int32_t r0 = start[blk], len = start[blk + 1] - r0;
    if (len == 0) continue;
    MbfMatrix V;
    std::vector<double> e;
    eigen_rows(mbf_sub(FB, g, r0, len, r0, len), len, &V, &e);
    for (int32_t i = 0; i < len; ++i) {
      u[r0 + i] = e[i];
      for (int32_t k = 0; k < len; ++k) {
        const double f = V[at(i, k, len)];
        // Takes the eigenvectors back through B, so the rows of orb are coefficients over the
        // contracted functions.
        for (int32_t j = 0; j < g; ++j) orb[at(r0 + i, j, g)] += f * B[at(r0 + k, j, g)];
      }
    }
  }
  const MbfMatrix w = mbf_multiply(mbf_multiply(orb, Ff, g, g, g), orb, g, g, g, false, true);
  // Occupation follows block order: the core comes first, then the lowest outer orbitals.
  const double E0 = occupied_energy(u, a, b);
  auto pair = [&](int32_t i, int32_t j) {
    const double d = u[i] - u[j];
    // Second-order term w^2/(u_i - u_j): a coupling of 0.1 between energies -0.5 and 0.5 gives
    // -0.01. Equal energies contribute nothing, which avoids a division by zero.
    return d == 0.0 ? 0.0 : w[at(i, j, g)] * w[at(i, j, g)] / d;
  };
  double E2c = 0.0, E2o = 0.0;
  // Core orbitals couple to the orbitals empty for a and, separately, to those empty for b, so a
  // doubly occupied orbital counts twice. The outer occupied orbitals follow in the same way.
  for (int32_t i = 0; i < c; ++i) {
    for (int32_t j = a; j < g; ++j) E2c += pair(i, j);
    for (int32_t j = b; j < g; ++j) E2c += pair(i, j);
  }
  for (int32_t i = c; i < a; ++i)
    for (int32_t j = a; j < g; ++j) E2o += pair(i, j);
  for (int32_t i = c; i < b; ++i)
    for (int32_t j = b; j < g; ++j) E2o += pair(i, j);
  *E = E0 + E2c + E2o;
  if (print) {
    std::printf(" E2c = %11.8lf\n E2o = %11.8lf\ne:\n", E2c, E2o);
    vec_print_matrix(u.data(), 1, -g, 0);
    std::printf("C:\n");
    vec_print_matrix(orb.data(), g, -g, 0);
  }
  return 0;
}

// Newton iterations over nx rotation parameters of C. The gradient is analytic, while the Hessian
// comes from central differences of it, so an iteration costs 2 nx + 1 passes over the molecules.
// Every node has to call this with the same C, as the energies and gradients are summed over
// nodes. On the master, E ends as the differences from Eref.
void mbf_optimize_basis_functions(double* E, const double* Eref, MbfBlocks C, const double* matrices,
                                  const int64_t* offsets, const MbfMoleculeTables& t, const MbfMoleculeList& list,
                                  const int32_t* owner, MbfCounts n, MbfCounts nc, MbfCounts no, const int32_t* lmax,
                                  int32_t molecules, int32_t inner, int32_t limit, double radius, double threshold) {
  const bool master = run_state.master != 0;
  const int32_t nx = mbf_count_rotations(n, nc, no, lmax, kMbfElements, inner);
  if (master) {
    std::printf("\n Nx=%d\n\n", nx);
    std::fflush(stdout);
  }
  // At least one element is kept so that the buffers exist when there is nothing to rotate.
  const size_t X = static_cast<size_t>(std::max(nx, 1));
  std::vector<double> g(X), disp(X), gp(X), gm(X), gt(X), xt(X), h(X), H(X * (X + 1) / 2), V(X * X);
  double** G[kMbfElements];
  double** saved[kMbfElements];
  mbf_allocate_atom_blocks(G, n, lmax, kMbfElements, 1);
  mbf_allocate_atom_blocks(saved, n, lmax, kMbfElements, 1);
  // All nodes: energies of their molecules and dE/dC, summed onto the master.
  auto evaluate = [&](double* e, MbfBlocks grad) {
    // Entries of molecules owned elsewhere stay zero, so the sum over nodes yields each molecule's
    // energy once. The returned total is meaningful on the master.
    std::fill(e, e + molecules, 0.0);
    mbf_clear_blocks(grad, lmax, kMbfElements);
    for (int32_t k = 0; k < molecules; ++k) {
      if (owner[k] != run_state.node) continue;
      const int32_t status =
          mbf_molecule_energy(&e[k], matrices + offsets[3 * k], matrices + offsets[3 * k + 1], C, grad, t.kinds_of(k),
                              lmax, n, nc, no, t.nq[k], t.o[2 * k], t.o[2 * k + 1], inner);
      if (status != 0) stop_molecule(list.names.empty() ? std::to_string(k + 1) : list.names[k], status, "MBF basis");
    }
    mbf_sum(e, molecules, 2);
    mbf_sum_blocks(grad, lmax, kMbfElements);
    double f = 0.0;
    for (int32_t k = 0; k < molecules; ++k) f += e[k];
    return f;
  };
  std::vector<double> e(std::max(molecules, 1));
  int32_t converged = 0;
  for (int32_t it = 0;; ++it) {
    evaluate(E, G);
    if (master) {
      double f = 0.0;
      for (int32_t k = 0; k < molecules; ++k) f += (E[k] -= Eref[k]);
      std::printf("\n iteration %2d: f=%14.12lf\n", it, f);
      for (int32_t k = 0; k < molecules; ++k) std::printf(" %-32s e=%10.8lf\n", list.names[k].c_str(), E[k]);
      std::fflush(stdout);
      std::fill(g.begin(), g.end(), 0.0);
      // The gradient at the current C is saved in g before the displaced evaluations below
      // overwrite G.
      mbf_rotation_gradient(g.data(), G, C, n, nc, no, lmax, kMbfElements, inner);
    }
    // The test follows the evaluation, so E and C belong together on leaving, also after the last
    // step. A limit of 8 therefore allows at most 7 steps.
    if (converged || it + 1 == limit) break;
    const double step = 1e-4;
    for (int32_t j = 0; j < nx; ++j) {
      double fp = 0.0, fm = 0.0;
      for (int32_t side = 0; side < 2; ++side) {
        if (master) {
          // The master alone displaces C, and the broadcast passes it on before the nodes
          // evaluate. C is later restored from the saved copy, not by rotating back, so no
          // rounding builds up over the parameters.
          mbf_copy_blocks(saved, C, lmax, kMbfElements);
          std::fill(disp.begin(), disp.end(), 0.0);
          disp[j] = side == 0 ? step : -step;
          mbf_apply_rotations(disp.data(), C, C, n, nc, no, lmax, kMbfElements, inner, 0);
        }
        mbf_broadcast_blocks(C, lmax, kMbfElements);
        const double f = evaluate(e.data(), G);
        if (master) {
          std::vector<double>& gs = side == 0 ? gp : gm;
          std::fill(gs.begin(), gs.end(), 0.0);
          mbf_rotation_gradient(gs.data(), G, C, n, nc, no, lmax, kMbfElements, inner);
          (side == 0 ? fp : fm) = f;
          mbf_copy_blocks(C, saved, lmax, kMbfElements);
        }
      }
      if (master) {
        // Row j is the change of the gradient along parameter j; 5000 is 1/(2 step).
        for (int32_t i = 0; i < nx; ++i) V[static_cast<size_t>(j) * nx + i] = (gp[i] - gm[i]) * 5000.0;
        // The second number is the analytic gradient minus the difference quotient of the energy
        // and should be near zero: 0.02 against an energy change of 4e-6 gives 0.02 - 0.02 = 0.
        std::printf(" g(%3d)=%12.8lf, %11.8lf\n", j + 1, g[j], g[j] - (fp - fm) * 5000.0);
      }
      // The master has its undisplaced C back, but the other nodes still hold the last displaced
      // one.
      mbf_broadcast_blocks(C, lmax, kMbfElements);
    }
    if (master) {
      for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j <= i; ++j)
          H[static_cast<size_t>(i) * (i + 1) / 2 + j] =
              0.5 * (V[static_cast<size_t>(i) * nx + j] + V[static_cast<size_t>(j) * nx + i]);
      std::printf(" g:\n");
      if (nx > 0) vec_print_matrix(g.data(), 1, -nx, 0);
      std::printf(" H:\n");
      vec_print_matrix(H.data(), nx, 0, 0);
      if (nx > 0) la_eigen_symmetric(H.data(), V.data(), h.data(), nx);
      for (int32_t i = 0; i < nx; ++i) {
        // In the eigenvector basis the Hessian is diagonal, so the step is found from gt and the
        // eigenvalues h within the given radius.
        gt[i] = 0.0;
        for (int32_t j = 0; j < nx; ++j) gt[i] += V[static_cast<size_t>(i) * nx + j] * g[j];
      }
      if (nx > 0) la_trust_region_step(xt.data(), gt.data(), h.data(), nullptr, nullptr, radius, nx);
      std::fill(disp.begin(), disp.end(), 0.0);
      double length = 0.0;
      for (int32_t i = 0; i < nx; ++i) {
        // Back to the original parameters; the rows of V are the eigenvectors.
        for (int32_t j = 0; j < nx; ++j) disp[j] += V[static_cast<size_t>(i) * nx + j] * xt[i];
      }
      for (int32_t j = 0; j < nx; ++j) length += disp[j] * disp[j];
      // Convergence is judged by the length of the step, which is still applied. The loop then
      // runs one more evaluation before it ends.
      converged = std::sqrt(length) <= threshold;
      for (const auto& [label, vec] : {std::pair<const char*, const double*>{" g:", gt.data()},
                                       {" x:", xt.data()}, {" h:", h.data()}}) {
        std::printf("%s\n", label);
        if (nx > 0) vec_print_matrix(vec, 1, -nx, 0);
      }
      std::printf(" V:\n");
      vec_print_matrix(V.data(), nx, nx, 0);
      std::fflush(stdout);
      if (nx > 0) mbf_apply_rotations(disp.data(), C, C, n, nc, no, lmax, kMbfElements, inner, 1);
    }
    mbf_broadcast_blocks(C, lmax, kMbfElements);
    // The nodes must leave the loop in the same iteration, or one would wait in a sum the others
    // never join.
    mbf_broadcast(&converged, 1, 1);
  }
  mbf_release_atom_blocks(G, lmax, kMbfElements);
}

void mbf_task_molbf() {
  const bool master = run_state.master != 0;
  MbfMoleculeList list;
  if (master) std::printf("\n\n MolBF\n\n");
  const int32_t M = mbf_read_training_list(&list, 4096, "MOLBF");
  MbfAtomParameters p;
  MbfMoleculeTables t;
  mbf_read_molecule_atoms(nullptr, &p, nullptr, &t, list, M, "atom", nullptr, "nbf");
  if (master) mbf_print_atom_parameters(p.n, p.nc, p.no, p.nv, nullptr, nullptr, nullptr, p.lmax, kMbfElements);
  std::vector<double> matrices;
  std::vector<int64_t> offsets;
  // Two matrices are read per molecule but the offsets have three slots each, so molecule k finds
  // f at 3k and s at 3k+1.
  const char* const items[3] = {"f", "s", nullptr};
  const int32_t shapes[3] = {2, 2, 0};
  mbf_read_molecule_matrices(&matrices, &offsets, t.nf.data(), list, M, "fmatrix", items, shapes);
  std::vector<int32_t> owner(M, 0);
  mbf_distribute_molecules(owner.data(), t, M);
  double** C[kMbfElements];
  double** D[kMbfElements];
  mbf_allocate_atom_blocks(C, p.n, p.lmax, kMbfElements, 1);
  mbf_allocate_atom_blocks(D, p.n, p.lmax, kMbfElements, 1);
  // The molecules add to these blocks. For now C holds the averaged overlap, not coefficients, and
  // D the averaged density.
  mbf_clear_blocks(C, p.lmax, kMbfElements);
  mbf_clear_blocks(D, p.lmax, kMbfElements);
  std::vector<double> Eref(M, 0.0), E(M, 0.0);
  for (int32_t k = 0; k < M; ++k) {
    if (owner[k] != run_state.node) continue;
    const int32_t status = mbf_molecule_reference_energy(&Eref[k], D, C, matrices.data() + offsets[3 * k],
                                                         matrices.data() + offsets[3 * k + 1], t.kinds_of(k), p.lmax,
                                                         p.n, t.nq[k], t.nf[k], t.o[2 * k], t.o[2 * k + 1]);
    // Without a list of names the molecule is reported by its number, counted from 1.
    if (status != 0) stop_molecule(list.names.empty() ? std::to_string(k + 1) : list.names[k], status, "primitive basis");
  }
  mbf_sum(Eref.data(), M, 2);
  mbf_sum_blocks(C, p.lmax, kMbfElements);
  mbf_sum_blocks(D, p.lmax, kMbfElements);
  if (master) {
    std::vector<double> counts(kMbfElements);
    mbf_count_atom_kinds(counts.data(), nullptr, t, kMbfElements, M);
    // C goes in as the metric and comes out as the starting coefficients. This happens on the
    // master, so the broadcast after it is needed before any node can use C.
    mbf_diagonalize_atom_blocks(C, nullptr, D, C, p.n, nullptr, nullptr, p.lmax, counts.data(), kMbfElements, 0, 1);
  }
  mbf_broadcast_blocks(C, p.lmax, kMbfElements);
  int32_t inner = 0;
  // One molecule with core functions is enough to choose the core variant for the whole set; for
  // molecules without any it gives the plain result.
  for (int32_t k = 0; k < M; ++k) inner |= t.nc[k] > 0;
  mbf_optimize_basis_functions(E.data(), Eref.data(), C, matrices.data(), offsets.data(), t, list, owner.data(), p.n,
                               p.nc, p.no, p.lmax, M, inner, 8, 0.25, 1e-6);
  if (master) mbf_print_atom_blocks(C, nullptr, p.n, p.lmax, kMbfElements, 1);
  for (int32_t q = 0; q < kMbfElements; ++q)
    for (int32_t l = 0; l <= p.lmax[q]; ++l) p.rest[q][l] = p.n[q][l] - p.nc[q][l] - p.no[q][l];
  // E still holds the differences from the optimisation and would spoil the sum over nodes.
  std::fill(E.begin(), E.end(), 0.0);
  for (int32_t k = 0; k < M; ++k) {
    if (owner[k] != run_state.node) continue;
    const int32_t status = mbf_molecule_final_energy(&E[k], matrices.data() + offsets[3 * k],
                                                     matrices.data() + offsets[3 * k + 1], C, t.kinds_of(k), p.lmax,
                                                     p.n, p.nc, p.no, p.rest, t.nq[k], t.o[2 * k], t.o[2 * k + 1], 0);
    if (status != 0) stop_molecule(list.names.empty() ? std::to_string(k + 1) : list.names[k], status, "MBF basis");
  }
  mbf_sum(E.data(), M, 2);
  if (master) {
    // What remains here is the error of the second-order estimate against the primitive basis.
    for (int32_t k = 0; k < M; ++k) std::printf(" %-32s e=%11.8lf\n", list.names[k].c_str(), E[k] - Eref[k]);
    std::fflush(stdout);
  }
  mbf_release_atom_blocks(D, p.lmax, kMbfElements);
  mbf_release_atom_blocks(C, p.lmax, kMbfElements);
}

}  // namespace kelvane
