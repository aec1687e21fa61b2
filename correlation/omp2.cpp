// OMP2: second-order energy with an optimised virtual space (closed shell).
#include "correlation/omp2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "correlation/doubles.h"
#include "correlation/doubles_records.h"
#include "correlation/doubles_records_density.h"
#include "correlation/products.h"
#include "correlation/virtual_rotation.h"
#include "correlation/transform.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

// Row-major C (m x n) = alpha op(A) op(B) + beta C, with ta and tb transposing A and B. The empty
// shapes are settled here, so callers need not guard against an empty orbital block.
void corr_ovs_multiply(const double* A, const double* B, double* C, int32_t m, int32_t k, int32_t n, bool ta, bool tb,
                       double alpha, double beta) {
  if (m == 0 || n == 0) return;
  // With no inner index the product is zero, but C still has to be scaled by beta as in the
  // general case.
  if (k == 0) {
    for (int64_t p = 0; p < int64_t{m} * n; ++p) C[p] *= beta;
    return;
  }
  la_multiply_blocked(A, B, C, m, k, n, ta ? 1 : -1, tb ? 1 : -1, -1, alpha, beta);
}

namespace {

using Vec = std::vector<double>;

constexpr auto& mul = corr_ovs_multiply;

// Rows of C run core, occupied, kept, discarded. With nc = 1, no = 4 and nv = 10 the kept rows
// start at row 5 and the discarded ones at row 15. Both pointers look into s.C and follow any
// rotation made there.
const double* kept(const Omp2Space& s) { return s.C.data() + int64_t{s.nc + s.no} * s.N; }
const double* discarded(const Omp2Space& s) { return s.C.data() + int64_t{s.nc + s.no + s.nv} * s.N; }

// 4 sum_ij B_ij (Tt_ij X)_a for the nv rows X (each N long): out (nv x N).
void lagrangian_rows(const Omp2Space& s, const Omp2Terms& w, const double* X, double* out) {
  const int32_t N = s.N, no = s.no, nv = s.nv;
  const int64_t vv = int64_t{nv} * nv;
  Vec Tt(static_cast<size_t>(vv)), W(static_cast<size_t>(int64_t{nv} * N));
  std::fill(out, out + int64_t{nv} * N, 0.0);
  // Outer occupied indices are dealt out round-robin. A node holds B blocks for its own i only,
  // and corr_ovs_pair_block returns null for the others, so this stride must match the one used
  // there.
  for (int32_t i = run_state.node; i < no; i += run_state.nodes)
    for (int32_t j = 0; j < no; ++j) {
      const double* t = &w.t[(int64_t{i} * no + j) * vv];
      // Spin-summed closed-shell combination: direct amplitude twice, minus the one with the
      // virtuals exchanged.
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t b = 0; b < nv; ++b) Tt[a * nv + b] = 2 * t[a * nv + b] - t[b * nv + a];
      // W(a, sig) = sum_b Tt(a,b) X_b(sig); out_a(mu) += 4 sum_sig B_ij(mu,sig) W(a,sig)
      mul(Tt.data(), X, W.data(), nv, nv, N, false, false, 1.0, 0.0);
      // B_ij is not symmetric in its basis indices when i and j differ, so the transposition
      // matters: sig, the index of j, is the one contracted with W.
      mul(W.data(), corr_ovs_pair_block(s.B, i, j, no, N), out, nv, N, N, false, true, 4.0, 1.0);
    }
  // Each node has added its own i only; the sum gives every node the full rows. Every node must
  // therefore reach this call, even one that holds no i.
  corr_doubles_sum_everywhere(out, int64_t{nv} * N);
}

// The second-order energy of one occupied pair from K[c][d] = (d j|c i)
// over nvirt virtuals: sum[0] both of c, d below keep, sum[1] one, sum[2] none.
void split_pair_energy(const double* K, double eij, const double* ev, int32_t nvirt, int32_t keep, double* sum) {
  for (int32_t c = 0; c < nvirt; ++c)
    for (int32_t d = 0; d < nvirt; ++d) {
      // The exchange partner is the same block with c and d swapped. The denominator is occupied
      // minus virtual, so t is negative for positive k. The sums are added to, not reset, and the
      // caller has to zero them first.
      const double k = K[int64_t{c} * nvirt + d];
      const double t = k / (eij - ev[c] - ev[d]);
      // The slot counts the discarded indices: with keep = 3, the pair c = 1, d = 4 gives 0 + 1 =
      // 1, the mixed sum.
      sum[(c < keep ? 0 : 1) + (d < keep ? 0 : 1)] += (2 * k - K[int64_t{d} * nvirt + c]) * t;
    }
}

}  // namespace

// Loads the blocks of this node's outer indices as full N x N matrices, in the order
// corr_ovs_pair_block expects: local outer index first, then the second index. Packed records
// store one triangle per block, which fits only blocks symmetric in the two basis indices.
void corr_ovs_local_pair_blocks(const char* record, int32_t count, int32_t N, bool packed, std::vector<double>* out) {
  const int64_t NN = int64_t{N} * N, d = int64_t{N} * (N + 1) / 2;
  const int64_t L = corr_local_count(count);
  out->assign(static_cast<size_t>(L * count * NN), 0.0);
  if (!packed) {
    // A node without an outer index (fewer indices than nodes) has nothing to read and returns an
    // empty array.
    if (L > 0) rec_read(record, 0, out->data(), 8 * L * count * NN);
    return;
  }
  Vec tri(static_cast<size_t>(d));
  // Triangles are read one by one, so the extra memory is a single triangle, not a second copy of
  // the data. Element (2,1) sits at 2*3/2 + 1 = 4 and is written to both halves.
  for (int64_t k = 0; k < L * count; ++k) {
    rec_read(record, 8 * k * d, tri.data(), 8 * d);
    double* blk = out->data() + k * NN;
    for (int32_t m = 0; m < N; ++m)
      for (int32_t n = 0; n <= m; ++n) blk[int64_t{m} * N + n] = blk[int64_t{n} * N + m] = tri[int64_t{m} * (m + 1) / 2 + n];
  }
}

// Finds block (p, q) in the local array, or returns null when another node owns p. With 3 nodes
// and count = 5, p = 7 belongs to node 1 at local position 2, so q = 2 is block 2*5 + 2 = 12.
const double* corr_ovs_pair_block(const std::vector<double>& blocks, int32_t p, int32_t q, int32_t count, int32_t N) {
  if (p % run_state.nodes != run_state.node) return nullptr;
  return blocks.data() + (int64_t{p / run_state.nodes} * count + q) * N * N;
}

// Gives every node the same orbitals, energies and unpacked Fock matrix, read by the master alone.
// The pair blocks s.B are not filled here; they must be loaded before the terms, Hessian or energy
// split are computed.
Omp2Space corr_ovs_read_space(const char* fock, const char* Ca, const char* ea, int32_t nc, int32_t no, int32_t nv,
                              int32_t N) {
  // The discarded virtuals are whatever remains: N = 20, nc = 1, no = 4 and nv = 10 leave 5. Zero
  // is possible when every virtual is kept.
  const int32_t nu = N - nc - no - nv;
  Omp2Space s;
  s.N = N;
  s.nc = nc;
  s.no = no;
  s.nv = nv;
  s.nu = nu;
  const int64_t NN = int64_t{N} * N, d = int64_t{N} * (N + 1) / 2;
  s.C.assign(static_cast<size_t>(NN), 0.0);
  s.e.assign(static_cast<size_t>(N), 0.0);
  s.F.assign(static_cast<size_t>(NN), 0.0);
  Vec packed(static_cast<size_t>(d));
  if (run_state.master) {
    rec_read(Ca, 0, s.C.data(), 8 * NN);
    rec_read(ea, 0, s.e.data(), 8 * int64_t{N});
    rec_read(fock, 0, packed.data(), 8 * d);
  }
  if (run_state.nodes > 1) {
    msg_transfer(s.C.data(), static_cast<int32_t>(NN), 2, 0, 'b');
    msg_transfer(s.e.data(), N, 2, 0, 'b');
    msg_transfer(packed.data(), static_cast<int32_t>(d), 2, 0, 'b');
  }
  for (int32_t m = 0; m < N; ++m)
    for (int32_t n = 0; n <= m; ++n) s.F[int64_t{m} * N + n] = s.F[int64_t{n} * N + m] = packed[int64_t{m} * (m + 1) / 2 + n];

  return s;
}

// Diagonalises the Fock matrix separately within the kept and the discarded virtuals. Each space
// keeps its span and only its basis changes; the coupling between the two spaces is left alone.
// Terms computed before the call refer to the old kept orbitals and no longer fit.
void corr_ovs_canonicalize(Omp2Space& s) {
  const int32_t N = s.N;
  Vec W, Fp, V, ev, R;
  for (int32_t block = 0; block < 2; ++block) {
    const int32_t n = block == 0 ? s.nv : s.nu;
    const int32_t first = s.nc + s.no + (block == 0 ? 0 : s.nv);
    if (n == 0) continue;
    double* rows = s.C.data() + int64_t{first} * N;
    W.assign(static_cast<size_t>(int64_t{n} * N), 0.0);
    mul(rows, s.F.data(), W.data(), n, N, N, false, false, 1.0, 0.0);
    Vec Fb(static_cast<size_t>(int64_t{n} * n));
    mul(W.data(), rows, Fb.data(), n, N, n, false, true, 1.0, 0.0);
    Fp.assign(static_cast<size_t>(int64_t{n} * (n + 1) / 2), 0.0);
    // Only one triangle goes to the eigensolver; averaging the two halves removes the rounding
    // asymmetry of the two products.
    for (int32_t p = 0; p < n; ++p)
      for (int32_t q = 0; q <= p; ++q) Fp[int64_t{p} * (p + 1) / 2 + q] = 0.5 * (Fb[p * n + q] + Fb[q * n + p]);
    V.assign(static_cast<size_t>(int64_t{n} * n), 0.0);
    ev.assign(static_cast<size_t>(n), 0.0);
    la_eigen_symmetric(Fp.data(), V.data(), ev.data(), n);
    // The old rows are copied because the product below writes over them. Eigenvectors are taken
    // as the rows of V, hence no transposition.
    R.assign(rows, rows + int64_t{n} * N);
    mul(V.data(), R.data(), rows, n, n, N, false, false, 1.0, 0.0);
    std::copy(ev.begin(), ev.end(), s.e.begin() + first);
  }
}

// Builds integrals, amplitudes, energies, density and Z rows in that order, each from the ones
// before. The amplitudes use orbital energies as denominators, so the kept virtuals must be
// canonical (corr_ovs_canonicalize) and s.B loaded.
Omp2Terms corr_omp2_terms(const Omp2Space& s) {
  const int32_t N = s.N, no = s.no, nv = s.nv;
  const int64_t vv = int64_t{nv} * nv, nt = int64_t{no} * no * vv;
  Omp2Terms w;
  w.K.assign(static_cast<size_t>(nt), 0.0);
  w.t.assign(static_cast<size_t>(nt), 0.0);
  const double* Cv = kept(s);
  const double* eo = s.e.data() + s.nc;
  const double* ev = s.e.data() + s.nc + no;
  Vec H(static_cast<size_t>(int64_t{nv} * N));
  // K_ij = v B_ij v^T from the outer i of each node, then on every node
  for (int32_t i = run_state.node; i < no; i += run_state.nodes)
    for (int32_t j = 0; j < no; ++j) {
      mul(Cv, corr_ovs_pair_block(s.B, i, j, no, N), H.data(), nv, N, N, false, false, 1.0, 0.0);
      mul(H.data(), Cv, &w.K[(int64_t{i} * no + j) * vv], nv, N, nv, false, true, 1.0, 0.0);
    }
  // Blocks of i held elsewhere are still zero on this node, so the sum fills in K. From here on, K
  // and t are whole on every node and need no further exchange.
  corr_doubles_sum_everywhere(w.K.data(), nt);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j) {
      const double* K = &w.K[(int64_t{i} * no + j) * vv];
      double* t = &w.t[(int64_t{i} * no + j) * vv];
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t b = 0; b < nv; ++b) {
          // Virtual energies 0.5 and 0.7 with occupied -0.4 and -0.6 give d = 2.2, so K = 0.11
          // yields t = -0.05. The test is written as !(d > 0) so that a NaN energy stops the run
          // as well as a zero or negative gap.
          const double d = ev[a] + ev[b] - eo[i] - eo[j];
          if (!(d > 0))
            run_fatal_stop_printf("\n OMP2: vanishing orbital-energy denominator (occupied %d and %d, kept virtuals"
                                  " %d and %d)\n", s.nc + i + 1, s.nc + j + 1, s.nc + no + a + 1, s.nc + no + b + 1);
          t[a * nv + b] = -K[a * nv + b] / d;
        }
    }
  corr_doubles_dots(w.K.data(), w.t.data(), no, nv, &w.e_same, &w.e_opposite);
  corr_doubles_dots(w.t.data(), w.t.data(), no, nv, &w.t_same, &w.t_opposite);
  // D(a,b) = 2 sum_ijc Tt_ij(a,c) t_ij(b,c)
  w.D.assign(static_cast<size_t>(vv), 0.0);
  Vec Tt(static_cast<size_t>(vv));
  for (int64_t ij = 0; ij < int64_t{no} * no; ++ij) {
    const double* t = &w.t[ij * vv];
    for (int32_t a = 0; a < nv; ++a)
      for (int32_t c = 0; c < nv; ++c) Tt[a * nv + c] = 2 * t[a * nv + c] - t[c * nv + a];
    // Runs over all pairs on every node, since t is already complete there; summing D over the
    // nodes would count it once per node.
    mul(Tt.data(), t, w.D.data(), nv, nv, nv, false, true, 2.0, 1.0);
  }
  corr_omp2_z_rows(s, &w);
  return w;
}

// Recomputes Z from the amplitudes and density already in w, with the orbitals now in s. Neither t
// nor D is changed, so the rows can also be formed at orbitals other than those the amplitudes
// came from.
void corr_omp2_z_rows(const Omp2Space& s, Omp2Terms* w) {
  const int32_t N = s.N, nv = s.nv;
  const double* Cv = kept(s);
  // Z_a = Y_a + 2 sum_b D(a,b) (F v_b)
  w->Z.assign(static_cast<size_t>(int64_t{nv} * N), 0.0);
  // This call clears its output before adding, so it has to come before the Fock term, which is
  // added on top.
  lagrangian_rows(s, *w, Cv, w->Z.data());
  Vec FV(static_cast<size_t>(int64_t{nv} * N));
  mul(Cv, s.F.data(), FV.data(), nv, N, N, false, false, 1.0, 0.0);
  mul(w->D.data(), FV.data(), w->Z.data(), nv, nv, N, false, false, 2.0, 1.0);
}

// G is nv x nu, row a and column j holding the overlap of Z_a with discarded orbital j. It reads
// w.Z as it stands, so Z must belong to the current orbitals.
void corr_ovs_gradient_rows(const Omp2Space& s, const Omp2Terms& w, double* G) {
  mul(w.Z.data(), discarded(s), G, s.nv, s.N, s.nu, false, true, 1.0, 0.0);
}

// Differentiates G = Z . u by the product rule: the change of Z with the old u, plus the old Z
// with the change of u. Amplitudes and density stay fixed, and w.Z must be current because it
// enters the second part.
void corr_ovs_hessian_apply(const Omp2Space& s, const Omp2Terms& w, const double* x, double* sigma) {
  const int32_t N = s.N, nv = s.nv, nu = s.nu;
  Vec c1(static_cast<size_t>(int64_t{nv} * N)), c1u(static_cast<size_t>(int64_t{nu} * N)),
      Z1(static_cast<size_t>(int64_t{nv} * N)), FC(static_cast<size_t>(int64_t{nv} * N));
  // First-order form of the rotation in corr_ovs_rotate_space: v_a gains sum_j x(a,j) u_j while
  // u_j loses sum_a x(a,j) v_a. The opposite signs keep the orbitals orthonormal to first order.
  mul(x, discarded(s), c1.data(), nv, nu, N, false, false, 1.0, 0.0);
  mul(x, kept(s), c1u.data(), nu, nv, N, true, false, -1.0, 0.0);
  lagrangian_rows(s, w, c1.data(), Z1.data());
  mul(c1.data(), s.F.data(), FC.data(), nv, N, N, false, false, 1.0, 0.0);
  mul(w.D.data(), FC.data(), Z1.data(), nv, nv, N, false, false, 2.0, 1.0);
  mul(Z1.data(), discarded(s), sigma, nv, N, nu, false, true, 1.0, 0.0);
  // The product above overwrites sigma and this one adds to it, so the two must stay in this
  // order.
  mul(w.Z.data(), c1u.data(), sigma, nv, N, nu, false, true, 1.0, 1.0);
}

// Applies one plane rotation per pair (a, j), each acting on rows already changed by the earlier
// ones. The rotations do not commute, so the loop order is part of the result; orthonormality is
// kept for angles of any size. Orbital energies are not updated, so canonicalise afterwards.
void corr_ovs_rotate_space(Omp2Space& s, const double* x) {
  const int32_t N = s.N, nv = s.nv, nu = s.nu;
  double* v = s.C.data() + int64_t{s.nc + s.no} * N;
  double* u = v + int64_t{nv} * N;
  for (int32_t a = 0; a < nv; ++a)
    for (int32_t j = 0; j < nu; ++j) {
      const double th = x[int64_t{a} * nu + j];
      if (th == 0) continue;
      const double c = std::cos(th), sn = std::sin(th);
      double* va = v + int64_t{a} * N;
      double* uj = u + int64_t{j} * N;
      // Both old values are saved first, since each new value needs the two of them. For th = 0.1
      // the kept row becomes about 0.995 p + 0.0998 q.
      for (int32_t m = 0; m < N; ++m) {
        const double p = va[m], q = uj[m];
        va[m] = c * p + sn * q;
        uj[m] = c * q - sn * p;
      }
    }
}

// Treats kept and discarded virtuals as one set of nvirt rows, which works because the discarded
// rows directly follow the kept ones in C.
void corr_mp2_energy_split(const Omp2Space& s, double* e_vv, double* e_vu, double* e_uu) {
  const int32_t N = s.N, no = s.no, nvirt = s.nv + s.nu, keep = s.nv;
  const double* Cv = kept(s);
  const double* eo = s.e.data() + s.nc;
  const double* ev = s.e.data() + s.nc + no;
  Vec H(static_cast<size_t>(int64_t{nvirt} * N)), K(static_cast<size_t>(int64_t{nvirt} * nvirt));
  double sum[3] = {0, 0, 0};
  for (int32_t i = run_state.node; i < no; i += run_state.nodes)
    for (int32_t j = 0; j < no; ++j) {
      mul(Cv, corr_ovs_pair_block(s.B, i, j, no, N), H.data(), nvirt, N, N, false, false, 1.0, 0.0);
      mul(H.data(), Cv, K.data(), nvirt, N, nvirt, false, true, 1.0, 0.0);
      split_pair_energy(K.data(), eo[i] + eo[j], ev, nvirt, keep, sum);
    }
  corr_doubles_sum_everywhere(sum, 3);
  *e_vv = sum[0];
  *e_vu = sum[1];
  *e_uu = sum[2];
}

// Same split as corr_mp2_energy_split, but it reads one pair block at a time from the record, so a
// node holds a single N x N block instead of its whole share.
void corr_mp2_energy_split_virtual(const char* integrals, const char* orbitals, const char* energies, double* e_vv,
                                   double* e_vu, double* e_uu, int32_t N, int32_t nc, int32_t no, int32_t nvirt,
                                   int32_t nkeep) {
  const int64_t NN = int64_t{N} * N, cN = int64_t{nvirt} * N, cc = int64_t{nvirt} * nvirt;
  // The workspace is the sum of the five pieces taken below; a changed or added piece must be
  // changed here too.
  doubles_detail::Work w(cN + no + nvirt + NN + cN + cc);
  double* Cv = w.take(cN);
  double* e = w.take(no + nvirt);
  double* W = w.take(NN);
  double* H = w.take(cN);
  double* K = w.take(cc);
  doubles_detail::read_broadcast(orbitals, int64_t{nc + no} * N, Cv, cN);
  // Energies are read from orbital nc on, so e starts at the first correlated occupied orbital and
  // the virtual energies follow after no entries.
  doubles_detail::read_broadcast(energies, nc, e, no + nvirt);
  const double* eo = e;
  const double* ev = e + no;
  double sum[3] = {0, 0, 0};
  for (int32_t i = run_state.node; i < no; i += run_state.nodes)
    for (int32_t j = 0; j < no; ++j) {
      // W[nu][mu] = (mu j|nu i): K[c][d] = (d j|c i) = (Cv W Cv^T)[c][d]
      rec_read(integrals, 8 * (doubles_detail::local_of(i) * no + j) * NN, W, 8 * NN);
      corr_multiply(Cv, W, H, nvirt, N, N, -1, -1, 1.0, 0.0);
      corr_multiply(H, Cv, K, nvirt, N, nvirt, -1, 1, 1.0, 0.0);
      split_pair_energy(K, eo[i] + eo[j], ev, nvirt, nkeep, sum);
    }
  corr_doubles_sum_everywhere(sum, 3);
  *e_vv = sum[0];
  *e_vu = sum[1];
  *e_uu = sum[2];
}

namespace {

// Flags decided on the master must reach every node before they are branched on; otherwise some
// nodes would leave the loop while others wait in a collective call.
void broadcast_flag(int32_t* flag) {
  if (run_state.nodes > 1) msg_transfer(flag, 1, 1, 0, 'b');
}

// Rebuilds Rvovopq with the kept virtuals now in Ca, so it must be repeated after each rotation or
// canonicalisation. Its source Rnonopq carries only occupied and basis indices and stays valid
// throughout.
void integral_blocks(const char* Ca, int32_t N, int32_t nc, int32_t no, int32_t nv, bool report) {
  const char* t = "integral transformation (vo|vo)";
  tim_section(t, '0');
  tim_section(t, '-');
  corr_doubles_integral_blocks("Rvovopq", nullptr, nullptr, "Rnonopq", nullptr, Ca, N, nc, no, nv);
  tim_section(t, '+');
  if (report) tim_section(t, 'r');
}

// The private record of the one-particle density blocks (the caller's
// densities are left as they are).
constexpr const char* kDensity = "Dovsp";

}  // namespace

void corr_omp2_virtual_space(const char* list, const char* fock, const char* Ca, const char* ea, double* energy,
                             int32_t nc, int32_t no, int32_t b, int32_t N, int32_t iterations, double threshold) {
  // With nc = 2, no = 5, b = 30 and N = 50 there are 7 occupied, 23 kept and 20 discarded
  // orbitals.
  const int32_t nocc = nc + no, nv = b - nocc, nu = N - b;
  if (no < 1) run_fatal_stop_printf("\n OMP2 needs at least one correlated occupied orbital\n");
  if (nv < 1)
    run_fatal_stop_printf("\n OMP2 needs a kept virtual orbital: the correlated space of %d orbitals (\"Nactive\")"
                          " holds only the %d core and occupied ones\n", b, nocc);
  if (nu < 1)
    run_fatal_stop_printf("\n OMP2 needs a discarded virtual orbital: the correlated space of %d orbitals"
                          " (\"Nactive\") takes all %d basis functions\n", b, N);
  if (iterations < 1) run_fatal_stop_printf("\n OMP2 needs an iteration limit of at least 1\n");
  if (run_state.master) {
    std::printf("\n\n Second-Order Correlation Energy with Optimized Virtual Space:\n Nc= %2d, Noa= %2d, Nob= %2d,"
                " Nva= %3d, Nvb= %3d, NT= %d\n", nc, no, no, nv, nv, (nv * no) * (nv * no));
    std::fflush(stdout);
  }
  const char* timer = "Optimized Virtual Space";
  tim_section(timer, '0');
  tim_section(timer, '-');
  // *energy is overwritten in each cycle, so the incoming reference is saved once; only the
  // master's value is read.
  const double reference = run_state.master ? *energy : 0.0;
  const int64_t NN = int64_t{N} * N;
  if (run_state.master) {
    rec_allocate("Ynop", 8 * NN);
    rec_allocate(kDensity, 8 * (int64_t{b} * (b + 1) / 2));
  }
  corr_doubles_size_record("Rvovopq", no, nv, 1);
  corr_doubles_size_record("Tvovopq", no, nv, 1);
  corr_doubles_size_record("Pvovopq", no, nv, 1);
  // Two half-transformations over occupied orbitals only. Virtual rotations leave those orbitals
  // unchanged, so this is done once, outside the cycles.
  for (int32_t pass = 0; pass < 2; ++pass) {
    const char* t = pass == 0 ? "integral transformation (nn|no)" : "integral transformation (no|no)";
    tim_section(t, '0');
    tim_section(t, '-');
    if (pass == 0)
      corr_transform_first_index("Rnnnop", list, Ca, N, nc, no);
    else
      corr_transform_second_index("Rnonopq", nullptr, "Rnnnop", Ca, N, nc, no);
    tim_section(t, '+');
    tim_section(t, 'r');
  }
  // Canonical orbitals come first, then the denominator check, then the integrals: the amplitudes
  // divide by these energies and need integrals in the same orbitals.
  corr_ovs_canonicalize_virtuals(Ca, ea, fock, nocc, nv, N, 0);
  corr_ovs_check_denominators(ea, nc, no, nv, "OMP2");
  integral_blocks(Ca, N, nc, no, nv, false);
  const OvsStepInput step{"Ynop", Ca, ea, kDensity, fock, "Pvovopq", nullptr, "Rnonopq", nullptr, N, nc, no, nv};
  // at most 32 cycles: the one with index 30 forces the last
  constexpr int32_t kCycles = 32;
  int32_t last = 0, conv = 0;
  for (int32_t cycle = 0;; ++cycle) {
    // Each cycle starts from fresh amplitudes for the current orbitals; densities, Ynop and the
    // step below all follow from them.
    const DoublesSecondOrder so = corr_doubles_first_order_amplitudes(ea, nc, no, nv);
    const double es = so.es, eo = so.eo, ts = so.ts, to = so.to;
    int32_t finite = 1;
    if (run_state.master) {
      *energy = reference + eo + 2 * es;
      // T0 is the weight of the reference in the normalised wavefunction: ts = 0.01 and to = 0.03
      // give 1/sqrt(1.05) = 0.9759.
      std::printf(" T0  = %12.8lf\n Total Energy = %16.10lf\n", std::sqrt(1.0 / (1.0 + 2 * ts + to)), *energy);
      std::fflush(stdout);
      finite = std::isfinite(*energy) ? 1 : 0;
    }
    corr_doubles_density_blocks("Tvovopq", "Tvovopq", kDensity, nc, no, nv);
    corr_doubles_record_axpby("Pvovopq", "Tvovopq", 0.0, 2.0, 0, 0, no, nv, 1);
    corr_doubles_density_back_transform("Pvovopq", nullptr, nullptr, "Pnonopq", nullptr, "Rnonopq", nullptr, Ca,
                                        "Ynop", N, nc, no, nv);
    const char* t = "Linear Equations";
    tim_section(t, '0');
    tim_section(t, '-');
    corr_ovs_declare_step_records(nv, nu, N);
    // The step reads the densities and Ynop by record name, so they must already hold this cycle's
    // values. Its own threshold is a hundredth of the outer one, 1e-7 for 1e-5.
    const OvsStepResult r = corr_ovs_newton_step_records(step, 0.01 * threshold);
    if (run_state.master) {
      conv = threshold >= r.gradient_norm ? 1 : 0;
      if (!std::isfinite(r.gradient_norm)) finite = 0;
      std::printf(" Cycle    %2d: g = %11.8lf, x = %11.8lf\n", cycle, r.gradient_norm, r.step_norm);
      if (conv && last) std::printf(" converged!\n");
      std::fflush(stdout);
    }
    // The finiteness flag is shared before the test so that every node stops together.
    broadcast_flag(&finite);
    if (finite == 0) run_fatal_stop_printf("\n OMP2: the orbital gradient is not finite in cycle %d\n", cycle);
    broadcast_flag(&conv);
    // The last cycle does not rotate, so the printed energy, the orbitals in Ca and the final
    // split all belong to the same orbitals. The step records can be released only after Xuv has
    // been used here.
    if (last == 0) corr_ovs_rotate("Xuv", Ca, nocc, nv, N);
    corr_ovs_release_step_records();
    tim_section(t, '+');
    tim_section(t, 'r');
    if (last != 0) break;
    // Convergence in cycle 5 still rotates and makes cycle 6 the last. Without convergence, cycle
    // 30 gives 30 + 2 >= 32, so cycle 31 is the last of 32.
    if (run_state.master) last = conv != 0 || cycle + 2 >= kCycles ? 1 : 0;
    broadcast_flag(&last);
    // The rotation mixed kept with discarded orbitals, so the old energies no longer fit; the
    // sequence used before the loop is repeated for the next cycle.
    corr_ovs_canonicalize_virtuals(Ca, ea, fock, nocc, nv, N, 0);
    corr_ovs_check_denominators(ea, nc, no, nv, "OMP2");
    integral_blocks(Ca, N, nc, no, nv, true);
  }
  if (run_state.master && conv == 0) std::printf(" Warning: OMP2 did not converge in %d cycles\n", kCycles);
  double evv = 0, evu = 0, euu = 0;
  // Runs over all N - nocc virtuals, discarded ones included, and still needs Rnonopq, so the
  // records are freed only afterwards.
  corr_mp2_energy_split_virtual("Rnonopq", Ca, ea, &evv, &evu, &euu, N, nc, no, N - nocc, nv);
  if (run_state.master) {
    std::printf("  E2vv = %12.8lf\n  E2vu = %12.8lf\n  E2uu = %12.8lf\n  E2   = %12.8lf\n", evv, evu, euu,
                evv + evu + euu);
    std::fflush(stdout);
  }
  for (const char* name : {"Pnonopq", "Rnonopq", "Rnnnop", "Pvovopq", "Tvovopq", "Rvovopq"}) rec_free(name);
  // These two records were allocated on the master alone and are freed under the same condition.
  if (run_state.master) {
    rec_free(kDensity);
    rec_free("Ynop");
  }
  tim_section(timer, '+');
  tim_section(timer, 'r');
}

}  // namespace kelvane
