/*
 * Prints the configurations with large coefficients, each beside a picture of its orbital
 * occupation. The in-memory route walks complete rows, while the record routes rebuild the virtual
 * orbitals of each internal row through virtual_parts and read the coefficients one internal row
 * at a time. The running index x both labels a configuration and locates its coefficients, so rows
 * must be generated in the order of the CI vector.
 */
#include "correlation/gci/gci_listing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "correlation/ci/layout.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Indexed by alpha count plus twice the beta count: 0 empty, 1 alpha, 2 beta, 3 both.
const char kOccupation[] = ".+-*";

// The counts must stay within 0..3, so an orbital may occur at most once per spin.
void emit(char* out, const uint8_t* count, int32_t no, int32_t nf, int32_t nv) {
  char* p = out;
  for (int32_t k = 0; k < no; ++k) *p++ = kOccupation[count[k]];
  *p++ = '|';
  for (int32_t k = no; k < no + nf; ++k) *p++ = kOccupation[count[k]];
  *p++ = '|';
  for (int32_t k = no + nf; k < no + nf + nv; ++k) *p++ = kOccupation[count[k]];
  *p = 0;
}

void header(const double* E, int32_t m, int32_t nroots) {
  // m + 17 is the width that line() prints before its first coefficient: 14 characters through the
  // opening bar, m + 2 of picture and the closing bar. The number columns are 12 wide in both, so
  // energies stand above their coefficients.
  std::printf("\n%*s", m + 17, "");
  for (int32_t k = 0; k < nroots; ++k) std::printf(" %11.5lf", E[k]);
  std::printf("\n");
}

// One line when the largest coefficient reaches the threshold; the
// coefficients of configuration x of root k at c[k * stride].
void line(int32_t cls, int64_t x, const char* picture, const double* c, int64_t stride, int32_t nroots,
          double threshold) {
  double big = 0.0;
  // The maximum runs over all roots, so a configuration that matters in one root is shown with its
  // coefficients in every root.
  for (int32_t k = 0; k < nroots; ++k) big = std::fmax(big, std::fabs(c[k * stride]));
  // A value equal to the threshold is still printed, and a threshold of 0 lists everything.
  if (big < threshold) return;
  std::printf(" %2d: %7lld |%s|", cls, static_cast<long long>(x), picture);
  for (int32_t k = 0; k < nroots; ++k) std::printf("  %10.7lf", c[k * stride]);
  std::printf("\n");
}

// Calls f(part) for each virtual part of a row in CI order, writing the
// virtual orbitals first, first + 1, ... into the placeholders: `a` alpha
// slots ending at alpha_end, `b` beta slots ending at beta_end.
template <class F>
void virtual_parts(int32_t* alpha_end, int32_t a, int32_t* beta_end, int32_t b, int32_t first, int32_t nv, F&& f) {
  // part counts the calls and thus gives the position within the row's coefficients. The nesting
  // below matches each_virtual_part, which orders the stored diagonal; changing one alone would
  // attach pictures to the wrong values.
  int64_t part = 0;
  if (a + b == 0) {
    f(part);
  } else if (a == 1 && b == 1) {
    // Beta runs outside and alpha inside, so part = s * nv + t: for nv = 3, s = 1, t = 2 it is 5.
    for (int32_t s = 0; s < nv; ++s)
      for (int32_t t = 0; t < nv; ++t) {
        alpha_end[-1] = first + t;
        beta_end[-1] = first + s;
        f(part++);
      }
  } else if (a + b == 1) {
    int32_t* slot = a ? alpha_end - 1 : beta_end - 1;
    for (int32_t v = 0; v < nv; ++v) {
      *slot = first + v;
      f(part++);
    }
  } else {
    // This branch takes it that two particles of one spin remain. They are stored in ascending
    // order at part hi(hi-1)/2 + lo, so for nv = 3 the pairs (0,1), (0,2), (1,2) are parts 0, 1,
    // 2. With nv below 2 there is no call.
    int32_t* slot = a ? alpha_end - 2 : beta_end - 2;
    for (int32_t hi = 1; hi < nv; ++hi)
      for (int32_t lo = 0; lo < hi; ++lo) {
        slot[0] = first + lo;
        slot[1] = first + hi;
        f(part++);
      }
  }
}

}  // namespace

void gci_format_occupation(char* out, const int32_t* alpha, const int32_t* beta, int32_t n_alpha, int32_t n_beta,
                           int32_t no, int32_t nf, int32_t nv) {
  const int32_t m = no + nf + nv;
  uint8_t* count = mem_take<uint8_t>(m + 1);
  for (int32_t k = 0; k < m; ++k) count[k] = 0;
  for (int32_t k = 0; k < n_alpha; ++k) count[alpha[k]] += 1;
  // Adding 2 for beta keeps the sums distinct, so one byte per orbital tells all four occupations
  // apart.
  for (int32_t k = 0; k < n_beta; ++k) count[beta[k]] += 2;
  emit(out, count, no, nf, nv);
  mem_release(count);
}

void gci_format_spin_orbital_occupation(char* out, const int32_t* string, int32_t length, int32_t so, int32_t sf,
                                        int32_t sv) {
  // so, sf and sv count spin orbitals, two to each picture character.
  const int32_t m = (so + sf + sv) / 2;
  uint8_t* count = mem_take<uint8_t>(m + 1);
  for (int32_t k = 0; k < m; ++k) count[k] = 0;
  // Spin orbital 6 is orbital 3 with alpha spin and adds 1; 7 is the same orbital with beta spin
  // and adds 2.
  for (int32_t k = 0; k < length; ++k) count[string[k] / 2] += string[k] % 2 ? 2 : 1;
  emit(out, count, so / 2, sf / 2, sv / 2);
  mem_release(count);
}

void gci_print_leading_configurations_full(const double* T, const double* E, const int32_t* Kn,
                                           const int64_t* nt_offset, int32_t no, int32_t nf, int32_t na, int32_t nb,
                                           int32_t nv, int32_t nclass, int32_t nroots, double threshold) {
  const int32_t m = no + nf + nv, wa = no + na, wb = no + nb;
  const int64_t NT = nt_offset[nclass];
  header(E, m, nroots);
  char* picture = mem_take<char>(m + 3);
  for (int32_t i = 0; i < nclass; ++i)
    for (int64_t x = nt_offset[i]; x < nt_offset[i + 1]; ++x) {
      const int32_t* row = Kn + x * (wa + wb);
      gci_format_occupation(picture, row, row + wa, wa, wb, no, nf, nv);
      // Root k starts at T + k * NT, so a stride of NT steps through the roots at fixed x.
      line(i, x, picture, T + x, NT, nroots, threshold);
    }
  mem_release(picture);
  std::fflush(stdout);
}

namespace {

// The listings from records: energies, internal list, then for each row of
// each class the coefficients of its q virtual parts (q_of(i)), the parts
// generated in place by parts(row, i, f) and pictured by picture(out, row).
template <class Q, class Parts, class Picture>
void listing_from_records(const char* t_name, const char* e_name, const char* ko_name, const int64_t* nto_offset,
                          int32_t nclass, int32_t m, int32_t w, int64_t qmax, int64_t NT, int32_t nroots,
                          double threshold, Q&& q_of, Parts&& parts, Picture&& picture) {
  double* E = mem_take<double>(nroots);
  rec_read(e_name, 0, E, 8 * int64_t{nroots});
  header(E, m, nroots);
  mem_release(E);
  const int64_t nto = nto_offset[nclass];
  // The w entries after the list form the working row, whose placeholders are overwritten while
  // the list stays as read.
  int32_t* list = mem_take<int32_t>(nto * w + w + 1);
  int32_t* row = list + nto * w;
  if (nto > 0) rec_read(ko_name, 0, list, 4 * nto * w);
  double* c = mem_take<double>(nroots * qmax);
  char* text = mem_take<char>(m + 3);
  int64_t x = 0;
  for (int32_t i = 0; i < nclass; ++i) {
    const int64_t q = q_of(i);
    // Such a class has no configurations, for example two same-spin particles with one virtual
    // orbital, so x must not advance.
    if (q < 1) continue;
    for (int64_t r = nto_offset[i]; r < nto_offset[i + 1]; ++r) {
      // Offsets are in bytes, and root k begins k * NT values into the record. The q values of
      // each root are packed one root after another in c, hence the stride q passed to line().
      for (int32_t k = 0; k < nroots; ++k) rec_read(t_name, 8 * (x + k * NT), c + k * q, 8 * q);
      for (int32_t e = 0; e < w; ++e) row[e] = list[r * w + e];
      parts(row, i, [&](int64_t part) {
        picture(text, row);
        line(i, x + part, text, c + part, q, nroots, threshold);
      });
      x += q;
    }
  }
  mem_release(list);
  std::fflush(stdout);
}

}  // namespace

void gci_print_leading_configurations(const char* t_name, const char* e_name, const char* ko_name,
                                      const int64_t* nto_offset, const GciClass* classes, int32_t no, int32_t nf,
                                      int32_t na, int32_t nb, int32_t nv, int32_t nclass, int64_t NT, int32_t nroots,
                                      double threshold) {
  const int32_t wa = no + na, wb = no + nb, w = wa + wb;
  // nv * nv bounds the virtual parts of a row for up to two particles, whose counts are 1, nv, nv
  // * nv or nv(nv-1)/2. The maximum with 1 covers nv = 0, where the row without particles still
  // has one part.
  listing_from_records(
      t_name, e_name, ko_name, nto_offset, nclass, no + nf + nv, w, std::max<int64_t>(1, int64_t{nv} * nv), NT,
      nroots, threshold,
      [&](int32_t i) { return dci_binomial(nv, classes[i].particles_alpha) * dci_binomial(nv, classes[i].particles_beta); },
      [&](int32_t* row, int32_t i, auto&& f) {
        // Alpha placeholders are the last of the first wa entries, beta ones the last of the whole
        // row.
        virtual_parts(row + wa, classes[i].particles_alpha, row + w, classes[i].particles_beta, no + nf, nv, f);
      },
      [&](char* out, const int32_t* row) { gci_format_occupation(out, row, row + wa, wa, wb, no, nf, nv); });
}

void gci_print_leading_configurations_spin_orbital(const char* t_name, const char* e_name, const char* ko_name,
                                                   const int64_t* nto_offset, const GciSpinClass* classes,
                                                   int32_t nclass, int32_t so, int32_t sf, int32_t sv, int32_t ne,
                                                   int64_t NT, int32_t nroots, double threshold) {
  const int32_t w = so + ne;
  // A string has no separate beta section, so its particles are all passed as alpha slots ending
  // at row + w, with a beta count of 0.
  listing_from_records(
      t_name, e_name, ko_name, nto_offset, nclass, (so + sf + sv) / 2, w, std::max<int64_t>(1, int64_t{sv} * sv), NT,
      nroots, threshold, [&](int32_t i) { return dci_binomial(sv, classes[i].particles); },
      [&](int32_t* row, int32_t i, auto&& f) { virtual_parts(row + w, classes[i].particles, row + w, 0, so + sf, sv, f); },
      [&](char* out, const int32_t* row) { gci_format_spin_orbital_occupation(out, row, w, so, sf, sv); });
}

}  // namespace kelvane
