// Where the library file named by basis= in group "control" is found: the
// basis sets and the shipped model parameter sets are named alike.
#pragma once

#include <string>
#include <vector>

namespace kelvane {

// The folders of the sets shipped with the program: the installed ones
// beside the executable (<prefix>/share/kelvane/basis and .../data for
// <prefix>/bin/kelvane) when they exist, else the basis/ and data/ folders of
// the source tree the program was built from.
std::string bas_shipped_basis_folder();
std::string bas_shipped_data_folder();

// The key under which a set name is matched against the shipped files: lower
// case, a final ".bas" or ".dat" dropped, and the Pople marks spelled as the
// file names spell them ("*" as "s", "+" as "p", "(d)" as "s", "(d,p)" as
// "ss"): "6-31G*", "6-31G(d)" and "6-31gs.bas" all give "6-31gs".
std::string bas_set_name_key(const std::string& name);

// What a lookup found besides its answer: the shipped sets that a short name
// matches when it matches several (the answer is then the name as step 1
// spells it), and the first path passed over for its length.
struct LibraryLookupNotes {
  std::vector<std::string> several;
  std::string too_long;
};

// The file a library name stands for. An empty name stays empty (the groups
// are read from the input); a name beginning with '.' or '/' is used as
// given, one beginning with '~' is taken relative to `home`. Any other name
// is looked up, in this order:
//   1. as given in `user_folder` (the folder named by the variable "basis"),
//      or in the working folder when there is none or it is empty;
//   2. as given in each of the `shipped` folders;
//   3. by its key (bas_set_name_key) among the ".bas" and ".dat" files of the
//      `shipped` folders, the folders in their order and the files of one
//      folder in the order of their names;
//   4. by its key without '-' and '_' ("sto3g": sto-3g.bas), then as the
//      leading '-'-parts of a shipped set's key ("nddo1": nddo1-sto3g.dat,
//      "mm0": mm0-b3lyp.dat), when one set alone matches; several matching
//      sets come back in notes->several.
// A name found nowhere comes back as step 1 spells it, for the message of
// the reader that cannot open it. Shipped paths of `limit` characters or
// more are passed over (the record that carries the name holds limit - 1),
// the first of them kept in notes->too_long when nothing else is found; a
// file of step 1 is returned whatever its length.
std::string bas_library_file_name(const std::string& given, const char* user_folder, const char* home,
                                  const std::vector<std::string>& shipped, size_t limit,
                                  LibraryLookupNotes* notes = nullptr);

// bas_library_file_name with the variables "basis" and "HOME" and the
// shipped basis and data folders.
std::string bas_library_file_name(const char* given, size_t limit, LibraryLookupNotes* notes = nullptr);

// The lines that say where a plain library name is looked up, printed after
// a reader's message that it cannot open the file.
void bas_print_library_search_rules();

}  // namespace kelvane
