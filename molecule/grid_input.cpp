// Library group "sgrid": explicit radial grids per (element, set name) kind.
#include "molecule/grid_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "molecule/basis_library.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Reads radial grids from a library group, one per kind of atom, and lays them out atom by atom
// for the grid writer. bas_read_grid_input runs the steps in order: it finds the kinds in the
// molecule, has bas_parse_grid_group fill one fixed-size entry per kind, and lets
// bas_build_grid_input_set copy these into shared arrays. A point count of 0 marks a kind without
// data throughout; such atoms get no shells, and the run goes on after a message.
[[noreturn]] void entry_error(int32_t z, const char* selector) {
  std::printf("\n %d '%s'?\n", z, selector);
  run_fatal_stop();
}

}  // namespace

void bas_parse_grid_group(GridInputEntry* entries, const int32_t* kind_z, const char* kind_names,
                          const char* file_name, const char* group, int32_t width,
                          int32_t kind_count) {
  std::FILE* f = bas_open_library(file_name);
  if (!f) {
    // Saved at once, since the printf calls that follow may change errno.
    const int error = errno;
    std::printf("\nfile '%s'?\n", file_name);
    std::printf(" the basis library cannot be opened (%s): name an existing file with basis= in group '$control'\n",
                std::strerror(error));
    run_fatal_stop();
  }
  // The zero serves both the duplicate check in the loop and the report at the end.
  for (int32_t k = 0; k < kind_count; ++k) entries[k].n = 0;
  if (!inp_match_group(f, group, 1)) {
    std::printf("\n'%s'?\n", group);
    std::printf(" the grid-based theories (names beginning with PS_) take their radial grids per element from group "
                "'$%s' of the basis library '%s', which has none: add the group there or name a library that has "
                "it with basis= in group '$control'\n",
                group, file_name);
    run_fatal_stop();
  }
  char default_name[kBasMaxSelector] = "";
  char selector[kBasMaxSelector] = "";
  if (bas_scan_keyword_word(f, "default", default_name, sizeof default_name)) {
    bas_check_name_width(default_name, width);
    std::strcpy(selector, default_name);
  }
  // Entries for kinds the molecule lacks are read into this spare block, because their numbers
  // must still be consumed to reach the next entry.
  GridInputEntry* scratch = mem_take<GridInputEntry>(1);
  for (;;) {
    if (inp_match_group(f, "end", 0)) break;
    if (bas_scan_keyword_word(f, "set", selector, sizeof selector)) continue;
    int32_t z = 0, n = 0;
    if (std::fscanf(f, "%d%d", &z, &n) != 2) entry_error(z, selector);
    int32_t kind =
        bas_find_entry_kind(kind_z, kind_names, kind_count, z, selector, default_name, width, 0);
    GridInputEntry* e = scratch;
    if (kind < kind_count) {
      e = &entries[kind];
      // A second entry with points for the same kind stops the run instead of replacing the first.
      if (e->n > 0) entry_error(z, selector);
    }
    // Checked before any point is stored, as n bounds the writes into the fixed arrays.
    if (n < 0 || n > kGridInputMaxPoints) {
      std::printf("\n %d '%s': %d points (at most %d)\n", z, selector, n, kGridInputMaxPoints);
      run_fatal_stop();
    }
    e->n = n;
    double scale = 0;
    // The letter a selects a generated grid, for which the file lists just the integers. If it
    // does not match, it stays unread and the explicit form below is tried.
    if (std::fscanf(f, " a %lf", &scale) == 1) {
      for (int32_t i = 0; i < n; ++i) {
        double r = 0, w = 0;
        grid_radial_point(&r, &w, scale, n, i);
        e->radius[i] = r;
        // The factor is 4 pi r^2, so the stored weight integrates over the whole sphere. Explicit
        // weights in the other branch must already contain it.
        e->weight[i] = 12.566370614359172 * r * r * w;
      }
      for (int32_t i = 0; i < n;) {
        if (std::fscanf(f, "%d", &e->code[i]) != 1) entry_error(z, selector);
        int32_t repeat = 0;
        // A count after an asterisk repeats the integer just read: "26*3 50" fills 26, 26, 26, 50.
        // Without an asterisk, or with a count below 2, the integer stands for one point.
        if (std::fscanf(f, " *%d", &repeat) == 1 && repeat > 1) {
          if (i + repeat > kGridInputMaxPoints) {
            std::printf("\n %d '%s': repeat past point %d\n", z, selector, kGridInputMaxPoints);
            run_fatal_stop();
          }
          for (int32_t j = 1; j < repeat; ++j) e->code[i + j] = e->code[i];
          i += repeat;
        } else {
          ++i;
        }
      }
    } else {
      double f_scale = 1;
      std::fscanf(f, " r %lf", &f_scale);
      for (int32_t i = 0; i < n; ++i) {
        double r = 0, w = 0;
        if (std::fscanf(f, "%lf%lf%d", &r, &w, &e->code[i]) != 3) entry_error(z, selector);
        e->radius[i] = f_scale * r;
        // Scaling the radius by f scales a volume weight by f cubed: with f = 2, radius 1 becomes
        // 2 and the weight grows 8 times.
        e->weight[i] = f_scale * f_scale * f_scale * w;
      }
    }
  }
  mem_release(scratch);
  bas_close_library(f);
  for (int32_t k = 0; k < kind_count; ++k)
    if (entries[k].n == 0)
      std::printf("no data for %d '%s'\n", kind_z[k], kind_names + int64_t{k} * width);
}

void bas_build_grid_input_set(GridInputSet* set, const GridInputEntry* entries,
                              const int32_t* atom_kind, int32_t natom) {
  int64_t total = 0;
  for (int32_t i = 0; i < natom; ++i) total += entries[atom_kind[i]].n;
  set->natoms = natom;
  set->nshells = static_cast<int32_t>(total);
  // One block holds the frames, then the radii, then the weights, so shell_radius and shell_weight
  // point into it and must not be released on their own. The same holds for atom_first_shell
  // inside the integer block.
  set->frame = mem_take<double>(9 * int64_t{natom} + 2 * total + 1);
  set->shell_radius = set->frame + 9 * int64_t{natom};
  set->shell_weight = set->shell_radius + total;
  set->shell_code = mem_take<int32_t>(total + natom + 1);
  set->atom_first_shell = set->shell_code + total;
  int64_t sum = 0;
  set->atom_first_shell[0] = 0;
  for (int32_t i = 0; i < natom; ++i) {
    const GridInputEntry& e = entries[atom_kind[i]];
    int32_t first = set->atom_first_shell[i];
    // Running offsets: atoms with 3 and 2 points give 0, 3, 5, so shells of atom i run from entry
    // i up to, but not including, entry i + 1.
    set->atom_first_shell[i + 1] = first + e.n;
    std::memcpy(set->shell_radius + first, e.radius, sizeof(double) * e.n);
    std::memcpy(set->shell_weight + first, e.weight, sizeof(double) * e.n);
    std::memcpy(set->shell_code + first, e.code, sizeof(int32_t) * e.n);
    for (int32_t k = 0; k < e.n; ++k) sum += e.code[k];
    double* frame = set->frame + 9 * int64_t{i};
    // Places 0, 4 and 8 are the diagonal of the 3 by 3 identity.
    for (int32_t k = 0; k < 9; ++k) frame[k] = (k % 4 == 0) ? 1.0 : 0.0;
  }
  set->npoints = static_cast<int32_t>(sum);
}

void bas_read_grid_input(const char* file_name, const char* group, const char* record,
                         const char* molecule_record) {
  std::printf("\n Grid input: '%s'\n", file_name);
  MoleculeKinds mk;
  bas_read_molecule_kinds(&mk, molecule_record);
  // Each entry takes about 20 kB whatever its point count, and at least one is taken even when
  // there are no kinds.
  auto* entries = mem_take<GridInputEntry>(mk.count > 0 ? mk.count : 1);
  bas_parse_grid_group(entries, mk.kind_z, mk.kind_names, file_name, group, mk.mol->name_width,
                       mk.count);
  GridInputSet set;
  bas_build_grid_input_set(&set, entries, mk.atom_kind, mk.mol->natom);
  grid_write_shell_grid(record, &set);
  mem_release(mk.mol);
}

}  // namespace kelvane
