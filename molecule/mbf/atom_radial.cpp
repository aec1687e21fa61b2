// MBF tables from the Basis blocks, radial signs and mean radii.
#include "molecule/mbf/atom_radial.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/elements.h"
#include "runtime/runtime.h"

namespace kelvane {

// Turns the shells stored in each AtomBasis into per-l count tables, and gives radial functions a
// definite sign and a mean radius. A radial function is a row of coefficients over the shells of
// one l, with row k starting at k * n. mbf_fix_phase_and_radii runs the two row routines atom by
// atom: the first may negate rows in place, the second only reads them. The radii would be the
// same for either sign, because the expectation value is quadratic in the row.
void mbf_atom_function_tables(int32_t** lmax_out, int32_t*** n_out, int32_t*** core_out, int32_t*** open_out,
                              int32_t*** rest_out, AtomBasis* const* blocks, int32_t atoms) {
  int64_t entries = 0;
  for (int32_t a = 0; a < atoms; ++a) entries += blocks[a]->lmax + 1;
  // lmax and the four count arrays first (the block starts at lmax), then
  // the row pointer tables at an aligned offset.
  const int64_t ints = atoms + 4 * entries, table_at = (ints * int64_t{sizeof(int32_t)} + 7) / 8 * 8;
  // For one atom with lmax 1, entries is 2 and ints is 1 + 4 * 2 = 9. The 36 bytes round up to 40,
  // so the row pointers start at a multiple of 8 within the block.
  auto* base = static_cast<unsigned char*>(mem_hook(nullptr, table_at + 4 * int64_t{atoms} * sizeof(int32_t*), 1));
  int32_t* lmax = reinterpret_cast<int32_t*>(base);
  auto** tables = reinterpret_cast<int32_t**>(base + table_at);
  int32_t* at = lmax + atoms;
  int32_t** rows[4] = {tables, tables + atoms, tables + 2 * atoms, tables + 3 * atoms};
  for (int32_t a = 0; a < atoms; ++a) {
    const AtomBasis* b = blocks[a];
    lmax[a] = b->lmax;
    // Each count array is entries long, so the same l of the next table lies entries further on.
    // at itself walks through the first array only.
    for (int k = 0; k < 4; ++k) rows[k][a] = at + k * entries;
    at += b->lmax + 1;
    const int32_t* occupied = atom_solution_minimal_shells(b);
    const int32_t* core = atom_solution_core_shells(b);
    for (int32_t l = 0; l <= b->lmax; ++l) {
      // With n = 5, occupied = 3 and core = 1, d is 2, giving core 2, open 1 and rest 2. In both
      // cases core + open equals occupied, so rest is what lies beyond the occupied shells.
      const int32_t n = b->shells_per_l[l], d = occupied[l] - core[l];
      const int32_t c = d > 1 ? occupied[l] - 1 : core[l], o = d > 1 ? 1 : d;
      rows[0][a][l] = n;
      rows[1][a][l] = c;
      rows[2][a][l] = o;
      rows[3][a][l] = n - c - o;
    }
  }
  *lmax_out = lmax;
  *n_out = rows[0];
  *core_out = rows[1];
  *open_out = rows[2];
  *rest_out = rows[3];
}

namespace {

// g_m(r) of shell m of l (its primitives), r^l included.
double shell_value(const AtomBasis* b, int32_t shell, int32_t l, double r) {
  double s = 0.0;
  for (int32_t p = 0; p < b->nprim; ++p) {
    const double c = b->coef1[int64_t{p} * b->nshell + shell];
    if (c == 0.0) continue;
    const double ar2 = b->exponents[p] * r * r;
    if (ar2 > 40.0) continue;
    s += c * std::exp(-ar2);
  }
  return s * std::pow(r, l);
}

}  // namespace

void atom_fix_radial_signs(double* const* rows, const AtomBasis* block, const int32_t* count, int32_t lmax) {
  for (int32_t l = 0; l <= lmax; ++l) {
    const int32_t n = block->shells_per_l[l], first = block->first_shell_of_l[l];
    // The shell values are sampled once per l and reused for each row, which leaves only a dot
    // product per radius below.
    std::vector<double> g(static_cast<size_t>(51) * n);
    for (int32_t i = 0; i <= 50; ++i) {
      // The radii run from 0.005 to 10 bohr, each about 1.16 times the one before, so the region
      // near the nucleus is sampled densely.
      const double r = 0.005 * std::pow(2000.0, i / 50.0);
      for (int32_t m = 0; m < n; ++m) g[static_cast<size_t>(i) * n + m] = r * shell_value(block, first + m, l, r);
    }
    for (int32_t k = 0; k < count[l]; ++k) {
      double* row = rows[l] + int64_t{k} * n;
      double best = 0.0;
      for (int32_t i = 0; i <= 50; ++i) {
        double v = 0.0;
        for (int32_t m = 0; m < n; ++m) v += row[m] * g[static_cast<size_t>(i) * n + m];
        if (std::fabs(v) > std::fabs(best)) best = v;
      }
      // A row that is zero on the whole grid leaves best at 0 and is not touched.
      if (best < 0.0)
        for (int32_t m = 0; m < n; ++m) row[m] = -row[m];
    }
  }
}

void atom_radial_expectation(double* const* values, double* const* rows, const AtomBasis* block,
                             const int32_t* count, int32_t power, int32_t lmax) {
  for (int32_t l = 0; l <= lmax; ++l) {
    const int32_t n = block->shells_per_l[l], first = block->first_shell_of_l[l], S = block->nshell;
    // <g_s| r^a |g_t> and <g_s|g_t> over the radial parts.
    std::vector<double> moment(static_cast<size_t>(n) * n, 0.0), overlap(moment.size(), 0.0);
    for (int32_t s = 0; s < n; ++s)
      for (int32_t t = 0; t <= s; ++t) {
        double m = 0.0, o = 0.0;
        for (int32_t p = 0; p < block->nprim; ++p) {
          const double cp = block->coef1[int64_t{p} * S + first + s];
          if (cp == 0.0) continue;
          for (int32_t q = 0; q < block->nprim; ++q) {
            const double cq = block->coef1[int64_t{q} * S + first + t];
            if (cq == 0.0) continue;
            const double alpha = block->exponents[p] + block->exponents[q];
            // The two factors r^l and the volume element r^2 give the exponent 2l + 2, and power
            // adds to it: for l = 1 and power 1 the integrals take 5 and 4.
            m += cp * cq * bas_gaussian_radial_integral(2 * l + 2 + power, alpha);
            o += cp * cq * bas_gaussian_radial_integral(2 * l + 2, alpha);
          }
        }
        // Both matrices are symmetric, so the t <= s half is computed and mirrored.
        moment[static_cast<size_t>(s) * n + t] = moment[static_cast<size_t>(t) * n + s] = m;
        overlap[static_cast<size_t>(s) * n + t] = overlap[static_cast<size_t>(t) * n + s] = o;
      }
    for (int32_t k = 0; k < count[l]; ++k) {
      const double* c = rows[l] + int64_t{k} * n;
      double num = 0.0, den = 0.0;
      for (int32_t s = 0; s < n; ++s)
        for (int32_t t = 0; t < n; ++t) {
          num += c[s] * moment[static_cast<size_t>(s) * n + t] * c[t];
          den += c[s] * overlap[static_cast<size_t>(s) * n + t] * c[t];
        }
      // Dividing by the norm means rows need not be normalised. A zero row gives 0 instead of a
      // division by zero.
      values[l][k] = den > 0.0 ? num / den : 0.0;
    }
  }
}

void mbf_fix_phase_and_radii(MbfBlocks blocks, MbfBlocks radii, AtomBasis* const* basis, const int32_t* lmax,
                             MbfCounts n, int32_t atoms) {
  for (int32_t a = 0; a < atoms; ++a) {
    // An atom with negative lmax has no l blocks to work on.
    if (lmax[a] < 0) continue;
    atom_fix_radial_signs(blocks[a], basis[a], n[a], lmax[a]);
    atom_radial_expectation(radii[a], blocks[a], basis[a], n[a], 1, lmax[a]);
  }
}

}  // namespace kelvane
