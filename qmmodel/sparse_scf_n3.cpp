// Theory "QM_N3": set-up, orbital iteration, dipole and gradient.
#include "qmmodel/sparse_scf_n3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/diag.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "qmmodel/atom_pair_patterns.h"
#include "qmmodel/atom_radii.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/folding.h"
#include "qmmodel/overlap_pairs.h"
#include "qmmodel/partition.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/qm_movmm1/dense.h"
#include "qmmodel/qm_movmm1/operations.h"
#include "qmmodel/sparse_blocks.h"
#include "qmmodel/sparse_fock.h"
#include "qmmodel/sparse_one_electron.h"
#include "qmmodel/sparse_scf/diagnostics.h"
#include "qmmodel/sparse_reference.h"
#include "qmmodel/sparse_two_electron.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Element type codes for msg_transfer: kInt32 goes with the int32_t counts and index lists,
// kDouble with the matrices. A wrong code would make the transfer misread the buffer.
constexpr int32_t kInt32 = 1, kDouble = 2;

// Index into a packed lower triangle, symmetric in its arguments: tri(1, 3) and tri(3, 1) both
// give 3 * 4 / 2 + 1 = 7. The product is formed in 64 bits.
int64_t tri(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Sends node 0's values to the other nodes. It is collective, and the vector must already have the
// same length on each node, because only the contents travel.
void broadcast(std::vector<double>& v) { msg_transfer(v.data(), static_cast<int32_t>(v.size()), kDouble, 0, 'b'); }
// Adds the vectors of the nodes element by element into the one on node 0. It is collective, and
// the callers below use the result on the master only.
void sum_to_master(std::vector<double>& v) {
  msg_transfer(v.data(), static_cast<int32_t>(v.size()), kDouble, 0, '+');
}

// Packed P += w sum over rows r0 .. r0+count-1 of C of c c^T.
void add_density(double* P, const double* C, int32_t r0, int32_t count, double w, int32_t N) {
  // Only the lower triangle is accumulated, and an off-diagonal element is stored once, not
  // doubled. P is added to, so the caller must clear it first.
  for (int32_t k = r0; k < r0 + count; ++k) {
    const double* c = C + int64_t{k} * N;
    for (int32_t r = 0; r < N; ++r) {
      const double cr = w * c[r];
      double* row = P + int64_t{r} * (r + 1) / 2;
      for (int32_t q = 0; q <= r; ++q) row[q] += cr * c[q];
    }
  }
}

// M (rows x rows, row-major) = C_rows F C_rows^T for rows r0 .. r0+rows-1
// of C against the rows q0 .. q0+cols-1: M[a][i] = c_a F c_i.
void orbital_block(double* M, const double* F, const double* C, int32_t r0, int32_t rows, int32_t q0, int32_t cols,
                   int32_t N, std::vector<double>& full, std::vector<double>& t) {
  // F is unpacked to a square so that the product below runs along contiguous rows. full and t are
  // scratch owned by the caller, which saves reallocating them in each iteration.
  full.resize(int64_t{N} * N);
  for (int32_t r = 0; r < N; ++r)
    for (int32_t c = 0; c <= r; ++c) full[int64_t{r} * N + c] = full[int64_t{c} * N + r] = F[tri(r, c)];
  // The product is split: F c_i is formed once per column orbital and then contracted with each
  // row orbital, so F is not traversed again for each pair (a, i).
  t.assign(int64_t{cols} * N, 0.0);  // t[i] = F c_i
  for (int32_t i = 0; i < cols; ++i) {
    const double* ci = C + int64_t{q0 + i} * N;
    double* ti = t.data() + int64_t{i} * N;
    for (int32_t r = 0; r < N; ++r) {
      const double* fr = full.data() + int64_t{r} * N;
      double s = 0.0;
      for (int32_t c = 0; c < N; ++c) s += fr[c] * ci[c];
      ti[r] = s;
    }
  }
  for (int32_t a = 0; a < rows; ++a) {
    const double* ca = C + int64_t{r0 + a} * N;
    for (int32_t i = 0; i < cols; ++i) {
      const double* ti = t.data() + int64_t{i} * N;
      double s = 0.0;
      for (int32_t r = 0; r < N; ++r) s += ca[r] * ti[r];
      // The stride of M is cols, so for a target-by-occupied block the occupied index runs
      // fastest.
      M[int64_t{a} * cols + i] = s;
    }
  }
}

// Diagonalises F within the rows r0 .. r0+b-1 of C (collective): energies
// into e, the rows rotated to the eigenvectors.
void diagonalize_orbital_block(const double* F, double* C, double* e, int32_t r0, int32_t b, int32_t N,
                               std::vector<double>& full, std::vector<double>& t) {
  // The count of node 0 decides for all nodes, so they agree on whether to enter the collective
  // diagonalisation. An empty block, such as nopen = 0, returns before it.
  int32_t size = b;
  msg_transfer(&size, 1, kInt32, 0, 'b');
  if (size < 1) return;
  const bool master = run_state.master != 0;
  // Only the master holds real matrices; the other nodes join the la_diagonalize call with buffers
  // of one element.
  std::vector<double> m(master ? int64_t{b} * b : 1), a(master ? int64_t{b} * (b + 1) / 2 : 1),
      v(master ? int64_t{b} * b : 1), ev(master ? b : 1);
  if (master) {
    orbital_block(m.data(), F, C, r0, b, r0, b, N, full, t);
    for (int32_t r = 0; r < b; ++r)
      for (int32_t c = 0; c <= r; ++c) a[tri(r, c)] = m[int64_t{r} * b + c];
  }
  la_diagonalize(a.data(), v.data(), ev.data(), size);
  if (!master) return;
  // The new rows are collected in a separate buffer because each of them needs all b old rows;
  // writing into C directly would mix rotated rows with unrotated ones. Row k of v holds the
  // coefficients of eigenvector k.
  std::vector<double> rows(int64_t{b} * N, 0.0);
  for (int32_t k = 0; k < b; ++k)
    for (int32_t j = 0; j < b; ++j) {
      const double w = v[int64_t{k} * b + j];
      const double* cj = C + int64_t{r0 + j} * N;
      double* out = rows.data() + int64_t{k} * N;
      for (int32_t r = 0; r < N; ++r) out[r] += w * cj[r];
    }
  std::copy(rows.begin(), rows.end(), C + int64_t{r0} * N);
  std::copy(ev.begin(), ev.end(), e + r0);
}

double dot(const double* a, const double* b, int64_t n) {
  double s = 0.0;
  for (int64_t k = 0; k < n; ++k) s += a[k] * b[k];
  return s;
}

// The orbital views of one spin: the occupied rows first, then the virtual.
struct SpinOrbitals {
  double* C;
  double* e;
  int32_t occupied;
};

}  // namespace

// Prints one line per atom from the diagonal of the packed density: the charge, the populations by
// angular momentum and, if spin is given, the same for the spin density. P must be the total
// density here, since the charge is the reference occupation minus the populations.
void qm_print_atom_populations(const double* P, const double* spin, const double* occ0, const int32_t* set1,
                               const int32_t* z, int32_t n) {
  std::printf(spin ? "\n     atom :   charge    spin       0        1        2        3         0        1        2"
                     "        3\n"
                   : "\n     atom :   charge     0        1        2        3\n");
  for (int32_t a = 0; a < n; ++a) {
    const int32_t nf = set1[a + 1] - set1[a];
    // The highest angular momentum is recovered from the function count: 1, 4, 9 and 16 functions
    // give L = 0, 1, 2 and 3. An atom with another count, say 5, gets a line with a question mark
    // and is skipped.
    int32_t L = -1;
    for (int32_t l = 0; l <= 3; ++l)
      if (nf == (l + 1) * (l + 1)) L = l;
    if (L < 0) {
      std::printf(" n(%d)=%d?\n", a + 1, nf);
      continue;
    }
    double pop[4] = {}, sp[4] = {}, ref = 0.0;
    for (int32_t l = 0, j = set1[a]; l <= L; ++l)
      for (int32_t m = 0; m < 2 * l + 1; ++m, ++j) {
        // j * (j + 3) / 2 is the packed index of the diagonal element (j, j): for j = 2 it is 5,
        // the same as tri(2, 2).
        pop[l] += P[int64_t{j} * (j + 3) / 2];
        if (spin) sp[l] += spin[int64_t{j} * (j + 3) / 2];
        ref += occ0[j];
      }
    double charge = ref, total_spin = 0.0;
    for (int32_t l = 0; l <= L; ++l) {
      charge -= pop[l];
      total_spin += sp[l];
    }
    std::printf(" %4d %3d : %9.6lf ", a + 1, z[a], charge);
    if (spin) std::printf("%9.6lf ", total_spin);
    for (int32_t l = 0; l <= L; ++l) std::printf(" %8.5lf", pop[l]);
    if (spin) {
      // Blank columns for the missing shells, each as wide as a printed population, keep the spin
      // columns aligned between atoms of different L.
      for (int32_t l = L + 1; l <= 3; ++l) std::printf("         ");
      std::printf(" ");
      for (int32_t l = 0; l <= L; ++l) std::printf(" %8.5lf", sp[l]);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

// Runs on all nodes together. Dense matrices, orbitals and the optimiser live on the master;
// integrals and density blocks are spread over the nodes by atom pair. Each pass scatters the
// density into blocks, lets every node contract its own pairs, and gathers the Fock matrix back.
// The collective calls must therefore be reached in the same order on each node, and any decision
// the master takes has to be broadcast first. On the master out.orbitals must hold spins * (N * N
// + N) doubles: it is written at the end and read at the start of a restart.
int32_t qm_scf_sparse_n3(const QmN3Outputs& out, const QmN3Request& in, QmData* data) {
  const bool master = run_state.master != 0;
  const int32_t n = in.n, k = std::max(1, run_state.nodes), node = run_state.node;
  const double* xyz = in.xyz;
  const int32_t* z = in.z;
  const QmCtrl& ctrl = *in.controls;

  // 1. Function sets and counts.
  std::vector<int32_t> shells(static_cast<size_t>(qm_list_shell_sizes(nullptr, z, data, n)) + 1);
  // Second of two passes: the call with a null pointer above returned the number of entries, this
  // one fills them in.
  qm_list_shell_sizes(shells.data(), z, data, n);
  std::vector<int32_t> s1(n + 1), s2(n + 1), s3(n + 1), sizes1(std::max(1, n));
  int32_t N = 0, N2 = 0, N3 = 0, nref = 0;
  qm_lay_out_basis(s1.data(), s2.data(), s3.data(), sizes1.data(), &N, &N2, &N3, &nref, z, data, n);
  const int32_t nel = nref - in.charge, mult = in.multiplicity;
  // Example: 9 electrons with multiplicity 2 give Nb = 4, Na = 5 and nopen = 1. Na + Nb equals nel
  // only if nel and mult - 1 are both even or both odd.
  const int32_t Nb = (nel - mult + 1) / 2, Na = Nb + mult - 1, nopen = Na - Nb;
  const int32_t nva = N - Na, nvb = N - Nb;
  const int64_t ntri = int64_t{N} * (N + 1) / 2, nn = int64_t{N} * N, nx = int64_t{N} * N2;
  const int32_t closed = in.closed;
  // closed means one set of orbitals for both spins, not an absence of unpaired electrons. With
  // closed set and Na != Nb, nopen rows are singly occupied. open says that a spin density has to
  // be carried along, which holds for separate orbitals even when Na == Nb.
  const bool open = closed == 0 || Na != Nb;
  // One angle per pair of rows with different occupation. With N = 6, Na = 3, Nb = 2 a single
  // orbital set has 2 * (1 + 3) + 1 * 3 = 11 angles, separate sets have 3 * 3 + 2 * 4 = 17.
  const int64_t nrot = closed ? int64_t{Nb} * (nopen + nva) + int64_t{nopen} * nva : int64_t{Na} * nva + int64_t{Nb} * nvb;
  if (master) {
    std::printf("\n SCF: No=%d,%d N=%d N1=%d\n", Na, Nb, N, N2);
    std::fflush(stdout);
  }

  // 3, 4. Radii and the overlap list.
  std::vector<double> radii(std::max(1, n));
  if (qm_get_atom_radii(radii.data(), z, data, n) < 0) run_fatal_stop();
  QmPairList overlap;
  overlap.starts.assign(static_cast<size_t>(n) + 1, 0);
  int32_t count = 0;
  // The master counts the pairs first and fills them in a second call, after the count has been
  // broadcast and the columns allocated. The extra element keeps the array non-empty when no atoms
  // overlap.
  if (master) count = qm_build_overlap_pairs(nullptr, overlap.starts.data(), xyz, radii.data(), n);
  msg_transfer(&count, 1, kInt32, 0, 'b');
  overlap.columns.assign(static_cast<size_t>(count) + 1, 0);
  if (master) qm_build_overlap_pairs(overlap.columns.data(), overlap.starts.data(), xyz, radii.data(), n);
  msg_transfer(overlap.starts.data(), n + 1, kInt32, 0, 'b');
  msg_transfer(overlap.columns.data(), count, kInt32, 0, 'b');
  const int32_t *oc = overlap.columns.data(), *os = overlap.starts.data();

  // 5, 6. Atoms to nodes; patterns A, B and C of this node.
  std::vector<int32_t> part(std::max(1, n), 0), order(std::max(1, n)), part_starts(k + 1);
  if (master)
    qm_partition_atoms_inertial(part.data(), order.data(), part_starts.data(), sizes1.data(), xyz, n, k, 0, 0, 0);
  // All nodes must select from the same assignment, otherwise a pair could be treated twice or be
  // left out.
  msg_transfer(part.data(), n, kInt32, 0, 'b');
  // Pattern A carries the symmetric one-electron blocks H1, B the rectangular couplings V21 and
  // V31, and C the two-electron, density and exchange blocks.
  const QmPairList A = QmPairList::select(n, [&](int32_t* c, int32_t* s) {
    return qm_select_part_pairs(c, s, oc, os, part.data(), n, k, node, 0);
  });
  const QmPairList B = QmPairList::select(n, [&](int32_t* c, int32_t* s) {
    return qm_select_part_pairs(c, s, oc, os, part.data(), n, k, node, 1);
  });
  const QmPairList C = QmPairList::select(n, [&](int32_t* c, int32_t* s) {
    return qm_select_part_pairs_all(c, s, part.data(), nullptr, nullptr, nullptr, n, k, node);
  });
  const int32_t *cc = C.columns.data(), *cs = C.starts.data();

  // 7. The block-sparse matrices.
  auto general = [&](QmBlocks& b, const QmPairList& p, const std::vector<int32_t>& cols, int32_t pair) {
    b.lay_out(p.columns.size(), [&](double** ptr) {
      return qm_bsm_set_layout(ptr, cols.data(), s1.data(), p.columns.data(), p.starts.data(), n, pair);
    });
  };
  // One block per atom, for all atoms on each node, unlike the pair matrices. That is why these
  // are broadcast or summed as a whole through their storage.
  auto diagonal = [&](QmBlocks& b, const std::vector<int32_t>& cols) {
    b.lay_out(static_cast<size_t>(n), [&](double** ptr) {
      return qm_set_diag_blocks_layout(ptr, s1.data(), cols.data(), n);
    });
  };
  QmBlocks H1, V31, V21, G11, G21, G6, Dm, Km, D21m, K21m, Sm, KSm, S21m, KS21m, Dc, Jc, Dcx, Jcx;
  general(H1, A, s1, 0);
  general(V31, B, s3, 0);
  general(V21, B, s2, 0);
  G11.lay_out(C.columns.size(), [&](double** p) { return qm_set_pair_blocks_layout(p, s1.data(), nullptr, cc, cs, n); });
  G21.lay_out(C.columns.size(),
              [&](double** p) { return qm_set_pair_blocks_layout(p, s1.data(), s2.data(), cc, cs, n); });
  for (QmBlocks* b : {&G6, &Dm, &Km}) general(*b, C, s1, 0);
  for (QmBlocks* b : {&D21m, &K21m}) general(*b, C, s2, 1);
  if (open) {
    for (QmBlocks* b : {&Sm, &KSm}) general(*b, C, s1, 0);
    for (QmBlocks* b : {&S21m, &KS21m}) general(*b, C, s2, 1);
  }
  for (QmBlocks* b : {&Dc, &Jc}) diagonal(*b, s1);
  for (QmBlocks* b : {&Dcx, &Jcx}) diagonal(*b, s2);

  // 8. One-electron blocks and the reference energy.
  tim_section("H", '0');
  tim_section("H", '-');
  // A vector of length one, so that the partial energies of the nodes can go through
  // sum_to_master.
  std::vector<double> e0(1, 0.0);
  qm_sparse_sum_reference_energy(e0.data(), xyz, z, data, cc, cs, oc, os, n);
  sum_to_master(e0);
  qm_sparse_build_twocentre_blocks(H1.p(), xyz, z, data, A.columns.data(), A.starts.data(), 0, n);
  qm_sparse_add_environment_blocks(H1.p(), xyz, z, data, A.columns.data(), A.starts.data(), oc, os, 0, n);
  qm_sparse_build_twocentre_blocks(V31.p(), xyz, z, data, B.columns.data(), B.starts.data(), -1, n);
  qm_sparse_build_twocentre_blocks(V21.p(), xyz, z, data, B.columns.data(), B.starts.data(), 1, n);
  qm_sparse_add_environment_blocks(V21.p(), xyz, z, data, B.columns.data(), B.starts.data(), oc, os, 1, n);
  tim_section("H", '+');
  tim_section("H", 'r');

  // 9. Two-electron pair blocks and the R^-6 coupling.
  tim_section("R", '0');
  tim_section("R", '-');
  qm_sparse_build_eri_blocks(G11.p(), xyz, z, data, cc, cs, oc, os, 0, n);
  qm_sparse_build_eri_blocks(G21.p(), xyz, z, data, cc, cs, nullptr, nullptr, 1, n);
  qm_sparse_build_g6_blocks(G6.p(), xyz, z, data, cc, cs, n);
  tim_section("R", '+');
  tim_section("R", 'r');
  for (const char* t : {"J", "K", "SCF"}) tim_section(t, '0');
  tim_section("SCF", '-');

  // 11-13. The one-electron matrix on the master.
  const int64_t mtri = master ? ntri : 1, mx = master ? nx + 1 : 1;
  std::vector<double> H(mtri, 0.0), S0(mx, 0.0), occ0(N + 1, 0.0), fd(master ? N + N2 + 1 : 1, 0.0);
  std::vector<double> X3(master ? int64_t{N} * N3 + 1 : 1, 0.0), cf(master ? N3 + 1 : 1, 0.0);
  if (master) {
    qm_fill_onecentre_diagonal(fd.data(), z, data, n);
    qm_fill_reference_occupations(occ0.data(), z, data, n);
    qm_fill_set3_diagonal(cf.data(), z, data, n);
  }
  qm_bsm_gather_dense(H.data(), H1.p(), s1.data(), s1.data(), A.columns.data(), A.starts.data(), n, 0, 0, 0);
  qm_bsm_gather_dense(X3.data(), V31.p(), s3.data(), s1.data(), B.columns.data(), B.starts.data(), n, 1, 0, 0);
  // The set-3 term X diag(cf) X^T between different atoms.
  auto set3_term = [&](double* out, const double* left) {
    // Only the lower triangle is formed, as a sum over the set-3 functions t of X(r, t) cf(t) X(c,
    // t).
    for (int32_t r = 0; r < N; ++r)
      for (int32_t c = 0; c <= r; ++c) {
        double s = 0.0;
        const double *xr = left + int64_t{r} * N3, *xc = X3.data() + int64_t{c} * N3;
        for (int32_t t = 0; t < N3; ++t) s += xr[t] * cf[t] * xc[t];
        out[tri(r, c)] = s;
      }
  };
  if (master) {
    std::vector<double> U(ntri, 0.0);
    set3_term(U.data(), X3.data());
    // Blocks within one atom are dropped before the term enters H. The gradient drops the same
    // blocks from its density copy, and the two have to stay in step.
    qm_zero_atom_blocks(U.data(), s1.data(), n);
    for (int64_t e = 0; e < ntri; ++e) H[e] += U[e];
  }
  // 14. The density-matrix bench of print values 100-199 (111 included) ends the run here.
  QmN3DiagnosticInput diagnostic{H.data(), H.data(), xyz, s1.data(), &ctrl, Na, n};
  // At this point H holds neither the reference potential nor the external field; both are added
  // further down.
  qm_run_sparse_n3_diagnostic(kQmN3BeforeIteration, diagnostic);
  // 15. The set-1 x set-2 coupling.
  qm_bsm_gather_dense(S0.data(), V21.p(), s2.data(), s1.data(), B.columns.data(), B.starts.data(), n, 1, 0, 0);
  // 16. Reference potential.
  broadcast(occ0);
  // Each node multiplies its own pairs by the full occupation vector, hence the broadcast before
  // and the sum after.
  std::vector<double> vref(N + 1, 0.0);
  qm_bsm_multiply_offdiag_vector(vref.data(), occ0.data(), G6.p(), s1.data(), cc, cs, n);
  sum_to_master(vref);
  double E0 = e0[0];
  if (master) {
    // With populations p = d + o, where o is the reference, the pair energy 0.5 pGp equals 0.5 dGd
    // + oGp - 0.5 oGo. The first part comes from the relative density in E2, the second from this
    // shift of the diagonal of H, and the last is the constant taken from E0.
    for (int32_t r = 0; r < N; ++r) H[tri(r, r)] += vref[r];
    E0 -= 0.5 * dot(vref.data(), occ0.data(), N);
  }
  // 17. External field.
  double field[3] = {0.0, 0.0, 0.0};
  // The field is read on the master only and then broadcast, so with_field has the same value on
  // all nodes.
  if (master && in.field) std::copy(in.field, in.field + 3, field);
  msg_transfer(field, 3, kDouble, 0, 'b');
  const bool with_field = vec_max_abs(field, 3) > 0.0;
  if (master && with_field) {
    // Dc and Dcx serve as scratch for the dipole blocks here; the iteration refills them with
    // densities.
    Dc.zero();
    Dcx.zero();
    qm_sparse_apply_dipole_blocks(Dc.p(), field, xyz, z, data, 0, n, 0);
    qm_sparse_apply_dipole_blocks(Dcx.p(), field, xyz, z, data, 1, n, 0);
    std::vector<double> Hf(ntri, 0.0), Sf(nx + 1, 0.0);
    qm_copy_diagonal_blocks(Hf.data(), Dc.p(), s1.data(), s1.data(), n, 0, 0);
    qm_copy_diagonal_blocks(Sf.data(), Dcx.p(), s2.data(), s1.data(), n, 1, 0);
    for (int64_t e = 0; e < ntri; ++e) H[e] += Hf[e];
    for (int64_t e = 0; e < nx; ++e) S0[e] += Sf[e];
    // E1 is taken with the total density, so the field energy of the reference occupations is
    // removed. What remains belongs to P - P_ref, the same density the dipole uses.
    for (int32_t r = 0; r < N; ++r) E0 -= Hf[tri(r, r)] * occ0[r];
  }

  // 18. Starting orbitals (every node holds the buffers; the master's count).
  const int32_t spins = closed ? 1 : 2;
  // Layout: the coefficient squares of all spins first, one orbital per row, then the energies of
  // all spins. out.orbitals has the same layout, so a result can be passed back for a restart.
  std::vector<double> orb(spins * (nn + N), 0.0);
  double* Cm = orb.data();
  double* em = orb.data() + spins * nn;
  if (in.restart != 0) {
    if (master) std::copy(out.orbitals, out.orbitals + spins * (nn + N), orb.begin());
    // The densities are plain sums of c c^T, which give the right electron count only for
    // orthonormal rows, so orbitals from the caller are orthonormalised first.
    for (int32_t s = 0; s < spins; ++s) la_orthonormalize(Cm + s * nn, Cm + s * nn, N, N);
  } else {
    std::vector<double> F(mtri);
    if (master)
      for (int32_t r = 0; r < N; ++r) {
        for (int32_t c = 0; c <= r; ++c) F[tri(r, c)] = H[tri(r, c)];
        // The starting matrix leaves the reference potential out, but an external field stays in.
        F[tri(r, r)] -= vref[r];
      }
    la_diagonalize(F.data(), Cm, em, N);
    if (master && !closed) {
      // Both spins start from the same orbitals, so at first their densities differ only through
      // the occupations Na and Nb.
      std::copy(Cm, Cm + nn, Cm + nn);
      std::copy(em, em + N, em + N);
    }
  }

  // The working matrices of the iteration (master).
  std::vector<double> F(mtri), P(mtri), Q(mtri), S(mx), dS(mx), Ks(open ? mtri : 1), Ds(open ? mtri : 1),
      Sx(open ? mx : 1), dSs(open ? mx : 1);
  // The rotation vectors share one layout: blocks of occupied by target rows, with the target
  // index fastest. The extra element keeps them non-empty when there is nothing to rotate.
  std::vector<double> G(nrot + 1), xs(nrot + 1), M(nrot + 1), g_prev(nrot + 1), x_prev(nrot + 1),
      s_prev(nrot + 1);
  const int32_t limit = ctrl.iterations[0];
  // Room for one update pair per iteration. Pairs are added from the second pass on and the last
  // pass adds none, so at most limit - 1 are stored. Both arrays grow as limit * nrot.
  const int32_t history = std::max(1, limit);
  std::vector<double> s_hist(master ? history * (nrot + 1) : 1), y_hist(master ? history * (nrot + 1) : 1);
  int32_t stored = 0, converged = 0, it = 0;
  double energy = 0.0, gmax = 0.0;
  std::vector<double> full, tmp, blk;
  // Spin views: closed rows Cd (Nb), Co (nopen), Cv (nva); open Ca, Cb.
  const SpinOrbitals alpha{Cm, em, closed ? Nb : Na}, beta{closed ? Cm : Cm + nn, closed ? em : em + N, Nb};

  // The folded set-2 term of (Sfold, Dfold): Q and the half derivative h.
  std::vector<double> fy(mx), ft(mx);
  auto fold = [&](double* Qout, double* h, const double* Sfold, const double* Dfold) {
    // The folding routine takes the density before the coupling, the reverse of this lambda's own
    // order. fd holds the N set-1 diagonals followed by the N2 of set 2; fy and ft are scratch.
    qm_fold_set2_normalised(Qout, h, fy.data(), ft.data(), Dfold, Sfold, shells.data(), fd.data(), 0.0, N, N2);
  };
  if (master && N2 > 0) {
    int32_t i1 = 0, a2 = 0;
    // The gaps f2a - fa depend on the parameters only and not on the density, so one test before
    // the iteration is enough.
    if (qm_smallest_fold_gap(&i1, &a2, fd.data(), 0.0, N, N2) == 0.0)
      run_fatal_stop_printf("\n QM_N3: the folding gap f2a - fa is zero between set-1 function %d and set-2 "
                            "function %d; change the parameters\n",
                            i1 + 1, a2 + 1);
  }

  for (it = 0;; ++it) {
    // The last pass evaluates energy, Fock matrix and gradient for the final orbitals and takes no
    // step. If convergence is found in pass 7, the step of pass 7 is still applied and pass 8 is
    // the last. A limit of 0 gives a single evaluation of the starting orbitals.
    const bool last = converged != 0 || it >= limit;
    // 1. Densities.
    if (master) {
      std::fill(P.begin(), P.end(), 0.0);
      if (closed) {
        // Doubly occupied rows enter with weight 2, singly occupied ones with weight 1. The latter
        // alone make up the spin density Ds.
        add_density(P.data(), Cm, 0, Nb, 2.0, N);
        if (open) {
          std::fill(Ds.begin(), Ds.end(), 0.0);
          add_density(Ds.data(), Cm, Nb, nopen, 1.0, N);
          for (int64_t e = 0; e < ntri; ++e) P[e] += Ds[e];
        }
      } else {
        std::vector<double> Da(ntri, 0.0), Db(ntri, 0.0);
        add_density(Da.data(), Cm, 0, Na, 1.0, N);
        add_density(Db.data(), Cm + nn, 0, Nb, 1.0, N);
        for (int64_t e = 0; e < ntri; ++e) {
          P[e] = Da[e] + Db[e];
          Ds[e] = Da[e] - Db[e];
        }
      }
    }
    // 2. E1, the relative density and its blocks.
    double E1 = 0.0;
    if (master) {
      // The order matters: E1 needs the total density, while the two-electron part works with the
      // density relative to the reference. P stays relative from the next statement until occ0 is
      // added back after E2.
      E1 = vec_trace_product(H.data(), P.data(), N, 0, 0);
      for (int32_t r = 0; r < N; ++r) P[tri(r, r)] -= occ0[r];
      qm_copy_diagonal_blocks(P.data(), Dc.p(), s1.data(), s1.data(), n, 0, 1);
    }
    // A node's pairs can involve any atom, so each node needs the one-centre density blocks of all
    // of them.
    broadcast(Dc.storage);
    qm_bsm_gather_dense(P.data(), Dm.p(), s1.data(), s1.data(), cc, cs, n, 0, 0, 1);
    if (open) qm_bsm_gather_dense(Ds.data(), Sm.p(), s1.data(), s1.data(), cc, cs, n, 0, 0, 1);
    // 3. Coulomb-type.
    tim_section("J", '-');
    // The builders add to their target, so the blocks are cleared first. Each node contributes its
    // own pairs, and only the sum on the master is complete.
    Jc.zero();
    Jcx.zero();
    qm_sparse_build_coulomb(Jc.p(), Dc.p(), G11.p(), s1.data(), s2.data(), cc, cs, 0, n);
    qm_bsm_add_offdiag_to_diagonals(Jc.p(), Dc.p(), G6.p(), s1.data(), cc, cs, n);
    qm_sparse_build_coulomb(Jcx.p(), Dc.p(), G21.p(), s1.data(), s2.data(), cc, cs, 1, n);
    sum_to_master(Jc.storage);
    sum_to_master(Jcx.storage);
    tim_section("J", '+');
    // 4. Exchange-type.
    tim_section("K", '-');
    auto exchange = [&](QmBlocks& K1, QmBlocks& K2, QmBlocks& D1) {
      K1.zero();
      K2.zero();
      qm_sparse_build_exchange(K1.p(), D1.p(), G11.p(), s1.data(), s2.data(), cc, cc, cc, cs, cs, cs, 0, n);
      qm_bsm_hadamard_accumulate(K1.p(), D1.p(), G6.p(), s1.data(), cc, cs, cc, cs, n);
      qm_sparse_build_exchange(K2.p(), D1.p(), G21.p(), s1.data(), s2.data(), cc, cc, cc, cs, cs, cs, 1, n);
      // The scaling follows both contributions, so the R^-6 part gets the factor too. The same
      // -0.5 serves total and spin density: in F + Ks the exchange is -0.5 (P + Ds) = -Da, the
      // full exchange of one spin.
      K1.scale(-0.5);
      K2.scale(-0.5);
    };
    exchange(Km, K21m, Dm);
    if (open) exchange(KSm, KS21m, Sm);
    tim_section("K", '+');
    // 5. Fock matrix and coupling.
    if (master) {
      // Only the one-centre blocks are copied in below, so everything between different atoms must
      // be zero beforehand.
      std::fill(F.begin(), F.end(), 0.0);
      std::fill(S.begin(), S.end(), 0.0);
      qm_copy_diagonal_blocks(F.data(), Jc.p(), s1.data(), s1.data(), n, 0, 0);
      qm_copy_diagonal_blocks(S.data(), Jcx.p(), s2.data(), s1.data(), n, 1, 0);
    }
    qm_bsm_gather_dense(Q.data(), Km.p(), s1.data(), s1.data(), cc, cs, n, 0, 0, 0);
    qm_bsm_gather_dense(dS.data(), K21m.p(), s2.data(), s1.data(), cc, cs, n, 1, 1, 0);
    if (open) {
      qm_bsm_gather_dense(Ks.data(), KSm.p(), s1.data(), s1.data(), cc, cs, n, 0, 0, 0);
      qm_bsm_gather_dense(Sx.data(), KS21m.p(), s2.data(), s1.data(), cc, cs, n, 1, 1, 0);
    }
    double E2 = 0.0, Epol = 0.0;
    if (master) {
      for (int64_t e = 0; e < ntri; ++e) F[e] += Q[e];
      for (int64_t e = 0; e < nx; ++e) S[e] += dS[e];
      // F holds only the two-electron part and P is still relative, as the factor 0.5 requires. H
      // may be added only after this line, or the one-electron energy would be counted again.
      E2 = 0.5 * vec_trace_product(F.data(), P.data(), N, 0, 0);
      for (int64_t e = 0; e < ntri; ++e) F[e] += H[e];
      for (int64_t e = 0; e < nx; ++e) S[e] += S0[e];
      for (int32_t r = 0; r < N; ++r) P[tri(r, r)] += occ0[r];
      // 6. The folded set-2 term.
      std::fill(dS.begin(), dS.end(), 0.0);
      // The folding uses the total density, which has just been restored, and the complete
      // coupling S, that is S0 plus the two-electron part.
      if (N2 > 0 && !open) {
        fold(Q.data(), dS.data(), S.data(), P.data());
        Epol = vec_trace_product(Q.data(), P.data(), N, 0, 0);
        for (int64_t e = 0; e < ntri; ++e) F[e] += Q[e];
      } else if (open) {
        E2 += 0.5 * vec_trace_product(Ks.data(), Ds.data(), N, 0, 0);
        if (N2 > 0) {
          std::vector<double> Sa(nx), Sb(nx), Da(ntri), Db(ntri), da(nx), db(nx);
          for (int64_t e = 0; e < nx; ++e) {
            // Sum and difference turn total and spin quantities into those of each spin: P = 1.5
            // and Ds = 0.5 give Da = 1.0 and Db = 0.5.
            Sa[e] = S[e] + Sx[e];
            Sb[e] = S[e] - Sx[e];
          }
          for (int64_t e = 0; e < ntri; ++e) {
            Da[e] = 0.5 * (P[e] + Ds[e]);
            Db[e] = 0.5 * (P[e] - Ds[e]);
          }
          fold(Q.data(), da.data(), Sa.data(), Da.data());
          Epol = vec_trace_product(Q.data(), Da.data(), N, 0, 0);
          for (int64_t e = 0; e < ntri; ++e) {
            // Each spin's Q is split evenly between F and Ks, with a minus sign in Ks for the
            // second spin. F + Ks then contains exactly the first Q and F - Ks exactly the second.
            F[e] += 0.5 * Q[e];
            Ks[e] += 0.5 * Q[e];
          }
          fold(Q.data(), db.data(), Sb.data(), Db.data());
          Epol += vec_trace_product(Q.data(), Db.data(), N, 0, 0);
          for (int64_t e = 0; e < ntri; ++e) {
            F[e] += 0.5 * Q[e];
            Ks[e] -= 0.5 * Q[e];
          }
          for (int64_t e = 0; e < nx; ++e) {
            dS[e] = da[e] + db[e];
            dSs[e] = da[e] - db[e];
          }
        }
      }
      // 7. Energy; the derivative's one-centre blocks.
      energy = E0 + E1 + E2 + Epol;
      // The derivative with respect to the coupling is distributed like a density: one-centre
      // blocks through Dcx by broadcast, pair blocks through D21m and, for the spin part, S21m.
      qm_copy_diagonal_blocks(dS.data(), Dcx.p(), s2.data(), s1.data(), n, 1, 1);
    }
    broadcast(Dcx.storage);
    qm_bsm_gather_dense(dS.data(), D21m.p(), s2.data(), s1.data(), cc, cs, n, 1, 1, 1);
    if (open) qm_bsm_gather_dense(dSs.data(), S21m.p(), s2.data(), s1.data(), cc, cs, n, 1, 1, 1);
    // 8, 9. Response of the coupling.
    tim_section("J", '-');
    // S itself depends on the density through G21, so by the chain rule the Fock matrix also needs
    // dS contracted back with G21. Jc, Km and KSm can be reused because their first contents are
    // already in F and Ks.
    Jc.zero();
    qm_sparse_build_coulomb(Jc.p(), Dcx.p(), G21.p(), s1.data(), s2.data(), cc, cs, -1, n);
    sum_to_master(Jc.storage);
    tim_section("J", '+');
    tim_section("K", '-');
    Km.zero();
    qm_sparse_build_exchange(Km.p(), D21m.p(), G21.p(), s1.data(), s2.data(), cc, cc, cc, cs, cs, cs, -1, n);
    Km.scale(-0.5);
    if (open) {
      KSm.zero();
      qm_sparse_build_exchange(KSm.p(), S21m.p(), G21.p(), s1.data(), s2.data(), cc, cc, cc, cs, cs, cs, -1, n);
      KSm.scale(-0.5);
    }
    tim_section("K", '+');
    if (master) {
      // The copy fills one-centre blocks only, and Q still holds the folded term or the exchange;
      // without clearing, that would be added to F again.
      std::fill(Q.begin(), Q.end(), 0.0);
      qm_copy_diagonal_blocks(Q.data(), Jc.p(), s1.data(), s1.data(), n, 0, 0);
      for (int64_t e = 0; e < ntri; ++e) F[e] += Q[e];
    }
    qm_bsm_gather_dense(Q.data(), Km.p(), s1.data(), s1.data(), cc, cs, n, 0, 0, 0);
    if (master)
      for (int64_t e = 0; e < ntri; ++e) F[e] += Q[e];
    if (open) {
      qm_bsm_gather_dense(Q.data(), KSm.p(), s1.data(), s1.data(), cc, cs, n, 0, 0, 0);
      if (master)
        for (int64_t e = 0; e < ntri; ++e) Ks[e] += Q[e];
    }
    // The spin Fock matrices of separate orbitals.
    std::vector<double> Fa, Fb;
    if (!closed && master) {
      Fa.resize(ntri);
      Fb.resize(ntri);
      for (int64_t e = 0; e < ntri; ++e) {
        Fa[e] = F[e] + Ks[e];
        Fb[e] = F[e] - Ks[e];
      }
    }
    // 10. Orbital energies and the preconditioner.
    if (it == 0 || last) {
      if (closed) {
        diagonalize_orbital_block(F.data(), Cm, em, 0, Nb, N, full, tmp);
        diagonalize_orbital_block(F.data(), Cm, em, Nb, nopen, N, full, tmp);
        diagonalize_orbital_block(F.data(), Cm, em, Na, nva, N, full, tmp);
      } else {
        diagonalize_orbital_block(Fa.data(), Cm, em, 0, Na, N, full, tmp);
        diagonalize_orbital_block(Fa.data(), Cm, em, Na, nva, N, full, tmp);
        diagonalize_orbital_block(Fb.data(), Cm + nn, em + N, 0, Nb, N, full, tmp);
        diagonalize_orbital_block(Fb.data(), Cm + nn, em + N, Nb, nvb, N, full, tmp);
      }
    }
    if (master && it == 0) {
      double* m = M.data();
      // The block order here must match the gradient and the rotations below: doubly with singly
      // occupied, doubly occupied with virtual, singly occupied with virtual, or first spin and
      // then second.
      auto gaps = [&](const double* eo, int32_t no, const double* ev, int32_t nv) {
        for (int32_t i = 0; i < no; ++i)
          for (int32_t a = 0; a < nv; ++a) *m++ = ev[a] - eo[i];
      };
      if (closed) {
        gaps(em, Nb, em + Nb, nopen);
        gaps(em, Nb, em + Na, nva);
        gaps(em + Nb, nopen, em + Na, nva);
      } else {
        gaps(em, Na, em + Na, nva);
        gaps(em + N, Nb, em + N + Nb, nvb);
      }
    }
    // 11. Orbital gradient.
    if (master) {
      double* g = G.data();
      // g(i, a) = w c_a F c_i over occupied rows o0.. and target rows t0..
      auto block = [&](const double* Fm, const double* Co, int32_t o0, int32_t no, int32_t t0, int32_t nt, double w,
                       double sign_s) {
        // Leaving without advancing g is correct here, since an empty block has no components.
        if (no < 1 || nt < 1) return;
        blk.resize(int64_t{nt} * no);
        orbital_block(blk.data(), Fm, Co, t0, nt, o0, no, N, full, tmp);
        for (int32_t i = 0; i < no; ++i)
          for (int32_t a = 0; a < nt; ++a) g[int64_t{i} * nt + a] = w * blk[int64_t{a} * no + i];
        if (sign_s != 0.0) {
          orbital_block(blk.data(), Ks.data(), Co, t0, nt, o0, no, N, full, tmp);
          for (int32_t i = 0; i < no; ++i)
            for (int32_t a = 0; a < nt; ++a) g[int64_t{i} * nt + a] += sign_s * blk[int64_t{a} * no + i];
        }
        g += int64_t{no} * nt;
      };
      if (closed) {
        // For a single orbital set the weights follow from which spin changes its density. Doubly
        // with singly occupied affects only the second spin, F - Ks; doubly occupied with virtual
        // affects both, 2 F; singly occupied with virtual affects only the first, F + Ks.
        block(F.data(), Cm, 0, Nb, Nb, nopen, 1.0, open ? -1.0 : 0.0);
        block(F.data(), Cm, 0, Nb, Na, nva, 2.0, 0.0);
        block(F.data(), Cm, Nb, nopen, Na, nva, 1.0, open ? 1.0 : 0.0);
      } else {
        block(Fa.data(), Cm, 0, Na, Na, nva, 1.0, 0.0);
        block(Fb.data(), Cm + nn, 0, Nb, Nb, nvb, 1.0, 0.0);
      }
      // 12. The preconditioner.
      if (it == 0 && nrot > 0) {
        const double smallest = M[vec_index_min(M.data(), nrot)];
        // The shift raises the smallest denominator to at least 0.25. A smallest gap of -0.05
        // gives a shift of 0.30 and an inverse of 4; a smallest gap of 0.4 needs no shift and
        // gives 2.5.
        const double shift = std::max(0.0, 0.25 - smallest);
        for (int64_t j = 0; j < nrot; ++j) M[j] = 1.0 / (M[j] + shift);
        if (closed)
          for (int64_t j = int64_t{Nb} * nopen; j < int64_t{Nb} * (nopen + nva); ++j) M[j] *= 0.5;
        stored = 0;
      }
      // 13. Report.
      gmax = nrot > 0 ? vec_max_abs(G.data(), nrot) : 0.0;
      // Undoes the weight 2 of the largest block, so that the threshold means the same for single
      // and separate orbital sets.
      if (closed) gmax *= 0.5;
      std::printf("it=%2d: E=%15.10lf g=%12.10lf", it, energy, gmax);
      if (last) std::printf("\n");
      std::fflush(stdout);
    }
    if (last) break;
    // 14. Quasi-Newton step.
    if (master) {
      // Applies the approximate inverse Hessian to the gradient: first the diagonal, then the
      // stored pairs in the order they were added. Later pairs were built on top of earlier ones.
      for (int64_t j = 0; j < nrot; ++j) xs[j] = M[j] * G[j];
      for (int32_t p = 0; p < stored; ++p) {
        const double* sp = s_hist.data() + int64_t{p} * nrot;
        const double* yp = y_hist.data() + int64_t{p} * nrot;
        const double a = dot(sp, G.data(), nrot), b = dot(yp, G.data(), nrot);
        for (int64_t j = 0; j < nrot; ++j) xs[j] += (a + b) * sp[j] + a * yp[j];
      }
      if (it > 0 && stored < history) {
        std::vector<double> dg(nrot), dx(nrot);
        for (int64_t j = 0; j < nrot; ++j) {
          // Both differences have the sign old minus new. xs is the current inverse applied to G
          // before a new pair is added, so dx is that same inverse applied to dg.
          dg[j] = g_prev[j] - G[j];
          dx[j] = x_prev[j] - xs[j];
        }
        const double a = dot(dg.data(), dx.data(), nrot), b = dot(dg.data(), s_prev.data(), nrot);
        // This is the BFGS update written as one pair of vectors. With a = 2 and b = -4, rho =
        // 0.25 and c = 1.5 * 0.25 = 0.375, and the pair is stored. With b = 4, c is -0.125 and it
        // is skipped, as is b = 0, where rho and c are 0; the square root needs c > 0.
        const double rho = b != 0.0 ? -1.0 / b : 0.0, c = (1.0 + a * rho) * rho;
        if (c > 0.0) {
          double* sp = s_hist.data() + int64_t{stored} * nrot;
          double* yp = y_hist.data() + int64_t{stored} * nrot;
          const double root = std::sqrt(c);
          for (int64_t j = 0; j < nrot; ++j) {
            sp[j] = root * s_prev[j];
            yp[j] = rho / root * dx[j];
          }
          const double sg = dot(sp, G.data(), nrot), yg = dot(yp, G.data(), nrot);
          // The new pair acts on the current gradient at once, since the loop over stored pairs
          // above ran without it.
          for (int64_t j = 0; j < nrot; ++j) xs[j] += (sg + yg) * sp[j] + sg * yp[j];
          ++stored;
        }
      }
      std::copy(G.begin(), G.end(), g_prev.begin());
      // Saved before the sign change and the step limit, because the next update needs the plain
      // product of inverse Hessian and gradient.
      std::copy(xs.begin(), xs.end(), x_prev.begin());
      for (int64_t j = 0; j < nrot; ++j) xs[j] = -xs[j];
      double xmax = nrot > 0 ? vec_max_abs(xs.data(), nrot) : 0.0;
      if (xmax > 0.25) {
        // The whole vector is scaled, which keeps its direction: a largest angle of 0.5 halves all
        // components.
        for (int64_t j = 0; j < nrot; ++j) xs[j] *= 0.25 / xmax;
        xmax = 0.25;
      }
      // Saved after the limit, so that the update pairs the change of the gradient with the step
      // really taken.
      std::copy(xs.begin(), xs.end(), s_prev.begin());
      // Both the gradient and the step must be below the threshold. The flag is set on the master
      // and broadcast, so that all nodes enter the last pass together.
      converged = gmax <= ctrl.convergence[0] && xmax <= ctrl.convergence[0] ? 1 : 0;
      std::printf(" x=%12.10lf\n", xmax);
      if (converged) std::printf("converged!\n");
      std::fflush(stdout);
    }
    msg_transfer(&converged, 1, kInt32, 0, 'b');
    // 16. Rotate the orbitals.
    if (master) {
      const double* x = xs.data();
      auto rotate = [&](double* Cv, int32_t nv, double* Co, int32_t no) {
        if (nv > 0 && no > 0) vec_apply_pair_angle_rotations(Cv, Co, x, N, nv, no);
        // x moves on even when a block is empty, by zero in that case, so the angles stay aligned
        // with the block order of the gradient.
        x += int64_t{nv} * no;
      };
      if (closed) {
        rotate(Cm + int64_t{Nb} * N, nopen, Cm, Nb);
        rotate(Cm + int64_t{Na} * N, nva, Cm, Nb);
        rotate(Cm + int64_t{Na} * N, nva, Cm + int64_t{Nb} * N, nopen);
      } else {
        rotate(Cm + int64_t{Na} * N, nva, Cm, Na);
        rotate(Cm + nn + int64_t{Nb} * N, nvb, Cm + nn, Nb);
      }
    }
  }
  (void)alpha;
  (void)beta;
  if (master && out.not_converged) *out.not_converged = converged ? 0 : 1;

  // 21, 22. Frontier orbital energies and the spin expectation value.
  if (master) {
    if (!open) {
      // The guards keep the indices in range: without occupied rows the first energy is printed in
      // place of the highest occupied one, and without virtual rows the last energy in place of
      // the lowest virtual one.
      std::printf(" e: %8.5lf %8.5lf\n", em[Nb >= 2 ? Nb - 1 : 0], em[std::min(Nb, N - 1)]);
    } else if (closed) {
      if (Nb >= 1) std::printf(" eo: %8.5lf\n", em[Nb - 1]);
      if (nopen >= 1) std::printf(" es: %8.5lf\n", em[Nb]);
      if (nopen >= 1 && nopen != 1) std::printf(" es: %8.5lf\n", em[Na - 1]);
      if (nva >= 1) std::printf(" ev: %8.5lf\n", em[Na]);
    } else {
      std::printf(" ea: %8.5lf %8.5lf\n", em[Na >= 2 ? Na - 1 : 0], em[std::min(Na, N - 1)]);
      std::printf(" eb: %8.5lf %8.5lf\n", em[N + (Nb >= 2 ? Nb - 1 : 0)], em[N + std::min(Nb, N - 1)]);
      // Uses Na and Nb and the squared overlaps between the two orbital sets. With Na = 2, Nb = 1
      // and identical orbitals it gives 1.5 + 0.25 - 1 = 0.75, and the deviation in brackets is
      // 0.75 - 0.25 * 1 * 3 = 0.
      double s2 = 0.5 * (Na + Nb) + 0.25 * nopen * nopen;
      for (int32_t i = 0; i < Na; ++i)
        for (int32_t j = 0; j < Nb; ++j) {
          const double o = dot(Cm + int64_t{i} * N, Cm + nn + int64_t{j} * N, N);
          s2 -= o * o;
        }
      std::printf(" Spin Squared = %10.6lf (%9.6lf)\n", s2, s2 - 0.25 * nopen * (nopen + 2));
    }
    std::fflush(stdout);
    if (out.energy) *out.energy = energy;
    std::copy(orb.begin(), orb.end(), out.orbitals);
  }

  // 23. The diagnostic runs of print values 200-599 end the run here.
  diagnostic.matrix = F.data();
  qm_run_sparse_n3_diagnostic(kQmN3AfterIteration, diagnostic);

  // 24. Dipole: -tr(mu (P - P_ref)) - 2 tr(mu' dS).
  if (master && out.dipole) {
    double* d = out.dipole;
    d[0] = d[1] = d[2] = 0.0;
    qm_sparse_apply_dipole_blocks(Dc.p(), d, xyz, z, data, 0, n, 1);
    // Halving before the second contribution and doubling after it gives weight 1 to the set-1
    // part and weight 2 to the coupling part, without a second array. Dc must still hold the
    // relative density, so this comes before the gradient section refills it.
    for (int32_t c = 0; c < 3; ++c) d[c] *= 0.5;
    qm_sparse_apply_dipole_blocks(Dcx.p(), d, xyz, z, data, 1, n, 1);
    for (int32_t c = 0; c < 3; ++c) d[c] *= 2.0;
  }

  int32_t want_gradient = master && out.gradient ? 1 : 0;
  // Only the master knows whether a gradient is wanted, but the steps below are collective, so the
  // other nodes have to be told.
  msg_transfer(&want_gradient, 1, kInt32, 0, 'b');
  if (want_gradient) {
    // 25. Field force.
    if (master) {
      std::fill(out.gradient, out.gradient + 3 * n, 0.0);
      // Uses the relative density in Dc as well, and therefore also comes before the refill with
      // the total density.
      if (with_field) qm_sparse_subtract_population_terms(out.gradient, Dc.p(), field, z, data, n);
    }
    // 26. Set-3 derivative, and the densities on the one-electron blocks.
    qm_bsm_gather_dense(X3.data(), V31.p(), s3.data(), s1.data(), B.columns.data(), B.starts.data(), n, 1, 0, 0);
    std::vector<double> T(master ? int64_t{N} * N3 + 1 : 1, 0.0);
    if (master) {
      std::vector<double> Pz(P);
      // The same one-centre blocks are left out as in the set-3 term of H. The factor 2 below
      // comes from X entering that term twice.
      qm_zero_atom_blocks(Pz.data(), s1.data(), n);
      for (int32_t r = 0; r < N; ++r)
        for (int32_t t = 0; t < N3; ++t) {
          double s = 0.0;
          for (int32_t c = 0; c < N; ++c) s += Pz[tri(r, c)] * X3[int64_t{c} * N3 + t];
          T[int64_t{r} * N3 + t] = 2.0 * s * cf[t];
        }
    }
    // The integral blocks are no longer needed, so H1, V31 and V21 now take the densities that
    // multiply the integral derivatives. P is the total density here.
    qm_bsm_gather_dense(P.data(), H1.p(), s1.data(), s1.data(), A.columns.data(), A.starts.data(), n, 0, 0, 1);
    qm_bsm_gather_dense(T.data(), V31.p(), s3.data(), s1.data(), B.columns.data(), B.starts.data(), n, 1, 0, 1);
    qm_bsm_gather_dense(dS.data(), V21.p(), s2.data(), s1.data(), B.columns.data(), B.starts.data(), n, 1, 0, 1);
    // dS holds the half derivative from the folding, so the factor 2 completes it.
    V21.scale(2.0);
    // 27. Pair densities of the two-electron energy.
    tim_section("J", '-');
    // G11 and G21 likewise turn from integrals into pair densities. Dc, Dm and Sm still hold what
    // the last pass scattered, the relative and the spin density, as the two-electron energy
    // requires.
    qm_sparse_build_coulomb_pair_density(Dc.p(), nullptr, G11.p(), s1.data(), s2.data(), cc, cs, 0, n);
    qm_sparse_build_coulomb_pair_density(Dc.p(), Dcx.p(), G21.p(), s1.data(), s2.data(), cc, cs, 1, n);
    tim_section("J", '+');
    tim_section("K", '-');
    qm_sparse_build_exchange_pair_density(Dm.p(), nullptr, G11.p(), s1.data(), s2.data(), cc, nullptr, cc, cs,
                                          nullptr, cs, 0, n, -0.5);
    qm_sparse_build_exchange_pair_density(Dm.p(), D21m.p(), G21.p(), s1.data(), s2.data(), cc, cc, cc, cs, cs, cs, 1,
                                          n, -0.5);
    if (open) {
      // The spin density adds its exchange part with the same factor as the total one, matching
      // the term 0.5 tr(Ks Ds) in E2.
      qm_sparse_build_exchange_pair_density(Sm.p(), nullptr, G11.p(), s1.data(), s2.data(), cc, nullptr, cc, cs,
                                            nullptr, cs, 0, n, -0.5);
      qm_sparse_build_exchange_pair_density(Sm.p(), S21m.p(), G21.p(), s1.data(), s2.data(), cc, cc, cc, cs, cs, cs,
                                            1, n, -0.5);
    }
    tim_section("K", '+');
    // 28. The R^-6 energy's density-type blocks from the total density.
    if (master) qm_copy_diagonal_blocks(P.data(), Dc.p(), s1.data(), s1.data(), n, 0, 1);
    // Dc changes to the total density, because the R^-6 energy including its reference part is 0.5
    // pGp in total populations. The exchange part below stays with the relative blocks in Dm, as
    // in the iteration.
    broadcast(Dc.storage);
    tim_section("J", '-');
    qm_bsm_set_outer_of_diagonals(G6.p(), Dc.p(), s1.data(), cc, cs, n);
    tim_section("J", '+');
    tim_section("K", '-');
    qm_bsm_square_accumulate(Dm.p(), G6.p(), s1.data(), cc, cs, cc, cs, -0.5, n);
    if (open) qm_bsm_square_accumulate(Sm.p(), G6.p(), s1.data(), cc, cs, cc, cs, -0.5, n);
    tim_section("K", '+');
  }
  tim_section("SCF", '+');
  for (const char* t : {"J", "K", "SCF"}) tim_section(t, 'r');
  if (want_gradient) {
    // 29, 30. Gradient terms of this node's blocks, summed on the master.
    std::vector<double> g(3 * static_cast<size_t>(n), 0.0);
    tim_section("Hx", '0');
    tim_section("Hx", '-');
    qm_sparse_add_reference_gradient(g.data(), xyz, z, data, cc, cs, oc, os, n);
    qm_sparse_add_twocentre_gradient(g.data(), H1.p(), xyz, z, data, A.columns.data(), A.starts.data(), 0, n);
    qm_sparse_add_environment_gradient(g.data(), H1.p(), xyz, z, data, A.columns.data(), A.starts.data(), oc, os, 0,
                                       n);
    qm_sparse_add_twocentre_gradient(g.data(), V31.p(), xyz, z, data, B.columns.data(), B.starts.data(), -1, n);
    qm_sparse_add_twocentre_gradient(g.data(), V21.p(), xyz, z, data, B.columns.data(), B.starts.data(), 1, n);
    qm_sparse_add_environment_gradient(g.data(), V21.p(), xyz, z, data, B.columns.data(), B.starts.data(), oc, os, 1,
                                       n);
    tim_section("Hx", '+');
    tim_section("Hx", 'r');
    tim_section("Rx", '0');
    tim_section("Rx", '-');
    qm_sparse_add_eri_gradient(g.data(), G11.p(), xyz, z, data, cc, cs, oc, os, 0, n);
    qm_sparse_add_eri_gradient(g.data(), G21.p(), xyz, z, data, cc, cs, nullptr, nullptr, 1, n);
    qm_sparse_add_g6_gradient(g.data(), G6.p(), xyz, z, data, cc, cs, n);
    tim_section("Rx", '+');
    tim_section("Rx", 'r');
    sum_to_master(g);
    if (master) {
      // Added, not assigned: out.gradient already contains the field force.
      for (int32_t c = 0; c < 3 * n; ++c) out.gradient[c] += g[c];
      std::printf(" gmax = %10.8lf\n", vec_max_abs(out.gradient, 3 * n));
      std::fflush(stdout);
    }
  }
  // 31. Tables.
  if (master && ctrl.print >= 2) qm_print_atom_populations(P.data(), open ? Ds.data() : nullptr, occ0.data(), s1.data(), z, n);
  if (master && ctrl.print == 111) qm_print_density_decay(P.data(), xyz, s1.data(), n);
  // The number of orbital steps taken, equal on all nodes; with an iteration limit of 0 it is 0.
  return it;
}

}  // namespace kelvane
