// Building the Molecule image from the parsed group: cells, connections,
// electron counts, orientation, symmetry and the report.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "molecule/symmetry.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Electron counts of E electrons at multiplicity m; false when they do not
// add up or would be negative.
bool split_electrons(int32_t E, int32_t m, int32_t* alpha, int32_t* beta) {
  *beta = (E - m + 1) / 2;
  *alpha = m + *beta - 1;
  return *alpha + *beta == E && m >= 1 && *beta >= 0 && *alpha >= 0;
}

// The line after a stop on charge and multiplicity: what `electrons` (the
// nuclear charges less `charge`) and `multiplicity` would need, and what
// fits; `who` begins the line ("" for the molecule, "fragment 2: ").
void explain_electrons(int32_t electrons, int32_t charge, int32_t multiplicity, const std::string& who) {
  if (electrons < 0) {
    std::printf(" %scharge=%d takes away more electrons than the nuclei have: the charge can be at most %d\n",
                who.c_str(), charge, charge + electrons);
  } else if (multiplicity > electrons + 1) {
    std::printf(" %smultiplicity=%d needs at least %d electrons, and charge=%d leaves %d: the highest multiplicity "
                "of %d electron%s is %d\n",
                who.c_str(), multiplicity, multiplicity - 1, charge, electrons, electrons, electrons == 1 ? "" : "s",
                electrons + 1);
  } else {
    // The count and the multiplicity are of the same parity (the
    // multiplicity less 1 is the number of unpaired electrons): the
    // multiplicities next to the one given fit.
    const bool odd = electrons % 2 != 0;
    std::string fits = std::to_string(multiplicity + 1);
    if (multiplicity > 1) fits = std::to_string(multiplicity - 1) + " or " + fits;
    std::printf(" %scharge=%d leaves %d electron%s, %s number, and multiplicity=%d needs %s one: give "
                "multiplicity=%s (or charge=%d or %d)\n",
                who.c_str(), charge, electrons, electrons == 1 ? "" : "s", odd ? "an odd" : "an even", multiplicity,
                odd ? "an even" : "an odd", fits.c_str(), charge - 1, charge + 1);
  }
}

// Nuclei closer than this (bohr) make the nuclear repulsion and the basis
// meaningless: such a structure is a typing error.
constexpr double kClosestNuclei = 0.1;

// Stops when two atoms with a nucleus (or ghost basis) lie closer than
// kClosestNuclei, naming them. Atoms are swept in order of x so that large
// structures cost little.
void check_nuclear_distances(const Molecule* mol) {
  const int32_t N = mol->natom;
  int32_t* order = mem_take<int32_t>(N + 1);
  int32_t m = 0;
  for (int32_t i = 0; i < N; ++i)
    if (mol->atomic_number[i] != 0) order[m++] = i;
  const double* x = mol->xyz;
  std::sort(order, order + m, [x](int32_t a, int32_t b) { return x[3 * a] < x[3 * b] || (x[3 * a] == x[3 * b] && a < b); });
  for (int32_t p = 0; p < m; ++p)
    for (int32_t q = p + 1; q < m && x[3 * order[q]] - x[3 * order[p]] < kClosestNuclei; ++q) {
      const int32_t i = std::min(order[p], order[q]), j = std::max(order[p], order[q]);
      const double dx = x[3 * i] - x[3 * j], dy = x[3 * i + 1] - x[3 * j + 1], dz = x[3 * i + 2] - x[3 * j + 2];
      const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (r < kClosestNuclei) {
        std::printf("\n atoms %d (%s) and %d (%s) are %.6f bohr apart: nuclei closer than %g bohr are"
                    " refused\n", i + 1, mol_element_symbol(std::abs(mol->atomic_number[i])), j + 1,
                    mol_element_symbol(std::abs(mol->atomic_number[j])), r, kClosestNuclei);
        run_fatal_stop();
      }
    }
  mem_release(order);
}

void find_symmetry(Molecule* mol, const MoleculeGroupHead& head, int32_t print) {
  const int32_t N = mol->natom;
  double t = head.tolerance > 0 ? head.tolerance : 0.01;
  int32_t* unique = mem_take<int32_t>(N);
  double* saved = mem_take<double>(3 * N);
  std::memcpy(saved, mol->xyz, 24 * static_cast<size_t>(N));
  char symbol[16];
  int32_t operations = 0;
  int32_t count = mol_find_symmetry(mol->xyz, mol->atomic_number, unique, symbol, &operations,
                                    t, N);
  if (count < 0) {
    // No consistent group: keep the structure as it was given.
    std::memcpy(mol->xyz, saved, 24 * static_cast<size_t>(N));
    if (print) std::printf(" symmetry: none found within %g\n", t);
  } else if (print) {
    std::printf(" symmetry: %s (%d)\n", symbol, operations);
    std::printf(" unique atoms: %d\n", count);
    if (head.symmetry > 1) {
      int32_t highest = -1;
      for (int32_t i = 0; i < N; ++i)
        if (unique[i] > highest) {
          highest = unique[i];
          std::printf(" %3d %12.8lf %12.8lf %12.8lf\n", mol->atomic_number[i], mol->xyz[3 * i],
                      mol->xyz[3 * i + 1], mol->xyz[3 * i + 2]);
        }
    }
  }
  mem_release(unique);
  if (print && count >= 0) mol_write_input_group(stdout, mol, "<", 1);
}

Molecule* build(std::FILE* file, const char* group, int32_t occurrence, int32_t print) {
  MoleculeInputAtom* entries = nullptr;
  MoleculeGroupHead head;
  const int32_t c = mol_parse_group(file, group, &entries, &head, occurrence);
  if (c < 0) run_fatal_stop();
  if (c == 0) return nullptr;

  // The cells are counted inside their bounding box; a box beyond the
  // structure's atom limit is refused before that loop could run for ever.
  const int64_t box = (2 * int64_t{head.replicate[0]} + 1) * (2 * int64_t{head.replicate[1]} + 1) *
                      (2 * int64_t{head.replicate[2]} + 1);
  if (box > (INT32_MAX - 392) / 468) {
    std::printf("\n periodic: the replication counts %d %d %d give too many cells\n", head.replicate[0],
                head.replicate[1], head.replicate[2]);
    run_fatal_stop();
  }
  const int32_t f = mol_cell_list(nullptr, head.replicate[0], head.replicate[1],
                                  head.replicate[2]);
  if (f <= 0) {
    std::printf("\n periodic: the replication counts %d %d %d give no cell\n", head.replicate[0],
                head.replicate[1], head.replicate[2]);
    run_fatal_stop();
  }
  // The image size is a 32-bit word of the head.
  if (static_cast<int64_t>(c) * f > (INT32_MAX - 392) / 468) {
    std::printf("\n %d * %d atoms: too many atoms for one structure\n", c, f);
    run_fatal_stop();
  }
  const int32_t N = c * f;
  Molecule* mol = mol_build_record(entries, c, N);
  mol->frag_charge[0] = head.charge;
  mol->frag_mult[0] = head.multiplicity;
  mol->radius = head.radius;
  mol->cells = f;
  mol->print_bohr = head.print_bohr;
  std::memcpy(mol->cell, head.cell, sizeof head.cell);
  std::memcpy(mol->replicate, head.replicate, sizeof head.replicate);
  if (f > 1) {
    mol_cell_vectors(mol->cell_vectors, mol->cell);
    int32_t* cells = mem_take<int32_t>(3 * f);
    mol_cell_list(cells, head.replicate[0], head.replicate[1], head.replicate[2]);
    mol_sort_cells(cells, mol->cell_vectors, f);
    mol_replicate_cells(mol->xyz, mol->xyz, mol->cell_vectors, cells, c, f);
    mem_release(cells);
  }

  check_nuclear_distances(mol);

  mol->connect_mode = head.connect[0];
  mol->connect_value = head.connect[1];
  mol_symmetrize_connections(mol->conn_index, mol->conn_value, mol->conn_length, N);
  if (mol->connect_mode == -5)
    mol_connect_by_distance(mol->conn_index, mol->conn_value, mol->xyz, mol->atomic_number,
                            mol->conn_length, N);

  int32_t E = 0;
  for (int32_t i = 0; i < N; ++i) {
    int32_t Z = mol->atomic_number[i] > 0 ? mol->atomic_number[i] : 0;
    mol->charge[i] = Z;
    E += Z;
  }
  mol->nucleus_model = 0;
  E -= head.charge;
  if (!split_electrons(E, head.multiplicity, &mol->alpha, &mol->beta)) {
    std::printf(" illegal charge/multiplicity\n");
    explain_electrons(E, head.charge, head.multiplicity, "");
    // A charge= or multiplicity= written after the form word counts for the
    // first fragment only; with one fragment it is the molecule's own value,
    // misplaced.
    if (mol->nfrag == 1 && (mol->frag_charge[1] != head.charge || mol->frag_mult[1] != head.multiplicity))
      std::printf(" the atom list gives charge=%d multiplicity=%d after cartesian or z-matrix, where they set the"
                  " fragment's values only: write the molecule's charge= and multiplicity= before the form word\n",
                  mol->frag_charge[1], mol->frag_mult[1]);
    run_fatal_stop();
  }
  if (print) {
    if (f == 1)
      std::printf(" %d atoms, %d electrons\n", N, E);
    else
      std::printf(" %d * %d = %d atoms, %d electrons\n", c, f, N, E);
  }

  int32_t sum_alpha = 0, sum_beta = 0;
  for (int32_t k = 0, first = 0; k < mol->nfrag; first += mol->frag_atoms[k], ++k) {
    int32_t Ek = -mol->frag_charge[k + 1];
    for (int32_t i = first; i < first + mol->frag_atoms[k]; ++i)
      Ek += mol->atomic_number[i] > 0 ? mol->atomic_number[i] : 0;
    if (!split_electrons(Ek, mol->frag_mult[k + 1], &mol->frag_alpha[k], &mol->frag_beta[k])) {
      std::printf("  illegal charge/multiplicity\n");
      for (int32_t i = first; i < first + mol->frag_atoms[k]; ++i)
        std::printf(" %6d\n", mol->atomic_number[i]);
      explain_electrons(Ek, mol->frag_charge[k + 1], mol->frag_mult[k + 1], "fragment " + std::to_string(k + 1) + ": ");
      run_fatal_stop();
    }
    sum_alpha += mol->frag_alpha[k];
    sum_beta += mol->frag_beta[k];
    if (print && mol->nfrag > 1)
      std::printf(" fragment %2d: %d atoms, %d electrons\n", k + 1, mol->frag_atoms[k],
                  mol->frag_alpha[k] + mol->frag_beta[k]);
  }
  if (sum_alpha != mol->alpha || sum_beta != mol->beta) {
    std::printf(" charge/multiplicity???\n");
    // Keys after the form word set the first fragment, not the molecule.
    std::printf(" the fragments (charge= and multiplicity= in the atom list or after cartesian or z-matrix) hold"
                " %d alpha and %d beta electrons, the whole molecule (the keys before cartesian or z-matrix) %d"
                " and %d: the molecule's charge= and multiplicity= go before the form word, and the fragments'"
                " must add up to them\n",
                sum_alpha, sum_beta, mol->alpha, mol->beta);
    run_fatal_stop();
  }

  if (mol->zmatrix[0] != 0) {
    double axes[9];
    mol_orient_principal_axes(mol->xyz, mol->xyz, nullptr, axes, nullptr, nullptr, N);
  }
  if (head.symmetry) {
    find_symmetry(mol, head, print);
  } else if (print && mol->zmatrix[0] != 0) {
    mol_write_input_group(stdout, mol, "<", 1);
  }
  if (print) out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, N <= 127);
  return mol;
}

}  // namespace

Molecule* mol_read_input_stream(std::FILE* file, const char* file_name, const char* group,
                                int32_t occurrence, int32_t print) {
  if (print) std::printf("\n molecule input: '%s'\n", file_name);
  return build(file, group, occurrence, print);
}

Molecule* mol_read_input(const char* file_name, const char* group, int32_t occurrence,
                         int32_t print) {
  if (print) std::printf("\n molecule input: '%s'\n", file_name);
  std::FILE* file = stdin;
  if (file_name[0] != '\0') {
    file = fname_open_whole("molecule file", file_name);
    if (!file) {
      std::printf(" '%s': error!\n", file_name);
      run_fatal_stop();
    }
  }
  Molecule* mol = build(file, group, occurrence, print);
  if (file != stdin) std::fclose(file);
  return mol;
}

}  // namespace kelvane
