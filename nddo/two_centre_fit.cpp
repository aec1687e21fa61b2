// Derivation of the two-centre one-electron parameters of a species pair.
#include "nddo/two_centre_fit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "grid/radial_map.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/atomic_density_xc.h"
#include "nddo/axial_blocks.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/one_variable_fits.h"
#include "nddo/pair_function_blocks.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Counts the elements of a packed lower triangle of order n, and by the same formula gives the
// start of row n: element (p, q) with p >= q sits at tri(p) + q. For (3, 1) that is 6 + 1 = 7.
inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }
// Functions in a set that holds the shells 0..L: 1, 4 or 9 for L = 0, 1, 2. A negative L stands
// for an empty set and gives 0, which the offsets and loops below rely on.
inline int32_t size_of(int32_t L) { return L < 0 ? 0 : (L + 1) * (L + 1); }

// 14 equals the sum of min(la, lb) + 1 over la, lb = 0..2, the per-|m| count of a full block of
// two sets up to d. The curve tables, P and the printed line are sized with it, so a higher shell
// limit needs a larger value.
constexpr int32_t kPoints = 100, kClasses = 14, kMaxParameters = 14;
constexpr double kAmin = 0.5, kAmax = 4.0;
constexpr int32_t kScan = 48, kMaxOrder = 15;

// Sets of the diatomic order [o of A, o of B, v of A, v of B].
enum : int32_t { kOA = 0, kOB, kVA, kVB };

// A class: from S (overlap) or H, rows and columns set, multipole limit
// (-1: per-|m| values) and full (1) or triangular (0) form.
struct ClassShape {
  bool overlap;
  int32_t rows, cols, limit, full;
};

// The fourteen classes in the order of the pair block.
void class_shapes(ClassShape* c, int32_t LoA, int32_t LvA, int32_t LoB, int32_t LvB) {
  // Rows come from B and columns from A. Both are different sets, so there is no symmetry to use
  // and the form is full.
  const ClassShape between[4] = {{true, kOB, kOA, -1, 1}, {true, kOB, kVA, -1, 1}, {true, kVB, kOA, -1, 1},
                                 {true, kVB, kVA, -1, 1}};
  // Classes 0..3 take these shapes from S and 4..7 repeat them from H, so class 4 + k has the same
  // parameter count as class k.
  for (int32_t k = 0; k < 4; ++k) {
    c[k] = between[k];
    c[4 + k] = between[k];
    c[4 + k].overlap = false;
  }
  // A set paired with itself gives a symmetric block, hence the triangular form; the mixed o-v
  // blocks of one atom are full. The multipole limit is the sum of the two highest l, for example
  // 4 for a d set with itself.
  c[8] = {false, kOA, kOA, 2 * LoA, 0};
  c[9] = {false, kOA, kVA, LoA + LvA, 1};
  c[10] = {false, kVA, kVA, 2 * LvA, 0};
  c[11] = {false, kOB, kOB, 2 * LoB, 0};
  c[12] = {false, kOB, kVB, LoB + LvB, 1};
  c[13] = {false, kVB, kVB, 2 * LvB, 0};
}

// The order in which the classes are scanned, printed and fitted.
constexpr int32_t kFitOrder[kClasses] = {0, 4, 8, 11, 1, 2, 5, 6, 9, 12, 3, 7, 10, 13};

}  // namespace

int32_t nddo_fit_function2_list_with_tail(NddoFunction2* records, const double* table, const double* curves,
                                          const double* r, const double* w, double amin, double amax, int32_t nscan,
                                          int32_t npoints, int32_t row_length, int32_t nmax, int32_t count,
                                          double tolerance, const char* class_name, int32_t za, int32_t zb) {
  for (int32_t i = 0; i < count; ++i) {
    const double* row = table + static_cast<int64_t>(i) * row_length;
    // The column of the largest magnitude picks the tail order and its signed value the strength:
    // a row {0, -0.3, 0.2} gives k = 1, q = -0.3 and m = 2.
    const int32_t k = static_cast<int32_t>(vec_index_max_abs(row, row_length));
    double cm = row[k];
    NddoFunction2& rec = records[i];
    rec = NddoFunction2{};
    rec.q = cm;
    rec.m = k + 1;
    if (std::fabs(cm) <= 1e-10) {
      cm = 0.0;
      rec.q = 0.0;
      rec.m = 1;
    }
    std::printf("%4d: m=%d cm=%13.10lf\n", i, k, cm);
    double error;
    // q and m go in as the fixed tail while n, a and c come out of the fit, so both have to be set
    // in the record before this call.
    rec.n = nddo_fit_function2_order(&error, &rec.a, rec.c, curves + static_cast<int64_t>(i) * npoints, r, w, 0.0,
                                     rec.q, rec.m, amin, amax, nscan, npoints, 1, nmax, 1, tolerance);
    if (class_name != nullptr) nddo_check_fitted_record(&rec, error, class_name, i, za, zb);
  }
  return count;
}

int32_t nddo_fit_function2_list(NddoFunction2* records, const double* curves, const double* r, const double* w,
                                double amin, double amax, int32_t nscan, int32_t npoints, int32_t nmax, int32_t count,
                                double tolerance, const char* class_name, int32_t za, int32_t zb) {
  for (int32_t i = 0; i < count; ++i) {
    const double* curve = curves + static_cast<int64_t>(i) * npoints;
    NddoFunction2& rec = records[i];
    rec = NddoFunction2{};
    std::printf("%4d:\n", i);
    // The record has already been reset, so leaving here keeps n = 0 and no stale coefficients.
    // The index line is printed before the test and therefore appears for skipped curves too.
    if (tolerance >= vec_max_abs(curve, npoints)) continue;
    double error;
    rec.n = nddo_fit_function2_order(&error, &rec.a, rec.c, curve, r, w, 0.0, 0.0, 0, amin, amax, nscan, npoints, 1,
                                     nmax, 1, tolerance);
    if (class_name != nullptr) nddo_check_fitted_record(&rec, error, class_name, i, za, zb);
  }
  return count;
}

void nddo_check_fitted_record(const NddoFunction2* record, double error, const char* class_name, int32_t parameter,
                              int32_t za, int32_t zb) {
  bool finite = std::isfinite(error) && std::isfinite(record->a) && std::isfinite(record->q);
  // Only the first n coefficients are tested, since the later ones are not part of the fitted
  // function; the second bound caps the walk at the highest order the pair fit asks for.
  for (int32_t k = 0; k < record->n && k < kMaxOrder; ++k) finite = finite && std::isfinite(record->c[k]);
  if (!finite)
    run_fatal_stop_printf(" NDDO pair (%d,%d): the fit of class %s parameter %d is not finite\n", za, zb, class_name,
                          parameter);
}

// Works in four stages over one buffer: parameter counts, matrices of the separated atoms, a scan
// that fills one curve per parameter, then the fits and the printed residuals. The counts come
// first because the later stages use them as loop bounds.
void nddo_fit_two_centre(const NddoSpecies* A, const NddoSpecies* B, NddoPair* pair, const FunctionalDescriptor* xc,
                         double tolerance) {
  const int32_t LoA = A->Lo, LvA = A->Lv, LoB = B->Lo, LvB = B->Lv;
  if (LoA > 2 || LvA > 2 || LoB > 2 || LvB > 2)
    run_fatal_stop_printf("\n NDDO two-centre parameters: shells up to d only (atoms %d and %d)\n", A->atom, B->atom);
  std::printf("(%d,%d)\n", A->atom, B->atom);
  const int32_t L[4] = {LoA, LoB, LvA, LvB};
  const int32_t nset[4] = {size_of(LoA), size_of(LoB), size_of(LvA), size_of(LvB)};
  // Prefix sums of the set sizes in the order oA, oB, vA, vB. Sizes 4, 1, 9, 0 give the offsets 0,
  // 4, 5, 14 and n = 14.
  const int32_t first[4] = {0, nset[0], nset[0] + nset[1], nset[0] + nset[1] + nset[2]};
  const int32_t n = first[3] + nset[3];
  const int64_t nh = tri(n);
  ClassShape shape[kClasses];
  class_shapes(shape, LoA, LvA, LoB, LvB);

  const int64_t table_size = int64_t{kMaxParameters} * kPoints;
  // One buffer holds all the arrays carved out below, and the terms of the sum match them: r, w
  // and energy; the tables; H, S and H0; M; then P with four more rows of parameters for the
  // printed line. M has n * n elements, enough for a block of any two sets.
  double* block =
      mem_take<double>(3 * kPoints + kClasses * table_size + 3 * nh + int64_t{n} * n + 5 * kMaxParameters);
  double* r = block;
  double* w = r + kPoints;
  double* energy = w + kPoints;
  double* tables = energy + kPoints;
  double* H = tables + kClasses * table_size;
  double* S = H + nh;
  double* H0 = S + nh;
  double* M = H0 + nh;
  double* P = M + int64_t{n} * n;

  // Element (row p, column q) of a packed matrix into a dense block.
  const auto take_block = [&](double* out, const double* X, const ClassShape& c) {
    const int32_t rows = nset[c.rows], cols = nset[c.cols];
    for (int32_t a = 0; a < rows; ++a)
      for (int32_t b = 0; b < cols; ++b) {
        const int64_t p = first[c.rows] + a, q = first[c.cols] + b;
        // X stores one triangle, so indices that fall above the diagonal are swapped. This lets a
        // block with rows from B and columns from A, or the reverse, be read the same way.
        out[int64_t{a} * cols + b] = X[p >= q ? tri(p) + q : tri(q) + p];
      }
  };
  const auto pack = [&](double* params, const ClassShape& c) {
    // An empty set yields a count of 0, and the scan later skips such classes.
    if (nset[c.rows] == 0 || nset[c.cols] == 0) return 0;
    return nddo_pack_two_centre_parameters(params, M, nullptr, L[c.cols], L[c.rows], c.limit, c.full);
  };

  // Parameter counts from a zero matrix.
  int32_t count[kClasses];
  // The packing routine returns how many parameters it wrote, so packing zeros yields the counts
  // without a separate formula. The values left in P are overwritten during the scan.
  vec_fill(M, 0.0, int64_t{n} * n);
  for (int32_t k = 0; k < kClasses; ++k) count[k] = pack(P, shape[k]);
  std::printf(" Nooii=%d Noojj=%d Nooij=%d\n", count[8], count[11], count[0]);
  std::printf(" Nvoii=%d Nvojj=%d Nvoij=%d Novij=%d\n", count[9], count[12], count[1], count[2]);
  std::printf(" Nvvii=%d Nvvjj=%d Nvvij=%d\n", count[10], count[13], count[3]);

  // The separated atoms: their own matrices, zero between them.
  const bool df = A->header.df != 0;
  // This factor goes to the core Hamiltonian and the pair repulsion. It is 0 when the density
  // functional term is added by its own call, and 1 otherwise.
  const double x = df ? 0.0 : 1.0;
  const double origin[3] = {0.0, 0.0, 0.0};
  double E0 = 0.0;
  vec_fill(H0, 0.0, nh);
  for (int32_t side = 0; side < 2; ++side) {
    const NddoSpecies* atom[1] = {side == 0 ? A : B};
    const int32_t m = nset[side] + nset[side + 2];
    // S serves as scratch for the lone atom's matrix here; the scan refills it with the overlap.
    nddo_core_hamiltonian(S, origin, atom, x, 1, 1, 1);
    if (df) nddo_atomic_density_xc(&E0, S, nullptr, origin, atom, xc, 1e-8, 1);
    // Function p of the lone atom: its o functions, then its v functions.
    const auto place = [&](int32_t p) { return p < nset[side] ? first[side] + p : first[side + 2] + p - nset[side]; };
    for (int32_t p = 0; p < m; ++p)
      for (int32_t q = 0; q <= p; ++q) {
        // In the lone atom o and v functions are adjacent, but in the diatomic the other atom's o
        // set can lie between them, so both indices are remapped. Elements between A and B are not
        // touched and keep the zero from the fill.
        const int64_t P1 = place(p), Q1 = place(q);
        H0[P1 >= Q1 ? tri(P1) + Q1 : tri(Q1) + P1] = S[tri(p) + q];
      }
  }

  const NddoSpecies* both[2] = {A, B};
  int32_t shown = 0;
  for (int32_t k : {0, 4, 8, 11}) shown += count[k];
  double* line = P + kMaxParameters;  // the printed parameters (four classes)
  for (int32_t k = 0; k < kPoints; ++k) {
    grid_radial_point_power(&r[k], &w[k], 25.0, 3, k, kPoints);
    // The extra r^2 makes distant points count more in the fits than the bare radial weight would.
    w[k] *= r[k] * r[k];
    // A sits at +r/2 and B at -r/2 on the z axis, the same order as in `both`.
    const double xyz[6] = {0.0, 0.0, 0.5 * r[k], 0.0, 0.0, -0.5 * r[k]};
    double E = 0.0;
    nddo_atom_pair_repulsion(&E, xyz, xyz + 3, A, B, x, 0);
    // The sign change matches the negative tail strength -nAB that the eij fit subtracts.
    E = -E;
    nddo_overlap_matrix(S, xyz, both, 2, 1);
    nddo_core_hamiltonian(H, xyz, both, x, 0, 2, 1);
    if (df) nddo_atomic_density_xc(&E, H, nullptr, xyz, both, xc, 1e-8, 2);
    energy[k] = E - E0;
    // Removing the separated atoms leaves in the one-atom blocks what the partner adds. The blocks
    // between A and B are unchanged because H0 is zero there.
    vec_axpy(H, H0, -1.0, nh);
    int32_t shown_at = 0;
    for (int32_t c : kFitOrder) {
      if (count[c] == 0) continue;
      take_block(M, shape[c].overlap ? S : H, shape[c]);
      pack(P, shape[c]);
      // The point index runs fastest, so a parameter's curve is contiguous and can be handed to
      // the fit as it is. Class 4, parameter 2, point 7 is at 4 * 1400 + 200 + 7 = 5807.
      for (int32_t i = 0; i < count[c]; ++i) tables[c * table_size + int64_t{i} * kPoints + k] = P[i];
      if (c == 0 || c == 4 || c == 8 || c == 11) {
        vec_copy(line + shown_at, P, count[c]);
        shown_at += count[c];
      }
    }
    std::printf("%13.10lf", r[k]);
    vec_print_matrix(line, 1, shown, 0);
  }

  // The fits: eij with the Coulomb tail of the two electron clouds, then
  // every parameter curve.
  double error;
  // The cast comes first so that the product is formed in double.
  const double nAB = static_cast<double>(A->nel) * B->nel;
  NddoFunction2& eij = pair->eij;
  // The fit uses the tail -nAB / r of order 1, for example -24 for 4 and 6 electrons, but the
  // record leaves with the m and q it came in with. The tail of eij therefore cannot be read from
  // the record.
  const int32_t keep_m = eij.m;
  const double keep_q = eij.q;
  eij.n = nddo_fit_function2_order(&error, &eij.a, eij.c, energy, r, w, 0.0, -nAB, 1, kAmin, kAmax, kScan, kPoints,
                                   1, kMaxOrder, 1, tolerance);
  eij.m = keep_m;
  eij.q = keep_q;
  nddo_check_fitted_record(&eij, error, "eij", 0, A->atom, B->atom);
  for (int32_t c : kFitOrder) {
    // Empty classes store a zero count as well, so the pair does not keep an old one.
    pair->count[c] = count[c];
    NddoFunction2* rec = pair->functions + nddo_pair_list_start(c);
    for (int32_t i = 0; i < count[c]; ++i) {
      rec[i] = NddoFunction2{};
      rec[i].n = nddo_fit_function2_order(&error, &rec[i].a, rec[i].c, tables + c * table_size + int64_t{i} * kPoints,
                                          r, w, 0.0, 0.0, 0, kAmin, kAmax, kScan, kPoints, 1, kMaxOrder, 1, tolerance);
      nddo_check_fitted_record(rec + i, error, nddo_pair_list_name(c), i, A->atom, B->atom);
    }
  }

  // Residuals of the printed classes.
  for (int32_t k = 0; k < kPoints; ++k) {
    int32_t at = 0;
    // Same class order as the first four entries of the scan, so the residual columns line up with
    // the parameter columns printed earlier.
    for (int32_t c : {0, 4, 8, 11}) {
      const NddoFunction2* rec = pair->functions + nddo_pair_list_start(c);
      for (int32_t i = 0; i < count[c]; ++i) {
        double f;
        nddo_eval_pair_function(&f, nullptr, rec + i, r[k]);
        line[at++] = tables[c * table_size + int64_t{i} * kPoints + k] - f;
      }
    }
    std::printf("%13.10lf", r[k]);
    vec_print_matrix(line, 1, shown, 0);
  }
  std::fflush(stdout);
  // r, w, the tables and the line all live in this block, so it can go only after the last
  // residual row.
  mem_release(block);
}

}  // namespace kelvane
