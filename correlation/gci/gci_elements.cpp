/*
 * Turns pairs of occupation strings into Hamiltonian matrix elements. A comparison yields the
 * replaced orbitals and a phase, and the number of replacements then selects the double, single or
 * diagonal formula, which read the packed integrals through the header's inline helpers. The
 * two-string form compares alpha and beta separately and multiplies their phases; the spin-orbital
 * form runs the same formulas on one string with an empty second spin. Nothing is kept between
 * calls. Compared strings must be ascending and of equal length, or the pairing of orbitals and
 * the phase lose their meaning.
 */
#include "correlation/gci/gci_elements.h"

#include <utility>

namespace kelvane {

// Example: for A = {0, 1} and B = {1, 2}, pass 1 records orbital 0 with no common orbital before
// it and pass 2 finds orbital 2 with one before it; the difference 1 is odd, so the sign is -1.
void gci_compare_strings(const int32_t* A, const int32_t* B, int32_t* only_a, int32_t* only_b, int32_t* count_out,
                         int32_t* sign_out, int32_t n) {
  int32_t count = 0, sign = 1;
  // Pass 1: orbitals of A that B lacks, each with the number of common
  // orbitals before it in A (kept in only_b for pass 2).
  int32_t j = 0, common = 0;
  for (int32_t i = 0; i < n; ++i) {
    while (j < n && B[j] < A[i]) ++j;
    if (j < n && B[j] == A[i]) {
      ++common;
    } else {
      only_a[count] = A[i];
      only_b[count] = common;
      ++count;
    }
  }
  // Pass 2: orbitals of B that A lacks; the phase follows the parity of the
  // difference of the common orbitals standing before each partner.
  int32_t k = 0, i = 0;
  common = 0;
  for (int32_t jj = 0; jj < n; ++jj) {
    while (i < n && A[i] < B[jj]) ++i;
    if (i < n && A[i] == B[jj]) {
      ++common;
    } else {
      // Entry k still holds the count from pass 1 and is overwritten just below, so the parity
      // test must come first.
      if ((only_b[k] - common) & 1) sign = -sign;
      only_b[k] = B[jj];
      ++k;
    }
  }
  *count_out = k;
  *sign_out = sign;
}

int32_t gci_find_excitation(const int32_t* A, const int32_t* B, int32_t* only_a, int32_t* only_b, int32_t* sign_out,
                            int32_t n) {
  // A place in a string counts the common and the differing entries before it. With equally many
  // differences on both sides the differing parts cancel, so the parity of positions gives the
  // same phase as gci_compare_strings.
  int32_t na = 0, nb = 0, i = 0, j = 0, positions = 0;
  while (i < n && j < n) {
    if (A[i] == B[j]) {
      ++i;
      ++j;
    } else if (A[i] < B[j]) {
      // Tested before the store, since the callers here pass arrays of two entries.
      if (na == 2) return 3;
      only_a[na++] = i;
      positions += i++;
    } else {
      if (nb == 2) return 3;
      only_b[nb++] = j;
      positions += j++;
    }
  }
  for (; i < n; ++i) {
    if (na == 2) return 3;
    only_a[na++] = i;
    positions += i;
  }
  for (; j < n; ++j) {
    if (nb == 2) return 3;
    only_b[nb++] = j;
    positions += j;
  }
  // Until here the lists hold places, which the phase needed; now they become orbitals.
  for (int32_t k = 0; k < na; ++k) only_a[k] = A[only_a[k]];
  for (int32_t k = 0; k < nb; ++k) only_b[k] = B[only_b[k]];
  *sign_out = (positions & 1) ? -1 : 1;
  return na;
}

double gci_diagonal_element(const double* h, const double* R, const int32_t* alpha, const int32_t* beta, int32_t wa,
                            int32_t wb) {
  double e = 0.0;
  for (const auto& [s, w] : {std::pair{alpha, wa}, std::pair{beta, wb}})
    for (int32_t x = 0; x < w; ++x) {
      const int32_t k = s[x];
      e += h[gci_pair(k, k)];
      // y < x takes each pair of the same spin once; the alpha-beta pairs below carry no exchange.
      for (int32_t y = 0; y < x; ++y) e += gci_same_spin_double_element(R, k, k, s[y], s[y]);
    }
  for (int32_t x = 0; x < wa; ++x)
    for (int32_t y = 0; y < wb; ++y) e += gci_coulomb_integral(R, alpha[x], alpha[x], beta[y], beta[y]);
  return e;
}

double gci_single_element(const double* h, const double* R, const int32_t* same, const int32_t* other, int32_t p,
                          int32_t q, int32_t nsame, int32_t nother) {
  double e = h[gci_pair(p, q)];
  // `same` may be the string before or after the replacement: for same[x] equal to p or q the
  // Coulomb and exchange parts are the same integral and cancel.
  for (int32_t x = 0; x < nsame; ++x) e += gci_same_spin_double_element(R, p, q, same[x], same[x]);
  for (int32_t x = 0; x < nother; ++x) e += gci_coulomb_integral(R, p, q, other[x], other[x]);
  return e;
}

double gci_determinant_element_counted(const double* h, const double* R, const int32_t* column, const int32_t* row,
                                       int32_t wa, int32_t wb, int32_t* differences) {
  int32_t a[2], b[2], a2[2], b2[2], da = 0, db = 0, sa = 1, sb = 1;
  da = gci_find_excitation(column, row, a, b, &sa, wa);
  *differences = 3;
  if (da > 2) return 0.0;
  db = gci_find_excitation(column + wa, row + wa, a2, b2, &sb, wb);
  if (db > 2 || da + db > 2) return 0.0;
  *differences = da + db;
  const double s = sa * sb;
  // The total is at most two here, so da == 2 implies equal beta strings and needs no further
  // test; the same holds for db == 2.
  if (da == 2) return s * gci_same_spin_double_element(R, a[0], b[0], a[1], b[1]);
  if (db == 2) return s * gci_same_spin_double_element(R, a2[0], b2[0], a2[1], b2[1]);
  if (da == 1 && db == 1) return s * gci_coulomb_integral(R, a[0], b[0], a2[0], b2[0]);
  if (da == 1) return s * gci_single_element(h, R, row, row + wa, a[0], b[0], wa, wb);
  if (db == 1) return s * gci_single_element(h, R, row + wa, row, a2[0], b2[0], wb, wa);
  return gci_diagonal_element(h, R, row, row + wa, wa, wb);
}

double gci_determinant_element(const double* h, const double* R, const int32_t* column, const int32_t* row, int32_t wa,
                               int32_t wb) {
  int32_t differences = 0;
  return gci_determinant_element_counted(h, R, column, row, wa, wb, &differences);
}

double gci_spin_orbital_element(const double* h, const double* R, const int32_t* column, const int32_t* row,
                                int32_t n) {
  int32_t a[2], b[2], sign = 1;
  const int32_t d = gci_find_excitation(column, row, a, b, &sign, n);
  if (d == 2) return sign * gci_same_spin_double_element(R, a[0], b[0], a[1], b[1]);
  // The null second string is never read because its length is 0. Spin selection comes entirely
  // from zeros in the spin-orbital integrals.
  if (d == 1) return sign * gci_single_element(h, R, row, nullptr, a[0], b[0], n, 0);
  if (d == 0) return gci_diagonal_element(h, R, row, nullptr, n, 0);
  return 0.0;
}

void gci_determinant_fock_matrices(double* fa, double* fb, const double* h, const double* R, const int32_t* alpha,
                                   const int32_t* beta, int32_t wa, int32_t wb, int32_t m) {
  for (int32_t p = 0; p < m; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      double ja = 0.0, ka = 0.0, jb = 0.0, kb = 0.0;
      for (int32_t x = 0; x < wa; ++x) {
        ja += gci_coulomb_integral(R, p, q, alpha[x], alpha[x]);
        ka += gci_coulomb_integral(R, p, alpha[x], alpha[x], q);
      }
      for (int32_t x = 0; x < wb; ++x) {
        jb += gci_coulomb_integral(R, p, q, beta[x], beta[x]);
        kb += gci_coulomb_integral(R, p, beta[x], beta[x], q);
      }
      // Only q <= p is visited, which fills each packed entry once. Exchange comes from the
      // matrix's own spin, Coulomb from both.
      fa[gci_pair(p, q)] = h[gci_pair(p, q)] + ja - ka + jb;
      fb[gci_pair(p, q)] = h[gci_pair(p, q)] + jb - kb + ja;
    }
}

}  // namespace kelvane
