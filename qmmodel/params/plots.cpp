// Plots of the fitted pair functions ("fb", "gb", "ag6") of the element pairs
// that occur in a training set, on a fixed grid and at the training distances.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/sort.h"
#include "molecule/molecule.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/radial.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

constexpr int32_t kGridPoints = 250;

std::FILE* open_plot(const char* name) {
  std::FILE* f = std::fopen(name, "w");
  if (!f) {
    std::printf("\n QM model plots: cannot create the file '%s'\n", name);
    run_fatal_stop();
  }
  return f;
}

// Writes one file of (r, f(r)) lines over the distances in the given order.
template <class Value>
void write_lines(const char* name, const double* r, const int32_t* order, int32_t n, Value value) {
  std::FILE* f = open_plot(name);
  for (int32_t k = 0; k < n; ++k) {
    // A null order means r is written as it stands; otherwise order[k] is the index in r of the
    // k-th line, and r itself is not rearranged.
    const double x = r[order ? order[k] : k];
    std::fprintf(f, "%12.8lf %12.8lf\n", x, value(x));
  }
  // Output is buffered, so a write error such as a full disk may show up only when the file is
  // closed.
  if (std::fclose(f) != 0) {
    std::printf("\n QM model plots: cannot write the file '%s'\n", name);
    run_fatal_stop();
  }
}

// What the three writers share for one pair: atomic numbers for the file names, slots for the
// table lookups, and rc, the sum of the two elements' kQmR0 values, which goes to each radial
// evaluation.
struct PairContext {
  QmData* b;
  int32_t za, zb, sa, sb;
  double rc;
};

PairContext context(QmData* b, int32_t z1, int32_t z2) {
  // Both elements must have a slot in the block, as the slots are used at once to read tables;
  // qm_plot_pair_functions skips pairs where one is missing.
  PairContext c{b, z1, z2, qm_slot_of(b, z1), qm_slot_of(b, z2), 0.0};
  c.rc = qm_element_values(b, kQmR0, c.sa)[0] + qm_element_values(b, kQmR0, c.sb)[0];
  return c;
}

}  // namespace

// Writes one file per tuple of the pair's list. The format must take five integers: z1, z2, l1, l2
// and m.
void qm_write_fb_plots(const char* format, QmData* b, const double* r, const int32_t* order,
                       int32_t z1, int32_t z2, int32_t n) {
  const PairContext c = context(b, z1, z2);
  const int32_t list = qm_pair_list(b, kQmFb, c.sa, c.sb);
  if (list < 0) return;
  const int8_t* t = qm_list_tuples(b, list);
  const QmPairFunction* e = qm_pair_values(b, kQmFb, c.sa, c.sb);
  const double* afa = qm_element_values(b, kQmAfb, c.sa);
  const double* afb = qm_element_values(b, kQmAfb, c.sb);
  // Entry e[i] belongs to the i-th tuple, so t moves on by the three bytes of a tuple with each i.
  for (int32_t i = 0; i < qm_list_count(b, list); ++i, t += 3) {
    const int32_t l1 = t[0], l2 = t[1], m = t[2];
    double s = 1.0, w = 1.0;
    // With mean 0 both factors stay 1. Otherwise w is the product of the two c values, and s is
    // the geometric mean of the a values for mean 2, else their harmonic mean: 1 and 4 give 2 or
    // 1.6.
    if (e[i].mean) {
      const double aa = afa[2 * l1], ca = afa[2 * l1 + 1], ab = afb[2 * l2], cb = afb[2 * l2 + 1];
      w = ca * cb;
      s = e[i].mean == 2 ? std::sqrt(aa * ab) : 2.0 * aa * ab / (aa + ab);
    }
    char name[96];
    std::snprintf(name, sizeof name, format, z1, z2, l1, l2, m);
    write_lines(name, r, order, n, [&](double x) {
      double v;
      qm_eval_radial_pair_function(&v, nullptr, nullptr, &e[i], s, w, x, c.rc);
      return v;
    });
  }
}

void qm_write_gb_plots(const char* format, QmData* b, const double* r, const int32_t* order,
                       int32_t z1, int32_t z2, int32_t n) {
  const PairContext c = context(b, z1, z2);
  const int32_t list = qm_pair_list(b, kQmGb, c.sa, c.sb);
  if (list < 0) return;
  const int8_t* t = qm_list_tuples(b, list);
  const QmPairFunction* e = qm_pair_values(b, kQmGb, c.sa, c.sb);
  const double* ga = qm_element_values(b, kQmAgb, c.sa);
  const double* gb = qm_element_values(b, kQmAgb, c.sb);
  const int32_t qa_list = qm_element_list(b, kQmQa, c.sa), qb_list = qm_element_list(b, kQmQa, c.sb);
  // A tuple has seven bytes: t[0], t[1] and t[4] belong to the first element, t[2], t[3] and t[5]
  // to the second, and t[6] serves here just for the file name.
  for (int32_t i = 0; i < qm_list_count(b, list); ++i, t += 7) {
    double s = 1.0;
    if (e[i].mean) {
      const double sa = ga[t[0]] + ga[t[1]], sb = gb[t[2]] + gb[t[3]];
      // Each side is first summed over its two indices, and there is no factor 2 as in the "fb"
      // mean: sums 2 and 6 give 12 / 8 = 1.5.
      s = sa * sb / (sa + sb);
    }
    const int8_t ta[3] = {t[0], t[1], t[4]}, tb[3] = {t[2], t[3], t[5]};
    // q multiplies one "qa" value from each element. The positions found are used directly as
    // indices, so each "gb" tuple relies on a matching entry in both "qa" lists.
    const double q = qm_element_values(b, kQmQa, c.sa)[qm_list_find(b, qa_list, ta)] *
                     qm_element_values(b, kQmQa, c.sb)[qm_list_find(b, qb_list, tb)];
    // The sum selects the function: 1 and 2 give a damped multipole of order 3 scaled by q, while
    // 0 and 0 give the screened Coulomb form, which does not take q.
    const int32_t order_l = t[4] + t[5];
    char name[128];
    std::snprintf(name, sizeof name, format, z1, z2, t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
    write_lines(name, r, order, n, [&](double x) {
      double v;
      if (order_l > 0)
        qm_eval_radial_damped_multipole(&v, nullptr, nullptr, &e[i], s, q, x, c.rc, order_l);
      else
        qm_eval_radial_screened_coulomb(&v, nullptr, nullptr, &e[i], s, x, c.rc, 1);
      return v;
    });
  }
}

void qm_write_g6_plots(const char* format, QmData* b, const double* r, const int32_t* order,
                       int32_t z1, int32_t z2, int32_t n) {
  const PairContext c = context(b, z1, z2);
  const double* a6 = qm_element_values(b, kQmAg6, c.sa);
  const double* b6 = qm_element_values(b, kQmAg6, c.sb);
  // "ag6" values follow no tuple list, so the pairs are made from l = 0 up to and including each
  // slot's limit in set 1.
  for (int32_t lb = 0; lb <= qm_slot_l(b, 1, c.sb); ++lb)
    for (int32_t la = 0; la <= qm_slot_l(b, 1, c.sa); ++la) {
      const double aa = a6[2 * la], ca = a6[2 * la + 1], ab = b6[2 * lb], cb = b6[2 * lb + 1];
      const double cc = ca * cb;
      // A zero coefficient on either side means no file for this (la, lb).
      if (cc == 0.0) continue;
      // The exponent is always the harmonic mean here: 1 and 3 give 6 / 4 = 1.5.
      const double beta = 2.0 * aa * ab / (aa + ab);
      char name[96];
      std::snprintf(name, sizeof name, format, z1, z2, la, lb);
      write_lines(name, r, order, n, [&](double x) {
        double v;
        qm_eval_radial_damped_r6(&v, nullptr, nullptr, beta, cc, x, c.rc);
        return v;
      });
    }
}

void qm_plot_pair_functions(QmData* b, const Molecule* molecules, int32_t count) {
  int64_t nrr = 0;
  for (int32_t m = 0; m < count; ++m)
    nrr += static_cast<int64_t>(molecules[m].natom) * (molecules[m].natom - 1) / 2;
  std::printf("\n Nrr=%d\n", static_cast<int32_t>(nrr));
  // keys and dist run in parallel, one entry per atom pair; with no pairs, one element is still
  // requested.
  int32_t* keys = mem_take<int32_t>(nrr > 0 ? nrr : 1);
  double* dist = mem_take<double>(nrr > 0 ? nrr : 1);
  int64_t at = 0;
  for (int32_t m = 0; m < count; ++m) {
    const Molecule& mol = molecules[m];
    for (int32_t i = 1; i < mol.natom; ++i)
      for (int32_t j = 0; j < i; ++j, ++at) {
        const int32_t a = std::min(mol.atomic_number[i], mol.atomic_number[j]);
        const int32_t c = std::max(mol.atomic_number[i], mol.atomic_number[j]);
        // Gives each unordered element pair its own number: 1 and 6 give 21 + 1 = 22 in either
        // order. A pair with atomic number 0 gets a key the loop below never forms, since za
        // starts at 1.
        keys[at] = c * (c + 1) / 2 + a;
        const double* x = mol.xyz + 3 * i;
        const double* y = mol.xyz + 3 * j;
        dist[at] = std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) +
                             (x[2] - y[2]) * (x[2] - y[2]));
      }
  }
  double* grid = mem_take<double>(kGridPoints);
  // The points are dense at short range and spread out later, from 2.5 / 250 = 0.01 at k = 0 to
  // 2.5 * 250 = 625 at k = 249. The divisor is at least 1.
  for (int32_t k = 0; k < kGridPoints; ++k) grid[k] = 2.5 * (k + 1) / (kGridPoints - k);
  for (int32_t zb = 1; zb <= kQmMaxZ; ++zb)
    for (int32_t za = 1; za <= zb; ++za) {
      // Must stay the same formula as for keys[at], with the larger atomic number as zb; this also
      // gives the writers z1 <= z2.
      const int32_t key = zb * (zb + 1) / 2 + za;
      int32_t n = 0;
      // This count sizes sel, so its test must match that of the filling loop below.
      for (int64_t p = 0; p < nrr; ++p) n += keys[p] == key;
      if (n == 0 || qm_slot_of(b, za) < 0 || qm_slot_of(b, zb) < 0) continue;
      std::printf(" atoms %2d,%2d Nrr=%d\n", za, zb, n);
      double* sel = mem_take<double>(n);
      // One allocation holds two arrays of n: the order that the writers use, and a second one
      // passed to vec_argsort.
      int32_t* order = mem_take<int32_t>(2 * static_cast<int64_t>(n));
      int32_t k = 0;
      for (int64_t p = 0; p < nrr; ++p)
        if (keys[p] == key) sel[k++] = dist[p];
      vec_argsort(sel, order, order + n, n);
      // Each function is written twice: "_n" on the grid, with null as order, and "_m" at the
      // training distances through order. The number of %d fields must match the writer: five for
      // "fb", nine for "gb", four for "g6".
      qm_write_fb_plots("fb_%02d%02d_%d%d%d_n.dat", b, grid, nullptr, za, zb, kGridPoints);
      qm_write_fb_plots("fb_%02d%02d_%d%d%d_m.dat", b, sel, order, za, zb, n);
      qm_write_gb_plots("gb_%02d%02d_%d%d%d%d%d%d%d_n.dat", b, grid, nullptr, za, zb, kGridPoints);
      qm_write_gb_plots("gb_%02d%02d_%d%d%d%d%d%d%d_m.dat", b, sel, order, za, zb, n);
      qm_write_g6_plots("g6_%02d%02d_%d%d_n.dat", b, grid, nullptr, za, zb, kGridPoints);
      qm_write_g6_plots("g6_%02d%02d_%d%d_m.dat", b, sel, order, za, zb, n);
      mem_release(sel);
    }
  mem_release(keys);
}

}  // namespace kelvane
