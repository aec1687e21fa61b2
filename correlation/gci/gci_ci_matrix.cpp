/*
 * Lists the lower triangle of the CI matrix element by element and writes it to a record in
 * batches. gci_build_ci_matrix compares internal configurations pair by pair and, from the number
 * of their differences, picks the external strings worth evaluating: the equal one, a row of the
 * coupling tables or the whole range. The tables and the list of full configurations have to
 * number the strings as decode does. Nodes split the rows by number, and the final count goes to
 * the head of the record last.
 */
#include "correlation/gci/gci_ci_matrix.h"

#include <algorithm>
#include <cstdio>

#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_transfer.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Alpha and beta virtual orbitals (0-based inside v) of external string x of
// pattern (pa, pb); unused entries are -1.
struct ExternalString {
  int32_t alpha[2] = {-1, -1};
  int32_t beta[2] = {-1, -1};
};

// External electrons of each spin by pattern: pattern 3 has two alpha, 4 one of each, 5 two beta.
constexpr int32_t kPatternAlpha[6] = {0, 1, 0, 2, 1, 0};
constexpr int32_t kPatternBeta[6] = {0, 0, 1, 0, 1, 2};

int64_t pattern_strings(int32_t pattern, int64_t nv) {
  const int64_t pair = nv * (nv - 1) / 2;
  const int64_t counts[6] = {1, nv, nv, pair, nv * nv, pair};
  return counts[pattern];
}

// External string x of a pattern in the numbering of the CI vector: one
// orbital v; a pair v < w at w(w-1)/2 + v; an alpha and a beta orbital at
// beta nv + alpha.
ExternalString decode(int32_t pattern, int64_t x, int32_t nv) {
  ExternalString e;
  auto pair = [x](int32_t* out) {
    // The search ends at the largest w with w(w-1)/2 <= x: x = 4 gives w = 3, as 3 <= 4 < 6, and v
    // = 4 - 3 = 1.
    int32_t w = 1;
    while (int64_t{w + 1} * w / 2 <= x) ++w;
    out[1] = w;
    out[0] = static_cast<int32_t>(x - int64_t{w} * (w - 1) / 2);
  };
  switch (pattern) {
    case 1: e.alpha[0] = static_cast<int32_t>(x); break;
    case 2: e.beta[0] = static_cast<int32_t>(x); break;
    case 3: pair(e.alpha); break;
    case 4:
      e.alpha[0] = static_cast<int32_t>(x % nv);
      e.beta[0] = static_cast<int32_t>(x / nv);
      break;
    case 5: pair(e.beta); break;
    default: break;
  }
  return e;
}

int32_t shared(const int32_t* a, const int32_t* b) {
  int32_t n = 0;
  // The test a[i] >= 0 keeps two unused entries, both -1, from counting as a shared orbital.
  for (int32_t i = 0; i < 2; ++i)
    for (int32_t j = 0; j < 2; ++j) n += a[i] >= 0 && a[i] == b[j];
  return n;
}

// Element rows are flushed to the listing in batches.
struct Batch {
  const char* out;
  GciMatrixEntry* entries;
  int64_t capacity, used = 0, total = 0;
  void add(double value, int64_t column, int64_t row) {
    entries[used++] = {value, static_cast<int32_t>(column), static_cast<int32_t>(row)};
    ++total;
    if (used == capacity) flush();
  }
  void flush() {
    if (used == 0) return;
    // total already includes this batch, so 16 (total + 1) bytes hold the entries and leave 16
    // bytes for the 8-byte count in front.
    rec_allocate(out, 16 * (total + 1));
    rec_write(out, -1, entries, 16 * used);
    used = 0;
  }
};

}  // namespace

// Two passes make the same test: the first finds the row lengths, so that one block can be sized,
// and the second fills it.
void gci_build_coupling_tables(int32_t** tables, int32_t* lengths, int32_t nv) {
  int64_t total = 0;
  int64_t length[36] = {};
  for (int32_t s = 0; s < 36; ++s) {
    tables[s] = nullptr;
    lengths[s] = 1;
  }
  // Row lengths from the counting rule; the largest row of a slot fixes it.
  for (int32_t p = 0; p < 6; ++p)
    for (int32_t q = 0; q < 6; ++q) {
      const int64_t np = pattern_strings(p, nv), nq = pattern_strings(q, nv);
      // Equal patterns may miss one orbital: pattern 4 needs 1 of its 2 shared, pattern 1 needs 0,
      // and pattern 0 needs -1 and so accepts its single string. For the unlike patterns 1 and 4
      // the rule gives min(1, 1) + min(0, 1) = 1.
      const int32_t need = p == q ? kPatternAlpha[p] + kPatternBeta[p] - 1
                                  : std::min(kPatternAlpha[p], kPatternAlpha[q]) +
                                        std::min(kPatternBeta[p], kPatternBeta[q]);
      int64_t longest = 0;
      for (int64_t x = 0; x < np; ++x) {
        const ExternalString ex = decode(p, x, nv);
        int64_t count = 0;
        for (int64_t y = 0; y < nq; ++y) {
          const ExternalString ey = decode(q, y, nv);
          count += shared(ex.alpha, ey.alpha) + shared(ex.beta, ey.beta) >= need;
        }
        // The count does not depend on x, since relabelling the orbitals maps one string of a
        // pattern onto another; the rows of a slot therefore fill to their end.
        longest = std::max(longest, count);
      }
      length[p * 6 + q] = longest;
      total += longest * np;
    }
  int32_t* block = mem_take<int32_t>(total + 1);
  int32_t* next = block;
  for (int32_t p = 0; p < 6; ++p)
    for (int32_t q = 0; q < 6; ++q) {
      const int32_t slot = p * 6 + q;
      tables[slot] = next;
      lengths[slot] = static_cast<int32_t>(length[slot]);
      const int64_t np = pattern_strings(p, nv), nq = pattern_strings(q, nv);
      const int32_t need = p == q ? kPatternAlpha[p] + kPatternBeta[p] - 1
                                  : std::min(kPatternAlpha[p], kPatternAlpha[q]) +
                                        std::min(kPatternBeta[p], kPatternBeta[q]);
      for (int64_t x = 0; x < np; ++x, next += length[slot]) {
        const ExternalString ex = decode(p, x, nv);
        int64_t k = 0;
        for (int64_t y = 0; y < nq; ++y) {
          const ExternalString ey = decode(q, y, nv);
          if (shared(ex.alpha, ey.alpha) + shared(ex.beta, ey.beta) >= need) next[k++] = static_cast<int32_t>(y);
        }
      }
    }
}

void gci_build_ci_matrix(const char* out, const char* Fm, const char* Rmm, const char* Kn, const char* Ko,
                         const int64_t* nt_offset, const int64_t* nto_offset, const GciClass* classes, int32_t m,
                         int32_t wa, int32_t wb, int32_t nv, int32_t nclass) {
  const int32_t w = wa + wb;
  const int64_t NT = nt_offset[nclass], NTo = nto_offset[nclass];
  const int64_t mp = int64_t{m} * (m + 1) / 2, rp = mp * (mp + 1) / 2;
  // One block holds the NT rows of the full list with the internal list behind them; h and R share
  // a block the same way.
  int32_t* kn = mem_take<int32_t>(NT * w + NTo * w + 1);
  int32_t* ko = kn + NT * w;
  double* h = mem_take<double>(mp + rp);
  double* R = h + mp;
  gci_read_broadcast(Kn, 0, kn, NT * w);
  gci_read_broadcast(Ko, 0, ko, NTo * w);
  gci_read_broadcast(Fm, 0, h, mp);
  gci_read_broadcast(Rmm, 0, R, rp);

  Batch batch{out, nullptr, std::max<int64_t>(NT, 1024)};
  batch.entries = mem_take<GciMatrixEntry>(batch.capacity);
  int32_t* tables[36];
  int32_t lengths[36];
  gci_build_coupling_tables(tables, lengths, nv);
  const int64_t zero = 0;
  rec_allocate(out, 16);
  rec_write(out, 0, &zero, 8);

  // With 4 nodes, node 1 and first = 6 the lambda below gives 6 + 3 = 9, and 9 % 4 = 1. Adding
  // nodes before the last % lifts a negative remainder into range.
  const int64_t nodes = run_state.nodes, node = run_state.node;
  // Owned rows of [first, end): the first position congruent to the node.
  auto first_owned = [nodes, node](int64_t first) { return first + ((node - first % nodes) % nodes + nodes) % nodes; };
  for (int32_t i = 0; i < nclass; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      tim_section("ci_matrix", '0');
      tim_section("ci_matrix", '-');
      const int32_t pi = gci_external_pattern(classes[i]), pj = gci_external_pattern(classes[j]);
      const int64_t si = pattern_strings(pi, nv), sj = pattern_strings(pj, nv);
      const int64_t before = batch.total;
      // A pattern can have no strings at all, as a pair pattern does with nv = 1, and then the
      // class adds nothing.
      for (int64_t k = nto_offset[i]; k < nto_offset[i + 1] && si > 0 && sj > 0; ++k) {
        const int64_t start_k = nt_offset[i] + (k - nto_offset[i]) * si;
        const int64_t end_l = i == j ? k + 1 : nto_offset[j + 1];
        for (int64_t l = nto_offset[j]; l < end_l; ++l) {
          int32_t a[2], b[2], sign = 1;
          const int32_t za = gci_find_excitation(ko + l * w, ko + k * w, a, b, &sign, wa);
          if (za > 2) continue;
          const int32_t zb = gci_find_excitation(ko + l * w + wa, ko + k * w + wa, a, b, &sign, wb);
          const int32_t z = za + zb;
          if (z > 2) continue;
          const int64_t start_l = nt_offset[j] + (l - nto_offset[j]) * sj;
          const int32_t* table = nullptr;
          int32_t length = 0;
          bool equal_only = false;
          // The internal lists may use up both allowed differences. z = 2 with equal patterns
          // leaves room for the same external string only, z = 2 across patterns or z = 1 within
          // one takes the table row, and the remaining cases stay within two differences for any
          // string.
          if (z == 2 && pi == pj) {
            equal_only = true;
          } else if (z == 2 || (z == 1 && pi == pj)) {
            table = tables[pi * 6 + pj];
            length = lengths[pi * 6 + pj];
          }
          for (int64_t r = first_owned(start_k); r < start_k + si; r += nodes) {
            const int32_t* row = kn + r * w;
            auto element = [&](int64_t c) {
              int32_t differences = 0;
              const double v = gci_determinant_element_counted(h, R, kn + c * w, row, wa, wb, &differences);
              // The selection promises at most two differences and no fewer than the internal
              // lists show; anything else means that the two lists or their numbering disagree,
              // and the run stops.
              if (differences > 2 || differences < z) run_fatal_stop();
              batch.add(v, c, r);
            };
            const int64_t x = r - start_k;
            if (equal_only) {
              element(start_l + x);
            } else if (table != nullptr) {
              const int32_t* partners = table + x * length;
              // Partners ascend, so the loop can stop at the first column past r. The cut matters
              // for k = l, where both strings belong to the same internal configuration.
              for (int32_t e = 0; e < length && start_l + partners[e] <= r; ++e) element(start_l + partners[e]);
            } else {
              for (int64_t c = start_l; c < start_l + sj && c <= r; ++c) element(c);
            }
          }
        }
      }
      int64_t count = batch.total - before;
      msg_transfer(&count, 1, 3, 0, '+');
      const double seconds = tim_section("ci_matrix", '+');
      if (run_state.master) {
        const GciClass& ci = classes[i];
        const GciClass& cj = classes[j];
        std::printf(" %d%d%d%d,%d%d%d%d %10lld  %5.1lf\n", cj.holes_alpha, cj.holes_beta, cj.particles_alpha,
                    cj.particles_beta, ci.holes_alpha, ci.holes_beta, ci.particles_alpha, ci.particles_beta,
                    static_cast<long long>(count), seconds);
        std::fflush(stdout);
      }
    }
  batch.flush();
  rec_write(out, 0, &batch.total, 8);
  mem_release(tables[0]);
  mem_release(batch.entries);
  mem_release(h);
  mem_release(kn);
}

}  // namespace kelvane
