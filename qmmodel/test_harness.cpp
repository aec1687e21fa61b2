// The sparse-against-dense check of the QM model's builders.
#include "qmmodel/test_harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/diag.h"
#include "linalg/vector.h"
#include "qmmodel/atom_pair_patterns.h"
#include "qmmodel/atom_radii.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/eri_classes.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/g6_coupling.h"
#include "qmmodel/overlap_pairs.h"
#include "qmmodel/partition.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/qm_movmm1/dense.h"
#include "qmmodel/qm_movmm1/operations.h"
#include "qmmodel/sparse_blocks.h"
#include "qmmodel/sparse_fock.h"
#include "qmmodel/sparse_one_electron.h"
#include "qmmodel/sparse_two_electron.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using PairList = QmPairList;
using Blocks = QmBlocks;

template <class Select>
PairList select(int32_t n, Select&& fill) {
  return QmPairList::select(n, fill);
}

// An absolute measure, not scaled by the size of the values; it is 0 for a count of zero.
double max_difference(const double* a, const double* b, int64_t count) {
  double m = 0.0;
  for (int64_t k = 0; k < count; ++k) m = std::max(m, std::fabs(a[k] - b[k]));
  return m;
}

// Used for arrays whose layout is the same on every node, since the elements are summed by
// position. The length is passed as a 32-bit integer and has to fit in one.
void sum_over_nodes(std::vector<double>& v) {
  msg_transfer(v.data(), static_cast<int32_t>(v.size()), 2, 0, '+');
}

// The dense two-electron lists of the terms the sparse pair blocks carry:
// the set-1 region and the mixed set-2 piece, with the (ii|ij) and (jj|ij)
// classes zeroed. Returns the set-1 length in *s1.
std::vector<double> shared_dense_list(int32_t* s1, const int32_t* offsets, const double* xyz, const int32_t* z,
                                      QmData* data, int32_t n) {
  int32_t s2 = 0;
  qm_size_eri_tensors(s1, &s2, offsets, n, 1);
  std::vector<double> list(static_cast<size_t>(*s1) + s2 + 1, 0.0);
  qm_build_eri_tensors(list.data(), xyz, z, data, n, 1, 0);
  // Called first with null to get the number of entries and then with the same arguments to fill
  // them.
  std::vector<QmEriClassEntry> classes(qm_list_eri_classes(nullptr, offsets, n, 1, 1));
  qm_list_eri_classes(classes.data(), offsets, n, 1, 1);
  // The sparse blocks couple a pair on one atom with a pair on one atom. Integrals with a pair
  // split over two atoms have no counterpart there, and would show up as differences if they
  // stayed in the list.
  for (const QmEriClassEntry& e : classes)
    if (e.kind == kQmIiIj || e.kind == kQmJjIj) std::fill_n(list.begin() + e.position, e.size, 0.0);
  return list;
}

}  // namespace

// Every node has to call this and run all the steps, because the broadcasts, gathers and sums
// involve all of them. The dense reference is built on the master alone, so the largest difference
// is returned there; the 0.0 on the other nodes says nothing about agreement.
double qm_run_test_harness(const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t charge,
                           int32_t multiplicity) {
  const bool master = run_state.master != 0;
  const int32_t k = std::max(1, run_state.nodes), node = run_state.node;

  // 1. Layout, electron counts and radii.
  std::vector<int32_t> s1(n + 1), s2(n + 1), s3(n + 1);
  int32_t n1 = 0, n2 = 0, n3 = 0, nref = 0;
  qm_lay_out_basis(s1.data(), s2.data(), s3.data(), nullptr, &n1, &n2, &n3, &nref, z, data, n);
  const int32_t ne = nref - charge;
  // Solves na + nb = ne with na - nb = multiplicity - 1. Nine electrons in a doublet give nb = 8 /
  // 2 = 4 and na = 5. The number of electrons and multiplicity - 1 must both be even or both odd,
  // or the integer division loses an electron.
  const int32_t nb = (ne - multiplicity + 1) / 2, na = multiplicity + nb - 1;
  std::vector<double> radii(n);
  if (qm_get_atom_radii(radii.data(), z, data, n) < 0) run_fatal_stop();

  // 2. Overlapping atom pairs, made on the master and broadcast.
  PairList overlap;
  overlap.starts.assign(static_cast<size_t>(n) + 1, 0);
  int32_t count = 0;
  if (master) {
    // The pass with a null column array only counts, so that the columns can be sized before the
    // second pass fills them.
    count = qm_build_overlap_pairs(nullptr, overlap.starts.data(), xyz, radii.data(), n);
    std::printf("Nrr=%d\n", count);
  }
  // The count goes out first because the other nodes need it to size their column array before
  // they receive it.
  msg_transfer(&count, 1, 1, 0, 'b');
  overlap.columns.assign(static_cast<size_t>(count) + 1, 0);
  if (master) {
    qm_build_overlap_pairs(overlap.columns.data(), overlap.starts.data(), xyz, radii.data(), n);
    qm_print_pattern(overlap.columns.data(), overlap.starts.data(), n, n);
  }
  msg_transfer(overlap.starts.data(), n + 1, 1, 0, 'b');
  msg_transfer(overlap.columns.data(), count, 1, 0, 'b');

  // 3. Atoms to nodes.
  std::vector<int32_t> part(n), order(n), part_starts(k + 1);
  std::vector<double> centres(3 * static_cast<size_t>(k));
  // No broadcast follows, so each node works out the partition for itself. The results have to be
  // identical, or a pair could be owned by two nodes or by none.
  qm_place_node_centres(part.data(), centres.data(), xyz, n, k, 10000, 0, 0.5);
  vec_bucket_sort(order.data(), part_starts.data(), part.data(), n, k);
  if (master) {
    std::printf("krp:\n");
    qm_print_pattern(order.data(), part_starts.data(), n, k);
  }

  // 4. This node's pair lists: i the lower overlap pairs it owns, j the
  // overlap rows of its atoms, v its share of all pairs j <= i.
  const PairList li = select(n, [&](int32_t* c, int32_t* s) {
    return qm_select_part_pairs(c, s, overlap.columns.data(), overlap.starts.data(), part.data(), n, k, node, 0);
  });
  const PairList lj = select(n, [&](int32_t* c, int32_t* s) {
    return qm_select_part_pairs(c, s, overlap.columns.data(), overlap.starts.data(), part.data(), n, k, node, 1);
  });
  const PairList lv = select(n, [&](int32_t* c, int32_t* s) {
    return qm_select_part_pairs_all(c, s, part.data(), nullptr, nullptr, nullptr, n, k, node);
  });
  const PairList* lists[3] = {&li, &lj, &lv};
  const char* names[3] = {"nrri", "nrrj", "nrrv"};
  for (int32_t l = 0; l < 3; ++l) {
    std::printf("%s=%d\n", names[l], lists[l]->starts[n]);
    qm_print_pattern(lists[l]->columns.data(), lists[l]->starts.data(), n, n);
  }
  const int32_t *vc = lv.columns.data(), *vs = lv.starts.data();

  // 5. The block-sparse matrices.
  auto general = [&](Blocks& b, const PairList& p, const int32_t* cols, const int32_t* rows, int32_t pair) {
    return b.lay_out(p.columns.size(), [&](double** ptr) {
      return qm_bsm_set_layout(ptr, cols, rows, p.columns.data(), p.starts.data(), n, pair);
    });
  };
  // The two-electron blocks have packed sizes that the general layout does not describe: a null
  // set2 lays out the set-1 kind, and the set-2 offsets the mixed kind.
  auto pairs = [&](Blocks& b, const int32_t* set2) {
    return b.lay_out(lv.columns.size(), [&](double** ptr) {
      return qm_set_pair_blocks_layout(ptr, s1.data(), set2, vc, vs, n);
    });
  };
  // One block for each atom and no pair list, so this layout is the same on every node. The
  // broadcast of d_atoms and the sums of j1 and j2 rely on that.
  auto diagonal = [&](Blocks& b, const int32_t* cols) {
    return b.lay_out(static_cast<size_t>(n), [&](double** ptr) {
      return qm_set_diag_blocks_layout(ptr, s1.data(), cols, n);
    });
  };
  Blocks h11, h21, h31, eri1, eri2, g6, dv, k1, k2, d_atoms, j1, j2;
  const int64_t nh11 = general(h11, li, s1.data(), s1.data(), 0);
  const int64_t nh21 = general(h21, lj, s2.data(), s1.data(), 0);
  const int64_t nh31 = general(h31, lj, s3.data(), s1.data(), 0);
  const int64_t nr1 = pairs(eri1, nullptr), nr2 = pairs(eri2, s2.data());
  const int64_t nv = general(g6, lv, s1.data(), s1.data(), 0);
  general(dv, lv, s1.data(), s1.data(), 0);
  general(k1, lv, s1.data(), s1.data(), 0);
  // A set-2 by set-1 matrix is not symmetric, while list v has only j <= i. The last argument, 1,
  // lays the blocks out for both orders of a pair, and the gather of k2 in step 12 has to pass the
  // same flag.
  general(k2, lv, s2.data(), s1.data(), 1);
  const int64_t nd1 = diagonal(d_atoms, s1.data());
  diagonal(j1, s1.data());
  const int64_t nd2 = diagonal(j2, s2.data());
  std::printf("NH=%d,%d NU=%d NR=%d,%d ND=%d Nd=%d,%d\n", static_cast<int32_t>(nh11), static_cast<int32_t>(nh21),
              static_cast<int32_t>(nh31), static_cast<int32_t>(nr1), static_cast<int32_t>(nr2),
              static_cast<int32_t>(nv), static_cast<int32_t>(nd1), static_cast<int32_t>(nd2));

  // 6. One-electron blocks.
  const int32_t *oc = overlap.columns.data(), *os = overlap.starts.data();
  tim_section("H", '0');
  tim_section("H", '-');
  qm_sparse_build_twocentre_blocks(h11.ptr.data(), xyz, z, data, li.columns.data(), li.starts.data(), 0, n);
  // The neighbours come from the full overlap pattern and not from this node's share, because an
  // environment term needs all neighbours of an atom, whoever owns them. Set 3 gets no such terms.
  qm_sparse_add_environment_blocks(h11.ptr.data(), xyz, z, data, li.columns.data(), li.starts.data(), oc, os, 0, n);
  qm_sparse_build_twocentre_blocks(h31.ptr.data(), xyz, z, data, lj.columns.data(), lj.starts.data(), -1, n);
  qm_sparse_build_twocentre_blocks(h21.ptr.data(), xyz, z, data, lj.columns.data(), lj.starts.data(), 1, n);
  qm_sparse_add_environment_blocks(h21.ptr.data(), xyz, z, data, lj.columns.data(), lj.starts.data(), oc, os, 1, n);
  tim_section("H", '+');
  tim_section("H", 'r');

  // 7. Two-electron pair blocks and the R^-6 coupling.
  tim_section("R", '0');
  tim_section("R", '-');
  qm_sparse_build_eri_blocks(eri1.ptr.data(), xyz, z, data, vc, vs, oc, os, 0, n);
  // The mixed builder does not read the environment lists, so null is passed for them.
  qm_sparse_build_eri_blocks(eri2.ptr.data(), xyz, z, data, vc, vs, nullptr, nullptr, 1, n);
  qm_sparse_build_g6_blocks(g6.ptr.data(), xyz, z, data, vc, vs, n);
  tim_section("R", '+');
  tim_section("R", 'r');

  // 8. The one-electron matrix on the master: H11 and the set-3 folding
  // B diag(f3) B^T without its one-centre blocks.
  const int64_t np = int64_t{n1} * (n1 + 1) / 2;
  // Only the master holds full matrices. The other nodes keep one element, so that data() still
  // points to something in the collective calls.
  std::vector<double> h(master ? np : 1, 0.0), b(master ? int64_t{n1} * n3 + 1 : 1, 0.0);
  qm_bsm_gather_dense(h.data(), h11.ptr.data(), s1.data(), s1.data(), li.columns.data(), li.starts.data(), n, 0, 0,
                      0);
  qm_bsm_gather_dense(b.data(), h31.ptr.data(), s3.data(), s1.data(), lj.columns.data(), lj.starts.data(), n, 1, 0,
                      0);
  std::vector<double> nocc(n1 + 1, 0.0);
  if (master) {
    std::vector<double> f3(n3 + 1, 0.0), u(np, 0.0);
    qm_fill_set3_diagonal(f3.data(), z, data, n);
    for (int32_t r = 0; r < n1; ++r)
      for (int32_t c = 0; c <= r; ++c) {
        double s = 0.0;
        for (int32_t t = 0; t < n3; ++t) s += b[int64_t{r} * n3 + t] * f3[t] * b[int64_t{c} * n3 + t];
        // The lower triangle is packed by rows: element (2, 1) is at 2 * 3 / 2 + 1 = 4.
        u[int64_t{r} * (r + 1) / 2 + c] = s;
      }
    // Has to come before the addition to h, so that the one-centre blocks of h stay as H11 gave
    // them.
    qm_zero_atom_blocks(u.data(), s1.data(), n);
    for (int64_t e = 0; e < np; ++e) h[e] += u[e];
    qm_fill_reference_occupations(nocc.data(), z, data, n);
  }
  // Every node needs the reference occupations, because step 10 multiplies them with its own share
  // of the R^-6 blocks.
  msg_transfer(nocc.data(), n1, 2, 0, 'b');

  // 9. Trial density from the lowest orbitals of H, less the reference
  // occupations; its one-centre blocks go to every node.
  std::vector<double> dd(master ? np : 1, 0.0);
  {
    // The diagonalisation works on a copy of h, and it is called outside the master test because
    // all nodes take part in it.
    std::vector<double> a(h), vec(master ? int64_t{n1} * n1 : 1), e(master ? n1 : 1);
    la_diagonalize(a.data(), vec.data(), e.data(), n1);
    if (master) {
      for (int32_t o = 0; o < std::max(na, nb) && o < n1; ++o) {
        // With na = 5 and nb = 4, orbitals 0 to 3 get weight 2 and orbital 4 gets weight 1. The
        // loop also stops at n1, the number of orbitals there are.
        const double w = (o < na ? 1.0 : 0.0) + (o < nb ? 1.0 : 0.0);
        const double* c = vec.data() + int64_t{o} * n1;
        for (int32_t r = 0; r < n1; ++r)
          for (int32_t q = 0; q <= r; ++q) dd[int64_t{r} * (r + 1) / 2 + q] += w * c[r] * c[q];
      }
      // r (r + 3) / 2 is r (r + 1) / 2 + r, the packed place of diagonal element r; for r = 2 it
      // is 5.
      for (int32_t r = 0; r < n1; ++r) dd[int64_t{r} * (r + 3) / 2] -= nocc[r];
      qm_copy_diagonal_blocks(dd.data(), d_atoms.ptr.data(), s1.data(), s1.data(), n, 0, 1);
    }
  }
  msg_transfer(d_atoms.storage.data(), static_cast<int32_t>(d_atoms.storage.size()), 2, 0, 'b');

  // 10. Sparse Coulomb-type results, summed over the nodes.
  qm_sparse_build_coulomb(j1.ptr.data(), d_atoms.ptr.data(), eri1.ptr.data(), s1.data(), s2.data(), vc, vs, 0, n);
  qm_bsm_add_offdiag_to_diagonals(j1.ptr.data(), d_atoms.ptr.data(), g6.ptr.data(), s1.data(), vc, vs, n);
  std::vector<double> wref(n1 + 1, 0.0);
  qm_bsm_multiply_offdiag_vector(wref.data(), nocc.data(), g6.ptr.data(), s1.data(), vc, vs, n);
  qm_sparse_build_coulomb(j2.ptr.data(), d_atoms.ptr.data(), eri2.ptr.data(), s1.data(), s2.data(), vc, vs, 1, n);
  // Each node has worked only on the pairs of its own list v, so these arrays are partial until
  // they are summed.
  sum_over_nodes(j1.storage);
  sum_over_nodes(wref);
  sum_over_nodes(j2.storage);

  // 11. Dense comparison of the Coulomb-type results.
  std::vector<int32_t> offsets(2 * static_cast<size_t>(n) + 1);
  // The dense builders take one combined array of 2 n + 1 offsets, where the sparse ones take a
  // separate array for each set.
  qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, z, data, n);
  const int64_t nx = int64_t{n1} * n2;
  double worst = 0.0;
  auto report = [&](double m) {
    std::printf("max=%7.1e\n", m);
    worst = std::max(worst, m);
  };
  // Declared outside the master block because steps 12 and 13 use them again: w and x as targets
  // of the gathers, r6 for the dense exchange-type term.
  std::vector<double> w, x, r6;
  int32_t ls1 = 0;
  if (master) {
    const std::vector<double> list = shared_dense_list(&ls1, offsets.data(), xyz, z, data, n);
    r6.assign(np, 0.0);
    qm_build_g6_matrix(r6.data(), xyz, z, data, n);
    w.assign(np, 0.0);
    // Only the one-centre blocks of w are filled and the rest stays zero, so a dense result with
    // anything between two atoms would count as a difference.
    qm_copy_diagonal_blocks(w.data(), j1.ptr.data(), s1.data(), s1.data(), n, 0, 0);
    x.assign(nx + 1, 0.0);
    qm_copy_diagonal_blocks(x.data(), j2.ptr.data(), s2.data(), s1.data(), n, 1, 0);
    std::vector<double> a(np, 0.0), dref(np, 0.0), f(np, 0.0), b2(nx + 1, 0.0);
    qm_add_coulomb_set1(a.data(), dd.data(), list.data(), offsets.data(), n);
    qm_add_diagonal_coupling(a.data(), dd.data(), r6.data(), n1);
    report(max_difference(w.data(), a.data(), np));
    for (int32_t r = 0; r < n1; ++r) dref[int64_t{r} * (r + 3) / 2] = nocc[r];
    qm_add_diagonal_coupling(f.data(), dref.data(), r6.data(), n1);
    double m = 0.0;
    // The sparse routine returns a vector with one value for each function, so it is compared with
    // the diagonal of the dense result alone.
    for (int32_t r = 0; r < n1; ++r) m = std::max(m, std::fabs(f[int64_t{r} * (r + 3) / 2] - wref[r]));
    report(m);
    // The mixed integrals follow the set-1 region in the list, hence the offset ls1.
    qm_add_mixed_coulomb(b2.data(), dd.data(), list.data() + ls1, offsets.data(), n);
    report(max_difference(x.data(), b2.data(), nx));
  }

  // 12. Sparse exchange-type results: the whole trial density on the
  // pairs of list v.
  qm_bsm_gather_dense(dd.data(), dv.ptr.data(), s1.data(), s1.data(), vc, vs, n, 0, 0, 1);
  // An integral (ii|jj) takes the density between i and j to the exchange matrix between i and j.
  // The density, integral and result blocks therefore belong to the same pair, and list v serves
  // as all three patterns without any exchange of blocks between nodes.
  qm_sparse_build_exchange(k1.ptr.data(), dv.ptr.data(), eri1.ptr.data(), s1.data(), s2.data(), vc, vc, vc, vs, vs,
                           vs, 0, n);
  qm_bsm_hadamard_accumulate(k1.ptr.data(), dv.ptr.data(), g6.ptr.data(), s1.data(), vc, vs, vc, vs, n);
  // On the master w still holds the Coulomb result from step 11, so the gather has to replace its
  // contents and not add to them.
  qm_bsm_gather_dense(w.data(), k1.ptr.data(), s1.data(), s1.data(), vc, vs, n, 0, 0, 0);
  qm_sparse_build_exchange(k2.ptr.data(), dv.ptr.data(), eri2.ptr.data(), s1.data(), s2.data(), vc, vc, vc, vs, vs,
                           vs, 1, n);
  qm_bsm_gather_dense(x.data(), k2.ptr.data(), s2.data(), s1.data(), vc, vs, n, 1, 1, 0);

  // 13. Dense comparison of the exchange-type results.
  if (master) {
    // The list of step 11 was local to its block, so it is built again, with the same two classes
    // zeroed.
    const std::vector<double> list = shared_dense_list(&ls1, offsets.data(), xyz, z, data, n);
    std::vector<double> a(np, 0.0), b2(nx + 1, 0.0);
    qm_add_exchange_set1(a.data(), dd.data(), list.data(), offsets.data(), n, 1.0);
    qm_add_elementwise_coupling(a.data(), dd.data(), r6.data(), n1, 1.0);
    report(max_difference(w.data(), a.data(), np));
    qm_add_mixed_exchange(b2.data(), dd.data(), list.data() + ls1, offsets.data(), n, 1.0);
    report(max_difference(x.data(), b2.data(), nx));
    std::fflush(stdout);
  }
  return master ? worst : 0.0;
}

}  // namespace kelvane
