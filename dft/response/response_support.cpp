// Orbital-space pieces shared by the Kohn-Sham response codes.
#include "dft/response/response_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/fit_metric_solve.h"
#include "dft/kohn_sham/ks_records.h"
#include "dft/kohn_sham/ks_xc.h"
#include "grid/xc_fitted.h"
#include "input/options.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/denominators.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Supplies the orbital-space algebra of the response codes: spin-block layouts, projections
// between basis functions and orbitals, the fitted response potential and a batched subspace
// solver. A trial vector becomes first-order orbitals, these a density, the density a set of fit
// coefficients, and these a potential that is projected back on the occupied orbitals. Matrices
// and vectors live on the master, while all nodes must enter the integral, grid and solver
// routines together. Spin blocks are found through the offsets in RespSpins, and a closed shell
// carries just one block. Many helpers add to their output, so callers decide when it is cleared.
bool master() { return run_state.master != 0; }

void unpack(const double* p, double* full, int64_t n) { resp_unpack(p, full, n); }

// y += A x for the packed symmetric A of order m.
void packed_apply(const double* A, const double* x, double* y, int64_t m) {
  // Each stored off-diagonal element acts twice, once scattered to y[j] and once through the dot
  // product for y[i]. The scatter loop stops before i, so the diagonal counts once. x and y must
  // not overlap, since y changes while x is still being read.
  for (int64_t i = 0; i < m; ++i) {
    const double* row = A + i * (i + 1) / 2;
    for (int64_t j = 0; j < i; ++j) y[j] += row[j] * x[i];
    y[i] += vec_dot(row, x, i + 1);
  }
}

// T (o rows of n) = C_o M for the symmetric full M.
void occupied_times(const double* C, const double* M, double* T, int32_t o, int32_t n) {
  // Overwrites T. The guard lets an empty spin block through without calling the multiply on a
  // zero dimension.
  if (o > 0 && n > 0) la_multiply_blocked(C, M, T, o, n, n, -1, -1, -1, 1.0, 0.0);
}

}  // namespace

RespImages::RespImages(bool with_grid) {
  // The molecule has to come first, because both basis reads take it as an argument.
  mol = mol_read(1, "Molecule");
  basis = bas_read(1, "Basis", mol);
  fit = bas_read(1, "Basis2", mol);
  if (with_grid) grid = grid_read(1, "Grid");
}

RespImages::~RespImages() { mem_release(mol); }

void resp_unpack(const double* p, double* full, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) full[i * n + j] = full[j * n + i] = p[i * (i + 1) / 2 + j];
}

// Equals the trace of the product of two symmetric matrices: off-diagonal elements count twice.
// For a = (1, 2, 3) and b = (1, 1, 1) with n = 2 the sum is 1 + 2*2 + 3 = 8.
double resp_packed_dot(const double* a, const double* b, int64_t n) {
  double t = 0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t r = i * (i + 1) / 2;
    t += 2.0 * vec_dot(a + r, b + r, i) + a[r + i] * b[r + i];
  }
  return t;
}

RespSpins resp_spins(const ScfData& scf) {
  RespSpins S;
  S.n = scf.nbasis;
  S.m = scf.nfit;
  S.natom = scf.natom;
  S.P = 3 * scf.natom + 3;
  // Equal electron counts alone do not make a closed shell: an unrestricted reference with na = nb
  // still gets two spin blocks.
  S.closed = scf.restricted != 0 && scf.na == scf.nb;
  S.ns = S.closed ? 1 : 2;
  S.o[0] = scf.na;
  // The second spin is filled in for a closed shell too, but L, U and ns leave it out, so loops
  // over blocks must run to ns.
  S.o[1] = S.closed ? scf.na : scf.nb;
  for (int32_t s = 0; s < 2; ++s) S.v[s] = S.n - S.o[s];
  // Offsets locate the beta block behind the alpha one. With n = 13 and occupations 5 and 4,
  // off[1] = 5*8 = 40 and L = 40 + 4*9 = 76, while u_off[1] = 15 and U = 15 + 10 = 25.
  S.off[1] = static_cast<int64_t>(S.o[0]) * S.v[0];
  S.L = S.off[1] + (S.closed ? 0 : static_cast<int64_t>(S.o[1]) * S.v[1]);
  S.u_off[1] = static_cast<int64_t>(S.o[0]) * (S.o[0] + 1) / 2;
  S.U = S.u_off[1] + (S.closed ? 0 : static_cast<int64_t>(S.o[1]) * (S.o[1] + 1) / 2);
  S.row_off[1] = S.o[0];
  return S;
}

// Callers invoke this on the master only, where the records are read.
Vec resp_read(const char* name, int64_t count) {
  Vec x(static_cast<size_t>(count));
  scf_read_doubles(name, 0, x.data(), count);
  return x;
}

RespOrbitals resp_read_orbitals(const RespSpins& S) {
  RespOrbitals orb;
  const int64_t n = S.n;
  orb.C[0] = resp_read("Ca", n * n);
  orb.e[0] = resp_read("ea", n);
  // In a closed shell the beta arrays stay empty, so index 1 must not be used there.
  if (S.ns == 2) {
    orb.C[1] = resp_read("Cb", n * n);
    orb.e[1] = resp_read("eb", n);
  }
  return orb;
}

int32_t resp_batch_atoms(const ScfData& scf, const RespSpins& S) {
  // An open shell needs two matrices per perturbation, which halves the number that fit, and an
  // atom brings three coordinates. With n1 = 40 this gives 13 atoms closed and 6 open; the lower
  // bound of one keeps small settings working.
  const int32_t R = S.closed ? scf.n1 : scf.n1 / 2;
  return std::max(1, R / 3);
}

void resp_kernel_apply(const double* kaa, const double* kbb, const double* kab, const double* xa,
                       const double* xb, double* ya, double* yb, int64_t m, bool closed) {
  // In the closed case kaa alone must carry the complete kernel, as kbb, kab and xb are not read.
  // ya is added to in both cases, whereas yb is overwritten when closed and added to when open.
  packed_apply(kaa, xa, ya, m);
  if (closed) {
    vec_copy(yb, ya, m);
    return;
  }
  packed_apply(kbb, xb, yb, m);
  // K_ab row j: beta function j against alpha functions.
  for (int64_t j = 0; j < m; ++j) {
    // The mixed-spin matrix is not symmetric and is stored in full; one pass over its rows applies
    // it to xa and its transpose to xb.
    const double* row = kab + j * m;
    yb[j] += vec_dot(row, xa, m);
    vec_axpy(ya, row, xb[j], m);
  }
}

// Expects T = C_o M with one row per occupied orbital. Adds fy T_i . c_a to the occupied-virtual
// vector and, if w is given, fw times the occupied-occupied block to the packed triangle. The
// virtual orbitals are the rows of C from o onward.
void resp_project_occupied_block(const double* T, const RespOrbitals& orb, const RespSpins& S, int32_t s,
                                 double* y, double* w, double fy, double fw) {
  const int32_t n = S.n, o = S.o[s], v = S.v[s];
  const double* C = orb.C[s].data();
  if (o == 0) return;
  if (v > 0) la_multiply_blocked(T, C + static_cast<int64_t>(o) * n, y + S.off[s], o, n, v, -1, 1, -1, fy, 1.0);
  if (w == nullptr) return;
  Vec oo(static_cast<size_t>(o) * o);
  la_multiply_blocked(T, C, oo.data(), o, n, o, -1, 1, -1, 1.0, 0.0);
  double* wp = w + S.u_off[s];
  // The block is symmetric up to rounding for a symmetric M; averaging the two elements makes the
  // packed value independent of which triangle is taken.
  for (int32_t i = 0; i < o; ++i)
    for (int32_t j = 0; j <= i; ++j) wp[i * (i + 1) / 2 + j] += fw * 0.5 * (oo[i * o + j] + oo[j * o + i]);
}

// Takes a packed symmetric M, expands it and transforms the occupied index, then leaves the rest
// to resp_project_occupied_block. That second half is separate so that callers already holding C_o
// M can skip the expansion.
void resp_project_fock(const double* M, const RespOrbitals& orb, const RespSpins& S, int32_t s, double* y,
                       double* w, double fy, double fw) {
  const int32_t n = S.n, o = S.o[s];
  Vec full(static_cast<size_t>(n) * n), T(static_cast<size_t>(o) * n);
  unpack(M, full.data(), n);
  occupied_times(orb.C[s].data(), full.data(), T.data(), o, n);
  resp_project_occupied_block(T.data(), orb, S, s, y, w, fy, fw);
}

// Handles the terms that arise because the basis moves with the perturbation. The packed occupied
// block is assigned to s1, but y and w are added to, so contributions from resp_project_fock in
// the same arrays survive.
void resp_overlap_terms(const double* S1, const RespOrbitals& orb, const RespSpins& S, int32_t s, double* y,
                        double* w, double* s1) {
  const int32_t n = S.n, o = S.o[s], v = S.v[s];
  if (o == 0) return;
  const double* C = orb.C[s].data();
  const double* e = orb.e[s].data();
  Vec full(static_cast<size_t>(n) * n), T(static_cast<size_t>(o) * n);
  unpack(S1, full.data(), n);
  occupied_times(C, full.data(), T.data(), o, n);
  // S1oo (packed, to s1) and the packed pair-sum term of W.
  double* sp = s1 + S.u_off[s];
  double* wp = w + S.u_off[s];
  Vec oo(static_cast<size_t>(o) * o);
  // Has to precede the scaling of T by the orbital energies further down, because this block needs
  // the bare overlap derivative.
  la_multiply_blocked(T.data(), C, oo.data(), o, n, o, -1, 1, -1, 1.0, 0.0);
  for (int32_t i = 0; i < o; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const double sij = 0.5 * (oo[i * o + j] + oo[j * o + i]);
      sp[i * (i + 1) / 2 + j] = sij;
      // Uses the mean of the two orbital energies: with -0.5 and -0.3 and an element of 0.1, w
      // changes by +0.04.
      wp[i * (i + 1) / 2 + j] -= 0.5 * (e[i] + e[j]) * sij;
    }
  // y_ia -= e_i c_a . T_i
  for (int32_t i = 0; i < o; ++i) vec_scale(T.data() + static_cast<int64_t>(i) * n, e[i], n);
  if (v > 0)
    la_multiply_blocked(T.data(), C + static_cast<int64_t>(o) * n, y + S.off[s], o, n, v, -1, 1, -1, -1.0, 1.0);
}

// Forms c1_i = -1/2 sum_j S1_ij c_j, the symmetric choice that keeps the occupied orbitals
// orthonormal to first order. It overwrites c1, which must already point at the block of spin s,
// since no row offset is added here.
void resp_overlap_orbitals(const double* s1oo, const RespOrbitals& orb, const RespSpins& S, int32_t s,
                           double* c1) {
  const int32_t n = S.n, o = S.o[s];
  if (o == 0) return;
  Vec full(static_cast<size_t>(o) * o);
  unpack(s1oo, full.data(), o);
  la_multiply_blocked(full.data(), orb.C[s].data(), c1, o, o, n, -1, -1, -1, -0.5, 0.0);
}

void resp_vector_orbitals(const double* x, const RespOrbitals& orb, const RespSpins& S, double* c1) {
  for (int32_t s = 0; s < S.ns; ++s) {
    const int32_t n = S.n, o = S.o[s], v = S.v[s];
    // Rows of a spin without occupied or virtual orbitals are left untouched, so the caller has to
    // zero c1 beforehand.
    if (o == 0 || v == 0) continue;
    la_multiply_blocked(x + S.off[s], orb.C[s].data() + static_cast<int64_t>(o) * n, c1 + S.row_off[s] * n, o, v,
                        n, -1, -1, -1, 1.0, 0.0);
  }
}

void resp_apply_gaps(double* ax, const double* x, const RespOrbitals& orb, const RespSpins& S) {
  for (int32_t s = 0; s < S.ns; ++s)
    scf_apply_energy_gaps(ax + S.off[s], x + S.off[s], orb.e[s].data(), orb.e[s].data() + S.o[s], S.o[s], S.v[s]);
}

// Sums over the stored blocks only; a closed shell contributes one block with no factor of two,
// which is left to the caller.
double resp_packed_trace(const double* a, const double* b, const RespSpins& S) {
  double t = 0;
  for (int32_t s = 0; s < S.ns; ++s) t += resp_packed_dot(a + S.u_off[s], b + S.u_off[s], S.o[s]);
  return t;
}

RespFockContext resp_fock_context(const RespSpins& S, const ScfData& scf) {
  RespFockContext ctx;
  ctx.S = S;
  ctx.shift = scf.vcut[0];
  ctx.invert = scf.invert;
  ctx.cutoff = scf.cutoff[1];
  // Other nodes get the scalar settings and empty arrays. The kernel records must have been
  // written before this runs; the mixed-spin one is read as a full square, the others as
  // triangles.
  if (master()) {
    const int64_t m = S.m;
    ctx.factor = resp_read("invA", dft_fit_factor_size(m, scf.invert));
    ctx.kaa = resp_read("faa", m * (m + 1) / 2);
    if (!S.closed) {
      ctx.kbb = resp_read("fbb", m * (m + 1) / 2);
      ctx.kab = resp_read("fab", m * m);
    }
  }
  return ctx;
}

RespFockContext resp_fock_context_on_grid(const RespSpins& S, const ScfData& scf,
                                          const FunctionalDescriptor& functional, const Molecule* mol, Basis* fit,
                                          Grid* grid) {
  RespFockContext ctx;
  ctx.S = S;
  ctx.shift = scf.vcut[0];
  ctx.invert = scf.invert;
  ctx.cutoff = scf.cutoff[1];
  const int64_t m = S.m;
  Vec da, db, atomic;
  if (master()) {
    ctx.factor = resp_read("invA", dft_fit_factor_size(m, scf.invert));
    da = resp_read("da", m);
    // A closed shell has no separate beta fit, so the alpha coefficients stand for both spins.
    db = S.closed ? da : resp_read("db", m);
    atomic = resp_read("atomic_d", m);
    ctx.kaa.assign(m * (m + 1) / 2, 0.0);
    if (!S.closed) {
      ctx.kbb.assign(m * (m + 1) / 2, 0.0);
      ctx.kab.assign(m * m, 0.0);
    }
  }
  // Returning here leaves the kernel matrices at zero, so that the response is purely Coulombic
  // and the later code needs no special case.
  if (ks_xc_is_empty(functional)) return ctx;
  // The quadrature takes a non-const pointer, so it is given a local copy and the caller's
  // descriptor stays unchanged.
  FunctionalDescriptor copy = functional;
  const int32_t closed = S.closed ? 1 : 0;
  auto kernel = [&](Vec& out, int32_t block) {
    grid_xc_kernel_matrix_fitted(mol, fit, grid, master() ? da.data() : nullptr, master() ? db.data() : nullptr,
                                 master() ? atomic.data() : nullptr, master() ? out.data() : nullptr, &copy, block,
                                 closed);
  };
  kernel(ctx.kaa, -1);
  if (!S.closed) {
    kernel(ctx.kbb, 1);
    kernel(ctx.kab, 0);
  }
  return ctx;
}

// Replaces the count * ns packed densities in D by their response potentials, with set j of spin s
// at s * count + j. The densities are projected on the fit basis and solved for coefficients d;
// the kernel acts on d, and a second solve turns its result into coefficients g. Coulomb and
// exchange-correlation parts then go through one integral pass.
void resp_fitted_response(const RespFockContext& ctx, const Basis* basis, const Basis* fit, Vec& D, int32_t count,
                          Vec* fitted, Vec* potential) {
  const RespSpins& S = ctx.S;
  const int64_t n = S.n, m = S.m, np = n * (n + 1) / 2;
  const int32_t I = count * S.ns;
  Vec gamma;
  if (master()) gamma.assign(static_cast<size_t>(I) * m, 0.0);
  tim_section("Coulomb-type Integrals", '-');
  ks_fit_project_density(master() ? D.data() : nullptr, master() ? gamma.data() : nullptr, basis, fit, I, ctx.four,
                         ctx.cutoff);
  tim_section("Coulomb-type Integrals", '+');
  Vec c;
  if (master()) {
    const int32_t mi = static_cast<int32_t>(m);
    // Solved in place: from here on gamma holds the fit coefficients rather than the projections.
    dft_solve_fit_metric(ctx.factor.data(), gamma.data(), gamma.data(), ctx.shift, mi, I, ctx.invert);
    // Kernel response f_s and its fit g_s; c_s = g_s + d_a + d_b.
    Vec f(static_cast<size_t>(I) * m, 0.0), fb(m);
    for (int32_t j = 0; j < count; ++j) {
      const double* xa = gamma.data() + j * m;
      const double* xb = S.closed ? xa : gamma.data() + (count + j) * m;
      double* ya = f.data() + j * m;
      // The kernel routine also writes a beta result for a closed shell; the scratch vector keeps
      // it from landing in the storage of another set.
      double* yb = S.closed ? fb.data() : f.data() + (count + j) * m;
      resp_kernel_apply(ctx.kaa.data(), ctx.kbb.data(), ctx.kab.data(), xa, xb, ya, yb, m, S.closed);
    }
    dft_solve_fit_metric(ctx.factor.data(), f.data(), f.data(), ctx.shift, mi, I, ctx.invert);
    c = f;
    for (int32_t j = 0; j < count; ++j) {
      const double* xa = gamma.data() + j * m;
      const double* xb = S.closed ? xa : gamma.data() + (count + j) * m;
      for (int32_t s = 0; s < S.ns; ++s) {
        // The Coulomb part sees the total density, so both spins are added. In a closed shell xb
        // is xa: d = 0.3 and g = -0.05 give 0.55.
        double* cs = c.data() + (static_cast<int64_t>(s) * count + j) * m;
        for (int64_t k = 0; k < m; ++k) cs[k] += xa[k] + xb[k];
      }
    }
    if (fitted != nullptr) *fitted = gamma;
    if (potential != nullptr) *potential = c;
    // D is input and output, so it is cleared only once its projection has been taken and before
    // the potentials are built into it.
    D.assign(static_cast<size_t>(I) * np, 0.0);
  }
  tim_section("Coulomb-type Integrals", '-');
  ks_coulomb_from_fit(master() ? D.data() : nullptr, master() ? c.data() : nullptr, basis, fit, I, ctx.four,
                      ctx.cutoff);
  tim_section("Coulomb-type Integrals", '+');
}

// Turns first-order occupied orbitals c1 into C_o times their response potential. In c1 and kc the
// spins of one perturbation are adjacent, whereas D groups all perturbations of one spin, hence
// the two index formulas.
void resp_response_fock(const RespFockContext& ctx, const Basis* basis, const Basis* fit, const RespOrbitals& orb,
                        const Vec& c1, Vec& kc, int32_t count) {
  const RespSpins& S = ctx.S;
  const int64_t n = S.n, np = n * (n + 1) / 2, rows = S.occupied_rows();
  const int32_t I = count * S.ns;
  // Set (j, s) at s count + j.
  Vec D;
  tim_section("Matrix Multiply", '-');
  if (master()) {
    D.assign(static_cast<size_t>(I) * np, 0.0);
    Vec full(static_cast<size_t>(n * n));
    for (int32_t j = 0; j < count; ++j)
      for (int32_t s = 0; s < S.ns; ++s) {
        const int32_t o = S.o[s];
        double* Dp = D.data() + (static_cast<int64_t>(s) * count + j) * np;
        if (o == 0) continue;
        la_multiply_blocked(orb.C[s].data(), c1.data() + (j * rows + S.row_off[s]) * n, full.data(),
                            static_cast<int32_t>(n), o, static_cast<int32_t>(n), 1, -1, -1, 1.0, 0.0);
        // Adding the transpose gives D = sum_i (c_i c1_i^T + c1_i c_i^T). The triangle holds plain
        // matrix elements, so off-diagonal ones are not doubled.
        for (int64_t a = 0; a < n; ++a)
          for (int64_t b = 0; b <= a; ++b) Dp[a * (a + 1) / 2 + b] = full[a * n + b] + full[b * n + a];
      }
  }
  tim_section("Matrix Multiply", '+');
  resp_fitted_response(ctx, basis, fit, D, count, nullptr, nullptr);
  tim_section("Matrix Multiply", '-');
  if (master()) {
    kc.assign(static_cast<size_t>(count) * rows * n, 0.0);
    Vec full(static_cast<size_t>(n * n));
    for (int32_t j = 0; j < count; ++j)
      for (int32_t s = 0; s < S.ns; ++s) {
        // By now D contains potentials, not densities.
        unpack(D.data() + (static_cast<int64_t>(s) * count + j) * np, full.data(), n);
        occupied_times(orb.C[s].data(), full.data(), kc.data() + (j * rows + S.row_off[s]) * n, S.o[s],
                       static_cast<int32_t>(n));
      }
  }
  tim_section("Matrix Multiply", '+');
}

namespace {

// x = r / (e_a - e_i) per spin block.
void precondition(double* x, const double* r, const RespOrbitals& orb, const RespSpins& S) {
  for (int32_t s = 0; s < S.ns; ++s)
    scf_divide_by_energy_gaps(x + S.off[s], r + S.off[s], orb.e[s].data(), orb.e[s].data() + S.o[s], 0.0, S.o[s],
                              S.v[s]);
}

}  // namespace

// Solves A x = -y for P right-hand sides, up to R at a time, in a growing orthonormal subspace
// shared by the batch. A is known only through apply, which is collective; Y and X hold P vectors
// of length L on the master, and X must be sized beforehand.
void resp_subspace_solve(int64_t P, int32_t R, int32_t per, double tau, int64_t L, const Vec& Y, Vec& X,
                         const RespOrbitals& orb, const RespSpins& S, const RespApply& apply) {
  for (int64_t W = 0; W < P;) {
    int64_t Z = std::min<int64_t>(R, P - W);
    // Splits the last three perturbations off into a batch of their own. For P = 30 and R = 12 the
    // batches are 12, 12, 3 and 3, so the field components do not share a subspace with nuclear
    // coordinates.
    if (Z >= 4 && W + Z == P) Z -= 3;
    if (master()) {
      std::printf(" Solving for responses %3d - %3d\n", static_cast<int>(W + 1), static_cast<int>(W + Z));
      std::fflush(stdout);
    }
    const int64_t nmax = Z * per;
    Vec basis, images, cand, bproj, Smat, y;  // master
    int32_t nsub = 0, knew = 0;
    if (master()) {
      cand.assign(Z * L, 0.0);
      // The first candidates are the right-hand sides divided by the orbital energy gaps, the
      // solution up to sign if A had only its diagonal gap part.
      for (int64_t p = 0; p < Z; ++p) precondition(cand.data() + p * L, Y.data() + (W + p) * L, orb, S);
      knew = static_cast<int32_t>(Z);
      bproj.assign(Z * nmax, 0.0);
      Smat.assign(nmax * (nmax + 1) / 2, 0.0);
      y.assign(Z * nmax, 0.0);
    }
    if (Z >= 1 && 2 * Z < nmax) {
      for (int32_t it = 0;; ++it) {
        // Orthonormalise the candidates against the basis and each other.
        Vec fresh;
        if (master()) {
          int32_t kept = 0;
          for (int32_t c = 0; c < knew; ++c) {
            double* v = cand.data() + c * L;
            const double nn = vec_dot(v, v, L);
            // Unit length makes the later norm test relative: a candidate is dropped if less than
            // about 1e-6 of its length is new. A zero vector is not scaled and is dropped by the
            // same test.
            if (nn > 0) vec_scale(v, 1.0 / std::sqrt(nn), L);
            for (int32_t k = 0; k < nsub; ++k) vec_axpy(v, basis.data() + k * L, -vec_dot(v, basis.data() + k * L, L), L);
          }
          // In order: keep a candidate of squared norm >= 1e-12, then
          // orthogonalise every later one against it.
          for (int32_t c = 0; c < knew; ++c) {
            double* v = cand.data() + c * L;
            for (int32_t k = 0; k < kept; ++k) {
              const double* u = fresh.data() + k * L;
              vec_axpy(v, u, -vec_dot(v, u, L), L);
            }
            const double nn = vec_dot(v, v, L);
            if (nn < 1e-12) continue;
            vec_scale(v, 1.0 / std::sqrt(nn), L);
            fresh.insert(fresh.end(), v, v + L);
            ++kept;
          }
          knew = kept;
        }
        // The master alone decides how many vectors survive, yet all nodes must take the same
        // branch and enter apply with the same count.
        msg_transfer(&knew, 1, 1, 0, 'b');
        // No independent direction is left, so the coefficients of the previous pass stand; on the
        // first pass they are zero, which is the answer for zero right-hand sides.
        if (knew == 0) break;
        Vec AX;
        apply(fresh, knew, AX);
        if (master()) {
          basis.insert(basis.end(), fresh.begin(), fresh.end());
          images.insert(images.end(), AX.begin(), AX.end());
          // Only entries involving the new vectors are computed. Keeping one triangle of x_i . A
          // x_k relies on A being symmetric.
          for (int32_t k = nsub; k < nsub + knew; ++k) {
            const double* xk = basis.data() + k * L;
            for (int64_t p = 0; p < Z; ++p) bproj[p * nmax + k] = vec_dot(xk, Y.data() + (W + p) * L, L);
            const double* ak = images.data() + k * L;
            for (int32_t i = 0; i <= k; ++i) Smat[static_cast<int64_t>(k) * (k + 1) / 2 + i] = vec_dot(basis.data() + i * L, ak, L);
          }
          nsub += knew;
          // Subspace solution by the pseudo-inverse of the subspace matrix.
          Vec A(static_cast<size_t>(nsub) * (nsub + 1) / 2), V(static_cast<size_t>(nsub) * nsub), e(nsub);
          for (int32_t k = 0; k < nsub; ++k)
            for (int32_t i = 0; i <= k; ++i)
              A[static_cast<int64_t>(k) * (k + 1) / 2 + i] = Smat[static_cast<int64_t>(k) * (k + 1) / 2 + i];
          la_jacobi_eigen(A.data(), V.data(), e.data(), nsub, 0);
          std::fill(y.begin(), y.end(), 0.0);
          for (int32_t l = 0; l < nsub; ++l) {
            // Written as a negated comparison so that a NaN eigenvalue is skipped along with small
            // and negative ones.
            if (!(e[l] >= 1e-10)) continue;
            const double* v = V.data() + static_cast<int64_t>(l) * nsub;
            // The minus sign belongs to A x = -y: with one basis vector, a projection of 0.2 and
            // an eigenvalue of 0.5, the coefficient is -0.4 and the residual along that vector is
            // 0.2 - 0.5*0.4 = 0.
            for (int64_t p = 0; p < Z; ++p) vec_axpy(y.data() + p * nmax, v, -vec_dot(bproj.data() + p * nmax, v, nsub) / e[l], nsub);
          }
          // Residuals and the next candidates.
          cand.assign(Z * L, 0.0);
          Vec r(L);
          double rmax = 0;
          knew = 0;
          for (int64_t p = 0; p < Z; ++p) {
            vec_copy(r.data(), Y.data() + (W + p) * L, L);
            // The stored images give the residual y + A x without another call to apply.
            for (int32_t k = 0; k < nsub; ++k) vec_axpy(r.data(), images.data() + k * L, y[p * nmax + k], L);
            const double rho = std::sqrt(vec_dot(r.data(), r.data(), L));
            rmax = std::max(rmax, rho);
            // Only perturbations still at or above tau ask for a new direction, and their
            // candidates are packed to the front of cand. The solved ones still gain from the
            // growing subspace.
            if (rho >= tau) precondition(cand.data() + (knew++) * L, r.data(), orb, S);
          }
          std::printf(" iter = %2d  N = %3d  rmax = %10.8lf\n", it, nsub, rmax);
          if (knew == 0) std::printf(" converged!\n");
          else if (nsub + knew + Z >= nmax) std::printf(" no convergence...\n");
          std::fflush(stdout);
        }
        msg_transfer(&knew, 1, 1, 0, 'b');
        msg_transfer(&nsub, 1, 1, 0, 'b');
        // Room for a further Z vectors is kept in reserve. With Z = 12 and nmax = 120, nsub = 90
        // and knew = 12 continue (114), but nsub = 100 stops (124).
        if (!(knew >= 1 && nsub + knew + Z < nmax)) break;
      }
    }
    if (master())
      for (int64_t p = 0; p < Z; ++p) {
        double* u = X.data() + (W + p) * L;
        vec_fill(u, 0.0, L);
        // Combines the basis with the latest coefficients, also when the loop ended at the size
        // limit; the previous contents of X are overwritten.
        for (int32_t k = 0; k < nsub; ++k) vec_axpy(u, basis.data() + k * L, y[p * nmax + k], L);
      }
    W += Z;
  }
}

}  // namespace kelvane
