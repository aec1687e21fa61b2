// The usual names of methods and functionals as chemists write them, and the
// names this program takes for them: a stop on a name the program does not
// take adds a line saying what to write instead (the usual names do not run
// as written).
#pragma once

#include <string>

namespace kelvane {

enum class UsualNameKind { kMethod, kFunctional };

struct UsualName {
  const char* usual;       // as usually written ("CCSD(T)", "PBE0")
  UsualNameKind kind;      // what the usual name names
  const char* theory;      // the theory= to write (lower case), nullptr: none in this program
  const char* functional;  // the functional= to write with it, or nullptr
  const char* note;        // a remark appended to the line, or nullptr
};

// The whole table, `count` rows.
const UsualName* inp_usual_names(int* count);

// The row of a usual name, compared in any case and without '-', '_' and
// blanks ("eom-ccsd", "EOMCCSD"), or nullptr.
const UsualName* inp_find_usual_name(const char* name);

// The line (with its newline) that tells what to write for a name given as
// theory= or as functional=, or "" when the table has no row for it.
std::string inp_usual_theory_hint(const char* theory);
std::string inp_usual_functional_hint(const char* functional);

}  // namespace kelvane
