// The virtual-space rotation kernels (header comment of virtual_rotation.h).
// Row blocks of the orbital records are row-major: V (nv x N) holds v_a as
// row a, U (nu x N) u_j as row j, so products like Z U^T give u_j . Z_a.
#include "correlation/virtual_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "correlation/doubles_records.h"
#include "correlation/products.h"
#include "correlation/solvers.h"
#include "linalg/eigen.h"
#include "linalg/ortho.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using namespace doubles_detail;

constexpr int32_t kSubspace = 32;  // Hessian products of one step at most
// Handed to the subspace solver by address in both of its calls, so the first and the later
// solutions work with the same radius.
constexpr double kTrustRadius = 0.5;
constexpr double kSmallestDensity = 1e-8;

// Length of a packed lower triangle of order n and also the start of its row n: element (i, j)
// with i >= j sits at packed(i) + j, so (3, 1) is at 7.
int64_t packed(int64_t n) { return n * (n + 1) / 2; }

// The kept-virtual block D_ab (nv x nv) of the packed orbital density, whose
// rows below nocc + nv are read (master).
void read_kept_density(const char* density, int32_t nocc, int32_t nv, double* Dvv, double* rows) {
  // The triangle is stored row by row, so its first packed(nocc + nv) doubles hold all rows
  // needed. With nocc = 2 and nv = 2 that is 10 doubles, and D_10 comes from packed(3) + 2 = 8.
  rec_read(density, 0, rows, 8 * packed(nocc + nv));
  for (int32_t a = 0; a < nv; ++a)
    for (int32_t b = 0; b <= a; ++b)
      Dvv[int64_t{a} * nv + b] = Dvv[int64_t{b} * nv + a] = rows[packed(nocc + a) + nocc + b];
}

// Z = Y + 2 D (X F) for the nv rows X (F full, symmetric); work nv x N.
void z_rows(const double* Y, const double* X, const double* D, const double* F, double* Z, double* work, int32_t nv,
            int32_t N) {
  // Z starts as a copy of Y because the second product adds to it (last factor 1.0). work receives
  // X F in between and must overlap neither X nor Z.
  std::copy(Y, Y + int64_t{nv} * N, Z);
  corr_multiply(X, F, work, nv, N, N, -1, -1, 1.0, 0.0);
  corr_multiply(D, work, Z, nv, nv, N, -1, -1, 2.0, 1.0);
}

void read_fock(const char* fock, double* F, double* tri, int32_t N) {
  rec_read(fock, 0, tri, 8 * packed(N));
  corr_unpack(tri, F, N);
}

// The master's arrays of the gradient and the Hessian products: F, the v
// and u rows, D_vv and Z_a = Y_a + 2 sum_b D_ab F v_b, with a work row block.
struct KeptRows {
  // The pointers belong to the Work they were taken from and end with it. After read_kept_rows the
  // work block is free again, so the Hessian product uses it for its own z_rows call.
  double *F, *V, *U, *D, *Z, *work;
};
// Has to match the takes of read_kept_rows one for one: F, the packed Fock triangle, four nv x N
// blocks (Y, V, Z, work), the u rows, D and the packed density rows. An array added there needs
// its size added here.
int64_t kept_rows_doubles(int32_t nocc, int32_t nv, int32_t N) {
  const int64_t vN = int64_t{nv} * N;
  return int64_t{N} * N + packed(N) + 4 * vN + int64_t{N - nocc - nv} * N + int64_t{nv} * nv + packed(nocc + nv);
}
KeptRows read_kept_rows(Work& w, const char* lagrangian, const char* orbitals, const char* density, const char* fock,
                        int32_t nocc, int32_t nv, int32_t N) {
  const int64_t vN = int64_t{nv} * N;
  KeptRows k;
  k.F = w.take(int64_t{N} * N);
  double* tri = w.take(packed(N));
  double* Y = w.take(vN);
  k.V = w.take(vN);
  k.Z = w.take(vN);
  k.work = w.take(vN);
  k.U = w.take(int64_t{N - nocc - nv} * N);
  k.D = w.take(int64_t{nv} * nv);
  double* rows = w.take(packed(nocc + nv));
  // Row nocc is the first kept virtual in both the Lagrangian and the orbital record, and the u
  // rows follow directly after the nv kept ones.
  rec_read(lagrangian, 8 * int64_t{nocc} * N, Y, 8 * vN);
  rec_read(orbitals, 8 * int64_t{nocc} * N, k.V, 8 * vN);
  rec_read(orbitals, 8 * int64_t{nocc + nv} * N, k.U, 8 * int64_t{N - nocc - nv} * N);
  read_kept_density(density, nocc, nv, k.D, rows);
  read_fock(fock, k.F, tri, N);
  z_rows(Y, k.V, k.D, k.F, k.Z, k.work, nv, N);
  return k;
}

}  // namespace

// Diagonalizes the Fock matrix separately within the kept and the remaining virtuals, so the two
// spaces do not mix, and replaces orbitals and energies by the result. Occupied rows and energies
// are not written back.
void corr_ovs_canonicalize_virtuals(const char* orbitals, const char* energies, const char* fock, int32_t nocc,
                                    int32_t nv, int32_t N, int32_t keep_order) {
  if (!run_state.master) return;
  const int32_t nu = N - nocc - nv;
  const int32_t n[2] = {nv, nu}, first[2] = {nocc, nocc + nv};
  // The blocks are handled one after the other, so the packed matrix and the eigenvectors need
  // space only for the larger one.
  const int64_t rows = int64_t{N - nocc} * N, big = std::max(nv, nu);
  Work w(int64_t{N} * N + packed(N) + 2 * rows + packed(big) + big * big + N);
  double* F = w.take(int64_t{N} * N);
  double* tri = w.take(packed(N));
  double* R = w.take(rows);  // the v rows, then the u rows
  double* W = w.take(rows);
  double* Fb = w.take(packed(big));
  double* V = w.take(big * big);
  double* e = w.take(N);
  read_fock(fock, F, tri, N);
  rec_read(orbitals, 8 * int64_t{nocc} * N, R, 8 * rows);
  rec_read(energies, 0, e, 8 * int64_t{N});
  for (int32_t blk = 0; blk < 2; ++blk) {
    // Either space may be empty; its rows and energies then pass through unchanged.
    if (n[blk] == 0) continue;
    double* Rb = R + int64_t{first[blk] - nocc} * N;
    double* Wb = W + int64_t{first[blk] - nocc} * N;
    // W_r = F r; the block's Fock matrix R W^T, its lower triangle packed
    corr_multiply(Rb, F, Wb, n[blk], N, N, -1, -1, 1.0, 0.0);
    // V first holds the full block matrix R F R^T and is reused for the eigenvectors once the
    // packed copy in Fb exists.
    corr_multiply(Rb, Wb, V, n[blk], N, n[blk], -1, 1, 1.0, 0.0);
    corr_pack_lower(V, Fb, n[blk]);
    la_eigen_symmetric(Fb, V, e + first[blk], n[blk]);
    // Sorts vectors and energies in one call, so that row i of V and energy i still belong
    // together when the orbitals are formed.
    if (keep_order != 0) la_sort_eigenpairs(V, e + first[blk], n[blk], n[blk], 0);
    // R' = V R (row i of V gives orbital i of the block)
    std::copy(Rb, Rb + int64_t{n[blk]} * N, Wb);
    // The old rows were copied to Wb first because the product writes into Rb and cannot read its
    // input from there.
    corr_multiply(V, Wb, Rb, n[blk], n[blk], N, -1, -1, 1.0, 0.0);
  }
  rec_write(orbitals, 8 * int64_t{nocc} * N, R, 8 * rows);
  rec_write(energies, 8 * int64_t{nocc}, e + nocc, 8 * int64_t{N - nocc});
}

// Element (a, j) is the dot product of Z_a with u_j. The norm is set on the master only; on other
// nodes the caller's value stays as it was.
void corr_ovs_gradient(const char* gradient, const char* lagrangian, const char* orbitals, const char* density,
                       const char* fock, double* norm, int32_t nocc, int32_t nv, int32_t N) {
  if (!run_state.master) return;
  const int32_t nu = N - nocc - nv;
  const int64_t L = int64_t{nv} * nu;
  Work w(kept_rows_doubles(nocc, nv, N) + L);
  const KeptRows k = read_kept_rows(w, lagrangian, orbitals, density, fock, nocc, nv, N);
  double* G = w.take(L);
  corr_multiply(k.Z, k.U, G, nv, N, nu, -1, 1, 1.0, 0.0);
  rec_write(gradient, 0, G, 8 * L);
  *norm = std::sqrt(vec_dot(G, G, L));
}

// Stores an approximate inverse diagonal Hessian, one factor for each pair (a, j), from energy
// gaps and diagonal densities alone.
void corr_ovs_preconditioner(const char* preconditioner, const char* energies, const char* density, int32_t nocc,
                             int32_t nv, int32_t N) {
  if (!run_state.master) return;
  const int32_t nu = N - nocc - nv;
  const int64_t L = int64_t{nv} * nu;
  Work w(N + packed(nocc + nv) + L);
  double* e = w.take(N);
  double* rows = w.take(packed(nocc + nv));
  double* A = w.take(L);
  rec_read(energies, 0, e, 8 * int64_t{N});
  rec_read(density, 0, rows, 8 * packed(nocc + nv));
  const double* ev = e + nocc;
  const double* eu = ev + nv;
  // Raises the gap between the last kept and the first remaining virtual to at least 0.25, which
  // presumes ascending energies within each block. With ev = 0.5 and eu = 0.6 the shift is 0.15; a
  // density of 0.02 then gives 0.25 / (0.25 * 0.02) = 50. If one block is empty there is no such
  // pair of energies, and the shift is 0.
  const double shift = nu > 0 && nv > 0 ? std::max(0.0, 0.25 - eu[0] + ev[nv - 1]) : 0.0;
  for (int32_t a = 0; a < nv; ++a) {
    // a vanishing density element gets a floor instead of a division by zero
    const double daa = std::max(std::fabs(rows[packed(nocc + a) + nocc + a]), kSmallestDensity);
    for (int32_t j = 0; j < nu; ++j) A[int64_t{a} * nu + j] = 0.25 / ((eu[j] - ev[a] + shift) * daa);
  }
  rec_write(preconditioner, 0, A, 8 * L);
}

// First-order change of the orbitals under trial vector k: v_a gains sum_j x_aj u_j and u_j gains
// minus sum_a x_aj v_a. The opposite signs keep the rotated orbitals orthonormal to first order.
void corr_ovs_orbital_response(const char* trials, const char* first_order, const char* orbitals, int32_t k,
                               int32_t nocc, int32_t nv, int32_t N) {
  if (!run_state.master) return;
  const int32_t nu = N - nocc - nv;
  const int64_t vN = int64_t{nv} * N, uN = int64_t{nu} * N, L = int64_t{nv} * nu;
  Work w(L + 2 * vN + 2 * uN);
  double* x = w.take(L);
  double* V = w.take(vN);
  double* U = w.take(uN);
  double* c1 = w.take(vN);
  double* c1u = w.take(uN);
  rec_read(trials, 8 * k * L, x, 8 * L);
  rec_read(orbitals, 8 * int64_t{nocc} * N, V, 8 * vN);
  rec_read(orbitals, 8 * int64_t{nocc + nv} * N, U, 8 * uN);
  corr_multiply(x, U, c1, nv, nu, N, -1, -1, 1.0, 0.0);
  corr_multiply(x, V, c1u, nu, nv, N, 1, -1, -1.0, 0.0);
  // Only the virtual rows are written. The occupied ones do not change, and the readers of this
  // record start at the first kept virtual.
  rec_write(first_order, 8 * int64_t{nocc} * N, c1, 8 * vN);
  rec_write(first_order, 8 * int64_t{nocc + nv} * N, c1u, 8 * uN);
}

// Runs on all nodes: the master's first-order rows are broadcast, each node contracts its own
// occupied orbitals i, and the partial sums meet on the master.
void corr_ovs_lagrangian_response(const char* Pvovo, const char* Pvvoo, const char* Rnono, const char* Rnnoo,
                                  const char* first_order, const char* Y1, int32_t N, int32_t nc, int32_t no,
                                  int32_t nv) {
  // The second contraction needs both records, so they are given together or both left out.
  if ((Pvvoo == nullptr) != (Rnnoo == nullptr))
    run_fatal_stop_printf("\n virtual-space Lagrangian response: the vvoo density and the (nn|oo) integrals go"
                          " together\n");
  const DoublesRecord r = corr_doubles_record(no, no, nv);
  const int64_t NN = int64_t{N} * N, d = packed(N), vN = int64_t{nv} * N, vv = int64_t{nv} * nv;
  const int64_t B = r.block();
  // W is sized for a full N x N block and also takes the packed triangles of the second part,
  // which are never longer.
  Work w(2 * vN + B + NN + vN);
  double* c1 = w.take(vN);
  double* Yv = w.take(vN);
  double* P = w.take(B);
  double* W = w.take(NN);
  double* Q = w.take(vN);
  read_broadcast(first_order, int64_t{nc + no} * N, c1, vN);
  vec_fill(Yv, 0.0, vN);
  // Follows the dealing of the records: with 3 nodes, node 1 handles i = 1, 4, 7 and so on, at
  // local positions 0, 1, 2. All reads in the loop are therefore local.
  for (int32_t i = run_state.node; i < no; i += run_state.nodes) {
    const int64_t p = local_of(i);
    rec_read(Pvovo, r.byte(i), P, 8 * B);
    for (int32_t j = 0; j < no; ++j) {
      // W[nu][mu] = (mu j|nu i): Q_b(mu) = sum_nu c1_b(nu) W[nu][mu]; Y1_a += sum_b P_j[b][a] Q_b
      rec_read(Rnono, 8 * (p * no + j) * NN, W, 8 * NN);
      corr_multiply(c1, W, Q, nv, N, N, -1, -1, 1.0, 0.0);
      corr_multiply(P + j * vv, Q, Yv, nv, nv, N, 1, -1, 1.0, 1.0);
    }
    if (Pvvoo == nullptr) continue;
    // Reuses P, which is possible because all j of the first contraction are finished for this i.
    rec_read(Pvvoo, r.byte(i), P, 8 * B);
    for (int32_t j = 0; j < no; ++j) {
      // the packed (mu nu|j i): Q'_b = c1_b (mu nu|j i); P(ab, ji) at [j][b][a]
      rec_read(Rnnoo, 8 * (p * no + j) * d, W, 8 * d);
      corr_multiply(c1, W, Q, nv, N, N, -1, 0, 1.0, 0.0);
      corr_multiply(P + j * vv, Q, Yv, nv, nv, N, 1, -1, 1.0, 1.0);
    }
  }
  // The sum has to come before the write, since the master alone holds only its own share of Y1.
  sum_onto(Yv, vN, 0);
  if (run_state.master) rec_write(Y1, 8 * int64_t{nc + no} * N, Yv, 8 * vN);
}

// Product rule applied to the gradient Z U^T, with D and F held fixed: the changed Z rows times
// the old u rows, plus the old Z rows times the changed u rows. Y1 must already hold the
// Lagrangian response to the same first-order orbitals.
void corr_ovs_hessian_product(const char* products, const char* lagrangian, const char* Y1, const char* orbitals,
                              const char* first_order, const char* density, const char* fock, int32_t k,
                              int32_t nocc, int32_t nv, int32_t N) {
  if (!run_state.master) return;
  const int32_t nu = N - nocc - nv;
  const int64_t vN = int64_t{nv} * N, uN = int64_t{nu} * N, L = int64_t{nv} * nu;
  Work w(kept_rows_doubles(nocc, nv, N) + 3 * vN + uN + L);
  const KeptRows r = read_kept_rows(w, lagrangian, orbitals, density, fock, nocc, nv, N);
  double* Yf = w.take(vN);
  double* c1 = w.take(vN);
  double* Z1 = w.take(vN);
  double* c1u = w.take(uN);
  double* s = w.take(L);
  rec_read(Y1, 8 * int64_t{nocc} * N, Yf, 8 * vN);
  rec_read(first_order, 8 * int64_t{nocc} * N, c1, 8 * vN);
  rec_read(first_order, 8 * int64_t{nocc + nv} * N, c1u, 8 * uN);
  z_rows(Yf, c1, r.D, r.F, Z1, r.work, nv, N);
  corr_multiply(Z1, r.U, s, nv, N, nu, -1, 1, 1.0, 0.0);
  // The last factor 1.0 adds this term to the first one; with 0.0 the change of the kept orbitals
  // would be lost.
  corr_multiply(r.Z, c1u, s, nv, N, nu, -1, 1, 1.0, 1.0);
  // The product goes to the same slot k as its trial vector, which keeps the two records paired.
  rec_write(products, 8 * k * L, s, 8 * L);
}

void corr_ovs_rotate(const char* rotation, const char* orbitals, int32_t nocc, int32_t nv, int32_t N) {
  const int32_t nu = N - nocc - nv;
  const int64_t L = int64_t{nv} * nu, rows = int64_t{nv + nu} * N;
  // every node takes part in the shared rotation; the master holds the rows
  Work w(run_state.master ? L + rows : 0);
  double* x = nullptr;
  double* R = nullptr;
  if (run_state.master) {
    x = w.take(L);
    R = w.take(rows);
    rec_read(rotation, 0, x, 8 * L);
    rec_read(orbitals, 8 * int64_t{nocc} * N, R, 8 * rows);
  }
  // The v rows come first and the u rows right behind them, so one read and one write cover both.
  // Off the master both pointers stay null, yet the call below must still be reached there.
  double* V = R;
  double* U = R != nullptr ? R + int64_t{nv} * N : nullptr;
  la_rotate_vectors(U, V, x, N, nu, nv);
  if (run_state.master) rec_write(orbitals, 8 * int64_t{nocc} * N, R, 8 * rows);
}

// ------------------------------------------------------------ the step

namespace {

// For kind 0 the size is the bytes field; for the other kinds it follows from L or N at
// declaration and bytes is unused.
struct StepRecord {
  const char* name;
  int32_t kind;  // 0 fixed bytes, 1 L doubles, 2 (kSubspace + 1) L doubles, 3 N N doubles
  int64_t bytes;
};
// The two fixed records hold a 32 x 32 matrix (8192 bytes) and a vector of 32 doubles (256 bytes).
// Trial vectors and products get kSubspace + 1 slots, one more than the number of Hessian products
// a step may form.
constexpr StepRecord kStepRecords[] = {
    {"ociXY", 0, 8 * kSubspace * kSubspace}, {"ociXG", 0, 8 * kSubspace}, {"Guv", 1, 0}, {"Xuv", 1, 0},
    {"Auv", 1, 0}, {"Y1uv", 2, 0}, {"X1uv", 2, 0}, {"C1p", 3, 0}, {"C1q", 3, 0}, {"Y1p", 3, 0},
    {"Y1q", 3, 0}};

}  // namespace

void corr_ovs_declare_step_records(int32_t nv, int32_t nu, int32_t N) {
  if (!run_state.master) return;
  const int64_t L = int64_t{nv} * nu;
  for (const StepRecord& r : kStepRecords) {
    const int64_t bytes = r.kind == 0   ? r.bytes
                          : r.kind == 1 ? 8 * L
                          : r.kind == 2 ? 8 * (kSubspace + 1) * L
                                        : 8 * int64_t{N} * N;
    rec_allocate(r.name, bytes);
  }
}

void corr_ovs_release_step_records() {
  if (!run_state.master) return;
  // Frees in the reverse of the order in which the records were declared.
  for (int32_t k = static_cast<int32_t>(std::size(kStepRecords)) - 1; k >= 0; --k) rec_free(kStepRecords[k].name);
}

// Compares the last occupied orbital with the lowest kept virtual, which is searched for because
// the virtuals need not be sorted. It needs at least one occupied and one kept orbital.
void corr_ovs_check_denominators(const char* energies, int32_t nc, int32_t no, int32_t nv, const char* method) {
  double e[2] = {0, 0};
  int32_t bad = 0;
  if (run_state.master) {
    rec_read(energies, 8 * int64_t{nc + no - 1}, &e[0], 8);
    Work w(nv);
    double* ev = w.take(nv);
    rec_read(energies, 8 * int64_t{nc + no}, ev, 8 * int64_t{nv});
    e[1] = ev[0];
    for (int32_t a = 1; a < nv; ++a) e[1] = std::min(e[1], ev[a]);
    // Written so that equal energies, and a comparison with a NaN, also count as bad.
    bad = e[1] > e[0] ? 0 : 1;
  }
  // Only the master has read the energies, so its verdict is sent out and all nodes stop or go on
  // together.
  if (run_state.nodes > 1) msg_transfer(&bad, 1, 1, 0, 'b');
  if (bad != 0)
    run_fatal_stop_printf("\n %s: vanishing orbital-energy denominator (occupied orbital %d at %.8f, lowest kept"
                          " virtual at %.8f)\n", method, nc + no, e[0], e[1]);
}

// Solves for one rotation and leaves it in Xuv; applying it is left to corr_ovs_rotate. All nodes
// must call it, since the Lagrangian response is shared work, while the gradient, preconditioner
// and product routines return at once off the master. The step records must have been declared
// before.
OvsStepResult corr_ovs_newton_step_records(const OvsStepInput& in, double threshold) {
  const int32_t nocc = in.nc + in.no, nv = in.nv, N = in.N, nu = N - nocc - nv;
  const int32_t L = nv * nu;
  OvsStepResult out;
  corr_ovs_gradient("Guv", in.lagrangian, in.orbitals, in.density, in.fock, &out.gradient_norm, nocc, nv, N);
  corr_ovs_preconditioner("Auv", in.energies, in.density, nocc, nv, N);
  int32_t nsub = 0, nnew = 0;
  double x = 0, r = 0;
  const double radius = kTrustRadius;
  // Called with an empty subspace, so it starts from the gradient alone; nnew then tells whether a
  // trial vector needs a product.
  corr_subspace_linear_step("Xuv", "Guv", "X1uv", "Y1uv", "Auv", "ociXY", "ociXG", &x, &r, &threshold, &radius,
                            &nsub, &nnew, 1, L);
  if (nnew == 0) {
    // the gradient is already within the threshold: no rotation
    if (run_state.master) {
      // Xuv is set to zero explicitly so that a rotation applied afterwards reads zeros and not
      // the content of an earlier step. The returned step norm keeps its initial value.
      Work w(L);
      double* zero = w.take(L);
      vec_fill(zero, 0.0, L);
      rec_write("Xuv", 0, zero, 8 * int64_t{L});
    }
    return out;
  }
  // Each round forms the product of trial vector nsub and lets the solver extend the subspace. The
  // loop also ends at kSubspace products with nnew still set, and the latest solution is then
  // used. The nodes must agree on nsub and nnew, or the collective calls inside would not match.
  while (nnew != 0 && nsub < kSubspace) {
    corr_ovs_orbital_response("X1uv", "C1p", in.orbitals, nsub, nocc, nv, N);
    corr_ovs_lagrangian_response(in.Pvovo, in.Pvvoo, in.Rnono, in.Rnnoo, "C1p", "Y1p", N, in.nc, in.no, nv);
    // Has to run between these two calls: Y1p exists by now, and the Hessian product reads it
    // next, so anything the callback adds to it is included.
    if (in.add_lagrangian_response != nullptr) in.add_lagrangian_response(in.context);
    corr_ovs_hessian_product("Y1uv", in.lagrangian, "Y1p", in.orbitals, "C1p", in.density, in.fock, nsub, nocc, nv,
                             N);
    corr_subspace_linear_step("Xuv", "Guv", "X1uv", "Y1uv", "Auv", "ociXY", "ociXG", &x, &r, &threshold, &radius,
                              &nsub, &nnew, 1, L);
    ++out.products;
    if (run_state.master) {
      std::printf(" subspace %2d: g = %11.8lf, x = %11.8lf\n", nsub, r, x);
      std::fflush(stdout);
    }
  }
  out.step_norm = x;
  return out;
}

}  // namespace kelvane
