// The full-CAS sigma vector of the default arithmetic, by string
// replacements (the scheme of Olsen and of Knowles and Handy):
//
//   same-spin terms:  sigma(Ia, Ib) += sum_Ja F_a(Ia, Ja) x(Ja, Ib), and the
//                     same with the beta strings, F the one-spin operator of
//                     the single and pair replacements of one string, 32
//                     columns of all source rows at a time;
//   opposite spins:   for every alpha replacement E_{r p}: the coefficients
//                     of its source strings, gathered 16 at a time for every
//                     beta string, are combined along the beta replacements
//                     with (r p | s q) and scattered onto the target strings.
//
// For a vector symmetric under the exchange of the alpha and beta strings
// (Na = Nb: the states of even total spin) H x is symmetric too: the beta
// same-spin terms and, of the opposite-spin terms, those whose beta
// replacement comes before the alpha one in a fixed order (the equal ones
// with half their integral) are formed, and their sum u gives
// H x = u + (u with the spins exchanged): half the work.
//
// Every element of y receives its terms in one fixed order whatever the
// vector width: the plain form (std::fma), the AVX2 form and the AVX-512
// form give the same bits. Coefficients |x_I| <= 1e-15 (and NaNs) count as
// zero, as in the reference kernel. Serial: the caller shares the work
// between the nodes (share `node` of `nodes`) and sums the results.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

enum class CasSigmaForm { kPlain, kAvx2, kAvx512 };

// The widest form the processor and the kernel setting allow.
CasSigmaForm dci_cas_sigma_strings_form();

// y += (share of) H x with h packed (No(No+1)/2) and v the 8-fold packed
// integrals; the alpha string rank runs fastest in x and y. With
// `exchange_symmetric` and Na = Nb, x stands for its part symmetric under
// the exchange of the spins, (x + x exchanged) / 2, and the exchange
// symmetry halves the work; y then receives a symmetric H x.
void dci_cas_sigma_strings(double* y, const double* x, const double* h, const double* v, int32_t na, int32_t nb,
                           int32_t no, CasSigmaForm form, int32_t node = 0, int32_t nodes = 1,
                           bool exchange_symmetric = false);

// The (share of the) density sums of the string scheme added onto d1 (l
// doubles) and d2 (o doubles): every packed element the sum over its
// replacements I -> J of sign c2_J c1_I, not yet divided by the number of
// index orderings it stands for (dci_cas_density's conventions after that
// division). With `exchange_symmetric` and Na = Nb both vectors stand for
// their symmetric parts and the exchange symmetry halves the work.
void dci_cas_density_strings(const double* c1, const double* c2, double* d1, double* d2, int32_t na, int32_t nb,
                             int32_t no, CasSigmaForm form, int32_t node = 0, int32_t nodes = 1,
                             bool exchange_symmetric = false);

// ---------------------------------------------------------------- symmetry
//
// The determinants of one irreducible representation of an abelian point
// group: each active orbital carries its irrep (bits of its characters
// under the group's generators), a string the exclusive or of its
// orbitals' irreps and a determinant that of its two strings. A vector of
// the target irrep holds block r (alpha strings of irrep r, beta strings of
// irrep r ^ target) from offset[r], the beta string slowest, the strings of
// one irrep in rank order.
struct CasSymmetrySpace {
  int32_t na = 0, nb = 0, no = 0, target = 0;
  int64_t ca = 0, cb = 0, size = 0;
  std::vector<int32_t> orbital_irrep;
  std::vector<int32_t> alpha_irrep, beta_irrep;  // per string rank
  std::vector<int32_t> alpha_local, beta_local;  // a rank's place among the strings of its irrep
  std::vector<int32_t> alpha_of[8], beta_of[8];  // the ranks of each irrep, ascending
  int64_t offset[9] = {};
  int64_t alpha_count(int32_t r) const { return static_cast<int64_t>(alpha_of[r].size()); }
  int64_t beta_count(int32_t r) const { return static_cast<int64_t>(beta_of[r].size()); }
};

CasSymmetrySpace dci_cas_symmetry_space(int32_t na, int32_t nb, int32_t no, const int32_t* orbital_irreps,
                                        int32_t target);
// The determinants of the space out of a full-CAS vector, and back (the
// other determinants of `full` set to zero).
void dci_cas_symmetry_pack(const CasSymmetrySpace& s, const double* full, double* compact);
void dci_cas_symmetry_unpack(const CasSymmetrySpace& s, const double* compact, double* full);

// y += (share of) H x within the space: the terms of the string scheme
// whose integrals do not vanish by symmetry, the same in every form. With
// `exchange_symmetric` and Na = Nb, as dci_cas_sigma_strings (x taken for
// its part symmetric under the exchange of the spins, half the work).
void dci_cas_sigma_strings_symmetry(const CasSymmetrySpace& s, double* y, const double* x, const double* h,
                                    const double* v, CasSigmaForm form, int32_t node = 0, int32_t nodes = 1,
                                    bool exchange_symmetric = false);
// The density sums of dci_cas_density_strings for two vectors of the space.
void dci_cas_density_strings_symmetry(const CasSymmetrySpace& s, const double* c1, const double* c2, double* d1,
                                      double* d2, CasSigmaForm form, int32_t node = 0, int32_t nodes = 1);

}  // namespace kelvane
