/*
 * Fits a CI root by excitation operators applied to its reference part, using conjugate gradients
 * on the normal equations. An indexing function gives each operator a fixed place in the amplitude
 * vector, and gci_apply_excitations uses it for both E and its transpose, with the rows spread
 * over the nodes and the result summed on the master. gci_fit_excitations holds the iteration
 * vectors on the master and passes them to that routine through records, so each record must be
 * written before the call that reads it. All nodes have to go through the same sequence of calls.
 */
#include "correlation/gci/gci_excitation_fit.h"

#include <cmath>
#include <cstdio>

#include "correlation/gci/gci_transfer.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The binomials vanish when n is too small for a choice, which lets them number ascending index
// sets without gaps: a pair lo < hi gets lo + C(hi, 2).
int64_t binom2(int64_t n) { return n * (n - 1) / 2; }
int64_t binom3(int64_t n) { return n * (n - 1) * (n - 2) / 6; }
int64_t binom4(int64_t n) { return n * (n - 1) * (n - 2) * (n - 3) / 24; }

// Start of each section of the amplitude vector.
struct Sections {
  int64_t single, doubles, one, semi, two, end;
};

// Example with a = 4, b = 2: the sections start at 1, 13, 19, 27 and 51, and the end is 57.
Sections sections_of(int64_t a, int64_t b) {
  Sections s;
  s.single = 1;
  s.doubles = s.single + 2 * binom2(a);
  s.one = s.doubles + 6 * binom4(a);
  s.semi = s.one + a * b;
  s.two = s.semi + 3 * b * binom3(a);
  s.end = s.two + binom2(a) * binom2(b);
  return s;
}

void sort_small(int32_t* v, int32_t n) {
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = i; j > 0 && v[j - 1] > v[j]; --j) {
      const int32_t t = v[j];
      v[j] = v[j - 1];
      v[j - 1] = t;
    }
}

// Index of the operator that turns the reference list into a configuration
// with p virtual electrons and d replacements (created entries `made`,
// annihilated `lost`), or -1 when no operator of the set does.
int64_t operator_index(const Sections& sec, int32_t p, int32_t d, const int32_t* made, const int32_t* lost,
                       int64_t b) {
  if (p == 0 && d == 0) return 0;
  if (p == 0 && d == 1) {
    // Each orbital pair owns two neighbouring amplitudes, one per direction. Replacing 2 by 5
    // gives pair 2 + 10 = 12 and offset 24 in the section; 5 by 2 gives offset 25.
    const int32_t s = lost[0], t = made[0];
    const int64_t lo = s < t ? s : t, hi = s < t ? t : s;
    return sec.single + 2 * (lo + binom2(hi)) + (s < t ? 0 : 1);
  }
  if (p == 0 && d == 2) {
    int32_t v[4] = {lost[0], lost[1], made[0], made[1]};
    sort_small(v, 4);
    // Positions (from 1) of the annihilated pair among the four.
    int32_t pos[2], k = 0;
    for (int32_t i = 0; i < 4; ++i)
      if (v[i] == lost[0] || v[i] == lost[1]) pos[k++] = i + 1;
    // The four orbitals are distinct, so the annihilated pair can sit among them in six ways,
    // numbered 0 to 5. For lost {0, 2} and made {1, 3} the positions are 1 and 3, which gives slot
    // 1.
    static const int32_t slot[5][5] = {{0}, {0, 0, 0, 1, 2}, {0, 0, 0, 3, 4}, {0, 0, 0, 0, 5}, {0}};
    return sec.doubles + 6 * (v[0] + binom2(v[1]) + binom3(v[2]) + binom4(v[3])) + slot[pos[0]][pos[1]];
  }
  // With virtual electrons the index is the start of a run, b long for one and C(b, 2) long for
  // two, that the caller handles as a whole.
  if (p == 1 && d == 1) return sec.one + b * lost[0];
  if (p == 1 && d == 2) {
    // made is ascending and a virtual electron carries the value a, above every internal orbital,
    // so the internal created orbital is made[0].
    const int32_t t = made[0];
    int32_t v[3] = {lost[0], lost[1], t};
    sort_small(v, 3);
    const int32_t slot = t == v[2] ? 0 : t == v[1] ? 1 : 2;
    return sec.semi + b * (3 * (v[0] + binom2(v[1]) + binom3(v[2])) + slot);
  }
  if (p == 2 && d == 2) return sec.two + binom2(b) * (lost[0] + binom2(lost[1]));
  return -1;
}

}  // namespace

// Unlike gci_find_excitation this does not stop at a third difference, so the result may reach n
// and the lists need that much room.
int32_t gci_find_replacements(const int32_t* A, const int32_t* B, int32_t* onlyA, int32_t* onlyB, int32_t* sign_out,
                              int32_t n) {
  int32_t i = 0, j = 0, na = 0, nb = 0;
  int64_t positions = 0;
  while (i < n && j < n) {
    if (A[i] == B[j]) {
      ++i;
      ++j;
    } else if (A[i] < B[j]) {
      positions += i;
      onlyA[na++] = i++;
    } else {
      positions += j;
      onlyB[nb++] = j++;
    }
  }
  for (; i < n; ++i) {
    positions += i;
    onlyA[na++] = i;
  }
  for (; j < n; ++j) {
    positions += j;
    onlyB[nb++] = j;
  }
  for (int32_t k = 0; k < na; ++k) onlyA[k] = A[onlyA[k]];
  for (int32_t k = 0; k < nb; ++k) onlyB[k] = B[onlyB[k]];
  *sign_out = positions % 2 != 0 ? -1 : 1;
  return na;
}

int64_t gci_excitation_amplitude_count(int32_t a, int32_t b) { return sections_of(a, b).end; }

void gci_apply_excitations(const char* C, const char* A, const char* R, const char* Ko, const int64_t* nto_offset,
                           const GciSpinClass* classes, int32_t nclass, int32_t a, int32_t b, int32_t w,
                           int64_t c_row, int64_t a_row, int64_t r_row, int32_t dir) {
  const bool master = run_state.master != 0;
  const Sections sec = sections_of(a, b);
  const int64_t M = sec.end, nto = nto_offset[nclass], NT0 = nto_offset[1];
  const int64_t npart[3] = {1, b, binom2(b)};
  int64_t size[kGciSpinClasses + 1], offset = 0, NT = 0;
  for (int32_t k = 0; k < nclass; ++k) {
    // A class stores one run of virtual values for each internal list, so its size is lists times
    // run length.
    size[k] = (nto_offset[k + 1] - nto_offset[k]) * npart[classes[k].particles];
    NT += size[k];
  }
  int32_t* lists = mem_take<int32_t>(nto * w + 3 * int64_t{w} + 1);
  int32_t* made = lists + nto * w;
  int32_t* lost = made + w;
  gci_read_broadcast(Ko, 0, lists, nto * w);
  double* amp = mem_take<double>(M + NT0 + 1);
  double* c0 = amp + M;
  gci_read_broadcast(R, 8 * r_row * NT0, c0, NT0);
  if (dir > 0) gci_read_broadcast(A, 8 * a_row * M, amp, M);
  else vec_fill(amp, 0.0, M);

  for (int32_t k = 0; k < nclass; ++k) {
    const int32_t p = classes[k].particles;
    const int64_t np = npart[p], rows = nto_offset[k + 1] - nto_offset[k];
    double* block = mem_take<double>(size[k] + 1);
    if (dir > 0) vec_fill(block, 0.0, size[k]);
    else gci_read_broadcast(C, 8 * (c_row * NT + offset), block, size[k]);
    for (int64_t i = run_state.node; i < rows; i += run_state.nodes) {
      const int32_t* li = lists + (nto_offset[k] + i) * w;
      double* slice = block + i * np;
      for (int64_t q = 0; q < NT0; ++q) {
        // A zero reference coefficient contributes nothing in either direction, so the comparison
        // is saved.
        if (c0[q] == 0.0) continue;
        int32_t sign = 1;
        // The configuration comes first and the reference second, so `made` is what the operator
        // creates and `lost` what it removes.
        const int32_t d = gci_find_replacements(li, lists + q * w, made, lost, &sign, w);
        const int64_t index = d > 2 ? -1 : operator_index(sec, p, d, made, lost, b);
        if (index < 0) continue;
        // Both directions use the same index and factor, which makes dir = -1 the exact transpose
        // of dir = +1. The conjugate gradients depend on that, so change the two branches
        // together.
        const double f = sign * c0[q];
        if (dir > 0) vec_axpy(slice, amp + index, f, np);
        else vec_axpy(amp + index, slice, f, np);
      }
    }
    if (dir > 0) {
      // Each node filled only its own rows and left the others zero, so the sum completes the
      // block.
      gci_sum_onto_master(block, size[k]);
      if (master && size[k] > 0) rec_write(C, 8 * (c_row * NT + offset), block, 8 * size[k]);
    }
    mem_release(block);
    offset += size[k];
  }
  if (dir < 0) {
    // Every node gathered amplitudes from its own rows of all classes, so the sum is taken once,
    // after the class loop.
    gci_sum_onto_master(amp, M);
    if (master) rec_write(A, 8 * a_row * M, amp, 8 * M);
  }
  mem_release(amp);
  mem_release(lists);
}

void gci_fit_excitations(const char* T, const char* T0, const char* Y, const char* X, const char* G, const char* S,
                         const char* Ko, const int64_t* nto_offset, const GciSpinClass* classes, int32_t nclass,
                         int32_t a, int32_t b, int32_t w, int64_t NT, int64_t h, int64_t l) {
  const bool master = run_state.master != 0;
  const int64_t M = gci_excitation_amplitude_count(a, b), NT0 = nto_offset[1];
  // Master vectors: x, p, p_old, r, A p.
  double* v = master ? mem_take<double>(5 * M + NT0 + 1) : nullptr;
  double *x = v, *p = v + M, *p_old = v + 2 * M, *r = v + 3 * M, *Ap = v + 4 * M, *row = v + 5 * M;
  if (master) {
    rec_allocate(Y, 8 * M);
    // Row 0 holds the solution x, row 1 the search direction p, row 2 the previous direction.
    rec_allocate(X, 8 * 3 * M);
    rec_allocate(G, 8 * M);
    rec_allocate(S, 8 * NT);
    // c0: the reference part of the converged root, not normalised.
    rec_read(T, 8 * h * NT, row, 8 * NT0);
    // Must precede the first apply, which takes its reference coefficients from row h of T0.
    rec_write(T0, 8 * h * NT0, row, 8 * NT0);
  }
  const auto apply = [&](const char* Cn, const char* An, int64_t c_row, int64_t a_row, int32_t dir) {
    gci_apply_excitations(Cn, An, T0, Ko, nto_offset, classes, nclass, a, b, w, c_row, a_row, h, dir);
  };
  apply(T, G, h, 0, -1);
  double p_old_Ap_old = 0.0;
  if (master) {
    // With x starting at zero the first residual is E^T c itself.
    rec_read(G, 0, r, 8 * M);
    vec_fill(x, 0.0, M);
  }
  for (int32_t i = 0; i < 128; ++i) {
    if (master) {
      for (int64_t k = 0; k < M; ++k) p[k] = r[k];
      if (i > 0) {
        // At this point p is still the plain residual and Ap still belongs to the previous
        // direction; the coefficient makes the new p conjugate to p_old.
        const double beta = -vec_dot(p, Ap, M) / p_old_Ap_old;
        vec_axpy(p, p_old, beta, M);
      }
      rec_write(X, 8 * M, p, 8 * M);
    }
    apply(S, X, 0, 1, +1);
    // Reads the E p that the call before it left in S, so Y receives E^T E p.
    apply(S, Y, 0, 0, -1);
    int32_t end = 0;
    if (master) {
      rec_read(Y, 0, Ap, 8 * M);
      const double pAp = vec_dot(p, Ap, M);
      // pAp is the squared norm of E p. It is zero when p is zero or E maps it to zero; then the
      // step is 0 and the loop ends, which also keeps the division for beta away from zero.
      const double alpha = pAp > 0.0 ? vec_dot(p, r, M) / pAp : 0.0;
      vec_axpy(x, p, alpha, M);
      vec_axpy(r, Ap, -alpha, M);
      const double g = std::sqrt(vec_dot(r, r, M));
      std::printf(" iter=%3d: g=%10.8lf\n", i, g);
      std::fflush(stdout);
      // g measures the gradient E^T (c - E x), not the part of the root that stays unfitted; that
      // is printed as G at the end.
      end = pAp <= 0.0 || g <= 1e-6;
      for (int64_t k = 0; k < M; ++k) p_old[k] = p[k];
      p_old_Ap_old = pAp;
      rec_write(X, 0, x, 8 * M);
      rec_write(X, 16 * M, p_old, 8 * M);
    }
    // Only the master can decide, and every node must leave in the same iteration because the next
    // apply is collective.
    msg_transfer(&end, 1, 1, 0, 'b');
    if (end) break;
  }
  // S still holds E p from the last iteration and is replaced by E x here.
  apply(S, X, 0, 0, +1);
  if (master) {
    // Row l = row h - E x, in pieces.
    constexpr int64_t kPiece = int64_t{1} << 16;
    double* piece = mem_take<double>(2 * kPiece);
    double* fit = piece + kPiece;
    double g2 = 0.0;
    for (int64_t first = 0; first < NT; first += kPiece) {
      const int64_t len = NT - first < kPiece ? NT - first : kPiece;
      rec_read(T, 8 * (h * NT + first), piece, 8 * len);
      rec_read(S, 8 * first, fit, 8 * len);
      for (int64_t k = 0; k < len; ++k) {
        piece[k] -= fit[k];
        g2 += piece[k] * piece[k];
      }
      rec_write(T, 8 * (l * NT + first), piece, 8 * len);
    }
    mem_release(piece);
    std::printf(" G=%10.8lf\n", std::sqrt(g2));
    std::fflush(stdout);
    for (const char* name : {S, G, X, Y}) rec_free(name);
    mem_release(v);
  }
}

}  // namespace kelvane
