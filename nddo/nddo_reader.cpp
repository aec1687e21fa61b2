// Reader of the NDDO data file: the species groups "nddo", "basis" and "ecp"
// and the parameter groups "nddo1", "nddo2" and "nddo3", into the image of
// the record "nddo_data".
//
// The file (standard input too, even a pipe) is read into memory once; one
// pass over the text finds where every group starts, so the groups may
// stand in any order, and each group is read from there. Items are read
// from the text with the conversions of the library's formatted input
// (white space, letters to match, %d, %lf, %N[set]), taking exactly the
// characters it takes. Every malformed or inconsistent entry, and every
// entry that would not fit the fixed capacities of the image, stops the run
// with a message that names the group and the entry.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "molecule/elements.h"
#include "molecule/library_lookup.h"
#include "nddo/nddo_data.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// "\n NDDO data file, group $<group>, entry <n> (<symbol>): <what>\n"
void report(const char* group, int32_t entry, int32_t z, const char* what) {
  if (z >= 1 && z <= 118)
    std::printf("\n NDDO data file, group $%s, entry %d (atomic number %d, %s): %s\n", group, entry, z,
                mol_element_symbol(z), what);
  else
    std::printf("\n NDDO data file, group $%s, entry %d: %s\n", group, entry, what);
  std::fflush(stdout);
}

[[noreturn]] void stop(const char* group, int32_t entry, int32_t z, const char* what) {
  report(group, entry, z, what);
  run_fatal_stop();
}

int32_t fail(const char* group, int32_t entry, int32_t z, const char* what) {
  report(group, entry, z, what);
  return 1;
}

constexpr int kEnd = -1;  // past the last character

int next_char(NddoText* in) { return in->at < in->end ? static_cast<unsigned char>(*in->at++) : kEnd; }
// Gives back the character just taken (none at the end).
void give_back(NddoText* in, int c) {
  if (c != kEnd) --in->at;
}
// White space of the C locale.
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

int skip_space(NddoText* in) {
  int c = next_char(in);
  while (is_space(c)) c = next_char(in);
  return c;
}

// Skips white space and takes `ch` if it comes next (" ," of a format).
bool take_char(NddoText* in, char ch) {
  const int c = skip_space(in);
  if (c == static_cast<unsigned char>(ch)) return true;
  give_back(in, c);
  return false;
}

// One number of a form other than a plain decimal (inf, nan) through the
// library's formatted input, on the text from the reading position; the
// characters it takes are taken.
bool read_library_number(NddoText* in, double* out) {
  const size_t left = static_cast<size_t>(in->end - in->at);
  if (left == 0) return false;
  std::FILE* f = fmemopen(const_cast<char*>(in->at), left, "r");
  if (!f) return false;
  const bool read = std::fscanf(f, "%lf", out) == 1;
  const long taken = std::ftell(f);
  std::fclose(f);
  if (taken > 0) in->at += std::min(static_cast<size_t>(taken), left);
  return read;
}

// One number as " %lf" reads it; false when none stands there. The value
// of the characters taken as strtod gives it (std::from_chars is exact),
// read where they stand in the text.
bool read_number(NddoText* in, double* out) {
  int c = skip_space(in);
  const char* first = in->at - (c == kEnd ? 0 : 1);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = next_char(in);
  }
  if (!is_digit(c) && c != '.') {
    // inf, nan or nothing: the library reads what follows the sign.
    if (c == kEnd) return false;
    give_back(in, c);
    if (is_space(c) || c == '+' || c == '-') return false;
    double v = 0.0;
    if (!read_library_number(in, &v)) return false;
    *out = negative ? -v : v;
    return true;
  }
  // The digits as an integer while it is exact (Clinger's fast path below).
  int32_t digits = 0, fraction_digits = 0;
  uint64_t mantissa = 0;
  for (; is_digit(c); c = next_char(in), ++digits) mantissa = 10 * mantissa + static_cast<uint64_t>(c - '0');
  bool hex = false;
  if ((c == 'x' || c == 'X') && digits == 1 && in->at[-2] == '0') {
    hex = true;
    c = next_char(in);
    digits = 0;
    for (; c != kEnd && std::isxdigit(c); c = next_char(in), ++digits) {
    }
  }
  if (c == '.') {
    c = next_char(in);
    if (hex)
      for (; c != kEnd && std::isxdigit(c) != 0; c = next_char(in), ++digits) {
      }
    else
      for (; is_digit(c); c = next_char(in), ++digits, ++fraction_digits)
        mantissa = 10 * mantissa + static_cast<uint64_t>(c - '0');
  }
  if (digits == 0) {
    give_back(in, c);
    return false;
  }
  // The characters of the value end here unless an exponent follows.
  const char* last = in->at - (c == kEnd ? 0 : 1);
  int64_t exponent = 0;
  if (hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E')) {
    // An exponent letter (and sign) without digits is taken and adds
    // nothing, as the library's formatted input does.
    c = next_char(in);
    bool below = false;
    if (c == '+' || c == '-') {
      below = c == '-';
      c = next_char(in);
    }
    if (is_digit(c)) {
      for (; is_digit(c); c = next_char(in))
        if (exponent < 100000) exponent = 10 * exponent + (c - '0');
      last = in->at - (c == kEnd ? 0 : 1);
    }
    if (below) exponent = -exponent;
  }
  give_back(in, c);
  // At most 19 digits below 2^53 and a power of ten of at most 22: the
  // integer and the power are exact doubles, one product or quotient rounds
  // the value exactly as strtod does.
  static constexpr double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int64_t power = exponent - fraction_digits;
  if (!hex && digits <= 19 && mantissa <= (uint64_t{1} << 53) && power >= -22 && power <= 22) {
    const double m = static_cast<double>(mantissa);
    const double v = power >= 0 ? m * kPowers[power] : m / kPowers[-power];
    *out = negative ? -v : v;
    return true;
  }
  const char* from = *first == '+' ? first + 1 : first;
  const std::from_chars_result r = hex ? std::from_chars_result{from, std::errc::invalid_argument}
                                       : std::from_chars(from, last, *out);
  if (r.ec != std::errc() || r.ptr != last) *out = std::strtod(std::string(first, last).c_str(), nullptr);
  return true;
}

// One integer as "%d" reads it: white space, a sign (taken also when no
// digit follows), the digits; the value as strtol gives it, cut to int.
bool read_integer(NddoText* in, int32_t* out) {
  int c = skip_space(in);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = next_char(in);
  }
  const char* first = in->at - (c == kEnd ? 0 : 1);
  while (is_digit(c)) c = next_char(in);
  give_back(in, c);
  if (in->at == first) return false;
  // Beyond the range of long the value is its bound.
  unsigned long long v = 0;
  const std::from_chars_result r = std::from_chars(first, in->at, v);
  constexpr unsigned long long kMax = 9223372036854775807ull;
  long long value;
  if (r.ec != std::errc() || v > kMax + (negative ? 1 : 0))
    value = negative ? (-9223372036854775807ll - 1) : 9223372036854775807ll;
  else
    value = negative ? static_cast<long long>(0ull - v) : static_cast<long long>(v);
  *out = static_cast<int32_t>(value);
  return true;
}

// "%N[set]": up to N characters of the set (no white space skipped); false
// when the first character is not in it.
bool read_set(NddoText* in, int32_t width, const char* set, size_t set_length, char* out) {
  int32_t n = 0;
  while (n < width && in->at < in->end && std::memchr(set, *in->at, set_length)) out[n++] = *in->at++;
  out[n] = '\0';
  return n > 0;
}

// The library's formatted input of `format` from the text, for the
// conversions %d (int32_t*), %lf (double*) and %N[set] (char*, N + 1 bytes):
// white space of the format skips white space of the text, another
// character must match the next one, a conversion skips white space first
// (but %[ only after white space of the format). Returns the number of
// values stored; what a failed item took stays taken.
int32_t scan_list(NddoText* in, const char* format, std::va_list args) {
  int32_t done = 0;
  bool skip = false;
  for (const char* f = format; *f;) {
    if (std::isspace(static_cast<unsigned char>(*f))) {
      skip = true;
      ++f;
      continue;
    }
    if (*f != '%') {
      int c = skip ? skip_space(in) : next_char(in);
      skip = false;
      if (c != static_cast<unsigned char>(*f)) {
        give_back(in, c);
        break;
      }
      ++f;
      continue;
    }
    ++f;
    int32_t width = 0;
    while (is_digit(static_cast<unsigned char>(*f))) width = 10 * width + (*f++ - '0');
    bool stored = false;
    if (f[0] == 'd') {
      stored = read_integer(in, va_arg(args, int32_t*));
      f += 1;
    } else if (f[0] == 'l' && f[1] == 'f') {
      stored = read_number(in, va_arg(args, double*));
      f += 2;
    } else if (f[0] == '[') {
      const char* set = f + 1;
      const char* close = std::strchr(set, ']');
      if (skip) give_back(in, skip_space(in));
      stored = read_set(in, width, set, static_cast<size_t>(close - set), va_arg(args, char*));
      f = close + 1;
    }
    skip = false;
    if (!stored) break;
    ++done;
  }
  return done;
}

int32_t scan_text(NddoText* in, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const int32_t r = scan_list(in, format, args);
  va_end(args);
  return r;
}

// scan_text of an optional item: when nothing is stored the text goes back
// to where it stood, so that a keyword sharing its first letters with the
// next item ("foo" and "fvo") takes nothing.
int32_t scan(NddoText* in, const char* format, ...) {
  const char* at = in->at;
  std::va_list args;
  va_start(args, format);
  const int32_t r = scan_list(in, format, args);
  va_end(args);
  if (r <= 0) in->at = at;
  return r;
}

// "$end" after white space (the group's end): false and only the white
// space taken when the next item is no '$'.
bool at_group_end(NddoText* in) {
  give_back(in, skip_space(in));
  if (in->at >= in->end || *in->at != '$') return false;
  ++in->at;
  give_back(in, skip_space(in));
  const char* word = in->at;
  while (in->at < in->end && !is_space(static_cast<unsigned char>(*in->at))) ++in->at;
  return in->at - word == 3 && std::tolower(static_cast<unsigned char>(word[0])) == 'e' &&
         std::tolower(static_cast<unsigned char>(word[1])) == 'n' &&
         std::tolower(static_cast<unsigned char>(word[2])) == 'd';
}

// Positions the text at the items of group `k`; false when the text lacks it.
bool seek_group(NddoText* in, int32_t k) {
  if (!in->group[k]) return false;
  in->at = in->group[k];
  return true;
}

// The rest of `f` appended to `text`; false on a read error. The room of a
// file of known size is taken at once.
bool read_whole(std::FILE* f, std::string* text) {
  struct stat st;
  const long at = std::ftell(f);
  if (at >= 0 && fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > at)
    text->reserve(text->size() + static_cast<size_t>(st.st_size - at) + 1);
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, got);
  return std::ferror(f) == 0;
}

// " <key> =%lf": the key's letters, white space allowed before each item.
bool read_keyed_number(NddoText* in, char key, double* out) {
  return take_char(in, key) && take_char(in, '=') && read_number(in, out);
}

bool valid_atomic_number(int32_t z) { return z >= 1 && z <= kNddoMaxAtomicNumber; }

int32_t species_of(const NddoData* d, int32_t z) { return valid_atomic_number(z) ? d->species_index[z] : -1; }

// The coefficient line of a two-centre function: at most 15 values; exactly
// n must be read.
bool read_coefficient_line(NddoText* in, NddoFunction2* fn) {
  int32_t r = 0;
  if (read_keyed_number(in, 'c', fn->c)) {
    r = 1;
    while (r < 15 && take_char(in, ',') && read_number(in, fn->c + r)) ++r;
  }
  return r == fn->n;
}

int32_t max3(int32_t a, int32_t b, int32_t c) {
  const int32_t m = a > b ? a : b;
  return m > c ? m : c;
}

// Scratch blocks for entries of atomic numbers that are not kept.
struct Scratch {
  NddoSpecies species;
  NddoOneCentre one_centre;
  NddoPair pair;
  NddoTriple triple;
};

// Not cleared: each entry is written where it is read (4 MB, of which an
// unkept entry touches a few KB).
Scratch* scratch_block() {
  static Scratch* block = new Scratch;
  return block;
}

// ------------------------------------------------------------ group "nddo"
void read_species_group(NddoText* in, NddoData* d, const int32_t* in_use) {
  const char* g = "nddo";
  if (!seek_group(in, kNddoGroupSpecies)) stop(g, 0, 0, "the group $nddo is missing");
  NddoHeader h{-1, -1, -1, -1, {-1, -1}, -1, 0};
  if (scan_text(in, " eq =%d df =%d vo =%d bf =%d nr =%d ,%d s =%d", &h.eq, &h.df, &h.vo, &h.bf, &h.nr[0],
                  &h.nr[1], &h.s) != 7)
    stop(g, 0, 0, "the header line 'eq= df= vo= bf= nr= , s=' lacks a value");
  std::printf(" eq=%d df=%d vo=%d bf=%d nr=%d,%d s=%d\n", h.eq, h.df, h.vo, h.bf, h.nr[0], h.nr[1], h.s);
  int32_t ecp = -1;
  if (scan(in, " ecp =%d", &ecp) != 1) ecp = -1;
  d->species[0].ecp = ecp;
  d->species[0].header = h;

  int32_t slot = 0, entry = 0;
  while (!at_group_end(in)) {
    ++entry;
    int32_t z = 0;
    if (scan_text(in, " atom =%d", &z) != 1) stop(g, entry, 0, "expected 'atom =' or '$end'");
    if (!valid_atomic_number(z)) stop(g, entry, 0, "the atomic number lies outside 1..54");
    if (slot >= kNddoMaxSpecies) stop(g, entry, z, "more than five species are kept");
    NddoSpecies& s = d->species[slot];
    int32_t L[2] = {0, -1};
    if (scan_text(in, " L =%d ,%d", &L[0], &L[1]) < 1) stop(g, entry, z, "no value after 'L ='");
    if (L[0] < -1 || L[0] > kNddoMaxL || L[1] < -1 || L[1] > kNddoMaxL)
      stop(g, entry, z, "the shells 'L =' lie outside -1..3");
    s.atom = z;
    s.Lo = L[0];
    s.Lv = L[1];
    s.no = (L[0] + 1) * (L[0] + 1);
    s.nv = (L[1] + 1) * (L[1] + 1);
    int32_t ne[4] = {0, 0, 0, 0};
    const int32_t r = scan_text(in, " ne =%d ,%d ,%d ,%d", ne, ne + 1, ne + 2, ne + 3);
    if (r < (s.Lo + 1 > 1 ? s.Lo + 1 : 1)) stop(g, entry, z, "fewer 'ne =' values than o shells");
    for (int32_t l = 0; l < 4; ++l) s.ne[l] = l < r ? ne[l] : 0;
    s.nel = s.ne[0];
    for (int32_t l = 1; l <= s.Lo; ++l) s.nel += s.ne[l];
    for (int32_t l = 0; l < 4; ++l) s.nc[l] = 0;
    s.ecp = ecp;
    scan(in, " nc =%d ,%d ,%d ,%d", s.nc, s.nc + 1, s.nc + 2, s.nc + 3);
    for (int32_t l = 0; l < 4; ++l)
      if (s.nc[l] > kNddoMaxCoreShells || s.nc[l] < 0) stop(g, entry, z, "a core-shell count lies outside 0..6");
    s.lcore = -1;
    s.ncore = 0;
    for (int32_t l = 0; l < 4 && s.nc[l] > 0; ++l) {
      if (l >= 1 && s.nc[l] >= s.nc[l - 1])
        stop(g, entry, z, "the core-shell counts 'nc =' must fall from one l to the next");
      s.ncore += (2 * l + 1) * s.nc[l];
      s.lcore = l;
    }
    if (scan_text(in, " E0 =%lf", &s.E0) != 1) stop(g, entry, z, "no value after 'E0 ='");
    s.ncore_el = ecp < 0 ? 2 * s.ncore : 0;
    s.r0 = 1.0;
    scan(in, " r0 =%lf", &s.r0);
    const int32_t lmax = max3(s.Lo, s.Lv, s.lcore);
    for (int32_t l = 0; l <= lmax; ++l) {
      s.nprim[l] = 0;
      s.necp[l] = 0;
    }
    s.header = h;
    const bool kept = in_use[z] != 0;
    if (kept) {
      d->species_index[z] = slot;
      ++slot;
    }
    std::printf("%s%s", kept ? " *" : " ", mol_element_symbol(z));
  }
  d->nspecies = slot;
  std::printf(" (%d)\n", slot);
}

}  // namespace

NddoText nddo_find_groups(const char* begin, const char* end) {
  // A group starts at a '$', white space allowed before its name, which runs
  // to the next white space; the search goes on after the name. The first
  // group of each name counts (names are compared in lower case).
  static const char* const names[kNddoGroups] = {"nddo", "basis", "ecp", "nddo1", "nddo2", "nddo3"};
  NddoText text{begin, end, {}};
  const char* p = begin;
  while (p < end && (p = static_cast<const char*>(std::memchr(p, '$', static_cast<size_t>(end - p))))) {
    ++p;
    while (p < end && is_space(static_cast<unsigned char>(*p))) ++p;
    const char* word = p;
    while (p < end && !is_space(static_cast<unsigned char>(*p))) ++p;
    const size_t n = static_cast<size_t>(p - word);
    for (int32_t k = 0; k < kNddoGroups; ++k) {
      if (text.group[k] || std::strlen(names[k]) != n) continue;
      size_t i = 0;
      while (i < n && std::tolower(static_cast<unsigned char>(word[i])) == names[k][i]) ++i;
      if (i == n) text.group[k] = p;
    }
  }
  return text;
}

// ------------------------------------------------------------ group "basis"
int32_t nddo_read_basis_group(NddoText* in, NddoData* d) {
  const char* g = "basis";
  if (!seek_group(in, kNddoGroupBasis)) return -1;
  int32_t entry = 0;
  while (!at_group_end(in)) {
    ++entry;
    int32_t z = 0, lmax = 0;
    if (scan_text(in, "%d%d", &z, &lmax) != 2) return fail(g, entry, 0, "expected the atomic number and lmax");
    if (!valid_atomic_number(z)) return fail(g, entry, 0, "the atomic number lies outside 1..54");
    const int32_t si = species_of(d, z);
    NddoSpecies* s = si >= 0 ? &d->species[si] : &scratch_block()->species;
    if (si < 0) {
      s->Lo = s->Lv = -1;
      for (int32_t l = 0; l < 4; ++l) s->nc[l] = 0;
    } else if (lmax != max3(s->Lo, s->Lv, s->lcore)) {
      return fail(g, entry, z, "lmax differs from the shells of the group $nddo");
    }
    if (lmax > kNddoMaxL) return fail(g, entry, z, "lmax lies above 3");
    for (int32_t l = 0; l <= lmax; ++l) {
      int32_t nprim = 0, nfunc = 0;
      if (scan_text(in, "%d%d", &nprim, &nfunc) != 2)
        return fail(g, entry, z, "expected the primitive and function counts of a shell");
      if (nprim < 0 || nprim > kNddoMaxPrimitives)
        return fail(g, entry, z, "a shell has more than 32 primitives (or a negative count)");
      const int32_t want = s->nc[l] + (l <= s->Lo ? 1 : 0) + (l <= s->Lv ? 1 : 0);
      if (si >= 0 && nfunc != want)
        return fail(g, entry, z, "the number of functions of a shell differs from the group $nddo");
      if (nfunc < 0 || nfunc > kNddoMaxCoreShells + 2)
        return fail(g, entry, z, "the number of functions of a shell lies outside 0..8");
      s->nprim[l] = nprim;
      const int32_t nc = s->nc[l];
      for (int32_t j = 0; j < nfunc; ++j) {
        double e = 0.0;
        if (!read_number(in, &e)) return fail(g, entry, z, "a function energy is missing");
        if (j < nc)
          s->ec[l][j] = e;
        else if (j == nc && l <= s->Lo)
          s->eo[l] = e;
        else if (l <= s->Lv)
          s->ev[l] = e;
      }
      for (int32_t p = 0; p < nprim; ++p) {
        double alpha = 0.0;
        if (!read_number(in, &alpha)) return fail(g, entry, z, "an exponent is missing");
        if (!(alpha > 0.0) || !std::isfinite(alpha)) return fail(g, entry, z, "an exponent is not positive");
        s->exponent[l][p] = alpha;
        const double norm = 1.0 / std::sqrt(bas_gaussian_radial_integral(2 * l + 2, 2.0 * alpha));
        for (int32_t j = 0; j < nfunc; ++j) {
          double c = 0.0;
          if (!read_number(in, &c)) return fail(g, entry, z, "a coefficient is missing");
          c *= norm;
          if (j < nc)
            s->cc[l][j][p] = c;
          else if (j == nc && l <= s->Lo)
            s->co[l][p] = c;
          else if (l <= s->Lv)
            s->cv[l][p] = c;
        }
      }
    }
    std::printf(" %s", mol_element_symbol(z));
  }
  std::printf("\n");
  return 0;
}

// ------------------------------------------------------------ group "ecp"
int32_t nddo_read_ecp_group(NddoText* in, NddoData* d) {
  const char* g = "ecp";
  if (!seek_group(in, kNddoGroupEcp)) stop(g, 0, 0, "the group $ecp is missing (the header asks for 'ecp =')");
  int32_t entry = 0;
  while (!at_group_end(in)) {
    ++entry;
    int32_t z = 0, replaced = 0, nl = 0;
    if (scan_text(in, "%d%d%d", &z, &replaced, &nl) != 3)
      stop(g, entry, 0, "expected the atomic number, the replaced electrons and the projector count");
    if (!valid_atomic_number(z)) stop(g, entry, 0, "the atomic number lies outside 1..54");
    const int32_t si = species_of(d, z);
    NddoSpecies* s = si >= 0 ? &d->species[si] : &scratch_block()->species;
    if (si >= 0 && z - replaced != s->nel)
      stop(g, entry, z, "the atomic number less the replaced electrons differs from the o-shell electrons");
    if (nl > kNddoMaxL + 1) stop(g, entry, z, "more than four projectors");
    s->lcore = nl - 1;
    for (int32_t b = 0; b <= nl; ++b) {
      int32_t terms = 0;
      if (scan_text(in, "%d", &terms) != 1) stop(g, entry, z, "a term count is missing");
      if (b == 0) {
        if (terms != 0) stop(g, entry, z, "the local part must have no terms");
        continue;
      }
      const int32_t l = b - 1;
      if (terms < 0 || terms > kNddoMaxEcpTerms) stop(g, entry, z, "a projector has more than four terms");
      s->necp[l] = terms;
      for (int32_t t = 0; t < terms; ++t)
        if (scan_text(in, "%lf%d%lf", &s->ecp_d[l][t], &s->ecp_n[l][t], &s->ecp_zeta[l][t]) != 3)
          stop(g, entry, z, "a projector term lacks a value");
    }
    std::printf(" %s", mol_element_symbol(z));
  }
  std::printf("\n");
  return 0;
}

// ------------------------------------------------------------ group "nddo1"
int32_t nddo_read_one_centre_group(NddoText* in, NddoData* d) {
  const char* g = "nddo1";
  int32_t entry = 0;
  while (!at_group_end(in)) {
    ++entry;
    int32_t z = 0;
    if (scan_text(in, " atom =%d", &z) != 1) return fail(g, entry, 0, "expected 'atom =' or '$end'");
    if (!valid_atomic_number(z)) return fail(g, entry, 0, "the atomic number lies outside 1..54");
    const int32_t si = species_of(d, z);
    NddoOneCentre* o = si >= 0 ? &d->one_centre[si] : &scratch_block()->one_centre;
    static const char* const f_patterns[3] = {" foo =%lf ,%lf ,%lf ,%lf", " fvo =%lf ,%lf ,%lf ,%lf",
                                              " fvv =%lf ,%lf ,%lf ,%lf"};
    double* f_arrays[3] = {o->foo, o->fvo, o->fvv};
    for (int32_t k = 0; k < 3; ++k) {
      double* a = f_arrays[k];
      const int32_t r = scan(in, f_patterns[k], a, a + 1, a + 2, a + 3);
      o->count[k] = r < 0 ? 0 : r;
    }
    static const char* const g_patterns[6] = {" goooo =%lf", " gvooo =%lf", " gvvoo =%lf",
                                              " gvovo =%lf", " gvvvo =%lf", " gvvvv =%lf"};
    double* g_arrays[6] = {o->goooo, o->gvooo, o->gvvoo, o->gvovo, o->gvvvo, o->gvvvv};
    static const int32_t capacity[6] = {17, 32, 24, 30, 32, 17};
    for (int32_t k = 0; k < 6; ++k) {
      int32_t n = 0;
      if (scan(in, g_patterns[k], g_arrays[k]) == 1) {
        n = 1;
        // A comma without a number after it is left where it stands.
        while (n < capacity[k]) {
          const char* at = in->at;
          if (take_char(in, ',') && read_number(in, g_arrays[k] + n)) {
            ++n;
            continue;
          }
          in->at = at;
          break;
        }
      }
      o->count[3 + k] = n;
    }
    std::printf(" %s", mol_element_symbol(z));
  }
  std::printf("\n");
  return 0;
}

int32_t nddo_load_one_centre_group(NddoText* in, NddoData* d) {
  for (int32_t s = 0; s < d->nspecies; ++s)
    for (int32_t k = 0; k < 9; ++k) d->one_centre[s].count[k] = 0;
  if (!seek_group(in, kNddoGroupOneCentre)) return -1;
  return nddo_read_one_centre_group(in, d);
}

// ------------------------------------------------------------ group "nddo2"
int32_t nddo_read_two_centre_group(NddoText* in, NddoData* d) {
  const char* g = "nddo2";
  // Every pair of kept species starts empty with the bare repulsion
  // nel_i nel_j / R as its pair energy, listed in the group or not.
  for (int32_t s = 0; s < d->nspecies; ++s)
    for (int32_t t = 0; t <= s; ++t) {
      // Counts and pair energy only: the lists' pages are touched where
      // their entries are read.
      NddoPair& p = d->pair[nddo_pair_index(s, t)];
      std::memset(static_cast<void*>(&p), 0, offsetof(NddoPair, functions));
      p.eij.q = static_cast<double>(d->species[s].nel) * d->species[t].nel;
    }
  if (!seek_group(in, kNddoGroupTwoCentre)) return -1;
  int32_t entry = 0;
  while (!at_group_end(in)) {
    ++entry;
    int32_t z[2] = {0, 0};
    if (scan_text(in, " atom =%d ,%d", z, z + 1) != 2) return fail(g, entry, 0, "expected 'atom = Zi, Zj' or '$end'");
    if (!valid_atomic_number(z[0]) || !valid_atomic_number(z[1]))
      return fail(g, entry, 0, "an atomic number lies outside 1..54");
    const int32_t s0 = species_of(d, z[0]), s1 = species_of(d, z[1]);
    NddoPair* p = nullptr;
    if (s0 >= 0 && s1 >= 0) {
      p = &d->pair[nddo_pair_index(s0, s1)];
      p->eij.q = static_cast<double>(d->species[s0].nel) * d->species[s1].nel;
    } else {
      p = &scratch_block()->pair;
      for (int32_t k = 0; k < kNddoPairLists; ++k) p->count[k] = 0;
      p->eij = NddoFunction2{};
    }
    int32_t n = 0;
    double a = 0.0;
    if (scan(in, " eij : n =%d a =%lf", &n, &a) == 2) {
      p->eij.n = n;
      p->eij.a = a;
      if (!read_coefficient_line(in, &p->eij))
        return fail(g, entry, z[0], "the coefficient line of 'eij' does not hold n values");
    }
    char letter[2], sets[5], centres[5];
    for (int32_t kind = 0; kind < 2; ++kind) {
      const char* pattern = kind == 0 ? " %1[sf]%2[ov]%2[ij] : n =%d a =%lf" : " %1[g]%4[ov]%4[ij] : n =%d a =%lf";
      int32_t r;
      while ((r = scan(in, pattern, letter, sets, centres, &n, &a)) == 5) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%s%s", letter, sets, centres);
        const int32_t k = nddo_pair_list_find(name);
        if (k < 0 || (kind == 0) != (name[0] != 'g'))
          return fail(g, entry, z[0], "unknown two-centre function name");
        if (p->count[k] >= nddo_pair_list_capacity(k))
          return fail(g, entry, z[0], "more functions of one name than the list holds");
        NddoFunction2* fn = p->functions + nddo_pair_list_start(k) + p->count[k];
        ++p->count[k];
        *fn = NddoFunction2{};
        fn->n = n;
        fn->a = a;
        fn->m = 0;
        fn->q = 0.0;
        if (nddo_pair_list_has_tail(k) && scan_text(in, " m =%d q =%lf", &fn->m, &fn->q) != 2)
          return fail(g, entry, z[0], "a Coulomb-tail function lacks 'm =' and 'q ='");
        if (!read_coefficient_line(in, fn))
          return fail(g, entry, z[0], "a coefficient line does not hold n values (at most 15)");
      }
      if (r > 0) return fail(g, entry, z[0], "a malformed function line");
    }
    std::printf(" %s%s", mol_element_symbol(z[0]), mol_element_symbol(z[1]));
  }
  std::printf("\n");
  return 0;
}

// ------------------------------------------------------------ group "nddo3"
int32_t nddo_read_three_centre_group(NddoText* in, NddoData* d) {
  const char* g = "nddo3";
  int32_t entry = 0;
  while (!at_group_end(in)) {
    ++entry;
    int32_t z[3] = {0, 0, 0};
    if (scan_text(in, " atom =%d ,%d ,%d", z, z + 1, z + 2) != 3)
      return fail(g, entry, 0, "expected 'atom = Zi, Zj, Zk' or '$end'");
    if (!valid_atomic_number(z[0]) || !valid_atomic_number(z[1]) || !valid_atomic_number(z[2]))
      return fail(g, entry, 0, "an atomic number lies outside 1..54");
    const int32_t s0 = species_of(d, z[0]), s1 = species_of(d, z[1]), s2 = species_of(d, z[2]);
    NddoTriple* t = s0 >= 0 && s1 >= 0 && s2 >= 0 ? &d->triple[nddo_triple_index(d, s0, s1, s2)]
                                                  : &scratch_block()->triple;
    int32_t count[4] = {0, 0, 0, 0};
    char letter[2], sets[3], centres[5];
    int32_t r;
    while ((r = scan(in, " %1[f]%2[ov]%4[ijk]", letter, sets, centres)) == 3) {
      if (std::strlen(sets) != 2 || centres[0] != 'i' || centres[1] != 'j')
        return fail(g, entry, z[0], "a three-centre name must be f, two of o and v, then ij");
      const int32_t list = (sets[0] == 'v' ? 1 : 0) + (sets[1] == 'v' ? 2 : 0);
      if (count[list] >= kNddoTripleFunctions)
        return fail(g, entry, z[0], "more than 45 functions of one name");
      NddoFunction3* fn = &t->list[list][count[list]++];
      std::memset(static_cast<void*>(fn), 0, offsetof(NddoFunction3, c));
      if (scan_text(in, " : n =%d ,%d ,%d a =%lf ,%lf", fn->n, fn->n + 1, fn->n + 2, fn->a, fn->a + 1) != 5)
        return fail(g, entry, z[0], "a three-centre function lacks 'n = , ,' or 'a = ,'");
      if (fn->n[0] < 0 || fn->n[1] < 0 || fn->n[2] < 0 ||
          static_cast<int64_t>(fn->n[0]) * fn->n[1] * fn->n[2] > kNddoMaxCoefficients3)
        return fail(g, entry, z[0], "a three-centre function has more than 729 coefficients");
      const int32_t nc = fn->n[0] * fn->n[1] * fn->n[2];
      for (int32_t c = 0; c < nc; ++c)
        if (!(c == 0 ? read_keyed_number(in, 'c', fn->c) : take_char(in, ',') && read_number(in, fn->c + c)))
          return fail(g, entry, z[0], "a three-centre coefficient is missing");
    }
    if (r > 0) return fail(g, entry, z[0], "a malformed three-centre name");
    // oo, vo, ov, vv
    t->count[0] = count[0];
    t->count[1] = count[1];
    t->count[2] = count[2];
    t->count[3] = count[3];
    std::printf(" %s%s%s", mol_element_symbol(z[0]), mol_element_symbol(z[1]), mol_element_symbol(z[2]));
  }
  std::printf("\n");
  return 0;
}

int32_t nddo_load_three_centre_group(NddoText* in, NddoData* d) {
  const int32_t ntriples = d->nspecies * d->nspecies * (d->nspecies + 1) / 2;
  for (int32_t t = 0; t < ntriples; ++t)
    for (int32_t k = 0; k < 4; ++k) d->triple[t].count[k] = 0;
  if (!seek_group(in, kNddoGroupThreeCentre)) return -1;
  return nddo_read_three_centre_group(in, d);
}

// ------------------------------------------------------------ whole file
namespace {

// The overlap and one-electron lists (the first fourteen of a pair) and the
// three-centre areas are read in shell-pair order, whatever their counts:
// the entries past a count become zero functions instead of what the memory
// held before. The other lists are read through their counts.
constexpr int32_t kShellOrderLists = 14;

// The fields of a three-centre function before its coefficients.
constexpr size_t kFunction3Head = offsetof(NddoFunction3, c);
constexpr size_t kPairHead = offsetof(NddoPair, functions);
constexpr size_t kTripleHead = sizeof(NddoTriple::count);

int32_t kept_pairs(int32_t nspecies) { return nspecies * (nspecies + 1) / 2; }

int32_t function3_coefficients(const NddoFunction3& fn) { return fn.n[0] * fn.n[1] * fn.n[2]; }

void clear_pairs_past_counts(NddoData* d) {
  const int32_t pairs = kept_pairs(d->nspecies);
  for (int32_t p = 0; p < pairs; ++p) {
    NddoPair& pair = d->pair[p];
    for (int32_t k = 0; k < kShellOrderLists; ++k)
      for (int32_t e = pair.count[k] < 0 ? 0 : pair.count[k]; e < nddo_pair_list_capacity(k); ++e)
        pair.functions[nddo_pair_list_start(k) + e] = NddoFunction2{};
  }
}

// Three-centre functions of an area whose shells run to li and lj (-1: no
// shells), in shell-pair order: 1 + l1 + l2 + 2 l1 l2 for each pair of
// shells; at most the capacity of an area.
int32_t shell_order_functions(int32_t li, int32_t lj) {
  int32_t n = 0;
  for (int32_t l2 = 0; l2 <= lj; ++l2)
    for (int32_t l1 = 0; l1 <= li; ++l1) n += 1 + l1 + l2 + 2 * l1 * l2;
  return std::min(n, kNddoTripleFunctions);
}

// The entries of every three-centre area past its count: all of them
// (every_entry), or those through the functions the shells of the pair's
// two species can read (either of them first; areas oo, vo, ov, vv).
void clear_triples_past_counts(NddoData* d, bool every_entry) {
  const int32_t ns = d->nspecies;
  for (int32_t s = 0; s < ns; ++s)
    for (int32_t u = 0; u <= s; ++u) {
      const NddoSpecies &a = d->species[s], &b = d->species[u];
      const int32_t lo = std::max(a.Lo, b.Lo), lv = std::max(a.Lv, b.Lv);
      const int32_t read[4] = {shell_order_functions(lo, lo), shell_order_functions(lv, lo),
                               shell_order_functions(lo, lv), shell_order_functions(lv, lv)};
      for (int32_t w = 0; w < ns; ++w) {
        NddoTriple& t = d->triple[nddo_triple_index(d, s, u, w)];
        for (int32_t area = 0; area < 4; ++area)
          for (int32_t e = t.count[area], end = every_entry ? kNddoTripleFunctions : read[area]; e < end; ++e) {
            NddoFunction3& fn = t.list[area][e];
            fn.n[0] = fn.n[1] = fn.n[2] = 0;
            fn.a[0] = fn.a[1] = 0.0;
          }
      }
    }
}

// The record holds the image packed at its counts: the species and
// one-centre block as laid out; then for every kept pair its counts and pair
// energy followed by the entries of its lists, list after list; then for
// every kept triple its four counts followed by its functions, area after
// area, each with its n0 n1 n2 coefficients only. Pair indices of nspecies
// species run over 0 .. nspecies (nspecies + 1) / 2 - 1 and their triples
// follow one another from the first. Nothing past the counts is stored: the
// reader restores the zero entries the evaluators read in shell-pair order.
void append(std::vector<char>* out, const void* bytes, size_t n) {
  const char* b = static_cast<const char*>(bytes);
  out->insert(out->end(), b, b + n);
}

// Calls f(bytes, n) for the spans of the packed image in their order.
template <class F>
void for_each_packed_span(const NddoData* d, F&& f) {
  f(d, offsetof(NddoData, pair));
  const int32_t pairs = kept_pairs(d->nspecies);
  for (int32_t p = 0; p < pairs; ++p) {
    const NddoPair& pair = d->pair[p];
    f(&pair, kPairHead);
    for (int32_t k = 0; k < kNddoPairLists; ++k)
      f(pair.functions + nddo_pair_list_start(k), sizeof(NddoFunction2) * pair.count[k]);
  }
  for (int32_t t = 0; t < pairs * d->nspecies; ++t) {
    const NddoTriple& triple = d->triple[t];
    f(triple.count, kTripleHead);
    for (int32_t area = 0; area < 4; ++area)
      for (int32_t e = 0; e < triple.count[area]; ++e) {
        const NddoFunction3& fn = triple.list[area][e];
        f(&fn, kFunction3Head);
        f(fn.c, sizeof(double) * function3_coefficients(fn));
      }
  }
}

std::vector<char> packed_image(const NddoData* d) {
  size_t bytes = 0;
  for_each_packed_span(d, [&](const void*, size_t n) { bytes += n; });
  std::vector<char> out;
  out.reserve(bytes);
  for_each_packed_span(d, [&](const void* span, size_t n) { append(&out, span, n); });
  return out;
}

// A record that does not hold what its counts say stops the run.
[[noreturn]] void damaged(const char* record, const char* what) {
  run_fatal_stop_printf("\n record '%s' of the NDDO parameters is damaged: %s\n", record, what);
}

// The pool asks for huge pages, and one touched byte of a 2 MB page zeroes
// all of it: the pair and triple blocks of the image, a few entries on
// every 1 MB, are given small pages instead while they are filled, so that
// only the pages of the entries held are set up (advice only).
void advise_small_pages(NddoData* d, bool small) {
  char* pairs = reinterpret_cast<char*>(d->pair);
  mem_advise_pages(pairs, reinterpret_cast<char*>(d) + kNddoDataBytes - pairs, small);
}

}  // namespace

namespace {

// Every group of the file into `d`, the entries past the counts as they were.
void parse_groups(NddoText* in, NddoData* d, const int32_t* in_use) {
  // The per-species blocks are cleared; the pair and triple blocks are
  // addressed through their counts only, which the group readers set for the
  // kept species, and each entry is cleared as it is read. Nothing else of
  // the pair and triple blocks is touched: the image is 123 MB, a molecule
  // of four elements holds a few hundred KB of it.
  std::memset(static_cast<void*>(d), 0, offsetof(NddoData, pair));
  for (int32_t z = 0; z <= kNddoMaxAtomicNumber; ++z) d->species_index[z] = -1;
  for (int32_t s = 0; s < kNddoMaxSpecies; ++s) {
    d->species[s].header = NddoHeader{-1, -1, -1, -1, {-1, -1}, -1, 0};
    d->species[s].ecp = -1;
  }
  read_species_group(in, d, in_use);
  const int32_t basis = nddo_read_basis_group(in, d);
  if (basis < 0) stop("basis", 0, 0, "the group $basis is missing");
  if (basis > 0) run_fatal_stop();
  if (d->species[0].ecp > 0) nddo_read_ecp_group(in, d);
  if (nddo_load_one_centre_group(in, d) > 0) run_fatal_stop();
  if (nddo_read_two_centre_group(in, d) > 0) run_fatal_stop();
  if (nddo_load_three_centre_group(in, d) > 0) run_fatal_stop();
  std::fflush(stdout);
}

}  // namespace

void nddo_parse_data_file(std::FILE* f, NddoData* d, const int32_t* in_use) {
  std::string text;
  std::rewind(f);
  read_whole(f, &text);
  NddoText in = nddo_find_groups(text.data(), text.data() + text.size());
  parse_groups(&in, d, in_use);
  clear_pairs_past_counts(d);
  clear_triples_past_counts(d, true);
}

int64_t nddo_write_data_record(const char* record, const NddoData* data) {
  const std::vector<char> packed = packed_image(data);
  // The room of the whole layout stays reserved, as a record of the store
  // keeps its size once other records follow it; only the packed bytes are
  // written (a store held in memory never faults the rest in).
  rec_allocate(record, kNddoDataBytes);
  rec_write(record, 0, packed.data(), static_cast<int64_t>(packed.size()));
  return static_cast<int64_t>(packed.size());
}

void nddo_read_data_record_into(const char* record, NddoData* data) {
  rec_read(record, 0, data, offsetof(NddoData, pair));
  if (data->nspecies < 0 || data->nspecies > kNddoMaxSpecies) damaged(record, "the number of species");
  int64_t at = offsetof(NddoData, pair);
  auto take = [&](void* into, size_t n) {
    rec_read(record, at, into, static_cast<int64_t>(n));
    at += static_cast<int64_t>(n);
  };
  const int32_t pairs = kept_pairs(data->nspecies);
  for (int32_t p = 0; p < pairs; ++p) {
    NddoPair& pair = data->pair[p];
    take(&pair, kPairHead);
    for (int32_t k = 0; k < kNddoPairLists; ++k) {
      if (pair.count[k] < 0 || pair.count[k] > nddo_pair_list_capacity(k)) damaged(record, "a pair-list count");
      take(pair.functions + nddo_pair_list_start(k), sizeof(NddoFunction2) * pair.count[k]);
    }
  }
  for (int32_t t = 0; t < pairs * data->nspecies; ++t) {
    NddoTriple& triple = data->triple[t];
    take(triple.count, kTripleHead);
    for (int32_t area = 0; area < 4; ++area) {
      if (triple.count[area] < 0 || triple.count[area] > kNddoTripleFunctions)
        damaged(record, "a three-centre count");
      for (int32_t e = 0; e < triple.count[area]; ++e) {
        NddoFunction3& fn = triple.list[area][e];
        take(&fn, kFunction3Head);
        if (fn.n[0] < 0 || fn.n[1] < 0 || fn.n[2] < 0 ||
            static_cast<int64_t>(fn.n[0]) * fn.n[1] * fn.n[2] > kNddoMaxCoefficients3)
          damaged(record, "a three-centre coefficient count");
        take(fn.c, sizeof(double) * function3_coefficients(fn));
      }
    }
  }
  clear_pairs_past_counts(data);
  clear_triples_past_counts(data, false);
}

namespace {

// The text of the file (standard input when the name is empty, also a pipe)
// with a new line after it, read once.
std::string data_file_text(const char* file_name) {
  std::FILE* source = file_name[0] ? fname_open_whole("NDDO data file", file_name) : stdin;
  if (!source) {
    const int error = errno;
    std::printf("\n file '%s'?\n", file_name);
    std::printf(" the NDDO data file cannot be opened (%s): name an existing file with basis= in group '$control';\n",
                std::strerror(error));
    bas_print_library_search_rules();
    run_fatal_stop();
  }
  if (std::fseek(source, 0, SEEK_SET) != 0) std::clearerr(source);
  std::string text;
  const bool read = read_whole(source, &text);
  text.push_back('\n');
  if (source != stdin)
    std::fclose(source);
  else if (std::fseek(stdin, 0, SEEK_SET) != 0)
    std::clearerr(stdin);
  if (!read) {
    std::printf("\n file '%s'?: it could not be read\n", file_name);
    run_fatal_stop();
  }
  return text;
}

}  // namespace

std::FILE* nddo_open_data_file(const char* file_name) {
  const std::string text = data_file_text(file_name);
  std::FILE* copy = std::tmpfile();
  if (!copy || std::fwrite(text.data(), 1, text.size(), copy) != text.size() || std::fflush(copy) != 0) {
    std::printf("\n file '%s'?: no scratch file for its text\n", file_name);
    run_fatal_stop();
  }
  std::rewind(copy);
  return copy;
}

void nddo_read_data_file(const char* file_name, const char* record, const int32_t* in_use) {
  std::printf("\n nddo data file: '%s'\n", file_name);
  std::fflush(stdout);
  const std::string text = data_file_text(file_name);
  NddoText in = nddo_find_groups(text.data(), text.data() + text.size());
  auto* image = static_cast<NddoData*>(mem_hook(nullptr, kNddoDataBytes, 1));
  advise_small_pages(image, true);
  // The record holds nothing past the counts: they are not cleared here.
  parse_groups(&in, image, in_use);
  nddo_write_data_record(record, image);
  advise_small_pages(image, false);
  mem_release(image);
}

NddoData* nddo_read_data_record(const char* record) {
  // Into a block of the pool; the pages past the entries the record holds
  // are never touched.
  auto* data = static_cast<NddoData*>(mem_hook(nullptr, kNddoDataBytes, 1));
  advise_small_pages(data, true);
  nddo_read_data_record_into(record, data);
  return data;
}

}  // namespace kelvane
