// Reader of the basis library groups "basis" and "basis2" (general, "gc",
// "canonic" and Slater "sto" forms), the kinds of a molecule, the set-name
// selectors, and the printed forms of a basis.
#include "molecule/basis_library.h"


#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "molecule/basis_record.h"
#include "molecule/elements.h"
#include "molecule/library_lookup.h"
#include "molecule/molecule.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

#include "molecule/sto_table.inc"

// Turns the text of a basis library into normalised basis blocks and prints such blocks again. The
// atoms are first reduced to kinds, one per distinct element and set name; the parser then walks
// the library group once, matches each entry to a kind and fills that kind's slice of raw shells.
// bas_read_basis_sets builds and normalises one block per kind, assembles the blocks for the atoms
// and writes the records. Entries no kind wants are still read, into a scratch shell, because only
// reading them moves the file on. Input that cannot be used ends the run through run_fatal_stop,
// with messages that draw on the file-level current_ variables set by the parser.
enum class Form { general, contracted, canonic, sto };

// G(2l+2, 2a)^(-1/2): the factor that normalises a primitive r^l exp(-a r^2).
double primitive_factor(int32_t l, double a) {
  // Squaring the primitive doubles both its power and its exponent, and the volume element adds
  // r^2: l = 1 and a = 0.5 give G(4, 1).
  return 1.0 / std::sqrt(bas_gaussian_radial_integral(2 * l + 2, 2 * a));
}

// The library and group being read, for the messages of a refused entry.
const char* current_library = "";
// Like current_library, this borrows the caller's string instead of copying it.
const char* current_group = "";

// Exponents outside this range cannot describe an atom and make the
// integrals overflow or divide by zero.
constexpr double kSmallestExponent = 1.0e-7;
constexpr double kLargestExponent = 1.0e12;
// Applies to coefficients as written, before the normalisation factor is multiplied in.
constexpr double kLargestCoefficient = 1.0e8;

// A value above 0 makes refuse_entry add its hint about small-component coefficients.
int32_t current_level = 0;

// Callers have no error path of their own: they go on as if a refused value could not reach the
// next statement, so this must not return.
[[noreturn]] void refuse_entry(int32_t z, const char* what) {
  std::printf("\n basis library '%s', group '$%s', element %d: %s\n", current_library, current_group,
              z, what);
  if (current_level > 0)
    std::printf(" (with four >= 1 every primitive line must also hold the small-component"
                " coefficients; this library may have none)\n");
  run_fatal_stop();
}

// A number of an entry; the entry is refused when it cannot be read.
double read_number(std::FILE* f, int32_t z, const char* what) {
  double v = 0;
  if (std::fscanf(f, "%lf", &v) != 1) refuse_entry(z, what);
  return v;
}

void check_exponent(int32_t z, double a) {
  // Written as a negated range test so that a NaN, which fails every comparison and which fscanf
  // accepts, is refused as well.
  if (!(a >= kSmallestExponent && a <= kLargestExponent)) {
    char text[160];
    std::snprintf(text, sizeof text, "exponent %g outside %g to %g", a, kSmallestExponent,
                  kLargestExponent);
    refuse_entry(z, text);
  }
}

void check_coefficient(int32_t z, double c) {
  // Negated for the same reason as the exponent test: a NaN must not pass.
  if (!(std::fabs(c) <= kLargestCoefficient)) {
    char text[160];
    std::snprintf(text, sizeof text, "contraction coefficient %g is not a number of at most %g",
                  c, kLargestCoefficient);
    refuse_entry(z, text);
  }
}

// A contraction whose coefficients are all zero cannot be normalised.
void check_contraction(int32_t z, const RawShell* r) {
  // Only set 1 decides; the other three sets may be entirely zero.
  for (int32_t i = 0; i < r->nprim; ++i)
    if (r->coef[0][i] != 0.0) return;
  refuse_entry(z, r->nprim == 0 ? "a shell without primitives" : "a shell whose coefficients are all zero");
}

// The coefficients of the relativistic levels (four >= 1) are missing from
// most libraries: say so instead of a bare read failure.
const char* coefficient_problem(int32_t level) {
  return level > 0 ? "a primitive line lacks the small-component coefficients that four >= 1 needs"
                   : "a primitive line (exponent and coefficient) cannot be read";
}

// Coefficients on one primitive line for this level and l.
int32_t coefficients_per_primitive(int32_t level, int32_t l) {
  // Level 1 reads a large and a small coefficient. From level 2 on there is such a pair for each
  // of j = l - 1/2 and j = l + 1/2, but an s shell has only j = 1/2 and so a single pair. A p line
  // at level 2 thus holds an exponent and four coefficients.
  if (level <= 0) return 1;
  if (level == 1) return 2;
  return l == 0 ? 2 : 4;
}

// Must run before a shell is filled, because n bounds the writes into the fixed arrays of
// RawShell. n = 0 passes here; callers refuse empty shells separately.
void check_shell(int32_t z, int32_t l, int32_t n) {
  if (l < 0 || l > kBasMaxAngularMomentum) {
    std::printf("\n %d: angular momentum %d outside 0..%d\n", z, l, kBasMaxAngularMomentum);
    run_fatal_stop();
  }
  if (n < 0 || n > kRawShellMaxPrimitives) {
    std::printf("\n %d: %d primitives in one shell (at most %d)\n", z, n, kRawShellMaxPrimitives);
    run_fatal_stop();
  }
}

// Next free raw shell for an entry, or the scratch slot when the entry is
// read only to be dropped.
RawShell* next_shell(RawShell* area, RawShell* scratch, int32_t* count, int32_t z) {
  // A dropped entry reuses the one scratch shell for each of its shells and leaves the count
  // alone.
  if (!area) return scratch;
  // The slices of the kinds lie next to each other, so one shell too many would land in the next
  // kind's slice.
  if (*count >= kBasMaxShellsPerKind) {
    std::printf("\n %d: more than %d shells in one entry\n", z, kBasMaxShellsPerKind);
    run_fatal_stop();
  }
  RawShell* r = area + *count;
  ++*count;
  return r;
}

void clear_shell(RawShell* r, int32_t l, int32_t n) {
  // Zeroing the whole record leaves the coefficient sets that this level does not read at 0. It
  // has to come before store_primitive, which takes l from the shell.
  std::memset(r, 0, sizeof(RawShell));
  r->l = l;
  r->nprim = n;
}

// Stores one primitive's written coefficients c[0..given) in raw shell r.
void store_primitive(RawShell* r, int32_t i, double exponent, double scale, const double* c,
                     int32_t given, int32_t level, double speed_of_light) {
  // The factor uses the unscaled exponent. Scaling by s would multiply it by s^(l + 3/2), the same
  // for each primitive of the shell, so the relative weights are unaffected and the later
  // normalisation sets the overall size.
  double m = primitive_factor(r->l, exponent);
  r->exponents[i] = scale * scale * exponent;
  r->coef[0][i] = c[0] * m;
  // Small-component coefficients are stored divided by the speed of light; bas_print_atom_block
  // multiplies it back in.
  if (given > 1) r->coef[1][i] = c[1] * m / speed_of_light;
  if (given > 2) r->coef[2][i] = c[2] * m;
  if (given > 3) r->coef[3][i] = c[3] * m / speed_of_light;
  // An s shell was given one pair only, so sets 3 and 4 become copies of sets 1 and 2 and kernels
  // find all four sets filled.
  if (level >= 2 && r->l == 0) {
    r->coef[2][i] = r->coef[0][i];
    r->coef[3][i] = r->coef[1][i];
  }
}

// Reads one entry body of k shells (k: largest l in the "gc" forms).
void read_entry(std::FILE* f, Form form, int32_t k, int32_t z, int32_t level, double speed_of_light,
                RawShell* area, int32_t* count, RawShell* scratch) {
  // In this form and in the Slater form k is the number of shells; in the forms further down it is
  // the largest l.
  if (form == Form::general) {
    for (int32_t s = 0; s < k; ++s) {
      int32_t l = 0, n = 0;
      double scale = 1;
      // The "s =" part is optional. Without it fscanf returns 2, the following number stays unread
      // and scale keeps its value of 1.
      if (std::fscanf(f, "%d%d s =%lf", &l, &n, &scale) < 2)
        refuse_entry(z, "a shell line 'l primitives' cannot be read");
      check_shell(z, l, n);
      if (!(scale > 0 && scale < 1e6)) refuse_entry(z, "the scale factor s must be a positive number");
      RawShell* r = next_shell(area, scratch, count, z);
      clear_shell(r, l, n);
      int32_t given = coefficients_per_primitive(level, l);
      for (int32_t i = 0; i < n; ++i) {
        double c[4] = {0, 0, 0, 0};
        const double a = read_number(f, z, "an exponent cannot be read");
        check_exponent(z, a);
        // The stored exponent is checked too, as scaling can push a valid one out of range: 1e-6
        // with s = 0.1 becomes 1e-8, below the limit.
        check_exponent(z, scale * scale * a);
        for (int32_t j = 0; j < given; ++j) {
          c[j] = read_number(f, z, coefficient_problem(level));
          check_coefficient(z, c[j]);
        }
        store_primitive(r, i, a, scale, c, given, level, speed_of_light);
      }
      // Also refuses n = 0, and applies to dropped entries too, because scratch holds one complete
      // shell at this point.
      check_contraction(z, r);
    }
    return;
  }
  if (form == Form::sto) {
    for (int32_t s = 0; s < k; ++s) {
      int32_t l = 0, N = 0, n = 0;
      double zeta = 0;
      if (std::fscanf(f, "%d%d%d%lf", &l, &N, &n, &zeta) != 4)
        refuse_entry(z, "a Slater shell line 'l N n zeta' cannot be read");
      if (!(zeta >= 1e-3 && zeta <= 1e5)) refuse_entry(z, "the Slater exponent zeta must lie in 0.001 to 100000");
      RawShell* r = next_shell(area, scratch, count, z);
      clear_shell(r, l, n);
      // The expansion writes straight into the shell and fills set 1 only. It rejects unsupported
      // l, N and n before its first write, which is why check_shell is not called in this branch.
      if (bas_sto_expansion(r->exponents, r->coef[0], zeta, N, l, n) != 0) {
        std::printf("\n %d: no STO-%dG expansion for N = %d, l = %d\n", z, n, N, l);
        run_fatal_stop();
      }
    }
    return;
  }
  // "gc" and "canonic": per l a block of n primitives shared by f shells
  if (k > kBasMaxAngularMomentum) check_shell(z, k, 0);
  // The bound is inclusive: k = 2 means an s, a p and a d block, in that order.
  for (int32_t l = 0; l <= k; ++l) {
    int32_t n = 0, nf = 0;
    if (std::fscanf(f, "%d%d", &n, &nf) != 2)
      refuse_entry(z, "the counts of primitives and contractions of an angular momentum cannot be read");
    check_shell(z, l, n);
    if (nf < 0) nf = 0;
    // n = 0 together with nf = 0 is allowed and simply leaves this l without shells.
    if (n == 0 && nf > 0) refuse_entry(z, "a shell without primitives");
    // The whole block is checked at once, since its nf shells are cleared and filled side by side.
    if (area && *count + nf > kBasMaxShellsPerKind) {
      std::printf("\n %d: more than %d shells in one entry\n", z, kBasMaxShellsPerKind);
      run_fatal_stop();
    }
    if (form == Form::canonic) {
      // This form puts nf numbers and a '*' ahead of the primitives; the numbers must be readable
      // but are not used.
      double skipped;
      for (int32_t j = 0; j < nf; ++j) skipped = read_number(f, z, "a contraction's leading number cannot be read");
      (void)skipped;
      // fscanf returns 0 whether or not the '*' is there, so %n tells the cases apart: star is set
      // only once the '*' has matched.
      int32_t star = -1;
      std::fscanf(f, " *%n", &star);
      if (star < 0) refuse_entry(z, "the '*' that ends the contraction numbers is missing");
    }
    int32_t first = area ? *count : 0;
    // For a dropped entry all nf shells collapse onto scratch, each overwriting the one before.
    for (int32_t j = 0; j < nf; ++j) clear_shell(area ? area + first + j : scratch, l, n);
    if (area) *count += nf;
    int32_t given = coefficients_per_primitive(level, l);
    // Each row is an exponent followed by the coefficients of all nf shells, and each shell gets
    // its own copy of the exponent. With nf = 3 a row holds 4 numbers at level 0, and 13 for a p
    // block at level 2.
    for (int32_t i = 0; i < n; ++i) {
      double a = read_number(f, z, "an exponent cannot be read");
      check_exponent(z, a);
      for (int32_t j = 0; j < nf; ++j) {
        double c[4] = {0, 0, 0, 0};
        for (int32_t g = 0; g < given; ++g) {
          c[g] = read_number(f, z, coefficient_problem(level));
          check_coefficient(z, c[g]);
        }
        store_primitive(area ? area + first + j : scratch, i, a, 1.0, c, given, level,
                        speed_of_light);
      }
    }
    // A zero inside a column is normal here, so a shell can be judged only after the last row.
    // Scratch is left out, as it keeps just the last column.
    if (area)
      for (int32_t j = 0; j < nf; ++j) check_contraction(z, area + first + j);
  }
}

// Name part that a selector is compared with (at most `width` characters).
std::string name_part(const char* name, int32_t width, int32_t second_part) {
  // The length is bounded by the field width because a name may fill its field without a
  // terminator.
  size_t length = strnlen(name, static_cast<size_t>(width));
  std::string whole(name, length);
  size_t amp = whole.find('&');
  if (amp == std::string::npos) return whole;
  // For a name "A&B" the first part is "A" and the second "B"; a name without '&' serves as both.
  return second_part ? whole.substr(amp + 1) : whole.substr(0, amp);
}

// "{%2d,%2d,...}" of count values, bounded.
void format_counts(char* out, size_t size, const int32_t* values, int32_t count) {
  size_t used = 0;
  out[0] = 0;
  for (int32_t i = 0; i < count && used < size; ++i) {
    // snprintf returns the length it wanted to write, so used can pass size. The loop then ends
    // and the brace is left off instead of being written past the buffer.
    int w = std::snprintf(out + used, size - used, i == 0 ? "{%2d" : ",%2d", values[i]);
    if (w < 0) return;
    used += static_cast<size_t>(w);
  }
  if (used < size) std::snprintf(out + used, size - used, "}");
}

}  // namespace

// Fills k with the molecule and its kinds. The caller takes over k->mol and releases it.
void bas_read_molecule_kinds(MoleculeKinds* k, const char* molecule_record) {
  k->mol = mol_read(0, molecule_record);
  int32_t n = k->mol->natom, width = k->mol->name_width;
  // One allocation holds two arrays of n: kind_z first, atom_kind behind it. There can be no more
  // kinds than atoms, so n entries suffice, and the extra one keeps the request above zero for an
  // empty molecule.
  k->kind_z = mem_take<int32_t>(2 * int64_t{n} + 1);
  k->atom_kind = k->kind_z + n;
  k->kind_names = mem_take<char>(int64_t{n} * width + 1);
  k->count = bas_find_kinds(k->kind_z, k->kind_names, k->atom_kind, k->mol->atomic_number,
                            k->mol->set_name, width, n);
}

std::FILE* bas_open_library(const char* file_name) {
  // Without a file name the library is part of the program's own input, which is rewound so that
  // the group may stand anywhere in it.
  if (!file_name || !*file_name) {
    std::rewind(stdin);
    return stdin;
  }
  // A library is scanned again and again from its start.
  std::FILE* f = fname_open_whole("basis library", file_name);
  if (f) std::rewind(f);
  return f;
}

void bas_close_library(std::FILE* file) {
  // Standard input stays open, as it may be rewound and searched again.
  if (file && file != stdin) std::fclose(file);
}

int32_t bas_scan_keyword_word(std::FILE* file, const char* keyword, char* word, int32_t size) {
  char format[64];
  // The doubled percent leaves a %n in the final format, reached only if both the keyword and '='
  // have matched. On a mismatch, letters already matched are consumed, so keywords tried at the
  // same place should differ in their first letter.
  std::snprintf(format, sizeof format, " %s =%%n", keyword);
  int matched = -1;
  std::fscanf(file, format, &matched);
  // word is left untouched here. The parser depends on that: its selector survives each entry that
  // has no "set =" before it.
  if (matched < 0) return 0;
  int c;
  while ((c = std::getc(file)) != EOF && std::isspace(c)) {
  }
  int32_t length = 0;
  while (c != EOF && !std::isspace(c)) {
    // size includes the terminator, so a word may have at most size - 1 characters.
    if (length + 1 >= size) {
      std::printf("\n '%s' word too long (at most %d characters)\n", keyword, size - 1);
      run_fatal_stop();
    }
    word[length++] = static_cast<char>(c);
    c = std::getc(file);
  }
  // The separator goes back so that the next read starts directly behind the word.
  if (c != EOF) std::ungetc(c, file);
  word[length] = 0;
  return length > 0 ? 1 : 0;
}

// An atom without a set name of its own takes the library's default. The result points into one of
// the arguments.
const char* bas_effective_set_name(const char* name, const char* default_name) {
  return name[0] ? name : default_name;
}

// Returns the first kind with this element whose effective name fits the selector, or kind_count
// when none does, which callers read as "drop this entry".
int32_t bas_find_entry_kind(const int32_t* kind_z, const char* kind_names, int32_t kind_count,
                            int32_t z, const char* selector, const char* default_name,
                            int32_t width, int32_t second_part) {
  int32_t kind = 0;
  while (kind < kind_count &&
         !(kind_z[kind] == z &&
           bas_match_set_name(
               selector, bas_effective_set_name(kind_names + int64_t{kind} * width, default_name),
               width, second_part) != 0))
    ++kind;
  return kind;
}

void bas_check_name_width(const char* name, int32_t width) {
  if (static_cast<int32_t>(std::strlen(name)) >= width) {
    std::printf("\n set name '%s' too long (at most %d characters)\n", name, width - 1);
    run_fatal_stop();
  }
}

// Numbers the kinds in order of first appearance: atoms C H H C give atom_kind 0 1 1 0 and the
// result 2. Both output lists need room for natom kinds.
int32_t bas_find_kinds(int32_t* kind_z, char* kind_names, int32_t* atom_kind,
                       const int32_t* atomic_number, const char* set_names, int32_t width,
                       int32_t natom) {
  int32_t kinds = 0;
  for (int32_t i = 0; i < natom; ++i) {
    // The sign of an atomic number is ignored, so atoms that differ only in it share a kind.
    int32_t z = std::abs(atomic_number[i]);
    const char* name = set_names + int64_t{i} * width;
    int32_t k = 0;
    while (k < kinds &&
           !(kind_z[k] == z && std::strncmp(kind_names + int64_t{k} * width, name, width) == 0))
      ++k;
    if (k == kinds) {
      kind_z[k] = z;
      std::memcpy(kind_names + int64_t{k} * width, name, static_cast<size_t>(width));
      // Terminates the copy so that the name can be printed and compared as an ordinary string.
      kind_names[int64_t{k} * width + width - 1] = 0;
      ++kinds;
    }
    atom_kind[i] = k;
  }
  return kinds;
}

// A selector is '*' or a list of alternatives separated by '|', each compared whole and with case:
// "svp|tzvp" accepts "tzvp" but not "tz". The result is 2 for '*', 1 for a listed name and 0
// otherwise.
int32_t bas_match_set_name(const char* selector, const char* set_name, int32_t width,
                           int32_t second_part) {
  if (std::strcmp(selector, "*") == 0) return 2;
  std::string part = name_part(set_name, width, second_part);
  const char* start = selector;
  for (;;) {
    const char* bar = std::strchr(start, '|');
    size_t length = bar ? static_cast<size_t>(bar - start) : std::strlen(start);
    if (length == part.size() && std::strncmp(start, part.c_str(), length) == 0) return 1;
    if (!bar) return 0;
    start = bar + 1;
  }
}

int32_t bas_sto_expansion(double* exponents, double* coefficients, double zeta, int32_t N,
                          int32_t l, int32_t n) {
  // Up to n = 4 the shells reach N = 7, for n = 5 and 6 only N = 6. Refused values leave both
  // output arrays unchanged.
  if (n < 2 || n > 6 || N < 1 || l < 0 || l >= N || N > (n <= 4 ? 7 : 6)) return -1;
  // Rows run 1s, 2s, 2p, 3s, 3p, 3d and so on, so 3d (N = 3, l = 2) is row 5.
  int32_t row = N * (N - 1) / 2 + l;
  const double* table = nullptr;
  switch (n) {
    case 2: table = kSto2G[row]; break;
    case 3: table = kSto3G[row]; break;
    case 4: table = kSto4G[row]; break;
    case 5: table = kSto5G[row]; break;
    default: table = kSto6G[row]; break;
  }
  // The table is for zeta = 1. Stretching r by zeta multiplies exponents by zeta^2 and normalised
  // coefficients by zeta^(l + 3/2): zeta = 2 with l = 0 gives factors of 4 and about 2.83.
  double scale = std::pow(zeta, l + 1.5);
  for (int32_t i = 0; i < n; ++i) {
    exponents[i] = zeta * zeta * table[2 * i];
    coefficients[i] = scale * table[2 * i + 1];
  }
  return 0;
}

void bas_parse_library_group(RawShell* areas, int32_t* shells_per_kind, const int32_t* kind_z,
                             const char* kind_names, const char* file_name, const char* group,
                             int32_t* contraction_type, int32_t* nucleus_model, int32_t width,
                             int32_t second_part, int32_t kind_count, int32_t level,
                             double speed_of_light) {
  std::FILE* f = bas_open_library(file_name);
  if (!f) {
    // Saved at once, because the printf calls that follow may change errno.
    const int error = errno;
    std::printf("\nfile '%s'?\n", file_name);
    std::printf(" the basis library cannot be opened (%s): name an existing file with basis= in group '$control';\n",
                std::strerror(error));
    bas_print_library_search_rules();
    run_fatal_stop();
  }
  // Set before the first entry is read so that a refusal can name its source.
  current_library = file_name && *file_name ? file_name : "(the input)";
  current_group = group;
  current_level = level;
  if (!inp_match_group(f, group, 1)) {
    std::printf("\n'%s'? (basis library '%s' has no group '$%s')\n", group, current_library, group);
    run_fatal_stop();
  }
  for (int32_t k = 0; k < kind_count; ++k) shells_per_kind[k] = 0;
  double c137 = 0;
  // The optional c137 must agree with the caller's speed of light, since small-component
  // coefficients are tied to the value they were made with.
  if (std::fscanf(f, " c137 = %lf", &c137) == 1 && std::fabs(c137 - speed_of_light) > 1e-10) {
    std::printf("c137 = %16.12lf != %16.12lf!\n", speed_of_light, c137);
    run_fatal_stop();
  }
  int32_t nuc = 0;
  // nucleus_model is both input and output: a negative value takes the library's choice, any other
  // must equal it. With a null pointer the number is read and ignored.
  if (std::fscanf(f, " nuc =%d", &nuc) == 1 && nucleus_model) {
    if (*nucleus_model < 0) {
      *nucleus_model = nuc;
    } else if (*nucleus_model != nuc) {
      std::printf("nuc = %d != %d!\n", *nucleus_model, nuc);
      run_fatal_stop();
    }
  }
  Form form = Form::general;
  *contraction_type = 0;
  char word[kBasMaxSelector];
  if (bas_scan_keyword_word(f, "type", word, sizeof word)) {
    // Upper and lower case count alike. A word that is none of the three names below keeps the
    // general form and yields type 1, whereas a missing "type" yields 0.
    inp_to_lower(word);
    *contraction_type = 1;
    if (std::strcmp(word, "gc") == 0) {
      form = Form::contracted;
      *contraction_type = 2;
    } else if (std::strcmp(word, "canonic") == 0) {
      form = Form::canonic;
      *contraction_type = 3;
    } else if (std::strcmp(word, "sto") == 0) {
      form = Form::sto;
      *contraction_type = 0;
    }
  }
  // The Slater tables supply set 1 only, so there would be nothing to put into the small-component
  // sets.
  if (form == Form::sto && level != 0) refuse_entry(0, "Slater ('sto') shells have no relativistic form (four >= 1)");
  char default_name[kBasMaxSelector] = "";
  char selector[kBasMaxSelector] = "";
  if (bas_scan_keyword_word(f, "default", default_name, sizeof default_name)) {
    bas_check_name_width(default_name, width);
    // Entries ahead of the first "set =" line belong to the default set. Both buffers have the
    // same size, so the copy fits.
    std::strcpy(selector, default_name);
  }
  // A separate flag is needed because an entry with k = 0 leaves the shell count at 0 and a
  // repetition would go unnoticed.
  std::vector<char> taken(static_cast<size_t>(kind_count > 0 ? kind_count : 1), 0);
  RawShell* scratch = mem_take<RawShell>(1);
  int32_t last_z = 0;
  for (;;) {
    // The end of the group and a "set =" line are tried before an entry, as neither starts with
    // the number an entry needs.
    if (inp_match_group(f, "end", 0)) break;
    // The new selector holds for the entries that follow until another "set =" line replaces it.
    if (bas_scan_keyword_word(f, "set", selector, sizeof selector)) continue;
    int32_t z = 0, k = 0;
    if (std::fscanf(f, "%d%d", &z, &k) != 2) {
      std::printf("\n %d?\n", last_z);
      std::printf(" basis library '%s', group '$%s': an entry 'Z shells' or the '$end' after element %d"
                  " cannot be read\n", current_library, group, last_z);
      run_fatal_stop();
    }
    last_z = z;
    int32_t kind = bas_find_entry_kind(kind_z, kind_names, kind_count, z, selector, default_name,
                                       width, second_part);
    RawShell* area = nullptr;
    // Stands in for the shell count of a dropped entry, so read_entry always has a counter to work
    // with.
    int32_t dropped = 0;
    int32_t* count = &dropped;
    if (kind < kind_count) {
      if (taken[kind]) {
        std::printf("'%s'?\n", selector);
        std::printf(" basis library '%s', group '$%s': a second entry for element %d%s%s%s; give each element once"
                    " (per set name)\n", current_library, group, z, selector[0] ? " in set '" : "", selector,
                    selector[0] ? "'" : "");
        run_fatal_stop();
      }
      taken[kind] = 1;
      area = areas + int64_t{kind} * kBasMaxShellsPerKind;
      count = &shells_per_kind[kind];
    }
    read_entry(f, form, k, z, level, speed_of_light, area, count, scratch);
  }
  mem_release(scratch);
  bas_close_library(f);
  // A kind without shells is reported but does not stop the run.
  for (int32_t k = 0; k < kind_count; ++k)
    if (shells_per_kind[k] == 0)
      std::printf("no data for %3d,'%s'\n", kind_z[k], kind_names + int64_t{k} * width);
}

void bas_read_basis_sets(const char* file_name, const char* group, const char* basis_record,
                         const char* molecule_record, const char* count_record,
                         const char* atom_record, int32_t* nucleus_model, double speed_of_light,
                         int32_t level, int32_t second_part, int32_t metric, int32_t print) {
  std::printf("\n Basis set input: '%s'\n", file_name);
  // Flushed so that the file name is visible even if reading the library ends the run.
  std::fflush(stdout);
  MoleculeKinds mk;
  bas_read_molecule_kinds(&mk, molecule_record);
  Molecule* mol = mk.mol;
  int32_t n = mol->natom, width = mol->name_width, kinds = mk.count;
  int32_t *kind_z = mk.kind_z, *atom_kind = mk.atom_kind;
  char* kind_names = mk.kind_names;
  auto* shells = mem_take<int32_t>(kinds + 1);
  // One slice of kBasMaxShellsPerKind raw shells per kind, addressed as kind times slice length.
  auto* areas = mem_take<RawShell>(int64_t{kinds} * kBasMaxShellsPerKind + 1);
  int32_t type = 0;
  bas_parse_library_group(areas, shells, kind_z, kind_names, file_name, group, &type,
                          nucleus_model, width, second_part, kinds, level, speed_of_light);
  auto* blocks = mem_take<AtomBasis*>(kinds + 1);
  for (int32_t k = 0; k < kinds; ++k) {
    blocks[k] = bas_build_atom_block(areas + int64_t{k} * kBasMaxShellsPerKind, shells[k], level);
    // Normalisation must come before assembly and writing, so that the stored record holds the
    // final coefficients.
    bas_normalize_shells(blocks[k], metric);
  }
  Basis* basis = bas_assemble(n, atom_kind, blocks, mol->xyz);
  // These fields belong to the written record and so have to be set before bas_write.
  basis->speed_of_light = speed_of_light;
  bas_compute_extents(basis, 1e-14);
  basis->contraction_type = type;
  if (print >= 0)
    for (int32_t i = 0; i < n; ++i)
      bas_print_atom_summary(basis->blocks[i], mol->atomic_number[i], i);
  // The function count also gets a small record of its own, so a reader can have it without
  // loading the whole basis.
  rec_write(count_record, 0, &basis->nfunc, 4);
  bas_write(basis_record, basis);
  if (atom_record) rec_write(atom_record, 0, basis->atom_function_offset, 4 * (int64_t{n} + 1));
  mem_release(mol);
}

void bas_print_atom_summary(const AtomBasis* a, int32_t atomic_number, int32_t atom) {
  int32_t shells[kBasMaxAngularMomentum + 1] = {}, prims[kBasMaxAngularMomentum + 1] = {};
  // Clamped to the size of the two local arrays.
  int32_t lcount = a->lmax + 1 > kBasMaxAngularMomentum + 1 ? kBasMaxAngularMomentum + 1 : a->lmax + 1;
  int32_t functions = 0, primitive_functions = 0;
  for (int32_t l = 0; l < lcount; ++l) {
    shells[l] = a->shells_per_l[l];
    // A primitive counts for each l between its smallest and largest. One shared by an s and a d
    // shell has the range 0 to 2 and is therefore counted under p as well.
    for (int32_t p = 0; p < a->nprim; ++p)
      if (a->prim_lmin[p] <= l && l <= a->prim_lmax[p]) ++prims[l];
    // Each shell has 2l + 1 functions: 3 s, 2 p and 1 d shells make 3 + 6 + 5 = 14.
    functions += (2 * l + 1) * shells[l];
    primitive_functions += (2 * l + 1) * prims[l];
  }
  std::printf(" %4d %3d %2s : %3d / %3d : ", atom + 1, atomic_number,
              mol_element_symbol(std::abs(atomic_number)), functions, primitive_functions);
  char text[256];
  format_counts(text, sizeof text, shells, lcount);
  std::printf("%-35s / ", text);
  format_counts(text, sizeof text, prims, lcount);
  std::printf("%-35s", text);
  // Exponents ascend, so the first and last are the extremes; a block without primitives has
  // neither.
  if (a->nprim > 0)
    std::printf(" log2(a) = %+6.2lf, %+6.2lf\n", std::log2(a->exponents[0]),
                std::log2(a->exponents[a->nprim - 1]));
  else
    std::printf("\n");
}

void bas_print_library_format(const Molecule* mol, Basis* basis, int32_t metric) {
  std::printf("\n");
  for (int32_t i = 0; i < basis->natom; ++i) {
    int32_t z = mol->atomic_number[i];
    bool seen = false;
    // Only the first atom of each element is printed, even when later ones carry another set.
    for (int32_t j = 0; j < i && !seen; ++j) seen = mol->atomic_number[j] == z;
    if (seen) continue;
    AtomBasis* a = basis->blocks[i];
    // This changes the caller's block in place, which is why basis is not const.
    bas_normalize_shells(a, metric);
    int64_t S = a->nshell;
    // The printed layout follows the general form that read_entry accepts: element and shell
    // count, then per shell l, the number of primitives and the pairs.
    std::printf("bas>\nbas>          %02d %3d\nbas>\n", z, a->nshell);
    for (int32_t s = 0; s < a->nshell; ++s) {
      int32_t l = a->shell_l[s];
      int32_t count = 0, last = -1;
      for (int32_t p = 0; p < a->nprim; ++p)
        if (a->coef1[p * S + s] != 0.0) {
          ++count;
          last = p;
        }
      // No primitive has a non-zero coefficient, so there is no leading pair to print.
      if (last < 0) {
        std::printf("bas> %d %2d\n", l, 0);
        continue;
      }
      // Undoes the factor store_primitive multiplied in, so the output again refers to normalised
      // primitives.
      auto written = [&](int32_t p) {
        return a->coef1[p * S + s] /
               primitive_factor(l, a->exponents[p]);
      };
      std::printf("bas> %d %2d %16.8e %16.8e\n", l, count, a->exponents[last], written(last));
      // The largest exponent already stands on the shell line; going backwards through the
      // ascending list prints the others in falling order.
      for (int32_t p = last - 1; p >= 0; --p)
        if (a->coef1[p * S + s] != 0.0)
          std::printf("bas>      %16.8e %16.8e\n", a->exponents[p], written(p));
    }
    std::printf("bas>\n");
  }
}

// Prints the full table of primitives against shells, zeros included. A non-zero flag adds a
// small-component column to each shell.
void bas_print_atom_block(const AtomBasis* a, double speed_of_light, int32_t flag) {
  int64_t S = a->nshell;
  std::printf("\n Lmax = %d, na = %2d, nc = %2d, nL = ", a->lmax, a->nprim, a->nshell);
  for (int32_t l = 0; l <= a->lmax; ++l)
    std::printf("%2d%c", a->shells_per_l[l], l == a->lmax ? '\n' : ',');
  std::printf("                L=       ");
  for (int32_t s = 0; s < a->nshell; ++s) {
    std::printf("    %d    ", a->shell_l[s]);
    // Widens the heading by the width of the extra column so that it stays above its shell.
    if (flag) std::printf("         ");
  }
  std::printf("\n");
  for (int32_t p = 0; p < a->nprim; ++p) {
    std::printf(" a=%10.5e, L=%d,%d, c=", a->exponents[p], a->prim_lmin[p], a->prim_lmax[p]);
    for (int32_t s = 0; s < a->nshell; ++s) {
      // Converts stored coefficients back to those of normalised primitives, separately for each
      // shell because the factor depends on l.
      double g = 1.0 / primitive_factor(a->shell_l[s], a->exponents[p]);
      std::printf(" %8.5lf", a->coef1[p * S + s] * g);
      if (flag) std::printf(" %8.5lf", a->coef2[p * S + s] * g * speed_of_light);
    }
    std::printf("\n");
  }
}

}  // namespace kelvane
