// Library groups "ecp" and "kinetic": per-atom potentials in record "ECP",
// the lowered nuclear charges and the core electrons taken out of "Atoms".
#include "molecule/ecp.h"

#include <cmath>
#include <cstring>

#include "molecule/basis_library.h"
#include "molecule/library_lookup.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Turns library entries into one AtomPotential per atom and applies them to the stored records.
// Both parsers fill a work entry and copy it to each atom it fits, so the last fitting entry stays
// and an atom with none keeps lmax -1. bas_read_ecp then lowers the charges and takes the core
// electrons out of the atoms record, while bas_load_kinetic_corrections stores its entries and
// insists on nucleus model 2. "Necp" receives two core-pair counts from the first and the single
// word -1 from the second when its group exists. Malformed input ends the run.
[[noreturn]] void read_error() {
  std::printf(" error\n an entry of the library groups '$ecp' or '$kinetic' cannot be read\n");
  run_fatal_stop();
}

// Term and channel counts must pass here before the values behind them are read, because they
// index fixed arrays. A count equal to the limit is still accepted.
void check_count(int32_t count, int32_t limit, int32_t z, const char* what) {
  if (count < 0 || count > limit) {
    std::printf("\n %d: %d %s (at most %d)\n", z, count, what, limit);
    run_fatal_stop();
  }
}

// count terms "%lf%d%lf" (c, n, a) into the three arrays.
// A term needs a finite coefficient, a power of r from 0 to 4 and a positive
// finite exponent.
void read_terms(std::FILE* f, int32_t count, double* c, int32_t* n, double* a) {
  for (int32_t t = 0; t < count; ++t) {
    if (std::fscanf(f, "%lf%d%lf", &c[t], &n[t], &a[t]) != 3) read_error();
    // The comparisons on the coefficient and exponent are negated so that a NaN, which fails every
    // comparison, is rejected as well.
    if (!(std::fabs(c[t]) < 1e12) || n[t] < 0 || n[t] > 4 || !(a[t] >= 1e-7 && a[t] <= 1e12)) {
      std::printf("\n ECP term %g %d %g: the coefficient must be finite, the power of r 0 to 4 and"
                  " the exponent 1e-07 to 1e+12\n", c[t], n[t], a[t]);
      run_fatal_stop();
    }
  }
}

AtomPotential* new_entries(int32_t natom, int32_t kind) {
  auto* e = mem_take<AtomPotential>(natom > 0 ? natom : 1);
  // Every byte is cleared, the unused tail included, because printed_before compares whole entries
  // with memcmp and the array is written to a record as raw bytes.
  std::memset(e, 0, sizeof(AtomPotential) * static_cast<size_t>(natom > 0 ? natom : 1));
  for (int32_t i = 0; i < natom; ++i) {
    e[i].kind = kind;
    e[i].lmax = -1;
  }
  return e;
}

// True when entry i repeats an earlier atom's atomic number and entry.
bool printed_before(const AtomPotential* e, const int32_t* z, int32_t i) {
  for (int32_t j = 0; j < i; ++j)
    if (z[j] == z[i] && std::memcmp(&e[j], &e[i], sizeof(AtomPotential)) == 0) return true;
  return false;
}

std::FILE* open_or_stop(const char* file_name) {
  std::FILE* f = bas_open_library(file_name);
  if (!f) {
    std::printf("\n error opening file '%s'\n", file_name);
    bas_print_library_search_rules();
    run_fatal_stop();
  }
  return f;
}

}  // namespace

AtomPotential* bas_parse_ecp_group(std::FILE* f, const int32_t* atomic_number,
                                   const char* set_names, int32_t width, int32_t natom) {
  std::rewind(f);
  if (!inp_match_group(f, "ecp", 1)) return nullptr;
  AtomPotential* entries = new_entries(natom, 1);
  AtomPotential work;
  std::memset(&work, 0, sizeof work);
  work.kind = 1;
  work.lmax = -1;
  char default_name[kBasMaxSelector] = "";
  char selector[kBasMaxSelector] = "";
  if (bas_scan_keyword_word(f, "default", default_name, sizeof default_name)) {
    bas_check_name_width(default_name, width);
    // Entries that come before the first "set" keyword belong to the default set. Both buffers
    // have the same size, so the copy fits.
    std::strcpy(selector, default_name);
  }
  for (;;) {
    if (inp_match_group(f, "end", 0)) break;
    // A set name stays in force for all following entries until the next "set".
    if (bas_scan_keyword_word(f, "set", selector, sizeof selector)) continue;
    int32_t z = 0;
    if (std::fscanf(f, "%d%d%d", &z, &work.ncore, &work.lmax) != 3) read_error();
    // The atomic number bounds the core electrons, and for z <= 0 just 0 is accepted, so such
    // atoms never reach bas_remove_core_electrons.
    check_count(work.ncore, z > 0 ? z : 0, z, "ECP core electrons");
    check_count(work.lmax, kEcpMaxChannels, z, "ECP channels");
    if (std::fscanf(f, "%d", &work.nlocal) != 1) read_error();
    check_count(work.nlocal, kEcpMaxTerms, z, "local ECP terms");
    read_terms(f, work.nlocal, work.local_coef, work.local_power, work.local_exponent);
    // The file gives the local terms first, then a count and its terms for each channel L = 0 to
    // lmax - 1. The work entry is not cleared between entries, so a shorter entry can leave older
    // terms behind it: go by nlocal, lmax and nterms to tell which places count.
    for (int32_t L = 0; L < work.lmax; ++L) {
      if (std::fscanf(f, "%d", &work.nterms[L]) != 1) read_error();
      check_count(work.nterms[L], kEcpMaxTerms, z, "ECP terms in one channel");
      read_terms(f, work.nterms[L], work.coef[L], work.power[L], work.exponent[L]);
    }
    for (int32_t i = 0; i < natom; ++i) {
      if (atomic_number[i] != z) continue;
      const char* name = bas_effective_set_name(set_names + int64_t{i} * width, default_name);
      // An entry is used when both the element and the set name fit, with default_name passed
      // along to settle the atom's effective name.
      if (bas_match_set_name(selector, name, width, 0) != 0) entries[i] = work;
    }
  }
  return entries;
}

void bas_print_ecp(const AtomPotential* e, const int32_t* z, int32_t natom) {
  std::printf("\n ECP:\n\n");
  for (int32_t i = 0; i < natom; ++i) {
    if (printed_before(e, z, i)) continue;
    const AtomPotential& p = e[i];
    if (p.ncore == 0) {
      std::printf("  atomic number %3d: no ECP\n\n", z[i]);
      continue;
    }
    std::printf("  atomic number %3d: Ncore = %2d, Lmax = %d\n   L        c       n        a     \n",
                z[i], p.ncore, p.lmax);
    for (int32_t t = 0; t < p.nlocal; ++t)
      std::printf("   %d  %12.6lf  %d  %12.6lf\n", p.lmax, p.local_coef[t], p.local_power[t],
                  p.local_exponent[t]);
    for (int32_t L = 0; L < p.lmax; ++L)
      for (int32_t t = 0; t < p.nterms[L]; ++t)
        std::printf("   %d  %12.6lf  %d  %12.6lf\n", L, p.coef[L][t], p.power[L][t],
                    p.exponent[L][t]);
    std::printf("\n");
  }
  std::fflush(stdout);
}

// Words 36 + l hold the electrons of angular momentum l, and each pass n takes one shell of each l
// < n. With ncore = 10, 6 s and 8 p electrons, pass 1 takes 2 s and pass 2 takes 2 s and 6 p,
// leaving 2 and 2. Words 26 and 27 then grow by 2 and 1, word 2 grows by 1 + 1 + 3 = 5, and words
// 0 and 1 shrink by 5.
void bas_remove_core_electrons(int32_t* w, const AtomPotential* p) {
  int32_t remaining = p->ncore;
  for (int32_t n = 1; remaining > 0; ++n) {
    bool took = false;
    for (int32_t l = 0; l < n && l < 10 && remaining > 0; ++l) {
      int32_t& electrons = w[36 + l];
      // An empty l ends the pass, and the next n starts again at s. This lets a 54-electron core
      // go on from 4d to 5s and 5p in an atom without f electrons.
      if (electrons == 0) break;
      int32_t t = electrons < 2 * (2 * l + 1) ? electrons : 2 * (2 * l + 1);
      electrons -= t;
      remaining -= t;
      took = true;
      w[26 + l] += 1;
      w[6 + l] -= 1;
      w[16 + l] -= 1;
      w[2] += 2 * l + 1;
      w[0] -= 2 * l + 1;
      w[1] -= 2 * l + 1;
    }
    if (!took) break;  // nothing left to take
  }
  // The remainder turns negative when ncore ends inside a shell: ncore = 3 with 4 s electrons
  // takes 2 and 2 and leaves -1.
  if (remaining != 0) {
    std::printf(" Ncore = %d?\n ECP: %d core electrons do not fill whole inner shells of the atom\n",
                p->ncore, p->ncore);
    run_fatal_stop();
  }
}

int32_t bas_read_ecp(const char* file_name, const char* ecp_record, const char* molecule_record,
                     const char* atoms_record) {
  Molecule* mol = mol_read(0, molecule_record);
  int32_t n = mol->natom;
  std::FILE* f = open_or_stop(file_name);
  AtomPotential* e = bas_parse_ecp_group(f, mol->atomic_number, mol->set_name, mol->name_width, n);
  bas_close_library(f);
  int32_t pairs[2] = {0, 0};
  // Without the group, zero counts are still written so that readers of "Necp" find a record.
  if (!e) {
    rec_write("Necp", 0, pairs, 8);
    mem_release(mol);
    return 0;
  }
  for (int32_t i = 0; i < n; ++i) {
    int32_t z = mol->atomic_number[i];
    // The charge is computed afresh from the atomic number, so z = 53 with 28 core electrons gives
    // 25 and adds 14 pairs. The second count covers just the atoms of fragment 0.
    mol->charge[i] = z >= 0 ? z - e[i].ncore : 0.0;
    if (z < 0) continue;
    pairs[0] += e[i].ncore / 2;
    if (mol->fragment[i] == 0) pairs[1] += e[i].ncore / 2;
  }
  if (pairs[0] != 0) {
    bas_print_ecp(e, mol->atomic_number, n);
    rec_write(ecp_record, 0, e, int64_t{n} * static_cast<int64_t>(sizeof(AtomPotential)));
    mol_write(molecule_record, mol);
  }
  auto* atoms = mem_take<int32_t>(int64_t{n} * kAtomsEntryWords + 1);
  // The entries are reduced in place and written back to the same record. A second call on that
  // record would take the core out of what the first one left, so it must be built anew before
  // this runs again.
  rec_read(atoms_record, 0, atoms, 4 * int64_t{n} * kAtomsEntryWords);
  for (int32_t i = 0; i < n; ++i)
    if (e[i].ncore > 0) bas_remove_core_electrons(atoms + int64_t{i} * kAtomsEntryWords, &e[i]);
  rec_write(atoms_record, 0, atoms, 4 * int64_t{n} * kAtomsEntryWords);
  rec_write("Necp", 0, pairs, 8);
  mem_release(mol);
  return 1;
}

AtomPotential* bas_read_kinetic_corrections(std::FILE* f, const int32_t* atomic_number,
                                            int32_t natom) {
  std::rewind(f);
  if (!inp_match_group(f, "kinetic", 1)) return nullptr;
  AtomPotential* entries = new_entries(natom, -2);
  for (;;) {
    if (inp_match_group(f, "end", 0)) break;
    // Here the work entry is cleared for each element, and no set names are read: an entry applies
    // to every atom with that atomic number.
    AtomPotential work;
    std::memset(&work, 0, sizeof work);
    work.kind = -2;
    work.lmax = -1;
    int32_t z = 0;
    if (std::fscanf(f, "%d%d", &z, &work.nlocal) != 2) read_error();
    check_count(work.nlocal, kEcpMaxTerms, z, "kinetic-energy terms");
    for (int32_t t = 0; t < work.nlocal; ++t) {
      if (std::fscanf(f, "%lf%lf", &work.local_coef[t], &work.local_exponent[t]) != 2) read_error();
      // Power 2 makes the factor r^(n-2) equal to 1, so each term is a plain Gaussian and the file
      // gives just its coefficient and exponent.
      work.local_power[t] = 2;
    }
    for (int32_t i = 0; i < natom; ++i)
      if (atomic_number[i] == z) entries[i] = work;
  }
  return entries;
}

void bas_print_kinetic_corrections(const AtomPotential* e, const int32_t* z, int32_t natom) {
  std::printf("\n Kinetic energy corrections:\n");
  for (int32_t i = 0; i < natom; ++i)
    if (!printed_before(e, z, i)) std::printf(" atomic number %3d: N = %2d\n", z[i], e[i].nlocal);
}

void bas_load_kinetic_corrections(const char* file_name, const char* ecp_record,
                                  const char* molecule_record, int32_t* nucleus_model) {
  Molecule* mol = mol_read(0, molecule_record);
  int32_t n = mol->natom;
  std::FILE* f = open_or_stop(file_name);
  AtomPotential* e = bas_read_kinetic_corrections(f, mol->atomic_number, n);
  bas_close_library(f);
  if (e) {
    bas_print_kinetic_corrections(e, mol->atomic_number, n);
    rec_write(ecp_record, 0, e, int64_t{n} * static_cast<int64_t>(sizeof(AtomPotential)));
    int32_t flag = -1;
    rec_write("Necp", 0, &flag, 4);
    // A negative model means the choice is open and becomes 2 for the caller. Any other value but
    // 2 stops the run. If the group is absent, the caller's value is left alone.
    if (*nucleus_model < 0) *nucleus_model = 2;
    if (*nucleus_model != 2) {
      std::printf("nuc != 2!");
      run_fatal_stop();
    }
  }
  mem_release(mol);
}

}  // namespace kelvane
