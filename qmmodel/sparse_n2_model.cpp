// Model matrices, Coulomb- and exchange-type builds and the nuclear gradient
// of theory "QM_N2".
#include "qmmodel/sparse_n2_model.h"

#include <algorithm>

#include "linalg/vector.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/distance_penalty.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/qm_movmm1/operations.h"
#include "qmmodel/sparse_fock.h"
#include "qmmodel/sparse_multipoles.h"
#include "qmmodel/sparse_one_electron.h"
#include "qmmodel/sparse_reference.h"
#include "qmmodel/sparse_two_electron.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// These index the two-element arrays b11, b12 and c6; the gradient writes the same slots as plain
// 0 and 1, so the values must stay in step.
constexpr int32_t kNear = 0, kFar = 1;

const QmPairPattern& pairs(const QmN2Layout& l, int32_t which) { return which == kNear ? l.near : l.far; }

// The storage ends in one spare element, which is left out of the sum. Each node has filled in the
// contributions of its own pairs; afterwards every node holds the whole array. Calling it twice on
// the same blocks would multiply them by the number of nodes.
void sum(QmBlocks& b) { qm_n2_sum_to_all(b.storage.data(), static_cast<int64_t>(b.storage.size()) - 1); }

// The block-diagonal parts: diagonal blocks of a matrix to (direction > 0,
// times a) or from the per-atom blocks.
void diagonal_blocks(const QmN2Layout& l, QmN2Matrix& m, QmBlocks& d, double a, int32_t direction) {
  // The rows are set-1 functions, while the column offsets follow m.set, so the same helper serves
  // square blocks (x, v) and set-1 x set-2 blocks (y, vm). d must have been laid out with the
  // matching columns.
  const QmPairPattern& p = qm_n2_local_pattern(l, m.shape);
  qm_bsm_axpy_blockdiag(m.p(), d.p(), qm_n2_offsets(l, m.set), l.set1.data(), a, direction, p.columns.data(),
                        p.starts.data(), l.n);
}

}  // namespace

// Fixes the far-field mode for the life of the model: the later builds read m->direct and not the
// controls. The vectors get one element more than their count, so data() is a valid pointer even
// when a count is zero, and the sums and dot products take the bare count.
void qm_n2_lay_out_model(QmN2Model* m, const QmN2Layout& l, int32_t direct) {
  const int32_t n = l.n;
  m->direct = direct != 0;
  m->c3.assign(static_cast<size_t>(l.n3) + 1, 0.0);
  m->nref.assign(static_cast<size_t>(l.n1) + 1, 0.0);
  m->e.assign(static_cast<size_t>(l.n1 + l.n2) + 1, 0.0);
  m->u.assign(static_cast<size_t>(l.n1) + 1, 0.0);
  qm_n2_lay_out_matrix(&m->h11, l, QmN2Shape::kH, 0);
  qm_n2_lay_out_matrix(&m->f13, l, QmN2Shape::kHAll, 2);
  qm_n2_lay_out_matrix(&m->f13c, l, QmN2Shape::kHAll, 2);
  qm_n2_lay_out_matrix(&m->h12, l, QmN2Shape::kHAll, 1);
  qm_n2_lay_out_matrix(&m->h, l, QmN2Shape::kP, 0);
  // A pattern without pairs: n + 1 equal starts give each atom an empty range. In direct mode the
  // far blocks are laid out over it and so take no pair storage, while the arrays themselves
  // remain valid objects.
  const QmPairPattern empty{{}, std::vector<int32_t>(static_cast<size_t>(n) + 1, 0), {}};
  for (int32_t which : {kNear, kFar}) {
    const QmPairPattern& q = which == kFar && m->direct ? empty : pairs(l, which);
    m->b11[which].lay_out(q.columns.size(), [&](double** ptr) {
      return qm_set_pair_blocks_layout(ptr, l.set1.data(), nullptr, q.columns.data(), q.starts.data(), n);
    });
    m->b12[which].lay_out(q.columns.size(), [&](double** ptr) {
      return qm_set_pair_blocks_layout(ptr, l.set1.data(), l.set2.data(), q.columns.data(), q.starts.data(), n);
    });
    m->c6[which].lay_out(q.columns.size(), [&](double** ptr) {
      return qm_bsm_set_layout(ptr, l.set1.data(), l.set1.data(), q.columns.data(), q.starts.data(), n, 0);
    });
  }
  // One block per atom on every node, whoever owns the pairs, because the pair builds need the
  // densities of both atoms of a pair.
  auto per_atom = [&](QmBlocks& b, const int32_t* columns) {
    b.lay_out(static_cast<size_t>(n), [&](double** ptr) {
      return qm_set_diag_blocks_layout(ptr, l.set1.data(), columns, n);
    });
  };
  per_atom(m->x, l.set1.data());
  per_atom(m->v, l.set1.data());
  per_atom(m->vm, l.set2.data());
  per_atom(m->y, l.set2.data());
  auto moments = [&](QmBlocks& b, const std::vector<int32_t>& t) {
    b.lay_out(static_cast<size_t>(n), [&](double** ptr) { return qm_set_tetrahedral_blocks_layout(ptr, t.data(), n); });
  };
  moments(m->q, l.orders0);
  moments(m->v0, l.orders0);
  moments(m->q12, l.orders1);
  moments(m->v1, l.orders1);
  m->s.assign(static_cast<size_t>(n) + 1, 0.0);
  m->w.assign(static_cast<size_t>(n) + 1, 0.0);
}

// Sets m.e0 afresh, so it has to run before qm_n2_build_effective_one_electron, which corrects e0
// in place. The mode argument selects the block kind: 0 for set 1 x set 1, -1 for set 3 and 1 for
// set 2. F13 gets no environment term, and the gradient repeats exactly this choice.
void qm_n2_build_one_electron(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g) {
  const int32_t n = l.n;
  const int32_t *oc = l.overlap.columns.data(), *os = l.overlap.starts.data();
  qm_fill_set3_diagonal(m.c3.data(), g.z, g.data, n);
  double e0 = 0.0;
  qm_sparse_sum_reference_energy(&e0, g.xyz, g.z, g.data, l.h.columns.data(), l.h.starts.data(), oc, os, n);
  // The total arrives on the master alone, which is why the later correction of e0 is applied
  // there only.
  msg_transfer(&e0, 1, 2, 0, '+');
  m.e0 = e0;
  qm_sparse_build_twocentre_blocks(m.h11.p(), g.xyz, g.z, g.data, l.h.columns.data(), l.h.starts.data(), 0, n);
  qm_sparse_add_environment_blocks(m.h11.p(), g.xyz, g.z, g.data, l.h.columns.data(), l.h.starts.data(), oc, os, 0,
                                   n);
  const int32_t *hc = l.h_all.columns.data(), *hs = l.h_all.starts.data();
  qm_sparse_build_twocentre_blocks(m.f13.p(), g.xyz, g.z, g.data, hc, hs, -1, n);
  qm_sparse_build_twocentre_blocks(m.h12.p(), g.xyz, g.z, g.data, hc, hs, 1, n);
  qm_sparse_add_environment_blocks(m.h12.p(), g.xyz, g.z, g.data, hc, hs, oc, os, 1, n);
  qm_fill_onecentre_diagonal(m.e.data(), g.z, g.data, n);
  qm_fill_reference_occupations(m.nref.data(), g.z, g.data, n);
}

void qm_n2_build_pair_blocks(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g) {
  const int32_t n = l.n;
  for (int32_t which : {kNear, kFar}) {
    // Leaving the loop is enough because kFar comes last; the far blocks are empty in direct mode.
    if (which == kFar && m.direct) break;
    const QmPairPattern& p = pairs(l, which);
    // The environment correction goes into the near set-1 blocks only. The far blocks and the
    // mixed blocks are built without it, and the gradient must pass the same null patterns or it
    // would no longer be the derivative of this energy.
    const int32_t* env = which == kNear ? l.overlap.columns.data() : nullptr;
    const int32_t* env_starts = which == kNear ? l.overlap.starts.data() : nullptr;
    qm_sparse_build_eri_blocks(m.b11[which].p(), g.xyz, g.z, g.data, p.columns.data(), p.starts.data(), env,
                               env_starts, 0, n);
    qm_sparse_build_eri_blocks(m.b12[which].p(), g.xyz, g.z, g.data, p.columns.data(), p.starts.data(), nullptr,
                               nullptr, 1, n);
    qm_sparse_build_g6_blocks(m.c6[which].p(), g.xyz, g.z, g.data, p.columns.data(), p.starts.data(), n);
  }
}

// h and u are rebuilt from zero, but e0 is changed by subtraction. A second call therefore needs a
// new qm_n2_build_one_electron first, or the reference term is taken off twice.
void qm_n2_build_effective_one_electron(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g) {
  const int32_t n = l.n;
  m.h.b.zero();
  // The copy carries the column factors c3, so one product with the unscaled F13 gives the triple
  // product. f13c must stay intact afterwards, since the gradient uses it again.
  qm_n2_copy(m.f13c, m.f13);
  qm_bsm_scale_columns(m.f13c.p(), m.c3.data(), l.set3.data(), l.set1.data(), l.h_all.columns.data(),
                       l.h_all.starts.data(), n);
  qm_n2_multiply(l, m.h, m.f13, 0, m.f13c, 1, 1.0);
  // The product also fills the atom blocks, which do not belong to this term. They are cleared
  // before H11 is added; in the reverse order the one-centre part of H11 would be lost.
  qm_bsm_zero_diagonal(m.h.p(), l.set1.data(), l.set1.data(), l.p.columns.data(), l.p.starts.data(), n);
  qm_n2_axpy(l, m.h, m.h11, 1.0, 0);
  std::fill(m.u.begin(), m.u.end(), 0.0);
  qm_bsm_multiply_offdiag_vector(m.u.data(), m.nref.data(), m.c6[kNear].p(), l.set1.data(), l.near.columns.data(),
                                 l.near.starts.data(), n);
  // Here the coupling of a far pair is taken as a product of atom strengths over R^6, so the sum
  // over function pairs becomes one number per atom: s collects the reference occupations, w their
  // far sums, and w is spread back over the functions of each atom. s and w are scratch and are
  // cleared before each use.
  if (m.direct) {
    std::fill(m.s.begin(), m.s.end(), 0.0);
    std::fill(m.w.begin(), m.w.end(), 0.0);
    qm_sparse_weighted_shell_sums(m.s.data(), m.nref.data(), g.z, g.data, n);
    qm_sparse_r6_potentials(m.w.data(), m.s.data(), g.xyz, l.far.columns.data(), l.far.starts.data(), n);
    qm_sparse_add_weighted_shell_values(m.u.data(), m.w.data(), g.z, g.data, n);
  } else {
    qm_bsm_multiply_offdiag_vector(m.u.data(), m.nref.data(), m.c6[kFar].p(), l.set1.data(), l.far.columns.data(),
                                   l.far.starts.data(), n);
  }
  // u has so far only this node's pairs; it must be complete before it goes on the diagonal of H
  // and into e0.
  qm_n2_sum_to_all(m.u.data(), l.n1);
  qm_n2_add_diagonal(l, m.h, m.u.data(), 1.0);
  // The Coulomb build sees occupations relative to nref, p - nref; u and this term restore the
  // coupling of the full p. For two atoms with one function each, coupling c, nref = (1, 1) and p
  // = (1.5, 0.5), the relative part is 0.5 * -0.5 c = -0.25c, u.p = 2c and -u.nref/2 = -c,
  // together 0.75c = 1.5 * 0.5 c.
  if (run_state.master) m.e0 -= 0.5 * vec_dot(m.u.data(), m.nref.data(), l.n1);
}

// Besides its result it leaves x, v, vm and, in direct mode, q in the model. qm_n2_add_potentials
// reads v and vm, and the gradient reads x and q, so no other density may be built in between. The
// energy covers the set-1 density alone; vm does not enter it.
double qm_n2_coulomb(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g, QmN2Matrix& Y) {
  const int32_t n = l.n;
  const int32_t *s1 = l.set1.data(), *s2 = l.set2.data();
  m.x.zero();
  diagonal_blocks(l, Y, m.x, 2.0, 1);
  // Each node holds only its own atom blocks of Y, so x must be summed before any potential is
  // built from it.
  sum(m.x);
  m.v.zero();
  m.vm.zero();
  const int32_t *nc = l.near.columns.data(), *ns = l.near.starts.data();
  const int32_t *fc = l.far.columns.data(), *fs = l.far.starts.data();
  qm_sparse_build_coulomb(m.v.p(), m.x.p(), m.b11[kNear].p(), s1, s2, nc, ns, 0, n);
  qm_bsm_add_offdiag_to_diagonals(m.v.p(), m.x.p(), m.c6[kNear].p(), s1, nc, ns, n);
  qm_sparse_build_coulomb(m.vm.p(), m.x.p(), m.b12[kNear].p(), s1, s2, nc, ns, 1, n);
  // Far pairs act through atom moments: x gives q, one pass over the far pairs turns q into v0
  // (for v) and v1 (for vm), and these are expanded back into blocks. The R^-6 coupling takes the
  // same route through s and w. x is already whole, so q and s need no sum over nodes; v0, v1 and
  // w are partial, and the sums of v and vm below complete them.
  if (m.direct) {
    m.q.zero();
    m.v0.zero();
    m.v1.zero();
    qm_sparse_atom_multipoles(m.q.p(), m.x.p(), l.orders0.data(), g.z, g.data, 0, n);
    qm_sparse_multipole_potentials_two(m.v0.p(), l.orders0.data(), m.v1.p(), l.orders1.data(), m.q.p(),
                                       l.orders0.data(), g.xyz, fc, fs, n);
    qm_sparse_add_multipole_potentials(m.v.p(), m.v0.p(), l.orders0.data(), g.z, g.data, 0, n);
    qm_sparse_add_multipole_potentials(m.vm.p(), m.v1.p(), l.orders1.data(), g.z, g.data, 1, n);
    std::fill(m.s.begin(), m.s.end(), 0.0);
    std::fill(m.w.begin(), m.w.end(), 0.0);
    qm_sparse_weighted_shell_traces(m.s.data(), m.x.p(), g.z, g.data, n);
    qm_sparse_r6_potentials(m.w.data(), m.s.data(), g.xyz, fc, fs, n);
    qm_sparse_add_weighted_shell_diagonals(m.v.p(), m.w.data(), g.z, g.data, n);
  } else {
    qm_sparse_build_coulomb(m.v.p(), m.x.p(), m.b11[kFar].p(), s1, s2, fc, fs, 0, n);
    qm_sparse_build_coulomb(m.vm.p(), m.x.p(), m.b12[kFar].p(), s1, s2, fc, fs, 1, n);
    qm_bsm_add_offdiag_to_diagonals(m.v.p(), m.x.p(), m.c6[kFar].p(), s1, fc, fs, n);
  }
  sum(m.v);
  sum(m.vm);
  const int64_t size = static_cast<int64_t>(m.x.storage.size()) - 1;
  // Both factors are whole on each node, so every node returns the same energy and the caller must
  // not sum it. For symmetric blocks the elementwise product equals the trace.
  return 0.5 * vec_dot(m.v.storage.data(), m.x.storage.data(), size);
}

void qm_n2_add_potentials(QmN2Model& m, const QmN2Layout& l, QmN2Matrix& F, QmN2Matrix* F12) {
  diagonal_blocks(l, F, m.v, 1.0, 0);
  if (F12) diagonal_blocks(l, *F12, m.vm, 1.0, 0);
}

// Overwrites v (and v0), so the potentials of a preceding qm_n2_coulomb must already have been
// added to F. x, vm and q survive, which lets the gradient combine them with the y and q12 left
// here.
void qm_n2_add_coulomb_mixed(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g, QmN2Matrix& Z,
                             QmN2Matrix& F) {
  const int32_t n = l.n;
  const int32_t *s1 = l.set1.data(), *s2 = l.set2.data();
  m.y.zero();
  diagonal_blocks(l, Z, m.y, 2.0, 1);
  sum(m.y);
  m.v.zero();
  qm_sparse_build_coulomb(m.v.p(), m.y.p(), m.b12[kNear].p(), s1, s2, l.near.columns.data(), l.near.starts.data(),
                          -1, n);
  if (m.direct) {
    m.q12.zero();
    m.v0.zero();
    qm_sparse_atom_multipoles(m.q12.p(), m.y.p(), l.orders1.data(), g.z, g.data, 1, n);
    // The factor stays in q12: the gradient pairs q with q12 at weight 1.0 and counts on it being
    // there.
    m.q12.scale(2.0);
    qm_sparse_multipole_potentials_two(m.v0.p(), l.orders0.data(), nullptr, nullptr, m.q12.p(), l.orders1.data(),
                                       g.xyz, l.far.columns.data(), l.far.starts.data(), n);
    qm_sparse_add_multipole_potentials(m.v.p(), m.v0.p(), l.orders0.data(), g.z, g.data, 0, n);
  } else {
    qm_sparse_build_coulomb(m.v.p(), m.y.p(), m.b12[kFar].p(), s1, s2, l.far.columns.data(), l.far.starts.data(), -1,
                            n);
  }
  sum(m.v);
  diagonal_blocks(l, F, m.v, 1.0, 0);
}

void qm_n2_subtract_exchange(QmN2Model& m, const QmN2Layout& l, QmN2Matrix& Y, QmN2Matrix& F, QmN2Matrix* F12) {
  const int32_t n = l.n;
  const int32_t *s1 = l.set1.data(), *s2 = l.set2.data();
  const int32_t *pc = l.p.columns.data(), *ps = l.p.starts.data();
  const int32_t *nc = l.near.columns.data(), *ns = l.near.starts.data();
  // The exchange builds only add, so F is negated, K is accumulated and the sign is turned back.
  // With F = 5 and K = 2: -5 + 2 = -3, then 3 = F - K. This avoids a second matrix; both flips
  // must enclose exactly the accumulating calls.
  qm_n2_scale(F, -1.0);
  qm_sparse_build_exchange(F.p(), Y.p(), m.b11[kNear].p(), s1, s2, pc, pc, nc, ps, ps, ns, 0, n);
  qm_bsm_hadamard_accumulate(F.p(), Y.p(), m.c6[kNear].p(), s1, pc, ps, nc, ns, n);
  qm_n2_scale(F, -1.0);
  // F is already finished here, so a null F12 skips only the mixed part. That part has no R^-6
  // term, just as there is no mixed c6.
  if (!F12) return;
  qm_n2_scale(*F12, -1.0);
  qm_sparse_build_exchange(F12->p(), Y.p(), m.b12[kNear].p(), s1, s2, l.mixed.columns.data(), pc, nc,
                           l.mixed.starts.data(), ps, ns, 2, n);
  qm_n2_scale(*F12, -1.0);
}

void qm_n2_subtract_exchange_mixed(QmN2Model& m, const QmN2Layout& l, QmN2Matrix& Z, QmN2Matrix& F) {
  qm_n2_scale(F, -1.0);
  // Mode -2 is the reverse of the mode 2 used for F12: the density has the mixed pattern and the
  // result the P pattern, so the two patterns change places in the argument list.
  qm_sparse_build_exchange(F.p(), Z.p(), m.b12[kNear].p(), l.set1.data(), l.set2.data(), l.p.columns.data(),
                           l.mixed.columns.data(), l.near.columns.data(), l.p.starts.data(), l.mixed.starts.data(),
                           l.near.starts.data(), -2, l.n);
  qm_n2_scale(F, -1.0);
}

// Needs the state of the last builds: qm_n2_coulomb of D - nref/2 and then qm_n2_add_coulomb_mixed
// of X12. The pair blocks are reused as storage for pair densities, so qm_n2_build_pair_blocks
// must run again before any further energy or Fock build.
void qm_n2_add_gradient(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g, QmN2Matrix& D, QmN2Matrix& F,
                        QmN2Matrix& P, QmN2Matrix& Pw, QmN2Matrix& G, QmN2Matrix& X12, double* gradient) {
  const int32_t n = l.n;
  const int32_t *s1 = l.set1.data(), *s2 = l.set2.data();
  const int32_t *pc = l.p.columns.data(), *ps = l.p.starts.data();
  const int32_t *nc = l.near.columns.data(), *ns = l.near.starts.data();
  const int32_t *fc = l.far.columns.data(), *fs = l.far.starts.data();
  const int32_t *oc = l.overlap.columns.data(), *os = l.overlap.starts.data();
  const double delta = g.controls->distance[1], mu = g.controls->penalty[1];

  // 1. Densities of the one-electron terms.
  QmN2Matrix Dt, W11, W13, W12;
  qm_n2_lay_out_matrix(&Dt, l, QmN2Shape::kP, 0);
  qm_n2_lay_out_matrix(&W11, l, QmN2Shape::kH, 0);
  qm_n2_lay_out_matrix(&W13, l, QmN2Shape::kHAll, 2);
  qm_n2_lay_out_matrix(&W12, l, QmN2Shape::kHAll, 1);
  qm_n2_add(Dt, D, 2.0);
  // W11 takes 2D with its atom blocks, so this copy must precede the clearing of those blocks in
  // Dt. The cleared Dt serves the F13 product, which was also left out of H on the atom blocks.
  qm_n2_axpy(l, W11, Dt, 1.0, 0);
  qm_bsm_zero_diagonal(Dt.p(), s1, s1, pc, ps, n);
  // F13 appears twice in the triple product, hence the factor 2 on top of the 2 already in Dt.
  // f13c supplies the c3 factor.
  qm_n2_multiply(l, W13, Dt, 0, m.f13c, 0, 2.0);
  // The same total weight that X12 has in the far field, where y holds 2 X12 and q12 is doubled
  // once more.
  qm_n2_axpy(l, W12, X12, 4.0, 0);

  // 2. Coulomb-type pair densities over the pair blocks.
  tim_section("J", '-');
  // From here on b11 and b12 hold densities in place of integrals. x is still relative to the
  // reference, as these terms require.
  qm_sparse_build_coulomb_pair_density(m.x.p(), nullptr, m.b11[0].p(), s1, s2, nc, ns, 0, n);
  qm_sparse_build_coulomb_pair_density(m.x.p(), m.y.p(), m.b12[0].p(), s1, s2, nc, ns, 1, n);
  if (!m.direct) {
    qm_sparse_build_coulomb_pair_density(m.x.p(), nullptr, m.b11[1].p(), s1, s2, fc, fs, 0, n);
    qm_sparse_build_coulomb_pair_density(m.x.p(), m.y.p(), m.b12[1].p(), s1, s2, fc, fs, 1, n);
  }
  // The R^-6 energy depends on full occupations, so nref is added only after the Coulomb densities
  // are done and before the outer products are formed.
  qm_blockdiag_add_diagonal_vector(m.x.p(), m.nref.data(), s1, 1.0, n);
  qm_bsm_set_outer_of_diagonals(m.c6[0].p(), m.x.p(), s1, nc, ns, n);
  if (!m.direct) qm_bsm_set_outer_of_diagonals(m.c6[1].p(), m.x.p(), s1, fc, fs, n);
  tim_section("J", '+');

  // 3. Exchange-type pair densities of the relative density.
  tim_section("K", '-');
  // The exchange densities use D - nref/2, like the Fock build. The shift is undone right after,
  // so the caller's D and the weight term with F see the full density.
  qm_n2_add_diagonal(l, D, m.nref.data(), -0.5);
  qm_sparse_build_exchange_pair_density(D.p(), nullptr, m.b11[0].p(), s1, s2, pc, nullptr, nc, ps, nullptr, ns, 0, n,
                                        -2.0);
  qm_sparse_build_exchange_pair_density(D.p(), X12.p(), m.b12[0].p(), s1, s2, pc, l.mixed.columns.data(), nc, ps,
                                        l.mixed.starts.data(), ns, 2, n, -2.0);
  qm_n2_add_diagonal(l, D, m.nref.data(), 0.5);
  // Adds to the outer products set above, so it has to come second. An element becomes p_i p_j - 2
  // D_ij^2: with p_i = p_j = 1 and D_ij = 0.5 it is 1 - 0.5 = 0.5. The 2 counts the ij and ji
  // elements of a pair that is stored once.
  qm_bsm_square_accumulate(D.p(), m.c6[0].p(), s1, pc, ps, nc, ns, -2.0, n);
  tim_section("K", '+');

  // 4. One-electron terms and the position dependence of the distance weights.
  tim_section("Hx", '0');
  tim_section("Hx", '-');
  qm_sparse_add_reference_gradient(gradient, g.xyz, g.z, g.data, l.h.columns.data(), l.h.starts.data(), oc, os, n);
  qm_sparse_add_twocentre_gradient(gradient, W11.p(), g.xyz, g.z, g.data, l.h.columns.data(), l.h.starts.data(), 0, n);
  qm_sparse_add_environment_gradient(gradient, W11.p(), g.xyz, g.z, g.data, l.h.columns.data(), l.h.starts.data(), oc,
                                     os, 0, n);
  const int32_t *hc = l.h_all.columns.data(), *hs = l.h_all.starts.data();
  qm_sparse_add_twocentre_gradient(gradient, W13.p(), g.xyz, g.z, g.data, hc, hs, -1, n);
  qm_sparse_add_twocentre_gradient(gradient, W12.p(), g.xyz, g.z, g.data, hc, hs, 1, n);
  qm_sparse_add_environment_gradient(gradient, W12.p(), g.xyz, g.z, g.data, hc, hs, oc, os, 1, n);
  const double* half = g.half.data();
  qm_bsm_add_distance_penalty_gradient(gradient, P.p(), P.p(), g.xyz, half, s1, pc, ps, delta, 2.0 * mu, n, -1);
  // Takes the mu penalty of P out of G before G is contracted with Pw, because the preceding call
  // has already handled the position dependence of that term. G is not restored.
  qm_n2_penalty(l, G, &P, nullptr, g.xyz, half, delta, -mu);
  qm_bsm_add_distance_penalty_gradient(gradient, Pw.p(), G.p(), g.xyz, half, s1, pc, ps, delta, 2.0, n, 1);
  qm_bsm_add_distance_penalty_gradient(gradient, D.p(), F.p(), g.xyz, half, s1, pc, ps, delta, 2.0, n, 1);
  tim_section("Hx", '+');
  tim_section("Hx", 'r');

  // 5. Two-electron terms.
  tim_section("Rx", '0');
  tim_section("Rx", '-');
  // The overlap pattern is passed for the near set-1 blocks only, matching the environment
  // correction made when they were built.
  qm_sparse_add_eri_gradient(gradient, m.b11[0].p(), g.xyz, g.z, g.data, nc, ns, oc, os, 0, n);
  qm_sparse_add_eri_gradient(gradient, m.b12[0].p(), g.xyz, g.z, g.data, nc, ns, nullptr, nullptr, 1, n);
  qm_sparse_add_g6_gradient(gradient, m.c6[0].p(), g.xyz, g.z, g.data, nc, ns, n);
  if (m.direct) {
    // The q-q term has weight 0.5 because both factors are the same density; the q-q12 cross term
    // occurs twice in the square of the sum and so has 1.0.
    qm_sparse_add_multipole_gradient(gradient, m.q.p(), m.q.p(), g.xyz, l.orders0.data(), l.orders0.data(), fc, fs,
                                     0.5, n);
    qm_sparse_add_multipole_gradient(gradient, m.q.p(), m.q12.p(), g.xyz, l.orders0.data(), l.orders1.data(), fc, fs,
                                     1.0, n);
    // s may still hold strengths of the relative density from the Coulomb build. It is recomputed
    // while x includes nref, so this step must stay ahead of the subtraction below.
    std::fill(m.s.begin(), m.s.end(), 0.0);
    qm_sparse_weighted_shell_traces(m.s.data(), m.x.p(), g.z, g.data, n);
    qm_sparse_add_r6_gradient(gradient, m.s.data(), g.xyz, fc, fs, n);
  } else {
    qm_sparse_add_eri_gradient(gradient, m.b11[1].p(), g.xyz, g.z, g.data, fc, fs, nullptr, nullptr, 0, n);
    qm_sparse_add_eri_gradient(gradient, m.b12[1].p(), g.xyz, g.z, g.data, fc, fs, nullptr, nullptr, 1, n);
    qm_sparse_add_g6_gradient(gradient, m.c6[1].p(), g.xyz, g.z, g.data, fc, fs, n);
  }
  // Returns x to the relative density that qm_n2_coulomb left.
  qm_blockdiag_add_diagonal_vector(m.x.p(), m.nref.data(), s1, -1.0, n);
  tim_section("Rx", '+');
  tim_section("Rx", 'r');
}

}  // namespace kelvane
