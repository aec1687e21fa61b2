// Pair-function scans, their table files and the fits of the two-electron
// parameters with a multipole tail.
#include "nddo/pair_function_scan.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "grid/radial_map.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/axial_blocks.h"
#include "nddo/cluster_algebra.h"
#include "nddo/cluster_expansion.h"
#include "nddo/four_l_tensors.h"
#include "nddo/matrix_elements.h"
#include "nddo/one_variable_fits.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The number of points is also the length of one parameter's row in the scan table.
constexpr int32_t kScanPoints = 80;
// Highest order tried in the fits and the row length of the coefficient table.
constexpr int32_t kMaxOrder = 15;

// Number of entries in a packed triangle of n rows, and so also the offset of row n: tri(3) = 6.
inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }
// Either order of the indices finds the same entry: (2, 1) and (1, 2) both give tri(2) + 1 = 4.
inline int64_t pair_index(int64_t i, int64_t j) { return i >= j ? tri(i) + j : tri(j) + i; }
inline int64_t super_index(int64_t p, int64_t q, int64_t r, int64_t s) {
  // The packing is applied twice, first to the functions of each pair and then to the two pairs,
  // so exchanging p with q, r with s or the two pairs leads to the same element.
  const int64_t P = pair_index(p, q), Q = pair_index(r, s);
  return pair_index(P, Q);
}

// (pq|rs), p, q of A's o functions (from 0), r, s of B's (from noA): the
// tensor with the two A indices fastest.
void cut_pair_tensor(double* T, const double* G, int32_t noA, int32_t noB) {
  // The loops run with p innermost to follow the layout of T, where p is fastest and s slowest.
  for (int32_t s = 0; s < noB; ++s)
    for (int32_t r = 0; r < noB; ++r)
      for (int32_t q = 0; q < noA; ++q)
        for (int32_t p = 0; p < noA; ++p)
          T[((s * noB + r) * noA + q) * noA + p] = G[super_index(p, q, noA + r, noA + s)];
}

// Rows of B's functions (from row0), columns of A's (from col0) out of a
// packed matrix, column index fastest.
void cut_block(double* M, const double* H, int32_t row0, int32_t rows, int32_t col0, int32_t cols) {
  // The index is symmetric, so a block on the diagonal comes out as a full square although only
  // one triangle is stored.
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < cols; ++j) M[i * cols + j] = H[pair_index(row0 + i, col0 + j)];
}

}  // namespace

void nddo_pair_scan_grid(double* r, double* w, double x) {
  for (int32_t k = 0; k < kScanPoints; ++k) {
    double rk = 0.0, wk = 0.0;
    grid_radial_point_power(&rk, &wk, 10.0, 3, k, kScanPoints);
    // The radial points are shifted to start from x, but the weight keeps rk^2 of the unshifted
    // radius, so it measures the distance from x and not from the other atom.
    r[k] = x + rk;
    w[k] = rk * rk * wk;
  }
}

void nddo_write_table_file(const double* first, const double* columns, const char* format, int32_t za, int32_t zb,
                           int32_t zc, int32_t rows, int32_t ncolumns) {
  // Three numbers are always handed over; the scan below uses formats with two conversions and
  // passes 0 for the third.
  const FileNameValue values[3] = {fname_int(za), fname_int(zb), fname_int(zc)};
  const std::string name = fname_make("table file", format, "ddd", values, 3, 255);
  std::FILE* f = fname_create(name.c_str());
  for (int32_t i = 0; i < rows; ++i) {
    std::fprintf(f, "%13.10lf", first[i]);
    // Each column is stored as one run of `rows` numbers, which lets a slice of the scan table be
    // written without rearranging it.
    for (int32_t j = 0; j < ncolumns; ++j) std::fprintf(f, " %13.10lf", columns[i + static_cast<int64_t>(j) * rows]);
    std::fprintf(f, "\n");
  }
  // Buffered output may fail as late as the close, so its result is checked before success is
  // reported.
  if (std::fclose(f) != 0) run_fatal_stop_printf(" table file %s could not be written\n", name.c_str());
  std::printf(" table file %s: %d rows, %d columns\n", name.c_str(), rows, ncolumns + 1);
}

void nddo_fit_pair_functions(const NddoSpecies* a, const NddoSpecies* b, double x) {
  std::printf("(%d|%d)\n", a->atom, b->atom);
  const int32_t LoA = a->Lo, LoB = b->Lo, LvA = a->Lv, LvB = b->Lv;
  const int32_t noA = (LoA + 1) * (LoA + 1), noB = (LoB + 1) * (LoB + 1);
  // A species without a v set has a negative Lv and contributes no functions; the formula alone
  // would give 1 for Lv = -2.
  const int32_t nvA = LvA < 0 ? 0 : (LvA + 1) * (LvA + 1), nvB = LvB < 0 ? 0 : (LvB + 1) * (LvB + 1);
  const int32_t n = noA + noB + nvA + nvB;
  // h counts the inverse powers from 1 to order + 1. With LoA = LoB = 1 the order is 4, so there
  // are 5.
  const int32_t order = 2 * LoA + 2 * LoB, h = order + 1;
  const int64_t T4 = int64_t{noA} * noA * noB * noB;

  // Counts of the four lists, on zeros.
  double* zero = mem_take<double>(2 * T4 + 64);
  vec_fill(zero, 0.0, 2 * T4 + 64);
  double* scratch = zero + T4;
  // The packing routines return how many parameters they write. They are run on a zero input first
  // because the workspace below cannot be sized without these counts.
  const int32_t Nii = nddo_pack_two_centre_parameters(scratch, zero, nullptr, LoA, LoA, 2 * LoA, 0);
  const int32_t Njj = nddo_pack_two_centre_parameters(scratch, zero, nullptr, LoB, LoB, 2 * LoB, 0);
  const int32_t Nij = nddo_pack_two_centre_parameters(scratch, zero, nullptr, LoA, LoB, -1, 1);
  const int32_t Niijj = nddo_decompose_four_l_tensor_two_centre(scratch, zero, LoA, LoA, LoB, LoB, order, 0, 0, 1);
  mem_release(zero);
  std::printf(" Nii=%d Njj=%d Nij=%d Niijj=%d\n", Nii, Njj, Nij, Niijj);

  const int64_t hn = tri(n), gn = nddo_supermatrix_size(n);
  const int32_t np = Nii + Njj + Nij + Niijj;
  // The terms must cover the arrays laid out below; a new or longer array needs its share here as
  // well.
  const int64_t size = 2 * kScanPoints + 2 * hn + 2 * gn + T4 * (h + 1) + int64_t{noA} * noA + int64_t{noB} * noB +
                       int64_t{noA} * noB + int64_t{Niijj} * h + kScanPoints * (1 + int64_t{np}) + 2 * T4 + np +
                       int64_t{Niijj} * (2 + kMaxOrder) + kScanPoints + 64;
  double* r = mem_take<double>(size);
  double* w = r + kScanPoints;
  double* H0 = w + kScanPoints;
  double* G0 = H0 + hn;
  double* H = G0 + gn;
  double* G = H + hn;
  double* multipoles = G + gn;         // T4 h
  double* tensor = multipoles + T4 * h;  // T4
  double* Mii = tensor + T4;
  double* Mjj = Mii + int64_t{noA} * noA;
  double* Mij = Mjj + int64_t{noB} * noB;
  double* tail = Mij + int64_t{noA} * noB;  // Niijj x h
  double* energy = tail + int64_t{Niijj} * h;
  double* table = energy + kScanPoints;  // np rows of 80: ii, jj, ij, iijj
  // Room for np values plus 2 * T4 further entries, which the error array must skip.
  double* params = table + kScanPoints * int64_t{np};
  double* errors = params + np + 2 * T4;
  double* exponents = errors + Niijj;
  double* coefficients = exponents + Niijj;  // Niijj x 15
  double* fit = coefficients + int64_t{Niijj} * kMaxOrder;

  nddo_pair_scan_grid(r, w, x);
  // Separated atoms, subtracted from every point of the scan.
  vec_fill(H0, 0.0, hn);
  vec_fill(G0, 0.0, gn);
  double E0 = 0.0;
  const double origin[3] = {0.0, 0.0, 0.0};
  // The functions are ordered o of A, o of B, v of A, v of B, also for the single atoms. With noA
  // = 4, noB = 1 and nvA = 9 the offsets are 0, 4, 5 and 14. They must agree with the layout of
  // the pair below, or the subtraction would hit the wrong elements.
  const int32_t a_offsets[2] = {0, noA + noB}, a_counts[2] = {noA, nvA};
  const int32_t b_offsets[2] = {noA, noA + noB + nvA}, b_counts[2] = {noB, nvB};
  const NddoSpecies* both[2] = {a, b};
  // The factor -1 leaves the negative atoms in E0, H0 and G0; every scan point starts from a copy
  // and adds the pair with factor +1, which leaves the interaction.
  nddo_cluster_terms(&E0, H0, G0, origin, both, nullptr, NddoClusterLayout{a_offsets, a_counts}, -1.0, 0.0, 1, 0, 1);
  nddo_cluster_terms(&E0, H0, G0, origin, both + 1, nullptr, NddoClusterLayout{b_offsets, b_counts}, -1.0, 0.0, 1, 0,
                     1);

  // Long-range table: the iijj parameters of every inverse power.
  nddo_pair_multipole_coefficients(multipoles, a, b, 0, 0, 0, 0);
  for (int32_t i = 0; i < h; ++i) {
    // The inverse power is the fastest index of the multipoles, so one power is gathered into a
    // full tensor before it is decomposed. Using the same decomposition as the scan makes row p of
    // the tail belong to iijj parameter p.
    for (int64_t e = 0; e < T4; ++e) tensor[e] = multipoles[e * h + i];
    nddo_decompose_four_l_tensor_two_centre(params, tensor, LoA, LoA, LoB, LoB, order, 0, 0, 1);
    for (int32_t p = 0; p < Niijj; ++p) tail[int64_t{p} * h + i] = params[p];
    std::printf("nr=%d  ", i + 1);
    vec_print_matrix(params, 1, -Niijj, 0);
  }

  const int32_t offsets[4] = {0, noA, noA + noB, noA + noB + nvA}, counts[4] = {noA, noB, nvA, nvB};
  for (int32_t k = 0; k < kScanPoints; ++k) {
    // A sits on the positive side, so A - B points along +z for every distance.
    const double xyz[6] = {0.0, 0.0, 0.5 * r[k], 0.0, 0.0, -0.5 * r[k]};
    vec_copy(H, H0, hn);
    vec_copy(G, G0, gn);
    double E = E0;
    nddo_cluster_terms(&E, H, G, xyz, both, nullptr, NddoClusterLayout{offsets, counts}, 1.0, 0.0, 2, 0, 1);
    energy[k] = E;
    cut_block(Mii, H, 0, noA, 0, noA);
    cut_block(Mjj, H, noA, noB, noA, noB);
    cut_block(Mij, H, noA, noB, 0, noA);
    cut_pair_tensor(tensor, G, noA, noB);
    // The lists are appended in the order ii, jj, ij, iijj; the pointers into the table after the
    // scan rely on it.
    int32_t at = 0;
    at += nddo_pack_two_centre_parameters(params + at, Mii, nullptr, LoA, LoA, 2 * LoA, 0);
    at += nddo_pack_two_centre_parameters(params + at, Mjj, nullptr, LoB, LoB, 2 * LoB, 0);
    at += nddo_pack_two_centre_parameters(params + at, Mij, nullptr, LoA, LoB, -1, 1);
    nddo_decompose_four_l_tensor_two_centre(params + at, tensor, LoA, LoA, LoB, LoB, order, 0, 0, 1);
    // The table is turned so that the 80 values of one parameter lie together, as the file writer
    // and the fit expect.
    for (int32_t p = 0; p < np; ++p) table[int64_t{p} * kScanPoints + k] = params[p];
    std::printf("%12.9lf  %14.9lf  ", r[k], E);
    vec_print_matrix(params, 1, -np, 0);
  }
  std::fflush(stdout);

  const double* ii = table;
  const double* jj = ii + int64_t{Nii} * kScanPoints;
  const double* ij = jj + int64_t{Njj} * kScanPoints;
  const double* iijj = ij + int64_t{Nij} * kScanPoints;
  nddo_write_table_file(r, energy, "e-%02d-%02d.dat", a->atom, b->atom, 0, kScanPoints, 1);
  nddo_write_table_file(r, ii, "h-%02d-%02d.dat", a->atom, b->atom, 0, kScanPoints, Nii);
  // A homonuclear pair has one "h-" file: its two atoms' lists are the same.
  if (b->atom != a->atom) nddo_write_table_file(r, jj, "h-%02d-%02d.dat", b->atom, a->atom, 0, kScanPoints, Njj);
  nddo_write_table_file(r, ij, "f-%02d-%02d.dat", a->atom, b->atom, 0, kScanPoints, Nij);
  nddo_write_table_file(r, iijj, "v-%02d-%02d.dat", a->atom, b->atom, 0, kScanPoints, Niijj);

  for (int32_t p = 0; p < Niijj; ++p) {
    const double* row = tail + int64_t{p} * h;
    // Only the inverse power with the largest coefficient is kept for the tail. A row {0, 0.2,
    // -0.7} gives m = 2 and cm = -0.7, and the fit receives the power m + 1 = 3.
    const int32_t m = static_cast<int32_t>(vec_index_max_abs(row, h));
    const double cm = row[m];
    std::printf("i=%2d m=%d cm=%13.10lf\n", p, m, cm);
    double* c = coefficients + int64_t{p} * kMaxOrder;
    vec_fill(c, 0.0, kMaxOrder);
    // The order grows until the error is at most 0.001. If no order reaches that, the result of
    // order 15 stays; the error, exponent and coefficients are those of the last order tried, and
    // unused coefficients remain zero.
    for (int32_t N = 1; N <= kMaxOrder; ++N) {
      // Both are set anew for each order, so no fit starts from the exponent of the one before.
      double e = 0.0, alpha = 1.0;
      nddo_fit_function2(&e, &alpha, fit, iijj + int64_t{p} * kScanPoints, r, w, x, cm, m + 1, 0.5, 4.0, 48,
                         kScanPoints, N, 1);
      std::printf("N=%2d e=%12.10lf a=%10.8lf c=", N, e, alpha);
      vec_print_matrix(fit, 1, -N, 0);
      errors[p] = e;
      exponents[p] = alpha;
      vec_copy(c, fit, N);
      if (e <= 0.001) break;
    }
  }
  std::printf("e:");
  vec_print_matrix(errors, 1, -Niijj, 0);
  std::printf("a:");
  vec_print_matrix(exponents, 1, -Niijj, 0);
  std::printf("c:\n");
  vec_print_matrix(coefficients, kMaxOrder, Niijj, 0);
  std::fflush(stdout);
  // Every array since r shares its allocation, so this one release ends them together.
  mem_release(r);
}

}  // namespace kelvane
