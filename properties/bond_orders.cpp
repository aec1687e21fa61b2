// Overlap populations and bond orders.
#include "properties/bond_orders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// M = P S of the first `count` orbitals of `orbitals` (row-major, M[a][b] =
// sum_i C_ai (S C)_bi). The master reads the overlap into M first; SC is
// scratch of N x count doubles. Collective.
void population_matrix(double* M, double* C, double* SC, const char* overlap, const char* orbitals, int32_t count,
                       int32_t N) {
  // The overlap arrives as a packed triangle in the front of M, which must have room for the full
  // N x N result.
  const int64_t np = static_cast<int64_t>(N) * (N + 1) / 2;
  if (run_state.master) {
    rec_read(overlap, 0, M, 8 * np);
    if (count > 0) rec_read(orbitals, 0, C, 8 * static_cast<int64_t>(count) * N);
  }
  // With no orbitals of this spin both products are skipped, and M is cleared because it still
  // holds the overlap.
  if (count == 0) {
    if (run_state.master) vec_fill(M, 0.0, static_cast<int64_t>(N) * N);
    return;
  }
  // First S C from the packed overlap, then C times that result written over M. The overlap is
  // lost in the second step, so every call reads it again.
  la_matrix_multiply(M, C, SC, N, N, count, 0, 1, 1, 1.0, 0.0);
  la_matrix_multiply(C, SC, M, N, count, N, 1, -1, -1, 1.0, 0.0);
}

}  // namespace

// Adds one spin's contribution, so the caller presets charges, spins and B and calls once per
// spin. For two equal functions on two atoms sharing one doubly occupied bonding orbital, every
// element of M is 0.5; each spin adds 2 x 0.5 x 0.5 = 0.5 and the bond order becomes 1.
void prop_accumulate_bond_orders(const double* M, double* B, double* charges, double* spins, const int32_t* offsets,
                                 int32_t N, int32_t sign, int32_t natoms) {
  const double s = sign >= 0 ? 1.0 : -1.0;
  for (int32_t A = 0; A < natoms; ++A) {
    double population = 0.0;
    for (int32_t a = offsets[A]; a < offsets[A + 1]; ++a) population += M[static_cast<int64_t>(a) * N + a];
    charges[A] -= population;
    spins[A] += s * population;
    // Only pairs with Bt < A are filled; the diagonal slots of the packed triangle keep their
    // preset value.
    for (int32_t Bt = 0; Bt < A; ++Bt) {
      double sum = 0.0;
      for (int32_t a = offsets[A]; a < offsets[A + 1]; ++a) {
        const double* row = M + static_cast<int64_t>(a) * N;
        // M is not symmetric in general, so the element (b, a) is read from its own row and not
        // replaced by (a, b).
        for (int32_t b = offsets[Bt]; b < offsets[Bt + 1]; ++b) sum += row[b] * M[static_cast<int64_t>(b) * N + a];
      }
      B[static_cast<int64_t>(A) * (A + 1) / 2 + Bt] += 2.0 * sum;
    }
  }
}

void prop_print_bond_orders(const double* B, const double* charges, const double* spins, const int32_t* atomic_number,
                            double threshold, int32_t natoms) {
  int32_t counts[128] = {};
  char* labels = static_cast<char*>(std::calloc(static_cast<size_t>(natoms) * 16 + 16, 1));
  for (int32_t A = 0; A < natoms; ++A) {
    // Clamping keeps the element index inside counts, and the absolute value admits negative
    // atomic numbers.
    const int32_t z = std::min(std::abs(atomic_number[A]), 127);
    // Atoms are numbered per element in input order, so O, H, H become O1, H1, H2. The modulo
    // bounds the digits to fit the 16-byte slot.
    std::snprintf(labels + 16 * A, 16, "%s%d", mol_element_symbol(z), ++counts[z] % 100000);
  }
  std::printf("\n Overlap populations:\n  atom    charge   spin p.\n");
  for (int32_t A = 0; A < natoms; ++A) std::printf(" %-5s   %7.4lf %9.5lf\n", labels + 16 * A, charges[A], spins[A]);
  std::printf("\n   Bond orders:");
  for (int32_t A = 0; A < natoms; ++A) {
    std::printf("\n  %-5s |", labels + 16 * A);
    int32_t printed = 0;
    for (int32_t Bt = 0; Bt < natoms; ++Bt) {
      if (Bt == A) continue;
      // The row of the larger index holds the pair, so each bond is found from both of its atoms
      // and printed twice.
      const double value =
          Bt < A ? B[static_cast<int64_t>(A) * (A + 1) / 2 + Bt] : B[static_cast<int64_t>(Bt) * (Bt + 1) / 2 + A];
      // Written as a negated comparison so that a NaN is skipped too.
      if (!(std::fabs(value) > threshold)) continue;
      // The line breaks before the fifth, ninth and later entries, counting printed bonds and not
      // atoms.
      const char* separator = (printed > 0 && printed % 4 == 0) ? "\n        |  " : "  ";
      std::printf("%s%-5s: %5.2lf", separator, labels + 16 * Bt, value);
      ++printed;
    }
  }
  std::printf("\n");
  std::free(labels);
}

void prop_bond_orders(const char* molecule, const char* basis, const char* overlap, const char* alpha, const char* beta,
                      int32_t na, int32_t nb) {
  tim_section("bond order", '0');
  tim_section("bond order", '-');
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int32_t N = bas->nfunc, natoms = mol->natom;
  // The scratch for C and S C is shared by both spins, so it is sized for the larger orbital
  // count.
  const int32_t nmax = na > nb ? na : nb;
  const int64_t n2 = static_cast<int64_t>(N) * N;
  const int64_t ntri = static_cast<int64_t>(natoms) * (natoms + 1) / 2;
  double *M = nullptr, *C = nullptr, *SC = nullptr, *B = nullptr, *q = nullptr, *s = nullptr;
  if (run_state.master) {
    // One block carries all six arrays, carved up in the order M, C, SC, B, q, s; a change to one
    // length must be made here and in the pointers below. On other nodes the pointers stay null.
    M = mem_take<double>(n2 + 2 * static_cast<int64_t>(nmax) * N + ntri + 2 * static_cast<int64_t>(natoms) + 1);
    C = M + n2;
    SC = C + static_cast<int64_t>(nmax) * N;
    B = SC + static_cast<int64_t>(nmax) * N;
    q = B + ntri;
    s = q + natoms;
    // Charges start at the nuclear values, from which each spin pass subtracts its electrons.
    vec_copy(q, mol->charge, natoms);
    vec_fill(s, 0.0, natoms);
    vec_fill(B, 0.0, ntri);
  }
  population_matrix(M, C, SC, overlap, alpha, na, N);
  // Must finish before the beta call, which reuses M.
  if (run_state.master) prop_accumulate_bond_orders(M, B, q, s, bas->atom_function_offset, N, 1, natoms);
  population_matrix(M, C, SC, overlap, beta, nb, N);
  if (run_state.master) {
    prop_accumulate_bond_orders(M, B, q, s, bas->atom_function_offset, N, -1, natoms);
    prop_print_bond_orders(B, q, s, mol->atomic_number, 0.05, natoms);
    // Frees the whole block, including C, SC, B, q and s.
    mem_release(M);
  }
  mem_release(bas);
  mem_release(mol);
  tim_section("bond order", '+');
  tim_section("bond order", 'r');
}

}  // namespace kelvane
