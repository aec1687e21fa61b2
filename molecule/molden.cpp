// Molden output and orbital energies.
#include "molecule/molden.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "molecule/basis_record.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Shell letters of l = 0 .. 7; larger l cannot occur in a Molden block.
char shell_letter(int32_t l) {
  // The index is l itself, so l = 2 gives 'd'; the range test keeps a larger or negative l from
  // reading outside the string and prints '?' instead.
  static const char kLetters[] = "spdfghij";
  return l >= 0 && l < 8 ? kLetters[l] : '?';
}

void print_atoms(const Molecule* mol) {
  std::printf("mos>[Atoms] AU\n");
  for (int32_t i = 0; i < mol->natom; ++i) {
    const double* r = mol->xyz + 3 * i;
    std::printf("mos> %2s %3d %3d %13.8lf %13.8lf %13.8lf\n",
                mol_element_symbol(mol->atomic_number[i]), i + 1, mol->atomic_number[i], r[0],
                r[1], r[2]);
  }
}

// Contracted shells with the coefficients of unnormalised primitives: only
// the primitives the shell uses (non-zero coefficient) are listed.
void print_basis(const Basis* basis) {
  // [5D] announces spherical functions, which fits the 2l+1 components per shell that
  // rotate_p_shells steps over.
  std::printf("mos>[5D]\n");
  std::printf("mos>[GTO]\n");
  for (int32_t a = 0; a < basis->natom; ++a) {
    const AtomBasis* block = basis->blocks[a];
    std::printf("mos> %3d\n", a + 1);
    for (int32_t s = 0; s < block->nshell; ++s) {
      const int32_t l = block->shell_l[s];
      // The shell header carries the primitive count ahead of the primitives, hence a separate
      // counting pass. Its non-zero test must stay the same as in the print loop, or the header
      // and the lines below it disagree.
      int32_t used = 0;
      for (int32_t p = 0; p < block->nprim; ++p)
        if (block->coef1[p * block->nshell + s] != 0) ++used;
      std::printf("mos> %c %2d\n", shell_letter(l), used);
      for (int32_t p = 0; p < block->nprim; ++p) {
        const double c = block->coef1[p * block->nshell + s];
        if (c == 0) continue;
        const double alpha = block->exponents[p];
        // The factor is the radial norm of the primitive r^l exp(-alpha r^2): squaring doubles
        // alpha and gives r^(2l), and the volume element adds r^2, so a p shell uses power 4.
        // Multiplying by it turns c into a coefficient over normalised primitives, as Molden
        // expects.
        std::printf("mos> %14.8e %15.8e\n", alpha,
                    c * std::sqrt(bas_gaussian_radial_integral(2 * l + 2, 2 * alpha)));
      }
    }
    std::printf("mos>\n");
  }
}

// Molden orders p functions x, y, z; the basis stores them z, x, y.
void rotate_p_shells(double* c, const Basis* basis) {
  // Running index of the shell's first function; it has to advance over every shell, not just p,
  // in the order of the orbital coefficients.
  int32_t f = 0;
  for (int32_t a = 0; a < basis->natom; ++a) {
    const AtomBasis* block = basis->blocks[a];
    for (int32_t s = 0; s < block->nshell; ++s) {
      const int32_t l = block->shell_l[s];
      if (l == 1) {
        // Stored (z, x, y) = (7, 8, 9) becomes (8, 9, 7). The change is in place, so a second call
        // on the same vector would scramble it.
        const double first = c[f];
        c[f] = c[f + 1];
        c[f + 1] = c[f + 2];
        c[f + 2] = first;
      }
      f += 2 * l + 1;
    }
  }
}

}  // namespace

void out_write_molden(const char* molecule, const char* basis_name, const char* orbitals1,
                      const char* orbitals2, const char* values1, const char* values2, int32_t na,
                      int32_t nb, int32_t single_set, int32_t count_flag, int32_t value_mode) {
  if (!run_state.master) return;
  // No broadcast here or for the basis: the other nodes have already returned and would not take
  // part.
  Molecule* mol = mol_read(0, molecule);
  Basis* basis = bas_read(0, basis_name, mol);
  const int32_t nbf = basis->nfunc;
  const int32_t sets = single_set != 0 ? 1 : 2;
  const int32_t count[2] = {count_flag != 0 ? na : nbf, count_flag != 0 ? nb : nbf};
  // Room for the larger of the two sets, so that a second set with more
  // orbitals than the first cannot overrun the block.
  const int64_t largest = std::max<int64_t>(std::max(count[0], sets == 2 ? count[1] : 0), 1);
  // One block holds nbf coefficients plus one value per orbital: with nbf = 10 and 10 orbitals it
  // is 110 doubles, and the values start at 100. Both sets reuse it, since the first is printed
  // before the second is read.
  double* coefficients = mem_take<double>((static_cast<int64_t>(nbf) + 1) * largest);
  double* values = coefficients + static_cast<int64_t>(nbf) * largest;

  std::printf("mos>[Molden Format]\n");
  print_atoms(mol);
  print_basis(basis);
  std::printf("mos>[MO]\n");
  const char* orbital_records[2] = {orbitals1, orbitals2};
  const char* value_records[2] = {values1, values2};
  const char* spin[2] = {"Alpha", "Beta"};
  for (int32_t set = 0; set < sets; ++set) {
    // A negative count becomes zero, so that set prints no orbitals.
    const int32_t n = std::max(count[set], 0);
    rec_read(orbital_records[set], 0, coefficients, static_cast<int64_t>(sizeof(double)) * n * nbf);
    rec_read(value_records[set], 0, values, static_cast<int64_t>(sizeof(double)) * n);
    const int32_t occupied = set == 0 ? na : nb;
    for (int32_t j = 0; j < n; ++j) {
      double occupation;
      // In a single set the two spins add up: na = 5, nb = 4 gives 2 for the first four orbitals,
      // 1 for the fifth and 0 beyond.
      if (value_mode == 0) occupation = values[j];
      else if (sets == 1) occupation = (j < na ? 1 : 0) + (j < nb ? 1 : 0);
      else occupation = j < occupied ? 1 : 0;
      std::printf("mos>Sym=C1\n");
      std::printf("mos>Ene=%14.7lf\n", value_mode > 0 ? values[j] : 0.0);
      std::printf("mos>Spin=%s\n", spin[set]);
      std::printf("mos>Occup=%10.8lf\n", occupation);
      double* c = coefficients + static_cast<int64_t>(j) * nbf;
      rotate_p_shells(c, basis);
      for (int32_t k = 0; k < nbf; ++k) std::printf("mos>%4d %12.8lf\n", k + 1, c[k]);
    }
  }
  mem_release(mol);
}

// Nothing is sorted here: the energies must come with the occupied orbitals first and ascending
// for the rows to lie next to the gap.
void out_print_orbital_energies(const double* energies, int32_t n, int32_t occupied,
                                int32_t occupied_shown, int32_t virtual_shown, const char* label) {
  std::printf("\n One-Electron Energies %s", label);
  std::printf("\n occupied:");
  // Clamping keeps the start index at 1 or above; occupied = 10 with 4 shown prints orbitals 7 to
  // 10.
  const int32_t k = std::min(occupied_shown, occupied);
  for (int32_t i = occupied - k + 1, t = 0; i <= occupied; ++i, ++t)
    std::printf("%c%4d%13.6lf", t % 4 == 0 ? '\n' : ' ', i, energies[i - 1]);
  std::printf("\n virtual:");
  // With n = 12 and occupied = 10, a request for 5 prints only 11 and 12; without virtual orbitals
  // the loop is skipped.
  const int32_t v = std::min(virtual_shown, n - occupied);
  for (int32_t i = occupied + 1, t = 0; i <= occupied + v; ++i, ++t)
    std::printf("%c%4d%13.6lf", t % 4 == 0 ? '\n' : ' ', i, energies[i - 1]);
  std::printf("\n");
}

}  // namespace kelvane
