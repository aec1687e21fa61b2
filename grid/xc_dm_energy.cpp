// Exchange-correlation energies, Kohn-Sham matrices and the kernel response
// from packed density matrices over the molecular grid.
//
// The energy driver works on blocks of up to kBlock points that lie close
// together in space (from the spheres of any atoms): the basis values of
// the block in one call, the union of the functions significant at some
// point of the block, the block of D over them gathered once, the densities
// through dense products and the matrix update scattered once per block
// into the packed triangle. The reference arithmetic takes the values point
// by point and dense dot tiles; the default one the panel form, the values
// as rows over the block's points and fused products over the functions
// (panel_block).
#include <cmath>
#include <cstring>


#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_dense_dots.h"
#include "grid/grid_panels.h"
#include "grid/grid_point_kernels.h"
#include "grid/xc_dm.h"
#include "grid/xc_dm_points.h"
#include "grid/xc_dm_walk.h"
#include "xc/xc_evaluate.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Points per block of the energy driver.
constexpr int32_t kBlock = 64;
static_assert(kBlock <= kGridBlockPoints, "the energy blocks fit the block buffers");
// Fewest points of a block (but the last of a chunk): blocks are cut at the
// coarsest cell boundary between kBlockMin and kBlock points.
constexpr int32_t kBlockMin = 32;


// Points of this node that the energy driver orders together in space.
constexpr int64_t kChunkPoints = int64_t{1} << 18;

inline int64_t packed_row(int32_t i) { return static_cast<int64_t>(i) * (i + 1) / 2; }

// Scratch of the blocked energy driver.
struct BlockWork {
  int32_t nbf, N, h, spins;
  double *points, *weights, *values, *dsub, *q, *r, *m, *phi, *phit, *potentials, *records, *densities;
  int32_t *index, *atom_offsets, *point_offsets, *position, *stamp, *functions, *runs;
  int32_t block_number;
  // The default arithmetic's gathered block of D (one spin): the functions
  // it was gathered over (count -1: none), so that a block over the same
  // functions as the one before reuses it.
  int32_t *gathered, gathered_count;
  // The panel form's whole density matrices (nbf x nbf) of each spin.
  double* dense[2];
};

struct EnergyTally {
  double ex = 0.0, ec = 0.0;
};

// The block basis values kept from one call of the energy driver to the
// next: records of consecutive blocks (points, value offsets, global
// function indices, values) in one pool block that the owner of the SCF
// takes and releases. A call walks the records in block order and uses a
// record while its points are those of the block (bit for bit) and the
// fingerprint of the basis, grid and share is the stored one; from the
// first block that differs on, the records are rebuilt. Blocks beyond the
// capacity are computed in every call.
struct ValueStore {
  char* base = nullptr;
  int64_t capacity = 0, used = 0;  // bytes
  uint64_t fingerprint = 0;
  // During a call: the next record, and whether the records before it were
  // all used (false: append from `used` on, or nothing when full).
  int64_t cursor = 0;
  bool matching = false, full = false;
};
ValueStore store;

// One block's record: np, total, then 3 np points, total h values, total
// indices and np + 1 offsets, rounded up to 8 bytes.
int64_t record_bytes(int32_t np, int32_t total, int32_t h) {
  const int64_t ints = int64_t{total} + np + 1;
  return 16 + 8 * (3 * int64_t{np} + int64_t{total} * h) + (4 * ints + 7) / 8 * 8;
}

// 64-bit FNV-1a over bytes.
void hash_bytes(uint64_t& h, const void* data, int64_t bytes) {
  const auto* c = static_cast<const unsigned char*>(data);
  for (int64_t i = 0; i < bytes; ++i) h = (h ^ c[i]) * 1099511628211ull;
}

// What the block values depend on besides the points: the basis shells,
// exponents, contraction and extents, the centres, the value order, the
// grid selector's cut-off and the node share.
uint64_t value_fingerprint(const Basis* basis, const Grid* grid, int32_t g, int32_t h, int32_t node,
                           int32_t nodes) {
  uint64_t f = 1469598103934665603ull;
  const int32_t head[5] = {basis->natom, basis->nfunc, h, node, nodes};
  hash_bytes(f, head, sizeof head);
  hash_bytes(f, &grid->cutoff[g], sizeof(double));
  hash_bytes(f, basis->xyz, 24 * int64_t{basis->natom});
  hash_bytes(f, basis->atom_extent, 8 * int64_t{basis->natom});
  hash_bytes(f, basis->atom_function_offset, 4 * (int64_t{basis->natom} + 1));
  for (int32_t a = 0; a < basis->natom; ++a) {
    const AtomBasis* b = basis->blocks[a];
    const int32_t sizes[4] = {b->lmax, b->nprim, b->nshell, b->nfunc};
    hash_bytes(f, sizes, sizeof sizes);
    hash_bytes(f, b->shell_l, 4 * int64_t{b->nshell});
    hash_bytes(f, b->shell_offset, 4 * (int64_t{b->nshell} + 1));
    hash_bytes(f, b->exponents, 8 * int64_t{b->nprim});
    hash_bytes(f, b->coef1, 8 * int64_t{b->nprim} * b->nshell);
    hash_bytes(f, b->prim_extent, 8 * int64_t{b->nprim});
  }
  return f;
}

}  // namespace

void grid_xc_keep_block_values(int64_t bytes) {
  grid_xc_forget_block_values();
  bytes = bytes / 8 * 8;
  if (bytes <= 0) return;
  store.base = mem_take<char>(bytes);
  store.capacity = bytes;
}

void grid_xc_trim_block_values() {
  if (store.base == nullptr) return;
  // Only the newest pool block can shrink: a probe block lies right after
  // the store when nothing newer is live.
  char* probe = mem_take<char>(8);
  const bool newest = probe == store.base + (store.capacity + 63) / 64 * 64;
  mem_release(probe);
  if (!newest) return;
  store.capacity = store.used > 0 ? store.used : 8;
  store.base = static_cast<char*>(mem_hook(store.base, store.capacity, 1));
}

void grid_xc_forget_block_values() {
  if (store.base != nullptr) mem_release(store.base);
  store = ValueStore{};
}

int64_t grid_xc_kept_block_value_bytes() { return store.used; }

void grid_gather_block_density(double* dsub, const double* D, const int32_t* functions, int32_t Kb, int32_t Kp) {
  // Rows of the lower triangle as they lie in the packed matrix, then the
  // upper triangle mirrored in tiles of 8 x 8 (writes stay within a few
  // cache lines), zero padding to Kp.
  for (int32_t j = 0; j < Kb; ++j) {
    const double* row = D + packed_row(functions[j]);
    double* t = dsub + int64_t{j} * Kp;
    for (int32_t k = 0; k <= j; ++k) t[k] = row[functions[k]];
    for (int32_t k = Kb; k < Kp; ++k) t[k] = 0.0;
  }
  grid_below_diagonal_in_tiles(Kb, [&](int32_t j, int32_t k) { dsub[int64_t{k} * Kp + j] = dsub[int64_t{j} * Kp + k]; });
}

namespace {

typedef double Lanes4 __attribute__((vector_size(32)));

// r += (phi, grad phi) q for the four values at f.
[[gnu::always_inline]] inline void add_term(Lanes4& r, const double* f, double q) {
  Lanes4 v;
  std::memcpy(&v, f, sizeof v);
  r = r + v * q;
}

[[gnu::always_inline]] inline void put_record(double* out, const Lanes4& r) {
  out[0] = r[0];
  out[1] = 2.0 * r[1];
  out[2] = 2.0 * r[2];
  out[3] = 2.0 * r[3];
}

}  // namespace

// rho = sum_k phi_k q_k and the gradient 2 sum_k grad phi_k q_k, each
// summed in function order; the four sums of a point side by side in
// vector lanes and two points at a time (independent chains).
[[gnu::target_clones("avx2", "default")]]
void grid_block_gradient_records(double* records, const double* Q, int32_t Kb, const double* values,
                                 const int32_t* at, const int32_t* point_offsets, int32_t np) {
  int32_t p = 0;
  for (; p + 2 <= np; p += 2) {
    const int32_t f0 = point_offsets[p], f1 = point_offsets[p + 1], K0 = f1 - f0,
                  K1 = point_offsets[p + 2] - f1;
    const double* q0 = Q + int64_t{p} * Kb;
    const double* q1 = q0 + Kb;
    Lanes4 r0 = {0.0, 0.0, 0.0, 0.0}, r1 = r0;
    const int32_t common = K0 < K1 ? K0 : K1;
    for (int32_t k = 0; k < common; ++k) {
      add_term(r0, values + 4 * int64_t{f0 + k}, q0[at[f0 + k]]);
      add_term(r1, values + 4 * int64_t{f1 + k}, q1[at[f1 + k]]);
    }
    for (int32_t k = common; k < K0; ++k) add_term(r0, values + 4 * int64_t{f0 + k}, q0[at[f0 + k]]);
    for (int32_t k = common; k < K1; ++k) add_term(r1, values + 4 * int64_t{f1 + k}, q1[at[f1 + k]]);
    put_record(records + 16 * int64_t{p}, r0);
    put_record(records + 16 * int64_t{p + 1}, r1);
  }
  for (; p < np; ++p) {
    const int32_t f0 = point_offsets[p], K0 = point_offsets[p + 1] - f0;
    const double* q0 = Q + int64_t{p} * Kb;
    Lanes4 r0 = {0.0, 0.0, 0.0, 0.0};
    for (int32_t k = 0; k < K0; ++k) add_term(r0, values + 4 * int64_t{f0 + k}, q0[at[f0 + k]]);
    put_record(records + 16 * int64_t{p}, r0);
  }
}

namespace {

// The kept record of the next block when it holds the np points (bit for
// bit): returns what follows its points and sets *count to its second head
// word, and moves the cursor by bytes(count). Otherwise null, and the
// records from here on are rebuilt.
template <class Bytes>
const double* kept_record(const double* points, int32_t np, int64_t* count, Bytes&& bytes) {
  if (store.matching && store.cursor < store.used) {
    const char* r = store.base + store.cursor;
    int64_t head[2];
    std::memcpy(head, r, sizeof head);
    const auto* kept = reinterpret_cast<const double*>(r + 16);
    if (head[0] == np && std::memcmp(kept, points, 24 * int64_t{np}) == 0) {
      *count = head[1];
      store.cursor += bytes(head[1]);
      return kept + 3 * int64_t{np};
    }
    store.used = store.cursor;
  }
  store.matching = false;
  return nullptr;
}

// A new record of `bytes` for the block (head np and count, then its
// points): the place after the points, or null when the store has no room.
double* new_kept_record(const double* points, int32_t np, int64_t count, int64_t bytes) {
  if (store.base == nullptr || store.full || store.used + bytes > store.capacity) {
    store.full = store.base != nullptr;
    return nullptr;
  }
  char* r = store.base + store.used;
  const int64_t head[2] = {np, count};
  std::memcpy(r, head, sizeof head);
  auto* kept = reinterpret_cast<double*>(r + 16);
  std::memcpy(kept, points, 24 * int64_t{np});
  store.used += bytes;
  store.cursor = store.used;
  return kept + 3 * int64_t{np};
}

// The basis values of a block (b.index and b.point_offsets filled): from
// the kept record when it is the block's, else computed into b.values and
// kept while the store has room.
const double* block_values(BlockWork& b, const Basis* basis, const int32_t* list, int32_t np) {
  const int32_t h = b.h;
  auto bytes = [&](int64_t total) { return record_bytes(np, static_cast<int32_t>(total), h); };
  int64_t count;
  if (const double* values = kept_record(b.points, np, &count, bytes)) {
    const auto total = static_cast<int32_t>(count);
    const auto* ints = reinterpret_cast<const int32_t*>(values + int64_t{total} * h);
    std::memcpy(b.index, ints, 4 * int64_t{total});
    std::memcpy(b.point_offsets, ints + total, 4 * (int64_t{np} + 1));
    return values;
  }
  const int32_t total = grid_basis_values_block(h == 1 ? 0 : 1, basis, b.points, np, list, b.values, b.index,
                                                b.atom_offsets, b.point_offsets);
  if (double* values = new_kept_record(b.points, np, total, bytes(total))) {
    std::memcpy(values, b.values, 8 * int64_t{total} * h);
    auto* ints = reinterpret_cast<int32_t*>(values + int64_t{total} * h);
    std::memcpy(ints, b.index, 4 * int64_t{total});
    std::memcpy(ints + total, b.point_offsets, 4 * (int64_t{np} + 1));
  }
  return b.values;
}

// The functional at the block's points from their density records
// (b.densities): the potentials and the energies summed in point order.
void block_energies(BlockWork& b, int32_t np, int32_t closed, const FunctionalDescriptor* f, EnergyTally& tally) {
  double* ex = b.densities + 8 * int64_t{kBlock};
  double* ec = ex + kBlock;
  xc_evaluate_points(ex, ec, b.potentials, b.densities, np, closed, f);
  for (int32_t p = 0; p < np; ++p) {
    const double w = b.weights[p];
    tally.ex += w * ex[p];
    tally.ec += w * ec[p];
  }
}

// The functional at the block's points from the density products Q (rows of
// stride ldq per point and spin, plane doubles apart per spin): the density
// records of the points (alpha's four, then beta's), the functional at all
// of them, the energies summed in point order.
void block_functional(BlockWork& b, const double* values, int32_t np, int32_t ldq, int64_t plane,
                      const FunctionalDescriptor* f, int32_t closed, EnergyTally& tally) {
  const int32_t h = b.h;
  if (h == 4)
    for (int32_t s = 0; s < b.spins; ++s)
      grid_block_gradient_records(b.records + 8 * s, b.q + s * plane, ldq, values, b.index, b.point_offsets, np);
  for (int32_t p = 0; p < np; ++p) {
    const int32_t first = b.point_offsets[p], K = b.point_offsets[p + 1] - first;
    const double* v = values + int64_t{first} * h;
    const int32_t* at = b.index + first;
    double* rec = b.densities + 8 * int64_t{p};
    for (int c = 0; c < 8; ++c) rec[c] = 0.0;
    for (int32_t s = 0; s < b.spins && h == 4; ++s)
      for (int c = 0; c < 4; ++c) rec[4 * s + c] = b.records[16 * int64_t{p} + 8 * s + c];
    for (int32_t s = 0; s < b.spins && h == 1; ++s) {
      const double* qp = b.q + s * plane + int64_t{p} * ldq;
      double r0 = 0;
      for (int32_t k = 0; k < K; ++k) r0 += v[k] * qp[at[k]];
      rec[4 * s] = r0;
    }
  }
  block_energies(b, np, closed, f, tally);
}

// r_p = w (v_rho phi / 2 + v . grad phi) of spin s at the functions of
// point p, written to r[at[k] stride] (the other elements left alone).
void block_potential_row(double* r, int64_t stride, const BlockWork& b, const double* values, int32_t p,
                         int32_t s) {
  const int32_t h = b.h, first = b.point_offsets[p], K = b.point_offsets[p + 1] - first;
  const double* v = values + int64_t{first} * h;
  const int32_t* at = b.index + first;
  const double* fs = b.potentials + 8 * int64_t{p} + 4 * s;
  const double w = b.weights[p];
  const double a0 = 0.5 * w * fs[0], ax = w * fs[1], ay = w * fs[2], az = w * fs[3];
  for (int32_t k = 0; k < K; ++k) {
    const double* fk = v + int64_t{k} * h;
    r[at[k] * stride] = a0 * fk[0] + ax * fk[1] + ay * fk[2] + az * fk[3];
  }
}

// V(f_j, f_k) += element(j, k) for k <= j over the block's functions: runs
// of consecutive global indices are contiguous in the packed rows.
template <class Element>
void scatter_block(double* Vs, const BlockWork& b, int32_t Kb, Element&& element) {
  for (int32_t j = 0; j < Kb; ++j) {
    double* row = Vs + packed_row(b.functions[j]);
    for (int32_t r = 0; b.runs[r] <= j; ++r) {
      const int32_t k0 = b.runs[r], k1 = b.runs[r + 1] <= j ? b.runs[r + 1] : j + 1;
      double* t = row + b.functions[k0];
      for (int32_t k = 0; k < k1 - k0; ++k) t[k] += element(j, k0 + k);
    }
  }
}

// The local functional's weighted potential 0.5 w v_rho of spin s at the
// block's points, zero past np up to npp.
const double* local_scales(BlockWork& b, int32_t np, int32_t npp, int32_t s) {
  double* scale = b.potentials + 8 * int64_t{kBlock};
  for (int32_t p = 0; p < npp; ++p) scale[p] = p < np ? 0.5 * b.weights[p] * b.potentials[8 * int64_t{p} + 4 * s] : 0.0;
  return scale;
}

// The densities and matrices of a block in the reference arithmetic: the
// dense dot tiles over rows of the block's functions.
void reference_block(BlockWork& b, const double* values, int32_t np, int32_t Kb, const double* const* D,
                     double* const* V, const FunctionalDescriptor* f, int32_t closed, EnergyTally& tally) {
  const int32_t h = b.h;
  const int32_t Kp = (Kb + 3) & ~3, npp = (np + 3) & ~3;
  const int64_t plane = int64_t{np} * Kb;
  // Densities of each spin through q_p = D_sub phi_p for all points in one
  // dense product, then row dots over each point's functions. A local
  // functional needs rho only: rho = phi^T T phi with T the lower triangle
  // of D_sub (off-diagonal elements doubled), half the work.
  for (int32_t s = 0; s < b.spins; ++s) {
    double* Dsub = b.dsub;
    double* Q = b.q + s * plane;
    if (h == 1) {
      grid_block_local_products(Q, Dsub, D[s], b.functions, Kb, Kp, b.phi, np);
    } else {
      grid_gather_block_density(Dsub, D[s], b.functions, Kb, Kp);
      grid_dense_dots(Dsub, Kp, b.phi, Kp, Q, Kb, Kb, np, Kp, false);
    }
  }
  block_functional(b, values, np, Kb, plane, f, closed, tally);
  // Per spin: r_p (zero outside the point's functions), stored transposed
  // (Kb x npp); the lower triangle of M + M^T, M = sum over points of r_p
  // phi_p^T, in dense products, then one scatter into the packed triangle.
  // For a local functional M is symmetric and r_p is phi_p scaled, so its
  // triangle alone is formed.
  for (int32_t s = 0; s < b.spins; ++s) {
    double* RT = b.r;
    double* M = b.m;
    if (h == 1) {
      const double* scale = local_scales(b, np, npp, s);
      for (int32_t i = 0; i < Kb; ++i) {
        const double* x = b.phit + int64_t{i} * npp;
        double* y = RT + int64_t{i} * npp;
        for (int32_t p = 0; p < npp; ++p) y[p] = x[p] * scale[p];
      }
      grid_dense_dots_lower(b.phit, npp, RT, npp, M, Kb, Kb, npp, false);
    } else {
      vec_fill(RT, 0.0, int64_t{Kb} * npp);
      for (int32_t p = 0; p < np; ++p) block_potential_row(RT + p, npp, b, values, p, s);
      grid_dense_dots_lower(b.phit, npp, RT, npp, M, Kb, Kb, npp, false);
      grid_dense_dots_lower(RT, npp, b.phit, npp, M, Kb, Kb, npp);
    }
    // M[j Kb + k], k <= j: the (j, k) element of the block's update (local:
    // half of it).
    const double factor = h == 1 ? 2.0 : 1.0;
    scatter_block(V[s], b, Kb, [&](int32_t j, int32_t k) { return factor * M[int64_t{j} * Kb + k]; });
  }
}

// The energies of np points where nothing is significant: the functional
// still sees zero densities.
void zero_density_points(const double* weights, int32_t np, const FunctionalDescriptor* f, EnergyTally& tally) {
  for (int32_t p = 0; p < np; ++p) {
    double ra[8] = {}, ex, ec, fa[4], fb[4];
    xc_evaluate(&ex, &ec, fa, fb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                reinterpret_cast<const XcPointDensity*>(ra), reinterpret_cast<const XcPointDensity*>(ra), f, 1);
    tally.ex += weights[p] * ex;
    tally.ec += weights[p] * ec;
  }
}

// ---------------------------------------------------------------- panel form

// A kept panel record: np, Kb, then 3 np points, K Kb npp values (plane
// after plane, rows of npp) and Kb function indices, rounded up to 8 bytes.
int64_t panel_record_bytes(int32_t np, int32_t Kb, int32_t K) {
  const int64_t npp = (np + 3) & ~3;
  return 16 + 8 * (3 * int64_t{np} + int64_t{K} * Kb * npp) + (4 * int64_t{Kb} + 7) / 8 * 8;
}

// The panels of a block (rows of npp points, K planes) and its functions in
// b.functions: from the kept record when it is the block's, else computed
// into b.values (planes nbf npp apart) and kept while the store has room.
// Returns Kb.
int32_t panel_values(BlockWork& b, const Basis* basis, const int32_t* list, int32_t np, const double** planes) {
  const int32_t K = b.h, npp = (np + 3) & ~3;
  auto bytes = [&](int64_t Kb) { return panel_record_bytes(np, static_cast<int32_t>(Kb), K); };
  int64_t count;
  if (const double* values = kept_record(b.points, np, &count, bytes)) {
    const auto Kb = static_cast<int32_t>(count);
    for (int32_t c = 0; c < K; ++c) planes[c] = values + int64_t{c} * Kb * npp;
    std::memcpy(b.functions, values + int64_t{K} * Kb * npp, 4 * int64_t{Kb});
    return Kb;
  }
  double* out[4];
  for (int32_t c = 0; c < K; ++c) out[c] = b.values + int64_t{c} * b.nbf * npp;
  const int32_t Kb = grid_basis_panels(K == 1 ? 0 : 1, basis, b.points, np, list, out, npp, npp, b.functions);
  for (int32_t c = 0; c < K; ++c) planes[c] = out[c];
  if (double* values = new_kept_record(b.points, np, Kb, bytes(Kb))) {
    for (int32_t c = 0; c < K; ++c) std::memcpy(values + int64_t{c} * Kb * npp, out[c], 8 * int64_t{Kb} * npp);
    std::memcpy(values + int64_t{K} * Kb * npp, b.functions, 4 * int64_t{Kb});
  }
  return Kb;
}

// One block in the panel form of the default arithmetic, the values of the
// block's Kb functions as rows over its points:
//
//   Q_s = D_s,sub Phi       (Kb x npp) a local functional takes the lower
//                           triangle of D_sub, off-diagonal elements
//                           doubled: rho = phi . (T phi);
//   rho, grad rho           chains over the functions, point by point;
//   R_s                     the weighted potential rows (Kb x npp);
//   M = R_s Phi^T + Phi R_s^T   its lower triangle as one product over 2 npp
//                           terms (local: R_s Phi^T with R_s = w v_rho
//                           phi), scattered into V_s.
void panel_block(BlockWork& b, const Basis* basis, const int32_t* list, int32_t np, const double* const* D,
                 double* const* V, const FunctionalDescriptor* f, int32_t closed, EnergyTally& tally) {
  const bool gradient = b.h == 4;
  const int32_t npp = (np + 3) & ~3;
  const double* planes[4];
  const int32_t Kb = panel_values(b, basis, list, np, planes);
  if (Kb == 0) {
    zero_density_points(b.weights, np, f, tally);
    return;
  }
  const int32_t Kp = (Kb + 3) & ~3;
  const int32_t nruns = grid_block_runs(b.runs, b.functions, Kb);
  // One spin: the block of D stays from the block before when it has the
  // same functions.
  const bool same = b.spins == 1 && b.gathered_count == Kb &&
                    std::memcmp(b.gathered, b.functions, sizeof(int32_t) * Kb) == 0;
  if (b.spins == 1 && !same) {
    std::memcpy(b.gathered, b.functions, sizeof(int32_t) * Kb);
    b.gathered_count = Kb;
  }
  double* sums = b.records;  // 4 npp per spin
  for (int32_t s = 0; s < b.spins; ++s) {
    double* Q = b.q + s * int64_t{b.nbf} * npp;
    if (!same) grid_gather_panel_density(b.dsub, b.dense[s], b.nbf, b.functions, b.runs, nruns, Kb, Kp, !gradient);
    grid_fma_products(b.dsub, Kp, planes[0], npp, Q, npp, Kb, npp, Kb, false,
                      gradient ? kProductsFull : kProductsLowerA);
    grid_panel_densities(sums + 4 * s * npp, planes, npp, Q, npp, Kb, npp, gradient);
  }
  grid_panel_records(b.densities, sums, np, npp, b.spins, gradient);
  block_energies(b, np, closed, f, tally);
  // A = [R_s | Phi] (Kb rows of 2 npp) and B = [Phi^T ; R_s^T] (2 npp rows
  // of Kp): the lower triangle of A B is that of R_s Phi^T + Phi R_s^T
  // (local: A = R_s, B = Phi^T, npp terms).
  const int64_t lda = gradient ? 2 * npp : npp;
  double* A = b.r;
  double* P = b.phi;
  double* RT = P + int64_t{npp} * Kp;
  double* M = b.m;
  double* a = sums;  // the coefficients of the rows, 4 npp
  grid_panel_transpose(P, Kp, planes[0], npp, Kb, Kp, npp);
  if (gradient)
    for (int32_t j = 0; j < Kb; ++j) vec_copy(A + j * lda + npp, planes[0] + int64_t{j} * npp, npp);
  for (int32_t s = 0; s < b.spins; ++s) {
    for (int32_t p = 0; p < npp; ++p) {
      const double* v = b.potentials + 8 * int64_t{p} + 4 * s;
      const double w = p < np ? b.weights[p] : 0.0;
      if (gradient) {
        a[p] = p < np ? 0.5 * w * v[0] : 0.0;
        for (int c = 1; c < 4; ++c) a[c * npp + p] = p < np ? w * v[c] : 0.0;
      } else {
        a[p] = p < np ? w * v[0] : 0.0;
      }
    }
    grid_panel_potential_rows(A, lda, planes, npp, a, Kb, npp, gradient);
    if (gradient) grid_panel_transpose(RT, Kp, A, lda, Kb, Kp, npp);
    grid_fma_products(A, lda, P, Kp, M, Kp, Kb, Kp, static_cast<int32_t>(lda), false, kProductsLowerC);
    grid_scatter_panel_lower(V[s], M, Kp, b.functions, b.runs, nruns, Kb);
  }
}

// One block of np points: densities, functional, matrices.
void energy_block(BlockWork& b, const Basis* basis, const int32_t* list, int32_t np,
                  const double* const* D, double* const* V, const FunctionalDescriptor* f,
                  int32_t closed, EnergyTally& tally) {
  if (!rt_reference_kernels()) {
    panel_block(b, basis, list, np, D, V, f, closed, tally);
    return;
  }
  const int32_t h = b.h;
  const double* values = block_values(b, basis, list, np);
  // Union of the significant functions, ascending: the listed atoms' ranges
  // in list order.
  // (The stamp in a local: stores through b.stamp would reload it.)
  const int32_t number = ++b.block_number;
  const int32_t total = b.point_offsets[np];
  int32_t* const stamp = b.stamp;
  const int32_t* const index = b.index;
  for (int32_t k = 0; k < total; ++k) stamp[index[k]] = number;
  int32_t Kb = 0;
  for (int32_t i = 0; list[i] >= 0; ++i) {
    const int32_t a = list[i];
    for (int32_t mu = basis->atom_function_offset[a]; mu < basis->atom_function_offset[a + 1]; ++mu)
      if (stamp[mu] == number) {
        b.position[mu] = Kb;
        b.functions[Kb++] = mu;
      }
  }
  // Starts of the runs of consecutive functions, then Kb and a stop.
  int32_t nruns = 0;
  for (int32_t j = 0; j < Kb; ++j)
    if (j == 0 || b.functions[j] != b.functions[j - 1] + 1) b.runs[nruns++] = j;
  b.runs[nruns] = Kb;
  b.runs[nruns + 1] = b.nbf + 1;
  if (Kb == 0) {
    zero_density_points(b.weights, np, f, tally);
    return;
  }
  // Positions of every point's functions within the union and the dense
  // value rows phi (np x Kp, Kp = Kb rounded up to four, zero where a
  // function is not stored) with their transpose phiT (Kb x npp, npp = np
  // rounded up to four).
  for (int32_t k = 0; k < total; ++k) b.index[k] = b.position[b.index[k]];
  const int32_t Kp = (Kb + 3) & ~3, npp = (np + 3) & ~3;
  vec_fill(b.phi, 0.0, int64_t{np} * Kp);
  for (int32_t p = 0; p < np; ++p)
    for (int32_t k = b.point_offsets[p]; k < b.point_offsets[p + 1]; ++k) b.phi[int64_t{p} * Kp + b.index[k]] = values[int64_t{k} * h];
  vec_fill(b.phit, 0.0, int64_t{Kb} * npp);
  for (int32_t p = 0; p < np; ++p)
    for (int32_t k = b.point_offsets[p]; k < b.point_offsets[p + 1]; ++k)
      b.phit[int64_t{b.index[k]} * npp + p] = values[int64_t{k} * h];
  reference_block(b, values, np, Kb, D, V, f, closed, tally);
}

// A space-filling order of directions: the Morton code of the direction
// of p from the centre on an 8 x 8 x 8 lattice, so that a block of points
// consecutive in it covers a compact patch of a sphere.
int32_t direction_key(const double* p, const double* centre) {
  const double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  int32_t key = 0;
  for (int c = 0; c < 3; ++c) {
    int32_t q = r > 0 ? static_cast<int32_t>((d[c] / r + 1.0) * 4.0) : 0;
    q = q < 0 ? 0 : q > 7 ? 7 : q;
    for (int bit = 0; bit < 3; ++bit) key |= ((q >> bit) & 1) << (3 * bit + c);
  }
  return key;
}

}  // namespace

int32_t grid_order_sphere_points(int32_t* order, int32_t* keys, const double* points, const double* centre,
                            int32_t count, int32_t node, int32_t nodes) {
  int32_t m = 0;
  for (int32_t i = node; i < count; i += nodes) {
    keys[m] = direction_key(points + 3 * int64_t{i}, centre);
    order[m++] = i;
  }
  // Counting sort by key (stable), through the tail of `keys`.
  int32_t* counts = keys + m;
  int32_t* sorted = counts + 513;
  for (int32_t k = 0; k <= 512; ++k) counts[k] = 0;
  for (int32_t i = 0; i < m; ++i) ++counts[keys[i] + 1];
  for (int32_t k = 0; k < 512; ++k) counts[k + 1] += counts[k];
  for (int32_t i = 0; i < m; ++i) sorted[counts[keys[i]]++] = order[i];
  for (int32_t i = 0; i < m; ++i) order[i] = sorted[i];
  return m;
}

namespace {

// Bits 0..9 of v spread to every third bit.
uint32_t spread_bits(uint32_t v) {
  v &= 0x3ff;
  v = (v | v << 16) & 0x030000ffu;
  v = (v | v << 8) & 0x0300f00fu;
  v = (v | v << 4) & 0x030c30c3u;
  v = (v | v << 2) & 0x09249249u;
  return v;
}

}  // namespace

void grid_order_points_in_space(GridPointKey* keys, GridPointKey* scratch, int32_t* counts, const double* points,
                                int64_t count) {
  if (count <= 0) return;
  double lo[3], hi[3];
  for (int c = 0; c < 3; ++c) lo[c] = hi[c] = points[c];
  for (int64_t i = 1; i < count; ++i)
    for (int c = 0; c < 3; ++c) {
      const double x = points[3 * i + c];
      lo[c] = x < lo[c] ? x : lo[c];
      hi[c] = x > hi[c] ? x : hi[c];
    }
  // One scale for the three axes (cubic cells) on a lattice of 1024 per
  // axis; the key interleaves the bits of the three cell indices.
  double side = 0.0;
  for (int c = 0; c < 3; ++c) side = hi[c] - lo[c] > side ? hi[c] - lo[c] : side;
  const double scale = side > 0.0 ? 1023.0 / side : 0.0;
  for (int64_t i = 0; i < count; ++i) {
    uint32_t key = 0;
    for (int c = 0; c < 3; ++c) {
      double q = (points[3 * i + c] - lo[c]) * scale;
      q = q > 0.0 ? q : 0.0;  // NaN coordinates go to cell 0
      key |= spread_bits(static_cast<uint32_t>(q < 1023.0 ? q : 1023.0)) << c;
    }
    keys[i].key = key;
    keys[i].index = static_cast<int32_t>(i);
  }
  // Stable radix sort by 10 bits at a time (equal keys keep index order).
  GridPointKey* from = keys;
  GridPointKey* to = scratch;
  for (int shift = 0; shift < 30; shift += 10) {
    for (int32_t k = 0; k <= 1024; ++k) counts[k] = 0;
    for (int64_t i = 0; i < count; ++i) ++counts[((from[i].key >> shift) & 1023u) + 1];
    for (int32_t k = 0; k < 1024; ++k) counts[k + 1] += counts[k];
    for (int64_t i = 0; i < count; ++i) to[counts[(from[i].key >> shift) & 1023u]++] = from[i];
    GridPointKey* t = from;
    from = to;
    to = t;
  }
  // Three passes: the sorted keys are in scratch.
  for (int64_t i = 0; i < count; ++i) keys[i] = from[i];
}

int64_t grid_cut_point_block(const GridPointKey* keys, int64_t start, int64_t count, int32_t least, int32_t most) {
  if (count - start <= most) return count;
  // The coarsest cell boundary among the allowed ends (the last of equals).
  int64_t best = start + most;
  uint32_t best_bits = 0;
  for (int64_t e = start + least; e <= start + most; ++e) {
    const uint32_t bits = keys[e - 1].key ^ keys[e].key;
    const uint32_t top = bits ? 32 - static_cast<uint32_t>(__builtin_clz(bits)) : 0;
    if (top >= best_bits) {
      best_bits = top;
      best = e;
    }
  }
  return best;
}

int32_t grid_list_atoms_near_box(int32_t* list, const double* points, int32_t np, const double* centres,
                                 const double* extents, int32_t natoms) {
  double lo[3], hi[3];
  for (int c = 0; c < 3; ++c) lo[c] = hi[c] = points[c];
  for (int32_t p = 1; p < np; ++p)
    for (int c = 0; c < 3; ++c) {
      const double x = points[3 * int64_t{p} + c];
      lo[c] = x < lo[c] ? x : lo[c];
      hi[c] = x > hi[c] ? x : hi[c];
    }
  int32_t n = 0;
  for (int32_t a = 0; a < natoms; ++a) {
    double d2 = 0.0;
    for (int c = 0; c < 3; ++c) {
      const double x = centres[3 * int64_t{a} + c];
      const double d = x < lo[c] ? lo[c] - x : x > hi[c] ? x - hi[c] : 0.0;
      d2 += d * d;
    }
    if (extents[a] >= d2) list[n++] = a;
  }
  list[n] = -1;
  return n;
}

void grid_gather_block_density_upper(double* B, const double* D, const int32_t* functions, int32_t Kb,
                                     int32_t Kp) {
  // The rows of the lower triangle as they lie in the packed matrix (zero
  // above the diagonal and in the padding), then in tiles of 8 x 8 each
  // element below the diagonal doubled into its mirror place and cleared:
  // the packed rows are read in order rather than down their columns.
  for (int32_t j = 0; j < Kb; ++j) {
    const double* row = D + packed_row(functions[j]);
    double* t = B + int64_t{j} * Kp;
    for (int32_t k = 0; k <= j; ++k) t[k] = row[functions[k]];
    for (int32_t k = j + 1; k < Kp; ++k) t[k] = 0.0;
  }
  grid_below_diagonal_in_tiles(Kb, [&](int32_t j, int32_t k) {
    B[int64_t{k} * Kp + j] = 2.0 * B[int64_t{j} * Kp + k];
    B[int64_t{j} * Kp + k] = 0.0;
  });
}

void grid_block_local_products(double* Q, double* T, const double* D, const int32_t* functions, int32_t Kb,
                               int32_t Kp, const double* phi, int32_t np) {
  for (int32_t j = 0; j < Kb; ++j) {
    const double* row = D + packed_row(functions[j]);
    double* t = T + int64_t{j} * Kp;
    for (int32_t k = 0; k < j; ++k) t[k] = 2.0 * row[functions[k]];
    t[j] = row[functions[j]];
    for (int32_t k = j + 1; k < Kp; ++k) t[k] = 0.0;
  }
  constexpr int32_t kStrip = 12;
  for (int32_t j0 = 0; j0 < Kb; j0 += kStrip) {
    const int32_t j1 = j0 + kStrip < Kb ? j0 + kStrip : Kb;
    grid_dense_dots(T + int64_t{j0} * Kp, Kp, phi, Kp, Q + j0, Kb, j1 - j0, np, (j1 + 3) & ~3, false);
  }
}

namespace {

// The union of the functions stored at the np points of a block (in the
// order of the listed atoms' functions), each stored function's place in it
// (at), and the dense value rows of component c (np x Kp, zero where a
// function is not stored). Returns Kb.
int32_t block_union(const Basis* basis, const int32_t* list, int32_t np, const int32_t* index,
                    const int32_t* point_offsets, int32_t* position, int32_t* functions, int32_t* at) {
  const int32_t total = point_offsets[np];
  for (int32_t k = 0; k < total; ++k) position[index[k]] = -2;
  int32_t Kb = 0;
  for (int32_t i = 0; list[i] >= 0; ++i)
    for (int32_t mu = basis->atom_function_offset[list[i]]; mu < basis->atom_function_offset[list[i] + 1]; ++mu)
      if (position[mu] == -2) {
        position[mu] = Kb;
        functions[Kb++] = mu;
      }
  for (int32_t k = 0; k < total; ++k) at[k] = position[index[k]];
  return Kb;
}

void dense_value_rows(double* phi, const double* values, const int32_t* point_offsets, const int32_t* at,
                      int32_t np, int32_t Kp, int32_t h, int32_t c) {
  vec_fill(phi, 0.0, int64_t{np} * Kp);
  for (int32_t p = 0; p < np; ++p)
    for (int32_t k = point_offsets[p]; k < point_offsets[p + 1]; ++k)
      phi[int64_t{p} * Kp + at[k]] = values[int64_t{k} * h + c];
}

}  // namespace

int32_t grid_block_products(double* products, const double* D, const Basis* basis, const int32_t* list,
                            int32_t np, const double* values, const int32_t* index,
                            const int32_t* point_offsets, int32_t h, int32_t C, int32_t* position,
                            int32_t* functions, int32_t* at, double* dsub, double* q) {
  const int32_t Kb = block_union(basis, list, np, index, point_offsets, position, functions, at);
  // D_sub with rows padded to Kp; per component the dense value rows of the
  // points (np x Kp) and their products with D_sub (np x Kb) in one call.
  const int32_t Kp = (Kb + 3) & ~3;
  const bool reference = rt_reference_kernels();
  grid_gather_block_density(dsub, D, functions, Kb, Kp);
  double* phi = q;
  double* Q = q + int64_t{np} * Kp;
  for (int32_t c = 0; c < C; ++c) {
    dense_value_rows(phi, values, point_offsets, at, np, Kp, h, c);
    // Q[p][i] = (D phi_p)_i: dots of the D rows with the point rows
    // (reference), or the fused products of the point rows with D.
    const int32_t ldq = reference ? Kb : Kp;
    if (reference) {
      vec_fill(Q, 0.0, int64_t{np} * Kb);
      la_multiply_micro_kernel(dsub, phi, Q, Kb, Kp, np);
    } else {
      grid_fma_products(phi, Kp, dsub, Kp, Q, Kp, np, Kp, Kb);
    }
    for (int32_t p = 0; p < np; ++p)
      for (int32_t k = point_offsets[p]; k < point_offsets[p + 1]; ++k)
        products[int64_t{k} * C + c] = Q[int64_t{p} * ldq + at[k]];
  }
  for (int32_t j = 0; j < Kb; ++j) position[functions[j]] = -1;
  return Kb;
}

void grid_block_local_densities(double* rho, const double* D, const Basis* basis, const int32_t* list, int32_t np,
                                const double* values, const int32_t* index, const int32_t* point_offsets,
                                int32_t h, int32_t* position, int32_t* functions, int32_t* at, double* dsub,
                                double* q) {
  const int32_t Kb = block_union(basis, list, np, index, point_offsets, position, functions, at);
  const int32_t Kp = (Kb + 3) & ~3;
  double* phi = q;
  double* Q = q + int64_t{np} * Kp;
  dense_value_rows(phi, values, point_offsets, at, np, Kp, h, 0);
  const bool reference = rt_reference_kernels();
  const int32_t ldq = reference ? Kb : Kp;
  if (reference) {
    grid_block_local_products(Q, dsub, D, functions, Kb, Kp, phi, np);
  } else {
    grid_gather_block_density_upper(dsub, D, functions, Kb, Kp);
    grid_fma_products(phi, Kp, dsub, Kp, Q, Kp, np, Kp, Kb, false, kProductsUpperB);
  }
  for (int32_t p = 0; p < np; ++p) {
    double r = 0.0;
    for (int32_t k = point_offsets[p]; k < point_offsets[p + 1]; ++k)
      r += values[int64_t{k} * h] * Q[int64_t{p} * ldq + at[k]];
    rho[p] = r;
  }
  for (int32_t j = 0; j < Kb; ++j) position[functions[j]] = -1;
}


void grid_xc_energy_matrix(double* Ex, double* Ec, double* Va, double* Vb, const double* Da,
                           const double* Db, Basis* basis, const Grid* grid, const double* weights,
                           const FunctionalDescriptor* functional, int32_t closed_shell,
                           int32_t selector) {
  grid_xc_refuse_vgga(functional, "exchange-correlation energy");
  tim_section("Numerical Integration", '-');
  const int32_t g = selector ? 0 : 1;
  const int32_t N = basis->natom, nbf = basis->nfunc;
  const int64_t M = packed_row(nbf);
  const int32_t spins = closed_shell ? 1 : 2;
  const int64_t total = grid->npoints[g];
  // Other nodes: Ex, Ec, Da (Db), Va (Vb), then the weights.
  double* inputs = nullptr;
  double* own_weights = nullptr;
  double tally_out[2];
  if (!run_state.master) {
    inputs = mem_take<double>(2 * spins * M + 1);
    Da = inputs;
    Db = closed_shell ? inputs : inputs + M;
    Va = inputs + spins * M;
    Vb = closed_shell ? Va : Va + M;
    own_weights = mem_take<double>(total + 1);
    weights = own_weights;
  }
  msg_transfer(const_cast<double*>(Da), static_cast<int32_t>(M), 2, 0, 'b');
  if (!closed_shell) msg_transfer(const_cast<double*>(Db), static_cast<int32_t>(M), 2, 0, 'b');
  msg_transfer(const_cast<double*>(weights), static_cast<int32_t>(total), 2, 0, 'b');
  bas_compute_extents(basis, grid->cutoff[g]);
  const int32_t h = functional->functional_type == 0 ? 1 : 4;
  // Scratch.
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  const int64_t cap = int64_t{kBlock} * nbf;
  auto* ints = mem_take<int32_t>(cap + int64_t{kBlock} * (N + 1) + kBlock + 1 + 5 * int64_t{nbf} + 2 * int64_t{N} + 5);
  BlockWork b;
  b.nbf = nbf;
  b.N = N;
  b.h = h;
  b.spins = spins;
  b.index = ints;
  b.atom_offsets = b.index + cap;
  b.point_offsets = b.atom_offsets + int64_t{kBlock} * (N + 1);
  b.position = b.point_offsets + kBlock + 1;
  b.stamp = b.position + nbf;
  b.functions = b.stamp + nbf;
  int32_t* list = b.functions + nbf;
  int32_t* block_list = list + N + 1;
  b.runs = block_list + N + 1;
  b.gathered = b.runs + nbf + 2;
  b.gathered_count = -1;
  for (int32_t k = 0; k < nbf; ++k) b.stamp[k] = 0;
  b.block_number = 0;
  // Dense blocks padded to multiples of four functions or points.
  const int64_t padded = int64_t{kBlock} * (nbf + 4);
  // (The panel form takes two of them for r and two for phi.)
  double* work = mem_take<double>(4 * int64_t{kBlock} + cap * h + padded * (spins + 5) + 35 * int64_t{kBlock} +
                                  int64_t{nbf + 4} * (nbf + 4) + int64_t{nbf} * (nbf + 4) + 1);
  b.points = work;
  b.weights = b.points + 3 * kBlock;
  b.values = b.weights + kBlock;
  b.q = b.values + cap * h;
  b.r = b.q + padded * spins;
  b.phi = b.r + 2 * padded;
  b.phit = b.phi + 2 * padded;
  b.potentials = b.phit + padded;
  b.records = b.potentials + 9 * int64_t{kBlock};
  b.densities = b.records + 16 * int64_t{kBlock};
  b.dsub = b.densities + 10 * int64_t{kBlock};
  b.m = b.dsub + int64_t{nbf + 4} * (nbf + 4);
  vec_fill(Va, 0.0, M);
  if (!closed_shell) vec_fill(Vb, 0.0, M);
  const double* D[2] = {Da, Db};
  double* V[2] = {Va, Vb};
  // The panel form reads the blocks of D from the whole matrices.
  double* dense = nullptr;
  if (!rt_reference_kernels()) {
    dense = mem_take<double>(int64_t{spins} * nbf * nbf + 1);
    for (int32_t s = 0; s < spins; ++s) {
      b.dense[s] = dense + int64_t{s} * nbf * nbf;
      grid_unpack_symmetric(b.dense[s], D[s], nbf);
    }
  }
  EnergyTally tally;
  int32_t node, nodes;
  grid_point_share(&node, &nodes);
  if (store.base != nullptr) {
    const uint64_t f = value_fingerprint(basis, grid, g, h, node, nodes);
    if (f != store.fingerprint) store.used = 0;
    store.fingerprint = f;
    store.cursor = 0;
    store.matching = true;
    store.full = false;
  }
  // The points of consecutive atoms (up to kChunkPoints of this node's) are
  // gathered and ordered along a space-filling curve through their
  // positions, so that a block is a compact cell of space whatever atom's
  // spheres its points come from, and touches few functions; the atom list
  // of a block holds the atoms whose extent reaches its bounding box (each
  // point's functions are still screened by the primitive extents).
  const int64_t chunk_cap = total < kChunkPoints ? (total > 0 ? total : 1) : kChunkPoints;
  double* chunk = mem_take<double>(4 * chunk_cap + 1);
  double* chunk_weights = chunk + 3 * chunk_cap;
  auto* keys = mem_take<GridPointKey>(2 * chunk_cap + 1);
  auto* key_counts = mem_take<int32_t>(1025);
  int64_t chunk_count = 0;
  auto flush = [&] {
    grid_order_points_in_space(keys, keys + chunk_cap, key_counts, chunk, chunk_count);
    for (int64_t start = 0, end; start < chunk_count; start = end) {
      end = grid_cut_point_block(keys, start, chunk_count, kBlockMin, kBlock);
      const int32_t np = static_cast<int32_t>(end - start);
      for (int32_t p = 0; p < np; ++p) {
        const int32_t i = keys[start + p].index;
        for (int c = 0; c < 3; ++c) b.points[3 * p + c] = chunk[3 * int64_t{i} + c];
        b.weights[p] = chunk_weights[i];
      }
      grid_list_atoms_near_box(block_list, b.points, np, basis->xyz, basis->atom_extent, N);
      energy_block(b, basis, block_list, np, D, V, functional, closed_shell, tally);
    }
    chunk_count = 0;
  };
  int32_t walk_atom = -1;
  grid_walk_shells(grid, basis->xyz, basis->atom_extent, N, selector, sphere, list, [&](const GridShell& sh) {
    if (sh.atom != walk_atom) {
      // Whole atoms per chunk where they fit.
      walk_atom = sh.atom;
      int64_t atom_points = 0;
      for (int32_t s = 0; s < grid->shell_count[sh.atom]; ++s)
        atom_points += (grid->atom_codes[sh.atom][2 * s + g] - node + nodes - 1) / nodes;
      if (chunk_count + atom_points > chunk_cap) flush();
    }
    if (chunk_count + sh.count > chunk_cap) flush();
    for (int32_t i = node; i < sh.count; i += nodes) {
      for (int c = 0; c < 3; ++c) chunk[3 * chunk_count + c] = sh.points[3 * int64_t{i} + c];
      chunk_weights[chunk_count++] = weights[sh.offset + i];
    }
  });
  flush();
  mem_release(key_counts);
  mem_release(keys);
  mem_release(chunk);
  tally_out[0] = tally.ex;
  tally_out[1] = tally.ec;
  msg_transfer(&tally_out[0], 1, 2, 0, '+');
  msg_transfer(&tally_out[1], 1, 2, 0, '+');
  msg_transfer(Va, static_cast<int32_t>(M), 2, 0, '+');
  if (!closed_shell) msg_transfer(Vb, static_cast<int32_t>(M), 2, 0, '+');
  if (run_state.master) {
    *Ex = tally_out[0];
    *Ec = tally_out[1];
  }
  if (dense) mem_release(dense);
  mem_release(work);
  mem_release(ints);
  mem_release(sphere);
  if (own_weights) mem_release(own_weights);
  if (inputs) mem_release(inputs);
  tim_section("Numerical Integration", '+');
}

void grid_xc_response_sets(const double* centres, int32_t natoms, double* Va, double* Vb, const double* Pa,
                           const double* Pb, const double* Da, const double* Db, Basis* basis, const Grid* grid,
                           const double* weights, const FunctionalDescriptor* functional, int32_t closed_shell,
                           int32_t n, int32_t selector, int32_t clear, int32_t order) {
  tim_section("Numerical Integration", '-');
  const int32_t N = natoms, nbf = basis->nfunc;
  const int64_t M = packed_row(nbf);
  const int32_t spins = closed_shell ? 1 : 2;
  const int32_t g = selector ? 0 : 1;
  const int64_t total = grid->npoints[g];
  const int64_t nn = n > 0 ? n : 0;
  double* inputs = nullptr;
  double* own_weights = nullptr;
  if (!run_state.master) {
    // Response sets, perturbed sets, ground-state matrices.
    inputs = mem_take<double>(spins * (2 * nn + 1) * M + 1);
    Va = inputs;
    Vb = closed_shell ? Va : Va + nn * M;
    Pa = inputs + spins * nn * M;
    Pb = closed_shell ? Pa : Pa + nn * M;
    Da = inputs + 2 * spins * nn * M;
    Db = closed_shell ? Da : Da + M;
    own_weights = mem_take<double>(total + 1);
    weights = own_weights;
  }
  if (!run_state.master || clear) {
    vec_fill(Va, 0.0, nn * M);
    if (!closed_shell) vec_fill(Vb, 0.0, nn * M);
  }
  msg_transfer(const_cast<double*>(Da), static_cast<int32_t>(M), 2, 0, 'b');
  msg_transfer(const_cast<double*>(Pa), static_cast<int32_t>(nn * M), 2, 0, 'b');
  if (!closed_shell) {
    msg_transfer(const_cast<double*>(Db), static_cast<int32_t>(M), 2, 0, 'b');
    msg_transfer(const_cast<double*>(Pb), static_cast<int32_t>(nn * M), 2, 0, 'b');
  }
  msg_transfer(const_cast<double*>(weights), static_cast<int32_t>(total), 2, 0, 'b');
  bas_compute_extents(basis, grid->cutoff[g]);
  const int32_t t = functional->functional_type;
  const int32_t h = t == 0 ? 1 : 4, flag = t == 0 ? 0 : 1;
  // The VGGA model potentials have no derivatives of an energy functional.
  const bool contract = !functional->vgga_flag;
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  auto* ints = mem_take<int32_t>(2 * (int64_t{N} + 1) + nbf + 1);
  int32_t* list = ints;
  int32_t* offsets = list + N + 1;
  int32_t* index = offsets + N + 1;
  // Values, then 32 doubles per perturbation: perturbed and response records.
  double* work = mem_take<double>(int64_t{nbf} * h + 32 * nn + 1);
  double* values = work;
  double* da = values + int64_t{nbf} * h;
  double* db = da + 8 * nn;
  double* ua = db + 8 * nn;
  double* ub = ua + 8 * nn;
  vec_fill(da, 0.0, 32 * nn);
  int32_t node, nodes;
  grid_point_share(&node, &nodes);
  auto density = [&](double* rec, const double* D, int32_t K) {
    if (t == 0)
      grid_point_density(rec, D, values, index, h, K);
    else
      grid_point_density_gradient(rec, D, values, index, h, K);
  };
  auto matrix = [&](double* V, const double* u, double w, int32_t K) {
    if (t == 0)
      grid_point_matrix(V, u, values, index, w, h, K);
    else
      grid_point_matrix_gradient(V, u, values, index, w, h, K);
  };
  // Where the pool holds them, the perturbed densities and the response
  // matrices interleaved by set: one gather of each packed row and one
  // update of each element at a point serve all sets, the same values bit
  // for bit (grid_point_density_sets, grid_point_matrix_sets).
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t interleaved = nn > 1 ? 2 * spins * nn * M : 0;
  double* sets = interleaved > 0 && 8 * interleaved + (int64_t{1} << 24) < free_bytes ? mem_take<double>(interleaved)
                                                                                     : nullptr;
  const auto interleave = [&](double* to, const double* from) {
    for (int64_t k = 0; k < nn; ++k)
      for (int64_t e = 0; e < M; ++e) to[e * nn + k] = from[k * M + e];
  };
  double *Pia = sets, *Via = sets + nn * M, *Pib = Via + nn * M, *Vib = Pib + nn * M;
  if (sets != nullptr) {
    interleave(Pia, Pa);
    interleave(Via, Va);
    if (!closed_shell) {
      interleave(Pib, Pb);
      interleave(Vib, Vb);
    }
  }
  grid_walk_shells(grid, centres, basis->atom_extent, N, selector, sphere, list, [&](const GridShell& sh) {
    for (int32_t i = node; i < sh.count; i += nodes) {
      const double* p = sh.points + 3 * int64_t{i};
      const double w = weights[sh.offset + i];
      const int32_t K = t == 0 ? grid_basis_values(basis, p, list, values, index, offsets)
                               : grid_basis_values_d1(basis, p, list, values, index, offsets);
      double ra[8] = {}, rb[8] = {};
      density(ra, Da, K);
      if (!closed_shell) density(rb, Db, K);
      if (sets != nullptr) {
        grid_point_density_sets(da, Pia, static_cast<int32_t>(nn), values, index, h, K, t != 0);
        if (!closed_shell) grid_point_density_sets(db, Pib, static_cast<int32_t>(nn), values, index, h, K, t != 0);
      } else {
        for (int64_t k = 0; k < nn; ++k) {
          density(da + 8 * k, Pa + k * M, K);
          if (!closed_shell) density(db + 8 * k, Pb + k * M, K);
        }
      }
      double ex, ec, fa[4], fb[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40], bbb[20];
      xc_evaluate(&ex, &ec, fa, fb, aa, ab, bb, aaa, aab, abb, bbb, reinterpret_cast<const XcPointDensity*>(ra),
                  reinterpret_cast<const XcPointDensity*>(closed_shell ? ra : rb), functional, order);
      if (nn == 0 || K == 0 || !contract) continue;
      const double* xb = closed_shell ? da : db;
      if (order == 2)
        grid_apply_kernel_two_spin(ua, ub, da, xb, aa, ab, bb, flag, static_cast<int32_t>(nn));
      else
        grid_apply_third_order_kernel(aaa, aab, abb, bbb, da, xb, ua, ub, flag, static_cast<int32_t>(nn));
      if (sets != nullptr) {
        grid_point_matrix_sets(Via, static_cast<int32_t>(nn), ua, values, index, w, h, K, t != 0);
        if (!closed_shell) grid_point_matrix_sets(Vib, static_cast<int32_t>(nn), ub, values, index, w, h, K, t != 0);
        continue;
      }
      for (int64_t k = 0; k < nn; ++k) {
        matrix(Va + k * M, ua + 8 * k, w, K);
        if (!closed_shell) matrix(Vb + k * M, ub + 8 * k, w, K);
      }
    }
  });
  if (sets != nullptr) {
    const auto back = [&](double* to, const double* from) {
      for (int64_t k = 0; k < nn; ++k)
        for (int64_t e = 0; e < M; ++e) to[k * M + e] = from[e * nn + k];
    };
    back(Va, Via);
    if (!closed_shell) back(Vb, Vib);
    mem_release(sets);
  }
  msg_transfer(Va, static_cast<int32_t>(nn * M), 2, 0, '+');
  if (!closed_shell) msg_transfer(Vb, static_cast<int32_t>(nn * M), 2, 0, '+');
  mem_release(work);
  mem_release(ints);
  mem_release(sphere);
  if (own_weights) mem_release(own_weights);
  if (inputs) mem_release(inputs);
  tim_section("Numerical Integration", '+');
}

void grid_xc_kernel_response(double* Va, double* Vb, const double* Pa, const double* Pb,
                             const double* Da, const double* Db, Basis* basis, const Grid* grid,
                             const double* weights, const FunctionalDescriptor* functional,
                             int32_t closed_shell, int32_t n) {
  grid_xc_refuse_vgga(functional, "exchange-correlation kernel response");
  grid_xc_response_sets(basis->xyz, basis->natom, Va, Vb, Pa, Pb, Da, Db, basis, grid, weights, functional,
                        closed_shell, n, 1, 0, 2);
}

}  // namespace kelvane
