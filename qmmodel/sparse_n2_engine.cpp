// Theory "QM_N2": one evaluation of the energy and gradient.
#include "qmmodel/sparse_n2_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/vector.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/qm_movmm1/dense.h"
#include "qmmodel/qm_movmm1/operations.h"
#include "qmmodel/sparse_energy_layout.h"
#include "qmmodel/sparse_n2_model.h"
#include "qmmodel/sparse_n2_solvers.h"
#include "runtime/record_query.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Minimises the energy over a block-sparse density matrix P and then forms the nuclear gradient.
// The set-up counts electrons and builds the layout and model matrices; P comes from a restart
// record or from purification. Each outer iteration evaluates energy and gradient at P, and an
// inner loop then builds a step from Hessian products while P and the evaluated matrices stay
// fixed. Scalars are reduced to node 0, which takes the decisions and broadcasts them, so that all
// nodes make the same sequence of collective calls. The Engine's matrices are shared between
// evaluation, Hessian product and final gradient, so an evaluation must come before the other two.
constexpr int32_t kInt32 = 1, kDouble = 2;
constexpr int32_t kPartFunctions = 32;
constexpr int32_t kPurificationSteps = 24, kSolverSteps = 16;
constexpr double kStepLimit = 0.125;
constexpr double kCountTolerance = 1e-3;

// Returns node 0's value on all nodes. Loop exits and branches around collective calls go through
// it, since nodes that chose differently would wait for each other.
int32_t broadcast_flag(int32_t flag) {
  msg_transfer(&flag, 1, kInt32, 0, 'b');
  return flag;
}
double broadcast_value(double v) {
  msg_transfer(&v, 1, kDouble, 0, 'b');
  return v;
}
// The sum arrives on node 0; the value returned on the other nodes is not the total.
double sum_value(double v) {
  msg_transfer(&v, 1, kDouble, 0, '+');
  return v;
}

// ------------------------------------------------------------ restart record
// Header of the record (int64): what the blocks belong to and how large each
// part is, then the space the record was declared with.
enum : int32_t { kMagic, kAtoms, kNodes, kNode, kBlocks, kPairs, kDoubles, kElements, kCapacity, kHeader };
constexpr int64_t kRecordMagic = 0x324e4d51;  // "QMN2"
constexpr int64_t kHeaderBytes = 8 * kHeader;

// The hash depends on the order of the atoms, so the same molecule with its atoms reordered is
// rejected on restart. The final shift clears the top bit and keeps the stored key non-negative.
int64_t element_key(const int32_t* z, int32_t n) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t i = 0; i < n; ++i) h = (h ^ static_cast<uint64_t>(z[i])) * 1099511628211ull;
  return static_cast<int64_t>(h >> 1);
}

// With n = 2, 3 blocks, 3 pairs and 10 doubles the master needs 72 + 4 (3 + 3 + 6 + 3) + 80 = 212
// bytes; another node stores no global pattern and needs 72 + 4 (3 + 3) + 80 = 176.
int64_t record_bytes(int64_t n, int64_t blocks, int64_t pairs, int64_t doubles, bool master) {
  return kHeaderBytes + 4 * ((n + 1) + (master ? (n + 1) + 2 * pairs : 0) + blocks) + 8 * doubles;
}

// Writes P with its patterns. A record that other records follow keeps its
// space: a smaller P is written into it, a larger one marks it unusable.
void write_restart(const char* name, const QmN2Layout& l, QmN2Matrix& P, const int32_t* z) {
  const bool master = run_state.master != 0;
  const int32_t n = l.n;
  int64_t head[kHeader] = {kRecordMagic, n, l.nodes, l.node, l.p.count(), master ? l.distance.count() : 0, P.count,
                           element_key(z, n), 0};
  const int64_t bytes = record_bytes(n, head[kBlocks], head[kPairs], head[kDoubles], master);
  int32_t newest = 0;
  const int64_t have = rec_length(name, &newest);
  int32_t usable = 1;
  if (have < 0 || newest) {
    rec_allocate(name, bytes);
    head[kCapacity] = bytes;
  } else if (have >= bytes) {
    // The older, larger space is kept as the capacity, so the record may be longer than its
    // contents.
    head[kCapacity] = have;
  } else {
    usable = 0;
  }
  // Every node's copy decides: all are rewritten or none is read again.
  msg_transfer(&usable, 1, kInt32, 0, '<');
  // The '<' transfer leaves the smallest flag on node 0, so a single 0 turns the result to 0 for
  // everyone.
  usable = broadcast_flag(usable);
  if (!usable) {
    if (have >= kHeaderBytes) {
      // A zero header has no valid magic number, so read_restart refuses the record and can tell
      // the user it was left unusable.
      const int64_t none[kHeader] = {};
      rec_write(name, 0, none, kHeaderBytes);
    }
    if (master) {
      std::printf(" QM_N2: the restart record \"%s\" cannot be replaced (other records follow it); the next "
                  "evaluation starts by purification\n",
                  name);
      std::fflush(stdout);
    }
    return;
  }
  // The offset -1 continues where the previous transfer ended. The order of these writes is
  // therefore the file layout, and the offsets computed in read_restart depend on it.
  rec_write(name, 0, head, kHeaderBytes);
  rec_write(name, -1, l.p.starts.data(), 4 * int64_t{n + 1});
  if (master) rec_write(name, -1, l.distance.starts.data(), 4 * int64_t{n + 1});
  rec_write(name, -1, l.p.columns.data(), 4 * head[kBlocks]);
  if (master) {
    rec_write(name, -1, l.distance.columns.data(), 4 * head[kPairs]);
    rec_write(name, -1, l.distance.owners.data(), 4 * head[kPairs]);
  }
  rec_write(name, -1, P.x(), 8 * P.count);
}

// Reads the stored P onto the current pattern (P zeroed first). Returns 0,
// reading nothing, when any node's copy is missing or does not match.
int32_t read_restart(const char* name, const QmN2Layout& l, QmN2Matrix& P, const int32_t* z) {
  const bool master = run_state.master != 0;
  const int32_t n = l.n;
  int64_t head[kHeader] = {};
  const int64_t have = rec_length(name, nullptr);
  int32_t good = have >= kHeaderBytes ? 1 : 0;
  if (good) rec_read(name, 0, head, kHeaderBytes);
  // The header is tested from left to right: the counts are known to be non-negative before
  // record_bytes uses them, and the stored length must fit both the record and its declared
  // capacity before anything else is read.
  good = good && head[kMagic] == kRecordMagic && head[kAtoms] == n && head[kNodes] == l.nodes &&
         head[kNode] == l.node && head[kElements] == element_key(z, n) && head[kBlocks] >= 0 && head[kPairs] >= 0 &&
         (master || head[kPairs] == 0) && head[kDoubles] >= 0 &&
         record_bytes(n, head[kBlocks], head[kPairs], head[kDoubles], master) <= std::min(have, head[kCapacity]);
  // The stored pattern must give the stored number of doubles.
  QmPairPattern local;
  if (good) {
    local.starts.resize(static_cast<size_t>(n) + 1);
    rec_read(name, -1, local.starts.data(), 4 * int64_t{n + 1});
    if (master) rec_skip(name, -1, 4 * int64_t{n + 1});
    local.columns.resize(static_cast<size_t>(head[kBlocks]) + 1);
    rec_read(name, -1, local.columns.data(), 4 * head[kBlocks]);
    // Row starts are checked before they index the columns, and each column must lie in 0 .. i and
    // exceed its predecessor. The last start has to equal the block count, which keeps the scan
    // inside the array.
    bool ordered = local.starts[0] == 0 && local.starts[n] == head[kBlocks];
    // Rows in order, columns ascending within the lower triangle.
    for (int32_t i = 0; ordered && i < n; ++i) {
      ordered = local.starts[i + 1] >= local.starts[i] && local.starts[i + 1] <= head[kBlocks];
      for (int32_t k = local.starts[i]; ordered && k < local.starts[i + 1]; ++k)
        ordered = local.columns[k] >= 0 && local.columns[k] <= i &&
                  (k == local.starts[i] || local.columns[k - 1] < local.columns[k]);
    }
    // The layout is computed only for an ordered pattern, because it looks up function offsets by
    // column. Its null pointer argument asks for the size alone; a basis with other block sizes
    // usually shows up here as a different number of doubles.
    good = ordered && qm_bsm_set_layout(nullptr, l.set1.data(), l.set1.data(), local.columns.data(),
                                        local.starts.data(), n, 0) == head[kDoubles];
  }
  msg_transfer(&good, 1, kInt32, 0, '<');
  if (!broadcast_flag(good)) {
    if (master && have >= 0) {
      std::printf(" QM_N2: the restart record \"%s\" %s; starting by purification\n", name,
                  head[kMagic] == 0 ? "was left unusable" : "does not belong to this molecule and process count");
      std::fflush(stdout);
    }
    return 0;
  }
  // The global pattern with its owners, from the master.
  QmPairPattern global;
  global.starts.resize(static_cast<size_t>(n) + 1);
  // The other nodes hold 0 here until the broadcast, which has to come before the arrays are
  // sized.
  int32_t pairs = static_cast<int32_t>(head[kPairs]);
  if (master) rec_read(name, kHeaderBytes + 4 * int64_t{n + 1}, global.starts.data(), 4 * int64_t{n + 1});
  msg_transfer(global.starts.data(), n + 1, kInt32, 0, 'b');
  msg_transfer(&pairs, 1, kInt32, 0, 'b');
  global.columns.resize(static_cast<size_t>(pairs) + 1);
  global.owners.resize(static_cast<size_t>(pairs) + 1);
  if (master) {
    // Skips the header, both arrays of row starts and the local columns: for n = 2 and 3 blocks,
    // 72 + 24 + 12 = 108.
    const int64_t at = kHeaderBytes + 8 * int64_t{n + 1} + 4 * head[kBlocks];
    rec_read(name, at, global.columns.data(), 4 * int64_t{pairs});
    rec_read(name, -1, global.owners.data(), 4 * int64_t{pairs});
  }
  msg_transfer(global.columns.data(), pairs, kInt32, 0, 'b');
  msg_transfer(global.owners.data(), pairs, kInt32, 0, 'b');
  QmBlocks stored;
  stored.lay_out(local.columns.size(), [&](double** ptr) {
    return qm_bsm_set_layout(ptr, l.set1.data(), l.set1.data(), local.columns.data(), local.starts.data(), n, 0);
  });
  const int64_t body = kHeaderBytes + 4 * ((n + 1) + (master ? (n + 1) + 2 * head[kPairs] : 0) + head[kBlocks]);
  rec_read(name, body, stored.storage.data(), 8 * head[kDoubles]);
  // Blocks of the current pattern that the record does not hold stay zero, and stored blocks
  // outside the current pattern are dropped. The stored owners say where to fetch each block, so
  // the distribution over the nodes may have changed since the record was written.
  P.b.zero();
  qm_bsm_axpy_distributed(P.p(), stored.p(), l.set1.data(), l.set1.data(), l.p.columns.data(),
                          local.columns.data(), l.p.starts.data(), local.starts.data(), global.columns.data(),
                          global.owners.data(), global.starts.data(), 1.0, n, 0);
  return 1;
}

// ------------------------------------------------------------ the engine
void print_value(const char* format, double v) {
  if (!run_state.master) return;
  std::printf(format, v);
}

struct Engine {
  const QmN2Layout& l;
  QmN2Model& m;
  const QmN2Geometry& g;
  const QmN2Weights w;
  double lambda;
  int32_t electrons;  // per spin
  double count_error = 0.0;  // 3 tr Pw^2 - 2 tr Pw^3 - electrons of the last evaluation
  QmN2Matrix P, Pw, S3, D, F, G, A1, M, Delta, d, d_prev, Hd, Hd_prev, dD, F1, X;
  QmN2Matrix S2, A2, FP, PX, F12, X12, U, F12p, X12p;

  Engine(const QmN2Layout& layout, QmN2Model& model, const QmN2Geometry& geometry, const QmN2Weights& weights,
         double idempotency, int32_t spin_electrons)
      : l(layout), m(model), g(geometry), w(weights), lambda(idempotency), electrons(spin_electrons) {
    for (QmN2Matrix* a : {&P, &Pw, &S3, &D, &F, &G, &A1, &M, &Delta, &d, &d_prev, &Hd, &Hd_prev, &dD, &F1, &X})
      qm_n2_lay_out_matrix(a, l, QmN2Shape::kP, 0);
    // The square of a matrix on the distance pattern reaches atoms two hops apart, so S2 and A2
    // get the wider pattern.
    for (QmN2Matrix* a : {&S2, &A2}) qm_n2_lay_out_matrix(a, l, QmN2Shape::kP2, 0);
    // A product of two symmetric matrices is in general not symmetric, so these keep all their
    // blocks and are transposed on use.
    for (QmN2Matrix* a : {&FP, &PX}) qm_n2_lay_out_matrix(a, l, QmN2Shape::kProduct, 0);
    for (QmN2Matrix* a : {&F12, &X12, &U, &F12p, &X12p}) qm_n2_lay_out_matrix(a, l, QmN2Shape::kMixed, 1);
  }

  // Works in place and is not idempotent: a block with weight 0.5 would end at 0.25 after two
  // calls. Each matrix is cut once after it has been formed.
  void cut(QmN2Matrix& a) { qm_n2_cut_off(l, a, w.xyz, w.half, w.delta); }

  // G += 3 (A Pw + Pw A) - 2 (A S2 + S2 A + Pw A Pw) with AP = A Pw given:
  // the first-order change of D contracted with a symmetric A.
  void add_purification_derivative(QmN2Matrix& out, QmN2Matrix& A, QmN2Matrix& AP) {
    qm_n2_axpy(l, out, AP, 3.0, 0);
    qm_n2_axpy(l, out, AP, 3.0, 1);
    qm_n2_multiply(l, out, A, 0, S2, 0, -2.0);
    qm_n2_multiply(l, out, S2, 0, A, 0, -2.0);
    qm_n2_multiply(l, out, Pw, 0, AP, 0, -2.0);
  }

  // The exact Hessian of the energy in P times the direction d, into Hd.
  void hessian_times(QmN2Matrix& dir, QmN2Matrix& out) {
    qm_n2_apply_hessian(l, out, dir, X, PX, Pw, A1, A2, w, 0);
    // dD = 3 (PX + PX^T) - 2 (X S2 + S2 X + Pw X Pw), weighted.
    dD.b.zero();
    qm_n2_axpy(l, dD, PX, 3.0, 0);
    qm_n2_axpy(l, dD, PX, 3.0, 1);
    qm_n2_multiply(l, dD, X, 0, S2, 0, -2.0);
    qm_n2_multiply(l, dD, S2, 0, X, 0, -2.0);
    qm_n2_multiply(l, dD, PX, 0, Pw, 0, -2.0);
    cut(dD);
    F1.b.zero();
    F12p.b.zero();
    tim_section("J", '-');
    // The Coulomb build leaves its potentials in the model, where the next call picks them up;
    // another Coulomb build in between would replace what is added to F1.
    qm_n2_coulomb(m, l, g, dD);
    qm_n2_add_potentials(m, l, F1, &F12p);
    tim_section("J", '+');
    tim_section("K", '-');
    qm_n2_subtract_exchange(m, l, dD, F1, &F12p);
    tim_section("K", '+');
    qm_n2_set2_correction_response(l, F1, D, dD, F12, F12p, X12p, U, m.e.data());
    tim_section("J", '-');
    qm_n2_add_coulomb_mixed(m, l, g, X12p, F1);
    tim_section("J", '+');
    tim_section("K", '-');
    qm_n2_subtract_exchange_mixed(m, l, X12p, F1);
    tim_section("K", '+');
    cut(F1);
    // PX held the product with the direction until dD was complete; from here on it is reused for
    // F1 Pw.
    PX.b.zero();
    qm_n2_multiply(l, PX, F1, 0, Pw, 0, 1.0);
    add_purification_derivative(out, F1, PX);
    // The cut comes before the penalty because the energy terms see P through its weights, while
    // the distance penalty acts on the unweighted direction.
    cut(out);
    qm_n2_penalty(l, out, &dir, nullptr, w.xyz, w.half, w.delta, w.mu);
    qm_n2_symmetrize_diagonal(l, out);
  }

  // One evaluation at P (steps 1 to 13 of an outer iteration): D, F, F12,
  // X12, G, the preconditioner; returns the energy with the idempotency
  // penalty and *eo the distance penalty (master), *g the largest |G|.
  double evaluate(double* eo_out, double* g_out) {
    const bool master = run_state.master != 0;
    const int32_t na = electrons, nb = electrons;
    // 1. Pw, S2, S3 and D.
    qm_n2_copy(Pw, P);
    cut(Pw);
    S2.b.zero();
    qm_n2_multiply(l, S2, Pw, 0, Pw, 0, 1.0);
    S3.b.zero();
    qm_n2_multiply(l, S3, S2, 0, Pw, 0, 1.0);
    D.b.zero();
    // D = 3 Pw^2 - 2 Pw^3 pushes eigenvalues towards 0 or 1: 0.9 becomes 2.43 - 1.458 = 0.972. S2
    // lies on a wider pattern than D and needs the axpy between patterns, whereas S3 shares D's
    // layout.
    qm_n2_axpy(l, D, S2, 3.0, 0);
    qm_n2_add(D, S3, -2.0);
    cut(D);
    // 2-4. Traces, the relative density and the counts.
    const double t2 = qm_n2_norm2(l, Pw), t3 = qm_n2_dot(l, Pw, S2), t4 = qm_n2_norm2(l, S2),
                 e1 = qm_n2_dot(l, D, m.h);
    // This is 2 tr (Pw - Pw^2)^2, zero for an idempotent Pw. An eigenvalue of 0.9 adds 2 (0.81 -
    // 1.458 + 0.6561) = 0.0162.
    const double Q = 2.0 * (t2 - 2.0 * t3 + t4);
    count_error = 3 * t2 - 2 * t3 - electrons;
    qm_n2_add_diagonal(l, D, m.nref.data(), -0.5);
    if (master) std::printf("na=%14.8lf\nnb=%14.8lf\nQ =%14.8lf\n", 3 * t2 - 2 * t3 - na, 3 * t2 - 2 * t3 - nb, Q);
    // 5. Coulomb-type build.
    tim_section("J", '-');
    const double EJ = qm_n2_coulomb(m, l, g, D);
    tim_section("J", '+');
    print_value("EJ=%14.8lf\n", EJ);
    // 6. Exchange-type build.
    tim_section("K", '-');
    F.b.zero();
    F12.b.zero();
    qm_n2_subtract_exchange(m, l, D, F, &F12);
    tim_section("K", '+');
    // F holds nothing but the exchange part at this point, so the dot product is the exchange
    // energy. Adding the potentials or the one-electron matrix earlier would mix them into EK.
    const double EK = qm_n2_dot(l, F, D);
    // 7, 8. The Fock-type matrices.
    qm_n2_add_potentials(m, l, F, &F12);
    qm_n2_add(F, m.h, 1.0);
    qm_n2_axpy(l, F12, m.h12, 1.0, 0);
    const double EH = 2.0 * e1;
    if (master) std::printf("EK=%14.8lf\nE2=%14.8lf\nEH=%14.8lf\n", EK, EJ + EK, EH);
    // Restores the full density, which the set-2 correction, the Hessian product and the nuclear
    // gradient use.
    qm_n2_add_diagonal(l, D, m.nref.data(), 0.5);
    // 9, 10. The set-2 correction and the energy.
    const double tr1 = qm_n2_dot(l, F, D);
    qm_n2_set2_correction(l, F, D, F12, X12, &U, m.e.data());
    const double tr2 = qm_n2_dot(l, F, D);
    const double Ev = 2.0 * (tr2 - tr1);
    const double energy = EH + m.e0 + EJ + EK + Ev + lambda * Q;
    if (master) std::printf("Ev=%14.8lf\nE\"=%14.8lf\nE'=%14.8lf\n", Ev, energy - lambda * Q, energy);
    // 11. The feedback of X12.
    tim_section("J", '-');
    qm_n2_add_coulomb_mixed(m, l, g, X12, F);
    tim_section("J", '+');
    tim_section("K", '-');
    qm_n2_subtract_exchange_mixed(m, l, X12, F);
    tim_section("K", '+');
    // D was cut after it was formed, so by the chain rule the matrix contracted with its change
    // carries the same weights.
    cut(F);
    // 12. The gradient in P with the idempotency and distance penalties.
    FP.b.zero();
    qm_n2_multiply(l, FP, F, 0, Pw, 0, 1.0);
    G.b.zero();
    add_purification_derivative(G, F, FP);
    // These three lines add the derivative of the idempotency penalty, lambda (2 Pw - 6 Pw^2 + 4
    // Pw^3). At an eigenvalue of 0.9 the bracket is 1.8 - 4.86 + 2.916 = -0.144, so a downhill
    // step raises it towards 1.
    qm_n2_add(G, Pw, 2.0 * lambda);
    qm_n2_axpy(l, G, S2, -6.0 * lambda, 0);
    qm_n2_multiply(l, G, Pw, 0, S2, 0, 4.0 * lambda);
    cut(G);
    double eo = 0.0;
    qm_n2_penalty(l, G, &P, &eo, w.xyz, w.half, w.delta, w.mu);
    // The penalty energy covers the local blocks of one spin; it is summed onto node 0 and doubled
    // on return. The energy returned does not include it, so the caller has to add it.
    eo = sum_value(eo);
    qm_n2_symmetrize_diagonal(l, G);
    const double gk = qm_n2_max_abs(l, G);
    // Uses F, Pw, FP and S2 of this evaluation, and fills A1, A2 and M for the inner solver and
    // the Hessian product.
    qm_n2_build_preconditioner(l, A1, A2, M, F, Pw, FP, S2, w, lambda);
    *eo_out = 2.0 * eo;
    *g_out = gk;
    return energy;
  }
};

// Steps 1 to 3 of an evaluation: counts, set-up, model matrices.
struct SetUp {
  QmN2Layout l;
  QmN2Geometry g;
  QmN2Weights weights;
  QmN2Model model;
  int32_t na = 0, nb = 0;
};

void set_up(SetUp& u, const QmN2Request& in, QmData* data) {
  const bool master = run_state.master != 0;
  const QmCtrl& ctrl = *in.controls;
  const int32_t n = in.n;

  // 1. Counts.
  int32_t n1 = 0, n2 = 0, n3 = 0, electrons = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, &n2, &n3, &electrons, in.z, data, n);
  const int32_t ne = electrons - in.charge;
  // Ten electrons as a singlet give nb = 10 / 2 = 5 and na = 5; as a triplet nb = 8 / 2 = 4 and na
  // = 6, which the closed-shell test below turns away.
  u.nb = (ne - in.multiplicity + 1) / 2;
  u.na = in.multiplicity + u.nb - 1;
  const int32_t nodes = std::max(1, run_state.nodes);
  // For 500 functions on 4 nodes, 125 fall to a node, (125 + 31) / 32 = 4 parts hold them, and 16
  // parts are printed.
  const int32_t parts = nodes * std::max(1, ((n1 + nodes - 1) / nodes + kPartFunctions - 1) / kPartFunctions);
  if (master) {
    std::printf("\n SCF: No=%d,%d N=%d N1=%d\n m=%d n=%d\n rd=%9.6lf,%8.6lf\n", u.na, u.nb, n1, n2, kPartFunctions,
                parts, ctrl.distance[0], ctrl.distance[1]);
    std::fflush(stdout);
  }
  if (in.open_shell != 0 || u.na != u.nb)
    run_fatal_stop_printf("\n theory QM_N2 handles closed-shell singlets only (%d and %d electrons of the two "
                          "spins); use theory QM_N3 for open shells\n",
                          u.na, u.nb);

  // 2. Partition, patterns, storage.
  QmN2Layout& l = u.l;
  qm_n2_lay_out(&l, in.xyz, in.z, data, n, ctrl);
  QmN2Geometry& g = u.g;
  g.xyz = in.xyz;
  g.z = in.z;
  g.data = data;
  g.controls = &ctrl;
  g.half.assign(static_cast<size_t>(std::max(1, n)), 0.5 * ctrl.distance[0]);
  // The weights keep a pointer into g.half, so that vector must not be resized, and the set-up
  // must stay alive as long as the Engine uses it.
  u.weights = QmN2Weights{in.xyz, g.half.data(), ctrl.distance[1], ctrl.penalty[1]};

  // 3. Model matrices.
  QmN2Model& model = u.model;
  qm_n2_lay_out_model(&model, l, ctrl.direct);
  tim_section("H", '0');
  tim_section("H", '-');
  qm_n2_build_one_electron(model, l, g);
  tim_section("H", '+');
  tim_section("H", 'r');
  // Without set-2 functions there is no pair to fold and the test is skipped. The indices found
  // count from 0 and are printed from 1.
  if (master && l.n2 > 0) {
    int32_t r = 0, c = 0;
    if (qm_n2_smallest_gap(l, model.e.data(), &r, &c) == 0.0)
      run_fatal_stop_printf("\n QM_N2: the folding gap f2a - fa is zero between set-1 function %d and set-2 "
                            "function %d; change the parameters\n",
                            r + 1, c + 1);
  }
  tim_section("R", '0');
  tim_section("R", '-');
  qm_n2_build_pair_blocks(model, l, g);
  tim_section("R", '+');
  tim_section("R", 'r');
  qm_n2_build_effective_one_electron(model, l, g);
}

}  // namespace

int32_t qm_evaluate_sparse_n2(const QmN2Outputs& out, const QmN2Request& in, QmData* data) {
  const bool master = run_state.master != 0;
  const QmCtrl& ctrl = *in.controls;
  const int32_t n = in.n;
  SetUp u;
  set_up(u, in, data);
  const QmN2Layout& l = u.l;
  QmN2Model& model = u.model;
  const QmN2Geometry& g = u.g;
  const QmN2Weights& weights = u.weights;
  const int32_t na = u.na, n1 = l.n1;
  Engine e(l, model, g, weights, ctrl.penalty[0], na);
  for (const char* t : {"J", "K"}) tim_section(t, '0');

  // 4. Starting P.
  int32_t restarted = 0;
  if (in.restart != 0 && in.record != nullptr)
    restarted = read_restart(in.record, l, e.P, in.z);
  // A refused record leaves P untouched, so purification starts from the zeroed matrix of the
  // layout.
  if (!restarted) {
    tim_section("D0", '0');
    tim_section("D0", '-');
    qm_n2_purify_start_density(l, e.P, model.h, ctrl.penalty[0], na, n1, kPurificationSteps);
    tim_section("D0", '+');
    tim_section("D0", 'r');
  }

  // 5. Outer iterations; at least one, so that the energy and the matrices
  // of the gradient are formed.
  const int32_t limit = std::max(1, ctrl.iterations[0]);
  double energy = 0.0, gmax = 0.0;
  int32_t k = 1, stop = 0;
  for (;; ++k) {
    double eo = 0.0, gk = 0.0;
    energy = e.evaluate(&eo, &gk);
    // 14, 15. Energy and the outer test.
    double tau = 0.0;
    if (master) {
      energy += eo;
      std::printf("Eo=%14.8lf\nE =%14.8lf\n", eo, energy);
      // The iteration limit is tested first, so a run that converges in its last allowed iteration
      // also gets -1. For that reason the convergence flag after the loop looks at gmax as well.
      stop = k >= limit ? -1 : gk <= ctrl.convergence[0] ? 1 : 0;
      // The inner target tightens faster near the minimum: a gradient of 0.01 gives min(0.000625,
      // 0.0016) = 0.000625, and 0.001 gives min(0.0000625, 0.000016) = 0.000016. Half the outer
      // threshold is the floor, which avoids work the outer test would not notice.
      tau = std::max(0.5 * ctrl.convergence[0], std::min(gk / 16.0, 16.0 * gk * gk));
      std::printf("G=%10.8lf\n", gk);
      std::fflush(stdout);
    }
    gmax = gk;
    stop = broadcast_flag(stop);
    // Leaving here, before a step is added, keeps D, F, G and X12 consistent with P for the
    // gradient and the restart record.
    if (stop != 0) break;
    tau = broadcast_value(tau);
    // 16. Inner loop.
    e.Delta.b.zero();
    double gcur = gk, xy_prev = 0.0;
    for (int32_t j = 0; j < ctrl.iterations[1]; ++j) {
      qm_n2_solve_pcg(l, e.d, e.G, e.Pw, e.A1, e.A2, e.M, weights, gcur / 8.0, kSolverSteps);
      if (j > 0) {
        const double dh = qm_n2_dot(l, e.d, e.Hd_prev);
        // Makes the new direction conjugate to the last one under the Hessian. xy_prev already
        // contains the factor 2 for the spins, hence the 2 in the numerator.
        const double beta = broadcast_value(master ? -2.0 * dh / xy_prev : 0.0);
        qm_n2_add(e.d, e.d_prev, beta);
      }
      e.hessian_times(e.d, e.Hd);
      const double xg = 2.0 * qm_n2_dot(l, e.d, e.G), xy = 2.0 * qm_n2_dot(l, e.d, e.Hd);
      const double dmax = qm_n2_max_abs(l, e.d);
      double c = 0.0;
      int32_t capped = 0;
      if (master) {
        // The absolute value keeps the step downhill when the curvature is negative. With xg =
        // -0.02 and xy = 0.04, c is 0.5; if the largest element of d is 0.5, the step of 0.25
        // exceeds 0.125 and c is scaled to 0.25.
        c = -xg / std::fabs(xy);
        if (std::fabs(c) * dmax > kStepLimit) {
          c *= kStepLimit / (std::fabs(c) * dmax);
          capped = 1;
        }
        std::printf("xg=%12.8lf\nxy=%12.8lf\ncx=%12.8lf x=%12.8lf\n", xg, xy, c, c * dmax);
      }
      c = broadcast_value(c);
      qm_n2_add(e.Delta, e.d, c);
      // G follows the quadratic model to P + Delta without a new evaluation, so inside this loop
      // it is a predicted gradient; the next evaluation replaces it.
      qm_n2_add(e.G, e.Hd, c);
      const double gj = qm_n2_max_abs(l, e.G), x = qm_n2_max_abs(l, e.Delta);
      qm_n2_copy(e.d_prev, e.d);
      qm_n2_copy(e.Hd_prev, e.Hd);
      xy_prev = xy;
      int32_t inner_stop = 0;
      if (master) {
        // Negative curvature, a capped step or a total step beyond the limit all mean that the
        // quadratic model is no longer a good guide, so the loop ends and P is evaluated afresh.
        inner_stop = gj <= tau || xy < 0.0 || capped || x > kStepLimit ? 1 : 0;
        std::printf("g=%10.8lf x=%10.8lf\n", gj, x);
        std::fflush(stdout);
      }
      gcur = gj;
      if (broadcast_flag(inner_stop)) break;
    }
    // 17. The step.
    qm_n2_add(e.P, e.Delta, 1.0);
  }
  if (master && out.not_converged) *out.not_converged = stop < 0 && gmax > ctrl.convergence[0] ? 1 : 0;
  // Nothing but idempotency holds the electron count: every level below
  // zero fills. Say so when the density has left the molecule's count.
  if (master && std::fabs(e.count_error) > kCountTolerance)
    std::printf("\n warning: QM_N2 ended with %.6lf electrons of each spin where the molecule has %d (the "
                "minimisation fills every level below zero); the energy belongs to that density\n",
                na + e.count_error, na);

  // 6, 7. Gradient, the outputs.
  int32_t want_gradient = master && out.gradient ? 1 : 0;
  // The output pointer counts on the master alone, yet the gradient build involves all nodes, so
  // they have to learn the choice first.
  want_gradient = broadcast_flag(want_gradient);
  if (want_gradient) {
    std::vector<double> grad(3 * static_cast<size_t>(n) + 1, 0.0);
    qm_n2_add_gradient(model, l, g, e.D, e.F, e.P, e.Pw, e.G, e.X12, grad.data());
    msg_transfer(grad.data(), 3 * n, kDouble, 0, '+');
    if (master) {
      std::copy(grad.begin(), grad.begin() + 3 * n, out.gradient);
      std::printf(" gmax = %10.8lf\n", vec_max_abs(out.gradient, 3 * n));
    }
  }
  for (const char* t : {"J", "K"}) tim_section(t, 'r');
  if (master) {
    if (out.energy) *out.energy = energy;
    if (out.dipole) out.dipole[0] = out.dipole[1] = out.dipole[2] = 0.0;
    std::fflush(stdout);
  }
  // 8. The restart record.
  if (in.record != nullptr) write_restart(in.record, l, e.P, in.z);
  return k;
}

void qm_n2_probe(QmN2Probe* out, const QmN2Request& in, QmData* data, const double* P, const double* d) {
  SetUp u;
  set_up(u, in, data);
  const QmN2Layout& l = u.l;
  Engine e(l, u.model, u.g, u.weights, in.controls->penalty[0], u.na);
  const int32_t n = l.n;
  const int32_t *pc = l.p.columns.data(), *ps = l.p.starts.data();
  // The last argument sets the direction: 1 loads the blocks from the dense array, 0 writes them
  // out. One routine serves both, which is why the input needs the const_cast.
  qm_bsm_gather_dense(const_cast<double*>(P), e.P.p(), l.set1.data(), l.set1.data(), pc, ps, n, 0, 0, 1);
  double eo = 0.0, gk = 0.0;
  out->energy = e.evaluate(&eo, &gk) + eo;
  // The length of a packed triangle, 6 for three functions, computed in 64 bits because the
  // product can exceed 32 bits for a large basis.
  const int64_t packed = int64_t{l.n1} * (l.n1 + 1) / 2;
  out->G.assign(static_cast<size_t>(packed) + 1, 0.0);
  out->Hd.assign(static_cast<size_t>(packed) + 1, 0.0);
  qm_bsm_gather_dense(out->G.data(), e.G.p(), l.set1.data(), l.set1.data(), pc, ps, n, 0, 0, 0);
  qm_bsm_gather_dense(const_cast<double*>(d), e.d.p(), l.set1.data(), l.set1.data(), pc, ps, n, 0, 0, 1);
  // Has to follow the evaluation above, whose intermediates it reads; G has already been copied
  // out.
  e.hessian_times(e.d, e.Hd);
  qm_bsm_gather_dense(out->Hd.data(), e.Hd.p(), l.set1.data(), l.set1.data(), pc, ps, n, 0, 0, 0);
}

}  // namespace kelvane
