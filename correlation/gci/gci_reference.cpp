/*
 * Computes the packed Hamiltonian over the reference determinants and the diagonal over the whole
 * CI space, and writes each to a record. Lists and integrals are shared with all nodes, rows are
 * dealt out in turn, and the partial arrays are summed onto the master, which alone writes. Every
 * node therefore has to take part in a call with the same arguments. The determinant and
 * spin-orbital forms share the templates and differ in the callbacks they pass.
 */
#include "correlation/gci/gci_reference.h"

#include "correlation/ci/layout.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_transfer.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// r points into the block that starts at h, so it must not be released on its own.
struct Integrals {
  double* h;
  double* r;
};

// Integrals of the first n orbitals, shared with every node (one pool block).
Integrals read_integrals(const char* h_name, const char* r_name, int32_t n) {
  // p counts orbital pairs and pp pairs of pairs: n = 4 gives 10 and 55. With triangular packing
  // the first n orbitals fill the front of a record, so reading from offset 0 is enough even if it
  // covers more orbitals.
  const int64_t p = int64_t{n} * (n + 1) / 2, pp = p * (p + 1) / 2;
  Integrals x;
  x.h = mem_take<double>(p + pp);
  x.r = x.h + p;
  gci_read_broadcast(h_name, 0, x.h, p);
  gci_read_broadcast(r_name, 0, x.r, pp);
  return x;
}

template <class Element>
void reference_matrix(const char* out, const char* h_name, const char* r_name, const char* k_name, int32_t n,
                      int32_t w, int64_t nref, Element&& element) {
  const int64_t size = nref * (nref + 1) / 2;
  int32_t* list = mem_take<int32_t>(nref * w + 1);
  gci_read_broadcast(k_name, 0, list, nref * w);
  const Integrals x = read_integrals(h_name, r_name, n);
  double* a = mem_take<double>(size);
  // The sum over nodes adds whole arrays, so elements that belong to other nodes must be zero
  // here.
  vec_fill(a, 0.0, size);
  // Rows are dealt out round robin, which evens out the work because row r has r + 1 elements. Row
  // r starts at r(r+1)/2, so row 2 begins at 3.
  for (int64_t r = run_state.node; r < nref; r += run_state.nodes)
    for (int64_t c = 0; c <= r; ++c) a[r * (r + 1) / 2 + c] = element(x, list + c * w, list + r * w);
  gci_sum_onto_master(a, size);
  if (run_state.master) rec_write(out, 0, a, 8 * size);
  mem_release(list);
}

// Calls fill(row, index) for every virtual part of an internal row: the
// `count` placeholders at `slot` (the last entries of one spin, or of the
// string) take the virtual orbitals f..m-1, in the numbering of the CI
// vector. `second` (may be null) is the slot of the beta particle of the
// (1,1) pattern, whose beta orbital runs outermost.
template <class Fill>
void each_virtual_part(int32_t* alpha_slot, int32_t alpha_count, int32_t* beta_slot, int32_t beta_count, int32_t f,
                       int32_t m, Fill&& fill) {
  // x numbers the parts from 0 within one internal row, and the caller uses it directly as an
  // offset into that row's part of the diagonal.
  int64_t x = 0;
  if (alpha_count + beta_count == 0) {
    fill(x);
  } else if (alpha_count == 1 && beta_count == 1) {
    for (int32_t vb = f; vb < m; ++vb)
      for (int32_t va = f; va < m; ++va) {
        beta_slot[0] = vb;
        alpha_slot[0] = va;
        fill(x++);
      }
  } else if (alpha_count + beta_count == 1) {
    int32_t* s = alpha_count ? alpha_slot : beta_slot;
    for (int32_t v = f; v < m; ++v) {
      s[0] = v;
      fill(x++);
    }
  } else if (alpha_count + beta_count == 2) {
    int32_t* s = alpha_count ? alpha_slot : beta_slot;
    // v stays below w, so each pair comes once and in ascending order: f = 5, m = 8 gives (5,6),
    // (5,7), (6,7).
    for (int32_t w = f + 1; w < m; ++w)
      for (int32_t v = f; v < w; ++v) {
        s[0] = v;
        s[1] = w;
        fill(x++);
      }
  } else {
    // Only patterns with up to two particles have a numbering here.
    run_fatal_stop();
  }
}

// The diagonal class by class; `pattern(i, &pa, &pb)` gives the particles
// of class i (pb = 0 and the whole string as alpha in the spin-orbital form).
template <class Pattern, class Diagonal>
void diagonal(const char* out, const char* h_name, const char* r_name, const char* k_name, const int64_t* nto_offset,
              int32_t nclass, int32_t m, int32_t w, int32_t wa, int32_t f, Pattern&& pattern, Diagonal&& element) {
  const int64_t nto = nto_offset[nclass];
  // The extra w entries are the working row that receives the virtual orbitals.
  int32_t* list = mem_take<int32_t>(nto * w + w + 1);
  int32_t* row = list + nto * w;
  gci_read_broadcast(k_name, 0, list, nto * w);
  const Integrals x = read_integrals(h_name, r_name, m);
  const int32_t nv = m - f;
  int64_t offset = 0;
  for (int32_t i = 0; i < nclass; ++i) {
    int32_t pa = 0, pb = 0;
    pattern(i, &pa, &pb);
    // Virtual parts per internal row: with nv = 3 a (1,1) class has 3 * 3 = 9 and a (2,0) class 3
    // * 1 = 3.
    const int64_t q = dci_binomial(nv, pa) * dci_binomial(nv, pb);
    const int64_t count = (nto_offset[i + 1] - nto_offset[i]) * q;
    double* block = mem_take<double>(count + 1);
    vec_fill(block, 0.0, count);
    // The deal starts afresh in each class, and the q > 0 test skips classes without any virtual
    // part.
    for (int64_t r = nto_offset[i] + run_state.node; r < nto_offset[i + 1] && q > 0; r += run_state.nodes) {
      for (int32_t k = 0; k < w; ++k) row[k] = list[r * w + k];
      // Each internal row owns q consecutive values, placed by its position in the class, so nodes
      // fill disjoint stretches of block.
      double* target = block + (r - nto_offset[i]) * q;
      // The placeholders are the last pa entries of the alpha section and the last pb of the row.
      // In the spin-orbital form wa equals w and pb is 0, so the alpha slots end the whole string.
      each_virtual_part(row + wa - pa, pa, row + w - pb, pb, f, m,
                        [&](int64_t v) { target[v] = element(x, row); });
    }
    gci_sum_onto_master(block, count);
    if (run_state.master && count > 0) rec_write(out, 8 * offset, block, 8 * count);
    // Advances on every node and for every class, so the classes follow one another without gaps
    // in the record.
    offset += count;
    mem_release(block);
  }
  mem_release(list);
}

}  // namespace

void gci_build_reference_hamiltonian(const char* out, const char* h_name, const char* r_name, const char* k_name,
                                     int32_t n, int32_t wa, int32_t wb, int64_t nref) {
  reference_matrix(out, h_name, r_name, k_name, n, wa + wb, nref,
                   [&](const Integrals& x, const int32_t* column, const int32_t* row) {
                     return gci_determinant_element(x.h, x.r, column, row, wa, wb);
                   });
}

void gci_build_reference_hamiltonian_spin_orbital(const char* out, const char* h_name, const char* r_name,
                                                  const char* k_name, int32_t n, int32_t w, int64_t nref) {
  // Here w is the length of the whole string, with no split into spins.
  reference_matrix(out, h_name, r_name, k_name, n, w, nref,
                   [&](const Integrals& x, const int32_t* column, const int32_t* row) {
                     return gci_spin_orbital_element(x.h, x.r, column, row, w);
                   });
}

void gci_build_diagonal(const char* out, const char* h_name, const char* r_name, const char* k_name,
                        const int64_t* nto_offset, const GciClass* classes, int32_t m, int32_t wa, int32_t wb,
                        int32_t f, int32_t nclass) {
  diagonal(
      out, h_name, r_name, k_name, nto_offset, nclass, m, wa + wb, wa, f,
      [&](int32_t i, int32_t* pa, int32_t* pb) {
        *pa = classes[i].particles_alpha;
        *pb = classes[i].particles_beta;
      },
      [&](const Integrals& x, const int32_t* row) { return gci_diagonal_element(x.h, x.r, row, row + wa, wa, wb); });
}

void gci_build_diagonal_spin_orbital(const char* out, const char* h_name, const char* r_name, const char* k_name,
                                     const int64_t* nto_offset, const GciSpinClass* classes, int32_t nclass,
                                     int32_t m, int32_t w, int32_t f) {
  diagonal(
      out, h_name, r_name, k_name, nto_offset, nclass, m, w, w, f,
      [&](int32_t i, int32_t* pa, int32_t* pb) {
        // Tested on every node before any row is handled; the stop in each_virtual_part is reached
        // only by a node that holds a row of the class.
        if (classes[i].particles > 2) run_fatal_stop();
        *pa = classes[i].particles;
        *pb = 0;
      },
      [&](const Integrals& x, const int32_t* row) { return gci_diagonal_element(x.h, x.r, row, nullptr, w, 0); });
}

}  // namespace kelvane
