// One second-order step for the v functions in four variants, its self-check
// and the Z-vector solvers. Dense m x m work throughout (m = No + Nv is the
// size of a molecule's function set).
#include "nddo/second_order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/dense_blocks.h"
#include "nddo/fock_kernels.h"
#include "runtime/runtime.h"
#include "scf/denominators.h"

namespace kelvane {

namespace {

// Forms spin Fock matrices from the SCF orbitals, makes each orbital class canonical, divides
// couplings by orbital gaps to get amplitudes and energies, and turns the amplitudes into density
// corrections and derivatives. The public entry points pack their arguments into Input and Output
// and hand over to second_order, which branches on the Variant. It builds the two-electron
// matrices twice with spin_two_electron, first from the SCF densities and then from the density
// corrections, so the corrections must be complete before the response terms. The checker reruns
// the kFull variant with single elements of H, T and C displaced.
enum class Variant { kFull, kVOnly, kFixed, kReference };

using nddo_dense::at;
using nddo_dense::spin_two_electron;
using nddo_dense::tri;
// mul(A, B, C, m, k, n, ca, cb, cc, alpha, beta) forms C = alpha op(A) op(B) + beta C with op(A) m
// x k and op(B) k x n. Code -1 is plain dense, 1 transposed, 0 a packed triangle. Because orbitals
// are rows, passing a smaller row count selects the leading orbitals without copying.
constexpr auto mul = nddo_dense::multiply;

void dense_from_packed(double* D, const double* P, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) D[static_cast<int64_t>(i) * n + j] = P[at(i, j)];
}

// Averages the two triangles, so a small asymmetry of a dense product is shared: 0.30 and 0.32 are
// stored as 0.31.
void packed_from_dense(double* P, const double* D, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      P[tri(i) + j] = 0.5 * (D[static_cast<int64_t>(i) * n + j] + D[static_cast<int64_t>(j) * n + i]);
}

// out = T A T^T (A packed or dense by code, T m x m dense).
void sandwich_dense(double* out, const double* T, const double* A, int32_t code, int32_t m) {
  std::vector<double> W(static_cast<int64_t>(m) * m);
  mul(T, A, W.data(), m, m, m, -1, code, -1, 1.0, 0.0);
  mul(W.data(), T, out, m, m, m, -1, 1, -1, 1.0, 0.0);
}

// Diagonalises rows [r0, r1) of the orbital matrix E (m columns) under the
// dense operator O and rotates them into its eigenvectors; eigenvalues in e.
void canonicalise(double* E, const double* O, double* e, int32_t r0, int32_t r1, int32_t m) {
  const int32_t k = r1 - r0;
  // An empty class leaves e unwritten, so the caller's zero-initialised entry stays.
  if (k < 1) return;
  double* rows = E + static_cast<int64_t>(r0) * m;
  std::vector<double> W(static_cast<int64_t>(k) * m), M(tri(k)), V(static_cast<int64_t>(k) * k);
  mul(rows, O, W.data(), k, m, m, -1, -1, -1, 1.0, 0.0);
  // M = rows O rows^T is symmetric, hence the packed result. The eigenvalues are used by
  // second_order as ascending: the last closed one is the top, the first virtual one the bottom.
  mul(W.data(), rows, M.data(), k, m, k, -1, 1, 0, 1.0, 0.0);
  la_jacobi_eigen(M.data(), V.data(), e, k, 0);
  // The rows of V are the eigenvectors, so the orbitals stay rows and span the same space. The
  // product goes to W first because it still reads the old rows.
  mul(V.data(), rows, W.data(), k, k, m, -1, -1, -1, 1.0, 0.0);
  vec_copy(rows, W.data(), static_cast<int64_t>(k) * m);
}

// Borrowed pointers only. P is set for kFixed alone and D0 for kReference alone, while T is null
// for kReference; df matters only with kReference. count may be null.
struct Input {
  Variant v;
  const double *H, *R, *P, *T, *C, *D0;
  int32_t Na, Nb, No, Nv, df, print;
  int32_t* count;
};

// D2 is null unless the variant has a fixed operator, and Y is null for kReference. E is added to;
// the other results are overwritten.
struct Output {
  double *Da, *Db, *D2, *Y, *Z, *E;
};

// Adds sym(block) at rows r, columns c of the dense symmetric D (k1 x k2
// block, element (i, a) at i k2 + a), scaled.
void put_block(double* D, const double* B, int32_t r, int32_t c, int32_t k1, int32_t k2, double s, int32_t m) {
  for (int32_t i = 0; i < k1; ++i)
    for (int32_t a = 0; a < k2; ++a) {
      const double x = s * B[static_cast<int64_t>(i) * k2 + a];
      // Both mirror elements are written, so the row and column ranges must be disjoint; a shared
      // diagonal element would be added twice.
      D[static_cast<int64_t>(r + i) * m + c + a] += x;
      D[static_cast<int64_t>(c + a) * m + r + i] += x;
    }
}
// D[r.., r..] += s X X^T (X k1 x k2) or s X^T X (transpose).
void put_product(double* D, const double* X, int32_t r, int32_t k1, int32_t k2, bool transpose, double s, int32_t m) {
  const int32_t k = transpose ? k2 : k1;
  // With no orbitals to write to or none to sum over, the contribution is zero and D stays as it
  // is.
  if (k < 1 || (transpose ? k1 : k2) < 1) return;
  std::vector<double> W(static_cast<int64_t>(k) * k);
  if (transpose)
    mul(X, X, W.data(), k2, k1, k2, 1, -1, -1, s, 0.0);
  else
    mul(X, X, W.data(), k1, k2, k1, -1, 1, -1, s, 0.0);
  for (int32_t i = 0; i < k; ++i)
    for (int32_t j = 0; j < k; ++j) D[static_cast<int64_t>(r + i) * m + r + j] += W[static_cast<int64_t>(i) * k + j];
}

// Expects orthonormal rows in C, since the derivative formula for Z uses C C^T = 1. W is scratch
// shared by the lambdas, so nothing in it survives a call to one of them.
void second_order(const Input& in, const Output& out) {
  const int32_t No = in.No, m = in.No + in.Nv, Na = in.Na, Nb = in.Nb;
  const bool full = in.v == Variant::kFull, reference = in.v == Variant::kReference;
  const bool fixed_op = in.v == Variant::kFixed || reference;
  // First virtual row. With No = 4, Nv = 3, Na = 2, Nb = 1, kFull starts at row 2 and has 5
  // virtuals; the other variants start at row 4 with 3, and rows 2 and 3 take no part in the step.
  const int32_t v0 = full ? Na : No, nc = Nb, nop = Na - Nb, nv = m - v0;
  const int64_t mm = static_cast<int64_t>(m) * m, pm = tri(m);
  // SCF densities over m: orthonormal rows U = C T_o (No x m), or [C 0].
  std::vector<double> U(static_cast<int64_t>(No) * m, 0.0), Ea(mm, 0.0);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j) Ea[static_cast<int64_t>(i) * m + j] = in.C[static_cast<int64_t>(i) * No + j];
  // Each added function starts as its own orbital, so Ea is the block-diagonal matrix of C and a
  // unit matrix.
  for (int32_t i = No; i < m; ++i) Ea[static_cast<int64_t>(i) * m + i] = 1.0;
  if (reference)
    for (int32_t i = 0; i < No; ++i) vec_copy(U.data() + static_cast<int64_t>(i) * m, Ea.data() + static_cast<int64_t>(i) * m, m);
  else
    mul(in.C, in.T, U.data(), No, No, m, -1, -1, -1, 1.0, 0.0);
  std::vector<double> Sa(pm), Sb(pm), Ga(pm), Gb(pm), Fa(pm), Fb(pm);
  // Only the first Na rows of U enter, then the first Nb for beta, so the open rows count in alpha
  // alone.
  mul(U.data(), U.data(), Sa.data(), m, Na, m, 1, -1, 0, 1.0, 0.0);
  mul(U.data(), U.data(), Sb.data(), m, Nb, m, 1, -1, 0, 1.0, 0.0);
  if (reference) {
    // D0 is the reference of one spin and is therefore taken off each spin density once.
    vec_axpy(Sa.data(), in.D0, -1.0, pm);
    vec_axpy(Sb.data(), in.D0, -1.0, pm);
  }
  spin_two_electron(Ga.data(), Gb.data(), Sa.data(), Sb.data(), in.R, m, reference && in.df != 0);
  vec_copy(Fa.data(), in.H, pm);
  vec_axpy(Fa.data(), Ga.data(), 1.0, pm);
  vec_copy(Fb.data(), in.H, pm);
  vec_axpy(Fb.data(), Gb.data(), 1.0, pm);
  // Operators in the orthonormal basis.
  std::vector<double> Fpa(mm), Fpb(mm), Favg(mm), Op;
  if (reference) {
    dense_from_packed(Fpa.data(), Fa.data(), m);
    dense_from_packed(Fpb.data(), Fb.data(), m);
  } else {
    sandwich_dense(Fpa.data(), in.T, Fa.data(), 0, m);
    sandwich_dense(Fpb.data(), in.T, Fb.data(), 0, m);
  }
  // Closed and virtual orbitals are shared by both spins, so their couplings and, without a fixed
  // operator, their energies come from the mean of the two Fock matrices.
  for (int64_t k = 0; k < mm; ++k) Favg[k] = 0.5 * (Fpa[k] + Fpb[k]);
  // With a fixed operator only the denominators change; the couplings still come from the Fock
  // matrices. The second-order density then belongs to Op and is kept apart from Da and Db.
  if (fixed_op) {
    Op.resize(mm);
    if (reference)
      dense_from_packed(Op.data(), in.H, m);
    else
      sandwich_dense(Op.data(), in.T, in.P, 0, m);
  }
  // Canonical blocks.
  std::vector<double> ec(std::max(nc, 1)), eoa(std::max(nop, 1)), eob(std::max(nop, 1)), ev(std::max(nv, 1));
  canonicalise(Ea.data(), fixed_op ? Op.data() : Favg.data(), ec.data(), 0, Nb, m);
  canonicalise(Ea.data(), fixed_op ? Op.data() : Favg.data(), ev.data(), v0, m, m);
  // Copied after the closed and virtual rotations and before the open one, so Ea and Eb differ at
  // most in their open rows. An earlier copy would give beta other closed and virtual orbitals
  // than the amplitudes refer to.
  std::vector<double> Eb(Ea);
  // The open orbitals are occupied in alpha and empty in beta. kFull therefore needs two sets:
  // alpha ones as the source of open-virtual steps, beta ones as the target of closed-open steps.
  canonicalise(Ea.data(), fixed_op ? Op.data() : Fpa.data(), eoa.data(), Nb, Na, m);
  if (full)
    canonicalise(Eb.data(), Fpb.data(), eob.data(), Nb, Na, m);
  else
    Eb = Ea;
  const double ec_top = nc > 0 ? ec[nc - 1] : 0.0, ev_low = nv > 0 ? ev[0] : 0.0;
  if (in.print != 0) {
    std::printf(" eo=%11.8lf\n", ec_top);
    if (full) {
      if (Na != Nb) {
        std::printf(" eb=%11.8lf\n", eob[0]);
        std::printf(" ea=%11.8lf\n", eoa[nop - 1]);
      }
      std::printf(" ev=%11.8lf\n", ev_low);
    } else {
      if (Na != Nb) std::printf(" es=%11.8lf\n", eoa[nop - 1]);
      std::printf(" ev=%11.8lf %11.8lf\n", ev_low, nv > 0 ? ev[nv - 1] : 0.0);
    }
  }
  // Equal energies count as out of order too, because their gap is zero. Pairs with an empty class
  // are skipped, and the flag does not stop the step.
  if (in.count != nullptr) {
    bool inverted;
    if (full)
      inverted = (nc > 0 && nv > 0 && ec_top >= ev_low) || (nc > 0 && nop > 0 && ec_top >= eob[0]) ||
                 (nv > 0 && nop > 0 && eoa[nop - 1] >= ev_low);
    else
      inverted = (nc > 0 && in.Nv > 0 && ec_top >= ev_low) || (nop > 0 && in.Nv > 0 && ev_low <= eoa[nop - 1]);
    if (inverted) *in.count += 2;
  }
  // Couplings and amplitudes.
  std::vector<double> Mavg(mm), Ma(mm), Mb(mm), W(mm);
  // Gives M = E F E^T, the operator between orbitals; the blocks between different classes are the
  // couplings.
  const auto orbital_matrix = [&](double* M, const double* E, const double* F) {
    mul(E, F, W.data(), m, m, m, -1, -1, -1, 1.0, 0.0);
    mul(W.data(), E, M, m, m, m, -1, 1, -1, 1.0, 0.0);
  };
  orbital_matrix(Mavg.data(), Ea.data(), Favg.data());
  orbital_matrix(Ma.data(), Ea.data(), Fpa.data());
  if (full) orbital_matrix(Mb.data(), Eb.data(), Fpb.data());
  std::vector<double> f(std::max<int64_t>(1, static_cast<int64_t>(nc) * nv)), t(f.size());
  std::vector<double> fq(std::max<int64_t>(1, static_cast<int64_t>(nop) * nv)), q(fq.size());
  std::vector<double> fo(std::max<int64_t>(1, static_cast<int64_t>(nc) * nop)), o(fo.size(), 0.0);
  for (int32_t i = 0; i < nc; ++i)
    for (int32_t a = 0; a < nv; ++a) f[static_cast<int64_t>(i) * nv + a] = Mavg[static_cast<int64_t>(v0 + a) * m + i];
  for (int32_t i = 0; i < nop; ++i)
    for (int32_t a = 0; a < nv; ++a)
      fq[static_cast<int64_t>(i) * nv + a] = Ma[static_cast<int64_t>(v0 + a) * m + Nb + i];
  // Amplitudes are minus coupling over gap. A coupling of 0.1 over a gap of 0.5 gives -0.2; a
  // closed-virtual pair then adds 2 x 0.1 x (-0.2) = -0.04 to the energy, an open-virtual pair
  // -0.02.
  scf_divide_by_energy_gaps(t.data(), f.data(), ec.data(), ev.data(), 0.0, nc, nv);
  scf_divide_by_energy_gaps(q.data(), fq.data(), eoa.data(), ev.data(), 0.0, nop, nv);
  vec_scale(t.data(), -1.0, static_cast<int64_t>(nc) * nv);
  vec_scale(q.data(), -1.0, static_cast<int64_t>(nop) * nv);
  // The factor 2 counts both spins of a closed orbital; an open orbital holds one alpha electron,
  // so Evs has none.
  const double Evo = 2.0 * vec_dot(f.data(), t.data(), static_cast<int64_t>(nc) * nv);
  const double Evs = vec_dot(fq.data(), q.data(), static_cast<int64_t>(nop) * nv);
  double Eso = 0.0;
  if (full) {
    // Only a beta electron can move from a closed to an open orbital, hence the beta matrix Mb. In
    // the other variants o and Eso stay zero.
    for (int32_t i = 0; i < nc; ++i)
      for (int32_t a = 0; a < nop; ++a) fo[static_cast<int64_t>(i) * nop + a] = Mb[static_cast<int64_t>(Nb + a) * m + i];
    scf_divide_by_energy_gaps(o.data(), fo.data(), ec.data(), eob.data(), 0.0, nc, nop);
    vec_scale(o.data(), -1.0, static_cast<int64_t>(nc) * nop);
    Eso = vec_dot(fo.data(), o.data(), static_cast<int64_t>(nc) * nop);
  }
  *out.E += Eso + Evo + Evs;
  if (in.print != 0) {
    if (full) std::printf(" Eso=%16.10lf\n", Eso);
    std::printf(" Evo=%16.10lf\n", Evo);
    std::printf(" Evs=%16.10lf\n", Evs);
    std::printf(" E  =%16.10lf\n", *out.E);
    std::fflush(stdout);
  }
  // Density corrections in the canonical orbitals (dense symmetric).
  std::vector<double> Xa(mm, 0.0), Xb(mm, 0.0), X2(fixed_op ? mm : 0, 0.0);
  // The first-order parts couple occupied and virtual rows; the open-virtual block goes to alpha
  // only.
  put_block(Xa.data(), t.data(), 0, v0, nc, nv, 1.0, m);
  put_block(Xa.data(), q.data(), Nb, v0, nop, nv, 1.0, m);
  put_block(Xb.data(), t.data(), 0, v0, nc, nv, 1.0, m);
  if (in.v == Variant::kFull || in.v == Variant::kVOnly) {
    for (double* X : {Xa.data(), Xb.data()}) {
      // Second-order parts: occupied blocks lose and virtual blocks gain. Each block is charged to
      // the Fock matrix that set its energies, so that Da + Db is the derivative of the energy
      // with respect to H.
      put_product(X, t.data(), 0, nc, nv, false, -1.0, m);
      put_product(X, t.data(), v0, nc, nv, true, 1.0, m);
      // Virtual energies come from the averaged Fock matrix, so each spin gets half, while the
      // open loss is all alpha. For a squared norm of q of 0.04, alpha changes by 0.02 - 0.04 =
      // -0.02 and beta by +0.02: only the sum over the spins keeps the electron count.
      put_product(X, q.data(), v0, nop, nv, true, 0.5, m);
    }
    put_product(Xa.data(), q.data(), Nb, nop, nv, false, -1.0, m);
    if (full) {
      put_block(Xb.data(), o.data(), 0, Nb, nc, nop, 1.0, m);
      // The closed energies are averaged as well, so the closed loss is split between the spins;
      // the open gain is all beta because eob comes from the beta Fock matrix.
      put_product(Xa.data(), o.data(), 0, nc, nop, false, -0.5, m);
      put_product(Xb.data(), o.data(), 0, nc, nop, false, -0.5, m);
      put_product(Xb.data(), o.data(), Nb, nc, nop, true, 1.0, m);
    }
  } else {
    // Here the denominators depend on Op alone, so both spins are summed in one matrix: weight 2
    // for closed-virtual amplitudes, 1 for open-virtual ones.
    put_product(X2.data(), t.data(), v0, nc, nv, true, 2.0, m);
    put_product(X2.data(), q.data(), v0, nop, nv, true, 1.0, m);
    put_product(X2.data(), t.data(), 0, nc, nv, false, -2.0, m);
    put_product(X2.data(), q.data(), Nb, nop, nv, false, -1.0, m);
  }
  // To the orthonormal basis (D' = E^T X E), then the atomic basis.
  std::vector<double> Dpa(mm), Dpb(mm), Dp2(fixed_op ? mm : 0), Fd(mm);
  // Back-transformation removes the dependence on the rotation inside a class, so the results
  // below can be combined with the C that was passed in instead of the canonical rows.
  const auto to_orthonormal = [&](double* Dp, const double* X, const double* E) {
    mul(X, E, W.data(), m, m, m, -1, -1, -1, 1.0, 0.0);
    mul(E, W.data(), Dp, m, m, m, 1, -1, -1, 1.0, 0.0);
  };
  to_orthonormal(Dpa.data(), Xa.data(), Ea.data());
  to_orthonormal(Dpb.data(), Xb.data(), Eb.data());
  if (fixed_op) to_orthonormal(Dp2.data(), X2.data(), Ea.data());
  const auto to_output = [&](double* D, const double* Dp) {
    if (reference) {
      packed_from_dense(D, Dp, m);
    } else {
      mul(Dp, in.T, W.data(), m, m, m, -1, -1, -1, 1.0, 0.0);
      mul(in.T, W.data(), D, m, m, m, 1, -1, 0, 1.0, 0.0);
    }
  };
  to_output(out.Da, Dpa.data());
  to_output(out.Db, Dpb.data());
  if (fixed_op) to_output(out.D2, Dp2.data());
  // Z = 2 C (D' F')_oo summed; Y = 2 D' T F summed (non-orthogonal).
  std::vector<double> Zm(mm, 0.0);
  // This is the explicit dependence of the couplings and gaps on the orbitals, with the Fock
  // matrices held fixed; their change with the density is added at the end. Only the o block is
  // kept, as the v rows are fixed unit vectors.
  mul(Dpa.data(), Fpa.data(), Zm.data(), m, m, m, -1, -1, -1, 2.0, 0.0);
  mul(Dpb.data(), Fpb.data(), Zm.data(), m, m, m, -1, -1, -1, 2.0, 1.0);
  if (fixed_op) mul(Dp2.data(), Op.data(), Zm.data(), m, m, m, -1, -1, -1, 2.0, 1.0);
  // Leading No x No block of Zm into W (No x No), then Z = C W.
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j) W[static_cast<int64_t>(i) * No + j] = Zm[static_cast<int64_t>(i) * m + j];
  mul(in.C, W.data(), out.Z, No, No, No, -1, -1, -1, 1.0, 0.0);
  if (!reference) {
    std::vector<double> TF(mm);
    // Derivative of tr(D' T F T^T) with respect to T. The first call has beta 0 and overwrites Y,
    // so it must come before the two that add.
    const auto add_y = [&](const double* Dp, const double* Fpacked, double beta) {
      mul(in.T, Fpacked, TF.data(), m, m, m, -1, 0, -1, 1.0, 0.0);
      mul(Dp, TF.data(), out.Y, m, m, m, -1, -1, -1, 2.0, beta);
    };
    add_y(Dpa.data(), Fa.data(), 0.0);
    add_y(Dpb.data(), Fb.data(), 1.0);
    if (fixed_op) add_y(Dp2.data(), in.P, 1.0);
  }
  // Response of the SCF densities through the Fock matrices.
  spin_two_electron(Ga.data(), Gb.data(), out.Da, out.Db, in.R, m, reference && in.df != 0);
  // The two-electron map is symmetric, so the matrices of Da and Db contracted with a change of
  // the SCF densities give the energy change. Each spin acts through its own occupied rows. D2 has
  // no part here because its operator does not depend on the SCF densities.
  for (int32_t s = 0; s < 2; ++s) {
    const int32_t Ns = s == 0 ? Na : Nb;
    if (Ns < 1) continue;
    dense_from_packed(Fd.data(), s == 0 ? Ga.data() : Gb.data(), m);
    if (reference) {
      // Z rows 0..Ns-1 += 2 C_s G_oo.
      std::vector<double> Goo(static_cast<int64_t>(No) * No);
      for (int32_t i = 0; i < No; ++i)
        for (int32_t j = 0; j < No; ++j) Goo[static_cast<int64_t>(i) * No + j] = Fd[static_cast<int64_t>(i) * m + j];
      mul(in.C, Goo.data(), out.Z, Ns, No, No, -1, -1, -1, 2.0, 1.0);
      continue;
    }
    // UG = U_s G (Ns x m) with U = C T_o.
    std::vector<double> UG(static_cast<int64_t>(Ns) * m), CC(static_cast<int64_t>(No) * No);
    // The density is U_s^T U_s, so its derivative with respect to U_s is 2 U_s G. As U = C T_o,
    // the chain rule passes this one product on to both Y and Z.
    mul(U.data(), Fd.data(), UG.data(), Ns, m, m, -1, -1, -1, 1.0, 0.0);
    // Y rows 0..No-1 += 2 C_s^T (C_s T_o G).
    mul(in.C, UG.data(), out.Y, No, Ns, m, 1, -1, -1, 2.0, 1.0);
    // Z rows 0..Ns-1 += 2 (C_s T_o G) T_o^T.
    mul(UG.data(), in.T, out.Z, Ns, m, No, -1, 1, -1, 2.0, 1.0);
  }
}

}  // namespace

void nddo_second_order_full(const double* H, const double* R, const double* T, const double* C, double* Da,
                            double* Db, double* Y, double* Z, double* E, int32_t* count, int32_t Na, int32_t Nb,
                            int32_t No, int32_t Nv, int32_t print) {
  second_order({Variant::kFull, H, R, nullptr, T, C, nullptr, Na, Nb, No, Nv, 0, print, count},
               {Da, Db, nullptr, Y, Z, E});
}

void nddo_second_order_full_basic(const double* H, const double* R, const double* T, const double* C, double* Da,
                                  double* Db, double* Y, double* Z, double* E, int32_t Na, int32_t Nb, int32_t No,
                                  int32_t Nv, int32_t print) {
  // Without a counter, so repeated evaluations such as those of the self-check leave the caller's
  // count alone.
  nddo_second_order_full(H, R, T, C, Da, Db, Y, Z, E, nullptr, Na, Nb, No, Nv, print);
}

void nddo_second_order_v_only(const double* H, const double* R, const double* T, const double* C, double* Da,
                              double* Db, double* Y, double* Z, double* E, int32_t* count, int32_t Na, int32_t Nb,
                              int32_t No, int32_t Nv, int32_t print) {
  second_order({Variant::kVOnly, H, R, nullptr, T, C, nullptr, Na, Nb, No, Nv, 0, print, count},
               {Da, Db, nullptr, Y, Z, E});
}

void nddo_second_order_fixed_operator(const double* H, const double* R, const double* P, const double* T,
                                      const double* C, double* Da, double* Db, double* D2, double* Y, double* Z,
                                      double* E, int32_t* count, int32_t Na, int32_t Nb, int32_t No, int32_t Nv,
                                      int32_t print) {
  second_order({Variant::kFixed, H, R, P, T, C, nullptr, Na, Nb, No, Nv, 0, print, count}, {Da, Db, D2, Y, Z, E});
}

void nddo_second_order_reference(const double* R, const double* H, const double* D0, const double* C, double* Da,
                                 double* Db, double* D2, double* Z, double* E, int32_t* count, int32_t Na, int32_t Nb,
                                 int32_t No, int32_t Nv, int32_t df, int32_t print) {
  second_order({Variant::kReference, H, R, nullptr, nullptr, C, D0, Na, Nb, No, Nv, df, print, count},
               {Da, Db, D2, nullptr, Z, E});
}

// Costs two full steps per element: with No = 1 and Nv = 1 there are 3 + 4 + 1 = 8 derivatives and
// 16 energies. It works on copies of H, T and C and keeps R fixed.
void nddo_check_second_order_full(const double* H, const double* R, const double* T, const double* C, int32_t Na,
                                  int32_t Nb, int32_t No, int32_t Nv) {
  const int32_t m = No + Nv;
  const int64_t pm = tri(m), mm = static_cast<int64_t>(m) * m, oo = static_cast<int64_t>(No) * No;
  std::vector<double> Da(pm), Db(pm), Y(mm), Z(oo), h(H, H + pm), t(T, T + mm), c(C, C + oo);
  std::vector<double> da(pm), db(pm), y(mm), z(oo);
  double E = 0.0;
  nddo_second_order_full_basic(H, R, T, C, Da.data(), Db.data(), Y.data(), Z.data(), &E, Na, Nb, No, Nv, 0);
  // Starts from zero because the step adds to E. The derivatives go to the lower-case arrays,
  // leaving the analytic ones intact for the comparison.
  const auto energy = [&]() {
    double e = 0.0;
    nddo_second_order_full_basic(h.data(), R, t.data(), c.data(), da.data(), db.data(), y.data(), z.data(), &e, Na,
                                 Nb, No, Nv, 0);
    return e;
  };
  // Displaces one element in place and restores the saved value itself, so no rounding error
  // builds up over the loop.
  const auto central = [&](double* x, double step) {
    const double x0 = *x;
    *x = x0 + step;
    const double ep = energy();
    *x = x0 - step;
    const double em = energy();
    *x = x0;
    return (ep - em) / (2.0 * step);
  };
  // Prints the numerical matrix, its difference from the analytic one and the largest deviation.
  // The layout is passed as 0 for a packed triangle and as minus the column count for a dense
  // matrix.
  const auto report = [&](const char* name, const std::vector<double>& num, const std::vector<double>& ana,
                          int32_t rows, int32_t layout) {
    std::vector<double> diff(num.size());
    double worst = 0.0;
    for (size_t k = 0; k < num.size(); ++k) {
      diff[k] = num[k] - ana[k];
      worst = std::max(worst, std::fabs(diff[k]));
    }
    std::printf("%s(num):\n", name);
    vec_print_matrix(num.data(), rows, layout, 0);
    std::printf("%s(diff):\n", name);
    vec_print_matrix(diff.data(), rows, layout, 0);
    std::printf("max=%12.10lf:\n", worst);
    std::fflush(stdout);
  };
  std::vector<double> num(pm), dt(pm);
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const int64_t k = tri(i) + j;
      // An off-diagonal packed element stands for H_ij and H_ji together, so its derivative is
      // twice the density element: 0.6 is halved to 0.3.
      num[k] = central(&h[k], 1e-5) * (i == j ? 1.0 : 0.5);
      dt[k] = Da[k] + Db[k];
    }
  report("D", num, dt, m, 0);
  // Steps of 1e-5 for T and C: with diffuse v functions the truncation error
  // of 1e-4 steps reaches a few 1e-6.
  std::vector<double> ny(mm);
  for (int64_t k = 0; k < mm; ++k) ny[k] = central(&t[k], 1e-5);
  report("Y", ny, Y, m, -m);
  std::vector<double> nz(oo);
  for (int64_t k = 0; k < oo; ++k) nz[k] = central(&c[k], 1e-5);
  report("Z", nz, Z, No, -No);
}

namespace nddo_dense {

void multiply(const double* A, const double* B, double* C, int32_t m, int32_t k, int32_t n, int32_t ca, int32_t cb,
              int32_t cc, double alpha, double beta) {
  // Empty classes reach this point with zero sizes, so they are settled before the library call.
  if (m < 1 || n < 1) return;
  if (k < 1) {
    // A sum over nothing is zero, so with beta 0 the output is cleared, in packed length when cc
    // is 0. With Nb = 0, for example, this gives a zero beta density. With beta 1 the output stays
    // as it is.
    if (beta == 0.0) vec_fill(C, 0.0, cc == 0 ? tri(m) : static_cast<int64_t>(m) * n);
    return;
  }
  la_multiply_blocked(A, B, C, m, k, n, ca, cb, cc, alpha, beta);
}

// Writes Coulomb plus exchange for each spin, or Coulomb alone for both. The result is linear in
// the densities, so the same routine serves SCF densities, deformation densities and density
// corrections.
void spin_two_electron(double* Ga, double* Gb, const double* Da, const double* Db, const double* R, int32_t n,
                       bool coulomb_only) {
  const int64_t p = tri(n);
  std::vector<double> J(p);
  if (coulomb_only) {
    // In this branch J holds the total density, not a Coulomb matrix; both spins feel the same
    // Coulomb field, so one build is copied.
    for (int64_t k = 0; k < p; ++k) J[k] = Da[k] + Db[k];
    nddo_coulomb_matrix(Ga, J.data(), R, n);
    vec_copy(Gb, Ga, p);
    return;
  }
  // Ga and Gb first receive the exchange parts of their own spins; the common Coulomb part is then
  // added to each.
  nddo_coulomb_exchange_matrices(J.data(), Ga, Gb, Da, Db, R, n);
  vec_axpy(Ga, J.data(), 1.0, p);
  vec_axpy(Gb, J.data(), 1.0, p);
}

}  // namespace nddo_dense

}  // namespace kelvane
