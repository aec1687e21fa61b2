// The input group "molecule": grammar, z-matrix construction, unit
// conversion and the checks of the built structure.
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "molecule/scanner.h"
#include "molecule/symmetry.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// At `$end` it multiplies coordinates, cell lengths and the radius when the group's input unit is
// angstrom, so 1.0 becomes about 1.8897 bohr.
constexpr double kBohrPerAngstrom = 1.8897259885789233;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// Name buffers are declared with kMaxName + 1 characters, which leaves room for the terminating
// null after 31 characters.
constexpr size_t kMaxName = 31;       // characters of a set or type name
constexpr size_t kMaxWord = 63;       // characters of a word
// new_entry accepts atomic numbers from -104 to 104, so the magnitude always fits the 128 rows of
// set_names.
constexpr int32_t kMaxElement = 104;  // end of the atomic radius table
// Head words end before '=', so "units=A" yields the word "units" and leaves the '=' for option()
// to consume.
const char* const kHeadStops = "=$";
// Limits of the numbers of a structure: beyond them no chemistry is meant and
// the arithmetic done with them would overflow or never end.
constexpr int32_t kMaxCharge = 1000;        // |charge| of the structure or a fragment
constexpr int32_t kMaxMultiplicity = 1001;
constexpr int32_t kMaxReplication = 100;    // replication count per cell axis
constexpr double kMaxCoordinate = 1.0e5;    // |x| in bohr after the unit conversion
// Its size keeps the later arithmetic inside int32_t: even a reference of 1000000000 minus a base
// of -1000000000 is 2000000000. Such a value then fails the range tests as an ordinary unknown
// atom.
constexpr int32_t kBadReference = 1000000000;  // stands for any z-matrix reference out of range
// '$' is no stop here, unlike in the head, because the atom sections compare the whole word with
// "$end". Stopping at '(' and '=' lets "set(8)=name" and "charge=1" give up their keyword first.
const char* const kAtomStops = "(=";
// Lines after a refused word that say what the group expects there.
const char* const kHeadHint =
    "the head of group '$molecule' holds options (units=, charge=, multiplicity=, ...) and then cartesian or "
    "z-matrix";
const char* const kAtomHint =
    "atoms in group '$molecule' are given by atomic number (8, not O) and x y z; units= in its head takes A, B, "
    "AB or BA";
const char* const kUnitsHint = "units= in group '$molecule' takes A, B, AB or BA";
const char* const kFragmentChargeHint =
    "charge= among the atoms of group '$molecule' (the charge of the fragment) takes a whole number from -1000 to "
    "1000";
const char* const kFragmentMultiplicityHint =
    "multiplicity= among the atoms of group '$molecule' (that of the fragment) takes a whole number from 1 to 1001";
// What each head option takes, in the order of kHeadOptions: the line after
// an option whose value cannot be read.
const char* const kOptionHints[] = {
    "charge= in the head of group '$molecule' takes a whole number from -1000 to 1000",
    "multiplicity= in the head of group '$molecule' takes a whole number from 1 to 1001",
    "units= in group '$molecule' takes A, B, AB or BA",
    "symmetry= in the head of group '$molecule' takes a whole number, then optionally a comma and a tolerance",
    "radius= in the head of group '$molecule' takes a number (a length in the units of the group)",
    "connect in the head of group '$molecule' stands alone or takes connect=n or connect=n,m with whole numbers "
    "from -2147483648 to 2147483647",
    "periodic in the head of group '$molecule' takes nine numbers without '=': the cell lengths a b c, the angles "
    "alpha beta gamma in degrees and three replication counts",
};
const char* const kNoEndHint = "group '$molecule' has no $end: close it with $end after its last line";
const char* const kNoAtomHint = "group '$molecule' holds no atom: give one line per atom before $end";

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Accepts any non-empty abbreviation, so where a word fits several names the order of the tests
// decides. The comparison is case-sensitive; callers lower-case the word beforehand.
bool is_prefix(const std::string& word, const char* name) {
  return !word.empty() && word.size() <= std::strlen(name) &&
         std::strncmp(word.c_str(), name, word.size()) == 0;
}

// The values index kHeadOptions, kOptionHints and the `given` flags of head_section, so a new
// option must take the same position in all of them.
enum HeadOption { kCharge, kMultiplicity, kUnits, kSymmetry, kRadius, kConnect, kPeriodic };
const char* const kHeadOptions[] = {"charge", "multiplicity", "units",   "symmetry",
                                    "radius", "connect",      "periodic"};

// Reading state of one group.  Every routine returns 0 to go on and -1 when
// the group is refused (its message, if any, printed).
struct Parser {
  GroupScanner& in;
  // Refers to the caller's structure, which is filled while reading; a group refused halfway
  // leaves the values read so far in it.
  MoleculeGroupHead& head;
  // Block of `count` atoms owned by the parser until mol_parse_group hands it out or refuse()
  // releases it. It may move whenever new_entry enlarges it, so pointers into it do not survive
  // that call.
  MoleculeInputAtom* entries = nullptr;
  int32_t count = 0;
  const char* hint = nullptr;  // printed when the group is refused
  // Current set name per element, indexed by the magnitude of the atomic number. Atoms copy their
  // name when they are created, so a later set line does not change earlier atoms.
  char set_names[128][kMaxName + 1];
  // Values stamped on each new atom, except `base`, which is the number the z-matrix lines use for
  // the first atom. The second z-matrix atom sets it.
  int32_t fragment = 0, frag_charge = 0, frag_mult = 1, set_block = 0, base = 1;
  // Kept as typed until end_of_group, where it is upper-cased, checked and applied. The default
  // means angstrom for both input and printing.
  std::string units = "A";
  // Set once `$end` has been reached and all closing checks have passed; it tells mol_parse_group
  // that no z-matrix part follows.
  bool done = false;

  Parser(GroupScanner& scanner, MoleculeGroupHead& h) : in(scanner), head(h) {
    std::memset(set_names, 0, sizeof(set_names));
  }

  // A word in the sense of the section (stops as given); words longer than
  // 63 characters are reported.  1 read, 0 nothing readable, -1 too long.
  int32_t word(std::string* w, const char* stops) {
    if (!in.read_word(w, stops)) return 0;
    if (w->size() > kMaxWord) {
      std::printf("\n'%s' ? (a word has at most %d characters)\n", w->c_str(),
                  static_cast<int>(kMaxWord));
      return -1;
    }
    return 1;
  }

  // The next word of an atom section, lower-cased; -1 (reported) when none.
  int32_t section_word(std::string* w) {
    int32_t got = word(w, kAtomStops);
    if (got < 0) return -1;
    if (got == 0) {
      // offending_text consumes what it returns, so the text is fetched once and used for both the
      // message and the choice of hint.
      const std::string text = offending_text();
      std::printf("\n'%s' ?\n", text.c_str());
      hint = text == "end of input" ? kNoEndHint : kAtomHint;
      return -1;
    }
    *w = lower(*w);
    return 0;
  }

  // The text standing where the grammar expected something else.
  std::string offending_text() {
    std::string w;
    // No stop characters are given, so the message shows the offending text up to the next white
    // space. If no word can be read, a single character or the end of input is reported instead.
    if (in.read_word(&w, "")) return w;
    in.skip_space();
    int c = in.get();
    return c == EOF ? std::string("end of input") : std::string(1, static_cast<char>(c));
  }

  // A set or type name (white-space delimited, at most 31 characters).
  int32_t name(char* out, const char* what) {
    std::string text;
    if (!in.read_word(&text, "")) {
      std::printf("\n %s name?\n", what);
      return -1;
    }
    if (text.size() > kMaxName) {
      std::printf("\n %s name '%s' is longer than %d characters\n", what, text.c_str(),
                  static_cast<int>(kMaxName));
      return -1;
    }
    // The length test above makes this fit: at most 31 characters plus the null go into a buffer
    // of kMaxName + 1.
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 0;
  }

  // Charge and multiplicity of the structure or of a fragment.
  bool charge_in_range(const char* key, int32_t value) {
    // The first letter is enough to tell the two keys apart, because callers pass either "charge"
    // or "multiplicity". The limits are -1000 to 1000 for the first and 1 to 1001 for the second.
    const bool charge = key[0] == 'c';
    const int32_t low = charge ? -kMaxCharge : 1, high = charge ? kMaxCharge : kMaxMultiplicity;
    if (value >= low && value <= high) return true;
    std::printf("\n %s=%d: the %s must lie in %d to %d\n", key, value, key, low, high);
    return false;
  }

  // Common exit for a refused group: prints the pending hint, releases the atoms and returns -1
  // for the caller to pass on. Clearing `entries` prevents a second release.
  int32_t refuse() {
    if (hint) std::printf(" %s\n", hint);
    if (entries) mem_release(entries);
    entries = nullptr;
    return -1;
  }

  int32_t head_section(bool* zmatrix);
  int32_t option(int32_t which, const std::string& w);
  int32_t cartesian_section(bool* zmatrix);
  int32_t zmatrix_section();
  int32_t set_line();
  int32_t end_of_group(const std::string& w);
  MoleculeInputAtom* new_entry(int32_t Z);
  int32_t atom_options(MoleculeInputAtom* e);
  bool read_pair(int32_t* ref, double* value, int32_t n);
  int32_t zmatrix_atom(bool* read);
  int32_t check_connections();
};

// Reads the value of one head option into `head`. Unreadable syntax clears `ok` and ends in the
// shared message with the option's hint; a readable value that is out of range prints its own
// message and returns at once.
int32_t Parser::option(int32_t which, const std::string& w) {
  bool ok = true;
  switch (which) {
    case kCharge:
      ok = in.literal('=') && in.read_int(&head.charge);
      if (ok && !charge_in_range("charge", head.charge)) return -1;
      break;
    case kMultiplicity:
      ok = in.literal('=') && in.read_int(&head.multiplicity);
      if (ok && !charge_in_range("multiplicity", head.multiplicity)) return -1;
      break;
    case kUnits: {
      ok = in.literal('=');
      if (ok) {
        in.skip_space();
        std::string text;
        // Characters are taken up to white space, '$' or the end of input. Peeking first leaves
        // the terminator unread for the next routine.
        for (;;) {
          int c = in.peek();
          if (c == EOF || std::isspace(c) || c == '$') break;
          text.push_back(static_cast<char>(in.get()));
        }
        ok = !text.empty();
        // The unit codes have one or two letters: a longer word such as
        // "angstrom" is no code (its first two letters would be read as one
        // and the rest as the next head word).
        if (ok && text.size() > 2) {
          for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          std::printf("'%s' ?\n", text.c_str());
          hint = kUnitsHint;
          return -1;
        }
        if (ok) units = text;
      }
      break;
    }
    case kSymmetry: {
      ok = in.literal('=') && in.read_int(&head.symmetry);
      if (ok) {
        // The tolerance is optional, so a comma without a number after it is put back and the
        // earlier tolerance stays.
        size_t m = in.mark();
        double t;
        if (in.literal(',') && in.read_double(&t))
          head.tolerance = t;
        else
          in.reset(m);
      }
      break;
    }
    case kRadius:
      ok = in.literal('=') && in.read_double(&head.radius);
      break;
    case kConnect: {
      // A bare "connect" keeps -5 and 0; "connect=3" gives 3 and 0, and "connect=3,7" gives 3 and
      // 7.
      head.connect[0] = -5;
      head.connect[1] = 0;
      if (in.literal('=')) {
        ok = in.read_int(&head.connect[0]);
        size_t m = in.mark();
        int32_t second;
        if (ok && in.literal(',') && in.read_int(&second))
          head.connect[1] = second;
        else
          in.reset(m);
      }
      break;
    }
    case kPeriodic: {
      // Reading stops at the first value that fails, and `periodic` is set only after all nine
      // values have been read and checked.
      for (int k = 0; k < 6 && ok; ++k) ok = in.read_double(&head.cell[k]);
      for (int k = 0; k < 3 && ok; ++k) ok = in.read_int(&head.replicate[k]);
      if (ok) {
        for (int k = 0; k < 3; ++k)
          if (head.replicate[k] < 0 || head.replicate[k] > kMaxReplication) {
            std::printf("\n periodic: replication count %d outside 0 to %d\n", head.replicate[k],
                        kMaxReplication);
            return -1;
          }
        // Written as a negated range so that a NaN, for which every comparison is false, is
        // refused too.
        for (int k = 0; k < 6; ++k)
          if (!(head.cell[k] > 0 && head.cell[k] < (k < 3 ? kMaxCoordinate : 180.0))) {
            std::printf("\n periodic: cell %s %g outside 0 to %g\n", k < 3 ? "length" : "angle",
                        head.cell[k], k < 3 ? kMaxCoordinate : 180.0);
            return -1;
          }
        // Angles do not depend on the length unit and can be converted now. The lengths wait for
        // end_of_group, since units= may still follow in the head.
        for (int k = 3; k < 6; ++k) head.cell[k] *= kRadiansPerDegree;
        head.periodic = 1;
      }
      break;
    }
  }
  if (!ok) {
    std::printf("\n %s?\n", w.c_str());
    hint = kOptionHints[which];
    return -1;
  }
  return 0;
}

// Reads at most four options followed by the coordinate type, which may also come earlier. A
// repeated option uses up one of the four places.
int32_t Parser::head_section(bool* zmatrix) {
  bool given[7] = {};
  for (int32_t k = 0; k < 5; ++k) {
    std::string w;
    int32_t got = word(&w, kHeadStops);
    if (got < 0) return -1;
    if (got == 0) {
      const std::string text = offending_text();
      std::printf("'%s' ?\n", text.c_str());
      hint = text == "end of input" ? kNoEndHint : kHeadHint;
      return -1;
    }
    w = lower(w);
    // Prefixed copies of the group in printed output are not input.
    if (k == 0 && (w.find('>') != std::string::npos || w[0] == '<')) {
      std::printf("'%s' ?\n the head of group '$molecule' holds '%c', as the copies of the group in printed output "
                  "do: a molecule is read from input, not from a program's output\n",
                  w.c_str(), w.find('>') != std::string::npos ? '>' : '<');
      return -1;
    }
    // Options are tried before the coordinate type, so among the first four words "c" means charge
    // and cartesian needs at least "ca". As fifth word "c" does mean cartesian, because options
    // are no longer tried.
    if (k < 4) {
      int32_t which = -1;
      // The first match wins, following the order of kHeadOptions: "c" selects charge, while
      // connect needs "co".
      for (int32_t o = 0; o < 7 && which < 0; ++o)
        if (is_prefix(w, kHeadOptions[o])) which = o;
      if (which >= 0) {
        if (option(which, w) != 0) return -1;
        // A second value of one option silently replaced the first.
        if (given[which])
          std::printf("*** warning in '$molecule' : '%s' is given more than once in the head; the last value is "
                      "used\n", kHeadOptions[which]);
        given[which] = true;
        continue;
      }
    }
    if (is_prefix(w, "cartesian")) {
      *zmatrix = false;
    } else if (is_prefix(w, "z-matrix")) {
      *zmatrix = true;
    } else {
      std::printf("'%s' ?\n", w.c_str());
      hint = kHeadHint;
      return -1;
    }
    return 0;
  }
  return -1;  // not reached: the fifth word always ends the head
}

// Appends a cleared atom carrying the current set, fragment, charge and multiplicity. Returns
// null, with the message printed and the list unchanged, when the atomic number is out of range.
MoleculeInputAtom* Parser::new_entry(int32_t Z) {
  if (Z > kMaxElement || Z < -kMaxElement) {
    std::printf("\n atom %d: unknown element (atomic number %d)\n", count + 1, Z);
    return nullptr;
  }
  constexpr int64_t E = sizeof(MoleculeInputAtom);
  // The block grows by one atom at a time, and the returned address replaces the old one.
  void* block = entries ? mem_hook(entries, (count + 1) * E, 1) : mem_hook(nullptr, E, 1);
  entries = static_cast<MoleculeInputAtom*>(block);
  MoleculeInputAtom* e = entries + count;
  std::memset(e, 0, E);
  ++count;
  // Default mass of the element; a mass= on the atom line overrides it in atom_options.
  e->mass = mol_isotope_mass(Z);
  e->atomic_number = Z;
  e->set_block = set_block;
  e->fragment = fragment;
  e->frag_charge = frag_charge;
  e->frag_mult = frag_mult;
  // -1 marks an unused slot, and check_connections stops at the first one it meets.
  for (int32_t k = 0; k < kMolConnLength; ++k) e->conn_index[k] = -1;
  std::memcpy(e->set_name, set_names[Z < 0 ? -Z : Z], kMaxName + 1);
  return e;
}

// Reads the optional tail of an atom line in the fixed order mass, type, connections. A part that
// does not match is put back in full, so its characters remain for the next part or the next line.
int32_t Parser::atom_options(MoleculeInputAtom* e) {
  size_t m = in.mark();
  double mass;
  if (in.keyword("mass") && in.literal('=') && in.read_double(&mass))
    e->mass = mass;
  else
    in.reset(m);
  m = in.mark();
  if (in.keyword("type") && in.literal('=')) {
    // Once "type=" has been read a name is required, so its absence refuses the group instead of
    // putting the text back.
    if (name(e->type_name, "type") != 0) return -1;
  } else {
    in.reset(m);
  }
  // Connection list: k=i (v), j (v), ... with 1-based atom numbers.
  m = in.mark();
  in.skip_space();
  int c = in.peek();
  if (c != 'k' && c != 'K') {
    in.reset(m);
    return 0;
  }
  while ((c = in.peek()) == 'k' || c == 'K') in.get();
  int32_t index;
  if (!(in.literal('=') && in.read_int(&index))) {
    in.reset(m);
    return 0;
  }
  for (int32_t slot = 0;; ++slot) {
    // Clamping before the subtraction below avoids overflow; the clamped number is later refused
    // as an atom outside the structure.
    if (index > kBadReference || index < -kBadReference) index = kBadReference;
    // Stored 0-based with a default value of 1: "k=3(2),5" gives indices 2 and 4 with values 2 and
    // 1.
    e->conn_index[slot] = index - 1;
    e->conn_value[slot] = 1;
    size_t v = in.mark();
    int32_t value;
    if (in.literal('(') && in.read_int(&value) && in.literal(')'))
      e->conn_value[slot] = value;
    else
      in.reset(v);
    v = in.mark();
    if (!(in.literal(',') && in.read_int(&index))) {
      in.reset(v);
      return 0;
    }
    // Tested after a further index has been read, so exactly kMolConnLength connections are
    // accepted and the next one is refused before it is written past the arrays.
    if (slot + 1 == kMolConnLength) {
      std::printf("\n atom %d: more than %d connections\n", count, kMolConnLength);
      return -1;
    }
  }
}

// Handles what follows the word "set": "(n)=name" names one element, "=name" names all of them.
int32_t Parser::set_line() {
  int32_t element = -1;
  size_t m = in.mark();
  if (!(in.literal('(') && in.read_int(&element) && in.literal(')'))) {
    in.reset(m);
    element = -1;
  }
  if (element > 127) {
    std::printf("\n set(%d): element numbers run from 0 to 127\n", element);
    return -1;
  }
  // Zero-filled because the copies below take the whole buffer, including the bytes after the
  // name.
  char text[kMaxName + 1] = {};
  if (!in.literal('=')) {
    std::printf("\n set name?\n");
    return -1;
  }
  if (name(text, "set") != 0) return -1;
  if (element >= 0) {
    std::memcpy(set_names[element], text, kMaxName + 1);
  } else {
    for (auto& n : set_names) std::memcpy(n, text, kMaxName + 1);
  }
  // Set lines before the first atom all belong to block 0. After that each set line starts a new
  // block number, even when several follow one another.
  if (count > 0) ++set_block;
  return 0;
}

// Runs after the last atom because a connection may name an atom that is given later in the group.
int32_t Parser::check_connections() {
  for (int32_t i = 0; i < count; ++i)
    for (int32_t k = 0; k < kMolConnLength && entries[i].conn_index[k] != -1; ++k) {
      int32_t j = entries[i].conn_index[k];
      if (j < 0 || j >= count || j == i) {
        std::printf("\n atom %d: connection to atom %d, which is not in the structure\n", i + 1,
                    j + 1);
        return -1;
      }
    }
  return 0;
}

// Closes the group: converts lengths to bohr, picks the print unit, then checks coordinates and
// connections. The conversion must come first because the coordinate limit is in bohr.
int32_t Parser::end_of_group(const std::string& w) {
  if (count == 0) {
    std::printf("'%s' ?\n", w.c_str());
    hint = kNoAtomHint;
    return -1;
  }
  for (char& c : units) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The first letter is the unit of the input and the second that of the printout, one letter
  // standing for both. "AB" therefore reads angstrom and prints bohr, and "BA" does the reverse.
  if (units == "A" || units == "AB") {
    for (int32_t i = 0; i < count; ++i)
      for (int x = 0; x < 3; ++x) entries[i].xyz[x] *= kBohrPerAngstrom;
    // Only the three lengths are scaled; elements 3 to 5 of `cell` are angles already held in
    // radians.
    for (int k = 0; k < 3; ++k) head.cell[k] *= kBohrPerAngstrom;
    head.radius *= kBohrPerAngstrom;
  }
  if (units == "A" || units == "BA") {
    head.print_bohr = 0;
  } else if (units == "AB" || units == "B") {
    head.print_bohr = 1;
  } else {
    std::printf("'%s' ?\n", units.c_str());
    hint = kUnitsHint;
    return -1;
  }
  for (int32_t i = 0; i < count; ++i)
    for (int x = 0; x < 3; ++x)
      if (!(std::fabs(entries[i].xyz[x]) <= kMaxCoordinate)) {
        std::printf("\n atom %d: coordinate %g bohr is out of range (at most %g in size)\n", i + 1,
                    entries[i].xyz[x], kMaxCoordinate);
        return -1;
      }
  if (check_connections() != 0) return -1;
  done = true;
  return 0;
}

// A line that starts with a whole number is an atom; anything else must be a section word. Returns
// 0 either at `$end`, with `done` set, or at "z-matrix", with the flag set and the atoms so far
// kept.
int32_t Parser::cartesian_section(bool* zmatrix) {
  for (;;) {
    size_t m = in.mark();
    int32_t Z;
    double x, y, z;
    if (in.read_int(&Z)) {
      if (in.read_double(&x) && in.read_double(&y) && in.read_double(&z)) {
        MoleculeInputAtom* e = new_entry(Z);
        if (!e) return -1;
        e->xyz[0] = x;
        e->xyz[1] = y;
        e->xyz[2] = z;
        if (atom_options(e) != 0) return -1;
        continue;
      }
      // Going back to the start of the line makes the message show its first text, the atomic
      // number.
      in.reset(m);
      std::printf("\n'%s' ? (an atom line is Z x y z)\n", offending_text().c_str());
      return -1;
    }
    std::string w;
    if (section_word(&w) != 0) return -1;
    if (w == "$end") return end_of_group(w);
    if (w == "set") {
      if (set_line() != 0) return -1;
    } else if (w == "/") {
      // A slash before the first atom is ignored, so the first fragment keeps the charge and
      // multiplicity of the head. Later fragments start from 0 and 1.
      if (count > 0) {
        ++fragment;
        frag_charge = 0;
        frag_mult = 1;
      }
    } else if (is_prefix(w, "charge") || is_prefix(w, "multiplicity")) {
      int32_t value;
      const char* key = is_prefix(w, "charge") ? "charge" : "multiplicity";
      // The value applies to atoms read from here on; those already entered keep the one they were
      // given.
      if (!(in.literal('=') && in.read_int(&value))) {
        std::printf("\n'%s' ?\n", w.c_str());
        hint = key[0] == 'c' ? kFragmentChargeHint : kFragmentMultiplicityHint;
        return -1;
      }
      if (!charge_in_range(key, value)) return -1;
      (key[0] == 'c' ? frag_charge : frag_mult) = value;
    } else if (is_prefix(w, "z-matrix")) {
      *zmatrix = true;
      return 0;
    } else {
      std::printf("\n'%s' ?\n", w.c_str());
      hint = kAtomHint;
      return -1;
    }
  }
}

// One (reference, value) pair, plain "r v" or relative "^ k v"; n is the
// 1-based number of the atom being read.
bool Parser::read_pair(int32_t* ref, double* value, int32_t n) {
  size_t m = in.mark();
  int32_t k;
  // For atom n = 5, "^ 2 v" gives reference 3 and "^ -2 v" gives -3. Both name atom 3 when
  // numbering starts at 1, and the sign later decides whether v is an angle or a distance.
  if (in.literal('^') && in.read_int(&k) && in.read_double(value)) {
    *ref = k > kBadReference || k < -kBadReference ? kBadReference : (k >= 1 ? n - k : -n - k);
    return true;
  }
  in.reset(m);
  if (!(in.read_int(ref) && in.read_double(value))) return false;
  if (*ref > kBadReference || *ref < -kBadReference) *ref = kBadReference;
  return true;
}

// Reads and places one atom. With `read` false and 0 returned, the input is back at its start and
// holds no atom line; -1 means that an atom line was refused.
int32_t Parser::zmatrix_atom(bool* read) {
  const int32_t n = count;  // 0-based number of the new atom
  size_t m = in.mark();
  int32_t Z, refs[3] = {0, 0, 0};
  double values[3] = {0, 0, 0};
  *read = false;
  if (!in.read_int(&Z)) return 0;
  // The first atom takes no pair and stays at the origin, the second takes one, the third two and
  // later ones three.
  for (int32_t p = 0; p < (n < 3 ? n : 3); ++p)
    if (!read_pair(&refs[p], &values[p], n + 1)) {
      in.reset(m);
      return 0;
    }
  *read = true;
  // The second atom can only refer to the first, so its reference reveals the numbering: 1 if
  // atoms count from 1, 0 if they count from 0.
  if (n == 1) base = refs[0];
  // Atom numbers, 0-based: the bond partner always by the positive rule.
  auto atom = [this](int32_t r) { return r > 0 ? r - base : -base - r; };
  int32_t partner[3] = {refs[0] - base, atom(refs[1]), atom(refs[2])};
  const int32_t used = n < 3 ? n : 3;
  // Only the pairs actually read are checked; for the second and third atom the remaining partners
  // are placeholders.
  for (int32_t p = 0; p < used; ++p) {
    if (partner[p] < 0 || partner[p] >= n) {
      std::printf("\n z-matrix atom %d: reference %d names no atom defined before it\n", n + 1,
                  refs[p]);
      return -1;
    }
    for (int32_t q = 0; q < p; ++q)
      if (partner[q] == partner[p]) {
        std::printf("\n z-matrix atom %d: the reference atoms must differ\n", n + 1);
        return -1;
      }
  }

  // Added only after the references have been checked. The addresses of the partner atoms are
  // taken after this call because it may move the block.
  MoleculeInputAtom* e = new_entry(Z);
  if (!e) return -1;
  double* P = e->xyz;
  int32_t* def = e->zmatrix;
  const int32_t b = partner[0], a = partner[1], d = partner[2];
  int32_t status = 0;
  // The second atom lies on the positive z axis for a positive distance, and its definition is a
  // single stretch to atom 0.
  if (n == 1) {
    P[2] = values[0];
    int32_t d1[5] = {1, 1, 0, 0, 0};
    std::memcpy(def, d1, sizeof d1);
  } else if (n >= 2) {
    const double* B = entries[b].xyz;
    const double* A = entries[a].xyz;
    const double* D = n >= 3 ? entries[d].xyz : nullptr;
    // A positive second reference makes its value a bend angle, otherwise it is a distance. A
    // positive third reference makes its value a dihedral.
    const bool angle2 = refs[1] >= 1, dihedral = n >= 3 && refs[2] >= 1;
    const double r = values[0];
    // Rows of five hold a type (1 stretch, 2 bend, 3 torsion) and 0-based atoms. New atom 4 with
    // references 3, 2, -1 and base 1 gives 1 4 2, then 2 4 2 1, then 2 4 2 0, padded with zeros.
    int32_t defs[15] = {1, n, b, 0, 0};
    if (angle2) {
      int32_t bend[5] = {2, n, b, a, 0};
      std::memcpy(defs + 5, bend, sizeof bend);
    } else {
      int32_t stretch[5] = {1, n, a, 0, 0};
      std::memcpy(defs + 5, stretch, sizeof stretch);
    }
    if (n >= 3) {
      int32_t third[5] = {3, n, b, a, d};
      // Without a dihedral the third value repeats the kind of the second: a bend at the bond
      // partner, or another stretch.
      if (!dihedral) {
        third[0] = angle2 ? 2 : 1;
        third[2] = angle2 ? b : d;
        third[3] = angle2 ? d : 0;
        third[4] = 0;
      }
      std::memcpy(defs + 10, third, sizeof third);
    }
    std::memcpy(def, defs, sizeof defs);
    const double v2 = angle2 ? values[1] * kRadiansPerDegree : values[1];
    // The third value stays a length only when the second is a distance and the third reference is
    // not positive. Otherwise 120 becomes about 2.0944 radians.
    const double v3 = dihedral || angle2 ? values[2] * kRadiansPerDegree : values[2];
    // The third atom has no dihedral partner, so a null position and a zero angle are passed.
    if (n == 2) {
      status = angle2 ? mol_place_distance_angle_dihedral(P, B, A, nullptr, r, v2, 0.0)
                      : mol_place_two_distances_dihedral(P, B, A, nullptr, r, v2, 0.0);
    } else if (angle2 && dihedral) {
      status = mol_place_distance_angle_dihedral(P, B, A, D, r, v2, v3);
    } else if (angle2) {
      status = mol_place_distance_two_angles(P, B, A, D, r, v2, v3);
    } else if (dihedral) {
      status = mol_place_two_distances_dihedral(P, B, A, D, r, v2, v3);
    } else {
      status = mol_place_three_distances(P, B, A, D, r, v2, v3);
    }
  }
  if (status != 0) {
    std::printf("\n z-matrix atom %d: no position fits the given values\n", n + 1);
    return -1;
  }
  return atom_options(e);
}

int32_t Parser::zmatrix_section() {
  // A periodic cell needs Cartesian atoms first; a z-matrix may only continue after at least one
  // of them.
  if (head.periodic && count == 0) {
    std::printf("p + z ?\n");
    return -1;
  }
  for (;;) {
    bool read;
    // Input that is no atom line must be "set" or "$end" here; fragment separators and fragment
    // charges are refused.
    if (zmatrix_atom(&read) != 0) return -1;
    if (read) continue;
    std::string w;
    if (section_word(&w) != 0) return -1;
    if (w == "$end") return end_of_group(w);
    if (w != "set") {
      std::printf("\n'%s' ? (z-matrix line expected)\n", w.c_str());
      return -1;
    }
    if (set_line() != 0) return -1;
  }
}

}  // namespace

// Reads a single line with read_pair and always expects three pairs; `n` is the 1-based atom
// number used by "^". References are not checked against existing atoms, and on failure the
// outputs may be partly filled.
int32_t mol_read_zmatrix_line(std::FILE* file, int32_t* atomic_number, int32_t* refs,
                              double* values, int32_t n) {
  GroupScanner in(file);
  MoleculeGroupHead head;
  Parser p(in, head);
  size_t m = in.mark();
  if (!in.read_int(atomic_number)) return -1;
  for (int32_t k = 0; k < 3; ++k)
    if (!p.read_pair(&refs[k], &values[k], n)) {
      in.reset(m);
      return -1;
    }
  return 0;
}

// Returns the number of atoms, 0 when the group is not found and -1 when it is refused. On success
// the caller takes over the block in `entries`; otherwise that pointer is null.
int32_t mol_parse_group(std::FILE* file, const char* group, MoleculeInputAtom** entries,
                        MoleculeGroupHead* head, int32_t occurrence) {
  *entries = nullptr;
  *head = MoleculeGroupHead();
  // A positive `occurrence` counts groups from the start of the file; otherwise the search goes on
  // from the current position.
  if (occurrence >= 1) {
    std::rewind(file);
    for (int32_t k = 0; k < occurrence; ++k)
      if (!inp_match_group(file, group, 1)) return 0;
  } else if (!inp_match_group(file, group, 1)) {
    return 0;
  }
  GroupScanner in(file);
  Parser p(in, *head);
  bool zmatrix = false;
  if (p.head_section(&zmatrix) != 0) return p.refuse();
  // Atoms before the first separator belong to the fragment that inherits the charge and
  // multiplicity of the head.
  p.frag_charge = head->charge;
  p.frag_mult = head->multiplicity;
  if (!zmatrix && p.cartesian_section(&zmatrix) != 0) return p.refuse();
  // Reached with `done` unset when the head, or a word among the Cartesian atoms, selected the
  // z-matrix.
  if (!p.done && p.zmatrix_section() != 0) return p.refuse();
  *entries = p.entries;
  return p.count;
}

}  // namespace kelvane
