// Set-up of the force-field theories: the model data file named by "bfname"
// (or the job input) into records, the fragment library, the atom typing.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mm/coverage.h"
#include "mm/environments.h"
#include "mm/fragment_typing.h"
#include "mm/mm0_data.h"
#include "mm/mm_data.h"
#include "molecule/basis_library.h"
#include "molecule/library_lookup.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Loads the force-field parameters and types the molecule, handing results on through named
// records. On the master process the model file is opened, its data group is read, indexed and
// stored, the fragment library is stored after it, and the file is closed. The typing step reads
// that stored library back, so the library has to be stored first. An unreadable file or group
// prints a message and stops the run; the lines that follow use the file or data without another
// test and so rely on the stop not returning.
std::FILE* mm_open_model_file(const char* path, const char* holding) {
  std::FILE* f = bas_open_library(path);
  if (!f) {
    std::printf("\nfile '%s'?\n", path);
    std::printf(" the model parameter file '%s' cannot be opened (it should hold %s): name an existing file with "
                "basis= in group '$control';\n",
                path, holding);
    bas_print_library_search_rules();
    run_fatal_stop();
  }
  return f;
}

const char* mm_file_label(const char* path) { return path && *path ? path : "(the input)"; }

// The buffer is raw bytes whose first four are the fragment count, and a negative count is the
// reader's sign of failure. All kMmFragBytes are written, not just the used part, because the
// typing step reads back the same fixed number.
void mm_store_fragment_library(std::FILE* file, const char* fragments) {
  void* library = mem_take<char>(kMmFragBytes);
  mm_read_fragment_library(file, library);
  int32_t count = 0;
  std::memcpy(&count, library, 4);
  if (count < 0) {
    std::printf(" the fragment library of group '$mmfrag' cannot be read (the line above says where)\n");
    run_fatal_stop();
  }
  std::printf(" fragm: %d\n", count);
  rec_write(fragments, 0, library, kMmFragBytes);
  mem_release(library);
}

void mm_read_fragment_library(std::FILE* file, void* library) {
  par_read_fragment_library(file, "mmfrag", static_cast<MmFrag*>(library));
}

void mm_read_mmdata_file(const char* path, const char* data, const char* fragments) {
  if (!run_state.master) return;
  std::FILE* f = mm_open_model_file(path, "the force field's group '$mmdata' and its fragment library '$mmfrag'");
  std::printf("\n mm file: '%s'\n", path);
  std::fflush(stdout);
  std::rewind(f);
  if (!inp_match_group(f, "mmdata", 1)) {
    std::printf("\n'mmdata'? (the model data file '%s' has no group '$mmdata')\n", mm_file_label(path));
    run_fatal_stop();
  }
  MmData* d = mm_read_mmdata_group(f, "mmdata");
  if (d == nullptr) run_fatal_stop();
  // Use only the returned pointer from here on. total must be read after this call, since it is
  // the byte length of the record written next.
  d = mm_build_index_tables(d);
  rec_write(data, 0, d, d->total);
  std::printf(" nd=%d\n", d->total);
  // What the set's angle rows were fitted on, where it records that.
  if (std::strcmp(data, "mmdata") == 0) {
    mm_store_angle_record(f, d, "mmangles");
    mm_store_environment_records(f, false);
  }
  mem_release(d);
  // Still reads from the open file, so the close has to stay last; the data block is no longer
  // needed and is already released.
  mm_store_fragment_library(f, fragments);
  bas_close_library(f);
}

void mm_read_molecule_types(const char* molecule, const char* fragments) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, molecule);
  // Ions and radicals are refused before the typing, which would otherwise
  // take them for the neutral closed-shell molecule or fail on them.
  const bool mm0 = rec_exists("mm0data");
  mm_require_closed_shell(mol, mm0 ? "MM0" : "MM");
  if (mm0) {
    int32_t eq = 0;
    // Fetches just the four bytes of eq from inside the stored record instead of loading the whole
    // structure.
    rec_read("mm0data", offsetof(Mm0Data, eq), &eq, 4);
    mm0_require_charge(mol, eq);
  }
  int32_t count = 0;
  // The count is the first integer of the stored library, so four bytes tell whether it is worth
  // loading. With no fragments, or with connect_mode 0, the typing is skipped.
  rec_read(fragments, 0, &count, 4);
  if (count > 0 && mol->connect_mode != 0) {
    MmFrag* library = mem_take<MmFrag>(1);
    rec_read(fragments, 0, library, kMmFragBytes);
    std::string untyped;
    std::vector<std::string> unnamed, unfused;
    int32_t typed = par_assign_atom_types(mol, library, mol->connect_mode, 0, &untyped, &unnamed, &unfused);
    // Copied before the library is released, because the messages further down print both values.
    const int32_t unnamed_value = library->single_bond_value, unfused_value = library->fused_bond_value;
    mem_release(library);
    // 1 means failure, with the reason in untyped. 0 means that types were assigned, yet unnamed
    // or unfused may still list bonds for which the set has no row; those are dealt with below.
    if (typed == 1) {
      std::printf(" mmtype ?\n");
      std::printf(" typing: %s (connect=%d in the head of group '$molecule'%s)\n", untyped.c_str(),
                  mol->connect_mode,
                  std::abs(mol->connect_mode) == 1 ? ": bonds from the k= lists of the atom lines"
                                                   : ": bonds from the distances of the set's bond-length table");
      run_fatal_stop();
    }
    // Conjugated single bonds in an environment that the set's typing does
    // not name: the set holds no row fitted on one (MM stops, MM0 warns).
    if (typed == 0 && !unnamed.empty()) {
      std::printf("\n %s%s: the single bond of %s lies between unsaturated atoms in an environment that no "
                  "molecule the set was made from had; the typing gives it the bond value %d, for which the set has "
                  "no row%s (%d such bond%s)\n",
                  mm0 ? "MM0" : "MM", mm0 ? " warning" : "", unnamed[0].c_str(), unnamed_value,
                  mm0 ? ": its results do not hold for this molecule" : "", static_cast<int32_t>(unnamed.size()),
                  unnamed.size() == 1 ? "" : "s");
      if (!mm0) run_fatal_stop();
    }
    // Fused bonds of a ring fusion that the set's typing does not name.
    if (typed == 0 && !unfused.empty()) {
      std::printf("\n %s%s: the bond of %s joins two fused rings, an environment that no molecule the set was made "
                  "from had; the typing gives it the bond value %d, for which the set has no row%s (%d such bond%s)\n",
                  mm0 ? "MM0" : "MM", mm0 ? " warning" : "", unfused[0].c_str(), unfused_value,
                  mm0 ? ": its results do not hold for this molecule" : "", static_cast<int32_t>(unfused.size()),
                  unfused.size() == 1 ? "" : "s");
      if (!mm0) run_fatal_stop();
    }
  }
  // Only a positive mode stores the molecule and echoes it. With a negative mode the typing and
  // its checks still run, but on this in-memory copy, which is then dropped.
  if (mol->connect_mode > 0) {
    mol_write(molecule, mol);
    mol_write_input_group(stdout, mol, "<", 1);
  }
  mem_release(mol);
}

}  // namespace kelvane
