// Reader of the NDDO data file: the species groups "nddo", "basis" and "ecp"
// and the parameter groups "nddo1", "nddo2" and "nddo3", into the image of
// the record "nddo_data".
//
// Groups are found by name after a rewind, so they may stand in any order.
// The file (standard input too, even a pipe) is read into memory once and
// parsed from there. Every malformed or inconsistent entry, and every entry
// that would not fit the fixed capacities of the image, stops the run with a
// message that names the group and the entry.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


#include "molecule/elements.h"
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

// Formatted input of an optional item: when nothing is converted the stream
// goes back to where it stood, so that a keyword sharing its first letters
// with the next item ("foo" and "fvo") consumes nothing.
int32_t scan(std::FILE* f, const char* format, ...) {
  const long at = std::ftell(f);
  std::va_list args;
  va_start(args, format);
  const int32_t r = std::vfscanf(f, format, args);
  va_end(args);
  if (r <= 0 && at >= 0) {
    std::clearerr(f);
    std::fseek(f, at, SEEK_SET);
  }
  return r < 0 ? 0 : r;
}

// Hand-written input of the numbers the file holds by the hundred thousand
// (coefficients, exponents): characters straight from the stream's buffer,
// the value as strtod gives it (std::from_chars is exact). Forms other than
// plain decimals (inf, nan, hexadecimal) go through strtod.
int next_char(std::FILE* f) { return getc_unlocked(f); }

int skip_space(std::FILE* f) {
  int c = next_char(f);
  while (c != EOF && std::isspace(c)) c = next_char(f);
  return c;
}

// Skips white space and takes `ch` if it comes next (" ," of a format).
bool take_char(std::FILE* f, char ch) {
  const int c = skip_space(f);
  if (c == ch) return true;
  if (c != EOF) std::ungetc(c, f);
  return false;
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// One number as " %lf" reads it; false when none stands there.
bool read_number(std::FILE* f, double* out) {
  // Digits past the short buffer go on into a longer one, none is dropped.
  char short_text[128];
  std::string long_text;
  char* text = short_text;
  int32_t n = 0;
  auto put = [&](int c) {
    if (n == static_cast<int32_t>(sizeof short_text) - 1 && text == short_text) {
      long_text.assign(short_text, static_cast<size_t>(n));
      long_text.resize(2 * sizeof short_text);
      text = long_text.data();
    } else if (text != short_text && static_cast<size_t>(n) + 1 >= long_text.size()) {
      long_text.resize(2 * long_text.size());
      text = long_text.data();
    }
    text[n++] = static_cast<char>(c);
  };
  int c = skip_space(f);
  if (c == '+' || c == '-') {
    put(c);
    c = next_char(f);
  }
  if (!is_digit(c) && c != '.') {
    // inf, nan or nothing: the library reads what follows the sign.
    if (c == EOF) return false;
    std::ungetc(c, f);
    if (std::isspace(c) || c == '+' || c == '-') return false;
    double v = 0.0;
    if (std::fscanf(f, "%lf", &v) != 1) return false;
    *out = n > 0 && text[0] == '-' ? -v : v;
    return true;
  }
  int32_t digits = 0;
  for (; is_digit(c); c = next_char(f), ++digits) put(c);
  bool hex = false;
  if ((c == 'x' || c == 'X') && digits == 1 && text[n - 1] == '0') {
    hex = true;
    put(c);
    c = next_char(f);
    digits = 0;
    for (; std::isxdigit(c); c = next_char(f), ++digits) put(c);
  }
  if (c == '.') {
    put(c);
    c = next_char(f);
    for (; hex ? std::isxdigit(c) != 0 : is_digit(c); c = next_char(f), ++digits) put(c);
  }
  if (digits == 0) {
    if (c != EOF) std::ungetc(c, f);
    return false;
  }
  if (hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E')) {
    // An exponent letter (and sign) without digits is taken and adds
    // nothing, as the library's formatted input does.
    const int32_t mantissa = n;
    put(c);
    c = next_char(f);
    if (c == '+' || c == '-') {
      put(c);
      c = next_char(f);
    }
    if (!is_digit(c)) n = mantissa;
    for (; is_digit(c); c = next_char(f)) put(c);
  }
  if (c != EOF) std::ungetc(c, f);
  text[n] = '\0';
  const char* from = text[0] == '+' ? text + 1 : text;
  const std::from_chars_result r = hex ? std::from_chars_result{from, std::errc::invalid_argument}
                                       : std::from_chars(from, text + n, *out);
  if (r.ec != std::errc() || r.ptr != text + n) *out = std::strtod(text, nullptr);
  return true;
}

// " <key> =%lf": the key's letters, white space allowed before each item.
bool read_keyed_number(std::FILE* f, char key, double* out) {
  return take_char(f, key) && take_char(f, '=') && read_number(f, out);
}

bool valid_atomic_number(int32_t z) { return z >= 1 && z <= kNddoMaxAtomicNumber; }

int32_t species_of(const NddoData* d, int32_t z) { return valid_atomic_number(z) ? d->species_index[z] : -1; }

// The coefficient line of a two-centre function: at most 15 values; exactly
// n must be read.
bool read_coefficient_line(std::FILE* f, NddoFunction2* fn) {
  int32_t r = 0;
  if (read_keyed_number(f, 'c', fn->c)) {
    r = 1;
    while (r < 15 && take_char(f, ',') && read_number(f, fn->c + r)) ++r;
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

Scratch* scratch_block() {
  static Scratch* block = new Scratch();
  return block;
}

// ------------------------------------------------------------ group "nddo"
void read_species_group(std::FILE* f, NddoData* d, const int32_t* in_use) {
  const char* g = "nddo";
  if (!inp_match_group(f, "nddo", 1)) stop(g, 0, 0, "the group $nddo is missing");
  NddoHeader h{-1, -1, -1, -1, {-1, -1}, -1, 0};
  if (std::fscanf(f, " eq =%d df =%d vo =%d bf =%d nr =%d ,%d s =%d", &h.eq, &h.df, &h.vo, &h.bf, &h.nr[0],
                  &h.nr[1], &h.s) != 7)
    stop(g, 0, 0, "the header line 'eq= df= vo= bf= nr= , s=' lacks a value");
  std::printf(" eq=%d df=%d vo=%d bf=%d nr=%d,%d s=%d\n", h.eq, h.df, h.vo, h.bf, h.nr[0], h.nr[1], h.s);
  int32_t ecp = -1;
  if (scan(f, " ecp =%d", &ecp) != 1) ecp = -1;
  d->species[0].ecp = ecp;
  d->species[0].header = h;

  int32_t slot = 0, entry = 0;
  while (!inp_match_group(f, "end", 0)) {
    ++entry;
    int32_t z = 0;
    if (std::fscanf(f, " atom =%d", &z) != 1) stop(g, entry, 0, "expected 'atom =' or '$end'");
    if (!valid_atomic_number(z)) stop(g, entry, 0, "the atomic number lies outside 1..54");
    if (slot >= kNddoMaxSpecies) stop(g, entry, z, "more than five species are kept");
    NddoSpecies& s = d->species[slot];
    int32_t L[2] = {0, -1};
    if (std::fscanf(f, " L =%d ,%d", &L[0], &L[1]) < 1) stop(g, entry, z, "no value after 'L ='");
    if (L[0] < -1 || L[0] > kNddoMaxL || L[1] < -1 || L[1] > kNddoMaxL)
      stop(g, entry, z, "the shells 'L =' lie outside -1..3");
    s.atom = z;
    s.Lo = L[0];
    s.Lv = L[1];
    s.no = (L[0] + 1) * (L[0] + 1);
    s.nv = (L[1] + 1) * (L[1] + 1);
    int32_t ne[4] = {0, 0, 0, 0};
    const int32_t r = std::fscanf(f, " ne =%d ,%d ,%d ,%d", ne, ne + 1, ne + 2, ne + 3);
    if (r < (s.Lo + 1 > 1 ? s.Lo + 1 : 1)) stop(g, entry, z, "fewer 'ne =' values than o shells");
    for (int32_t l = 0; l < 4; ++l) s.ne[l] = l < r ? ne[l] : 0;
    s.nel = s.ne[0];
    for (int32_t l = 1; l <= s.Lo; ++l) s.nel += s.ne[l];
    for (int32_t l = 0; l < 4; ++l) s.nc[l] = 0;
    s.ecp = ecp;
    scan(f, " nc =%d ,%d ,%d ,%d", s.nc, s.nc + 1, s.nc + 2, s.nc + 3);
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
    if (std::fscanf(f, " E0 =%lf", &s.E0) != 1) stop(g, entry, z, "no value after 'E0 ='");
    s.ncore_el = ecp < 0 ? 2 * s.ncore : 0;
    s.r0 = 1.0;
    scan(f, " r0 =%lf", &s.r0);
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

// ------------------------------------------------------------ group "basis"
int32_t nddo_read_basis_group(std::FILE* f, NddoData* d) {
  const char* g = "basis";
  std::rewind(f);
  if (!inp_match_group(f, "basis", 1)) return -1;
  int32_t entry = 0;
  while (!inp_match_group(f, "end", 0)) {
    ++entry;
    int32_t z = 0, lmax = 0;
    if (std::fscanf(f, "%d%d", &z, &lmax) != 2) return fail(g, entry, 0, "expected the atomic number and lmax");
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
      if (std::fscanf(f, "%d%d", &nprim, &nfunc) != 2)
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
        if (!read_number(f, &e)) return fail(g, entry, z, "a function energy is missing");
        if (j < nc)
          s->ec[l][j] = e;
        else if (j == nc && l <= s->Lo)
          s->eo[l] = e;
        else if (l <= s->Lv)
          s->ev[l] = e;
      }
      for (int32_t p = 0; p < nprim; ++p) {
        double alpha = 0.0;
        if (!read_number(f, &alpha)) return fail(g, entry, z, "an exponent is missing");
        if (!(alpha > 0.0) || !std::isfinite(alpha)) return fail(g, entry, z, "an exponent is not positive");
        s->exponent[l][p] = alpha;
        const double norm = 1.0 / std::sqrt(bas_gaussian_radial_integral(2 * l + 2, 2.0 * alpha));
        for (int32_t j = 0; j < nfunc; ++j) {
          double c = 0.0;
          if (!read_number(f, &c)) return fail(g, entry, z, "a coefficient is missing");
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
int32_t nddo_read_ecp_group(std::FILE* f, NddoData* d) {
  const char* g = "ecp";
  std::rewind(f);
  if (!inp_match_group(f, "ecp", 1)) stop(g, 0, 0, "the group $ecp is missing (the header asks for 'ecp =')");
  int32_t entry = 0;
  while (!inp_match_group(f, "end", 0)) {
    ++entry;
    int32_t z = 0, replaced = 0, nl = 0;
    if (std::fscanf(f, "%d%d%d", &z, &replaced, &nl) != 3)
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
      if (std::fscanf(f, "%d", &terms) != 1) stop(g, entry, z, "a term count is missing");
      if (b == 0) {
        if (terms != 0) stop(g, entry, z, "the local part must have no terms");
        continue;
      }
      const int32_t l = b - 1;
      if (terms < 0 || terms > kNddoMaxEcpTerms) stop(g, entry, z, "a projector has more than four terms");
      s->necp[l] = terms;
      for (int32_t t = 0; t < terms; ++t)
        if (std::fscanf(f, "%lf%d%lf", &s->ecp_d[l][t], &s->ecp_n[l][t], &s->ecp_zeta[l][t]) != 3)
          stop(g, entry, z, "a projector term lacks a value");
    }
    std::printf(" %s", mol_element_symbol(z));
  }
  std::printf("\n");
  return 0;
}

// ------------------------------------------------------------ group "nddo1"
int32_t nddo_read_one_centre_group(std::FILE* f, NddoData* d) {
  const char* g = "nddo1";
  int32_t entry = 0;
  while (!inp_match_group(f, "end", 0)) {
    ++entry;
    int32_t z = 0;
    if (std::fscanf(f, " atom =%d", &z) != 1) return fail(g, entry, 0, "expected 'atom =' or '$end'");
    if (!valid_atomic_number(z)) return fail(g, entry, 0, "the atomic number lies outside 1..54");
    const int32_t si = species_of(d, z);
    NddoOneCentre* o = si >= 0 ? &d->one_centre[si] : &scratch_block()->one_centre;
    static const char* const f_patterns[3] = {" foo =%lf ,%lf ,%lf ,%lf", " fvo =%lf ,%lf ,%lf ,%lf",
                                              " fvv =%lf ,%lf ,%lf ,%lf"};
    double* f_arrays[3] = {o->foo, o->fvo, o->fvv};
    for (int32_t k = 0; k < 3; ++k) {
      double* a = f_arrays[k];
      const int32_t r = scan(f, f_patterns[k], a, a + 1, a + 2, a + 3);
      o->count[k] = r < 0 ? 0 : r;
    }
    static const char* const g_patterns[6] = {" goooo =%lf", " gvooo =%lf", " gvvoo =%lf",
                                              " gvovo =%lf", " gvvvo =%lf", " gvvvv =%lf"};
    double* g_arrays[6] = {o->goooo, o->gvooo, o->gvvoo, o->gvovo, o->gvvvo, o->gvvvv};
    static const int32_t capacity[6] = {17, 32, 24, 30, 32, 17};
    for (int32_t k = 0; k < 6; ++k) {
      int32_t n = 0;
      if (scan(f, g_patterns[k], g_arrays[k]) == 1) {
        n = 1;
        // A comma without a number after it is left where it stands.
        while (n < capacity[k]) {
          const long at = std::ftell(f);
          if (take_char(f, ',') && read_number(f, g_arrays[k] + n)) {
            ++n;
            continue;
          }
          if (at >= 0) {
            std::clearerr(f);
            std::fseek(f, at, SEEK_SET);
          }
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

int32_t nddo_load_one_centre_group(std::FILE* f, NddoData* d) {
  for (int32_t s = 0; s < d->nspecies; ++s)
    for (int32_t k = 0; k < 9; ++k) d->one_centre[s].count[k] = 0;
  std::rewind(f);
  if (!inp_match_group(f, "nddo1", 1)) return -1;
  return nddo_read_one_centre_group(f, d);
}

// ------------------------------------------------------------ group "nddo2"
int32_t nddo_read_two_centre_group(std::FILE* f, NddoData* d) {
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
  std::rewind(f);
  if (!inp_match_group(f, "nddo2", 1)) return -1;
  int32_t entry = 0;
  while (!inp_match_group(f, "end", 0)) {
    ++entry;
    int32_t z[2] = {0, 0};
    if (std::fscanf(f, " atom =%d ,%d", z, z + 1) != 2) return fail(g, entry, 0, "expected 'atom = Zi, Zj' or '$end'");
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
    if (scan(f, " eij : n =%d a =%lf", &n, &a) == 2) {
      p->eij.n = n;
      p->eij.a = a;
      if (!read_coefficient_line(f, &p->eij))
        return fail(g, entry, z[0], "the coefficient line of 'eij' does not hold n values");
    }
    char letter[2], sets[5], centres[5];
    for (int32_t kind = 0; kind < 2; ++kind) {
      const char* pattern = kind == 0 ? " %1[sf]%2[ov]%2[ij] : n =%d a =%lf" : " %1[g]%4[ov]%4[ij] : n =%d a =%lf";
      int32_t r;
      while ((r = scan(f, pattern, letter, sets, centres, &n, &a)) == 5) {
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
        if (nddo_pair_list_has_tail(k) && std::fscanf(f, " m =%d q =%lf", &fn->m, &fn->q) != 2)
          return fail(g, entry, z[0], "a Coulomb-tail function lacks 'm =' and 'q ='");
        if (!read_coefficient_line(f, fn))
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
int32_t nddo_read_three_centre_group(std::FILE* f, NddoData* d) {
  const char* g = "nddo3";
  int32_t entry = 0;
  while (!inp_match_group(f, "end", 0)) {
    ++entry;
    int32_t z[3] = {0, 0, 0};
    if (std::fscanf(f, " atom =%d ,%d ,%d", z, z + 1, z + 2) != 3)
      return fail(g, entry, 0, "expected 'atom = Zi, Zj, Zk' or '$end'");
    if (!valid_atomic_number(z[0]) || !valid_atomic_number(z[1]) || !valid_atomic_number(z[2]))
      return fail(g, entry, 0, "an atomic number lies outside 1..54");
    const int32_t s0 = species_of(d, z[0]), s1 = species_of(d, z[1]), s2 = species_of(d, z[2]);
    NddoTriple* t = s0 >= 0 && s1 >= 0 && s2 >= 0 ? &d->triple[nddo_triple_index(d, s0, s1, s2)]
                                                  : &scratch_block()->triple;
    int32_t count[4] = {0, 0, 0, 0};
    char letter[2], sets[3], centres[5];
    int32_t r;
    while ((r = scan(f, " %1[f]%2[ov]%4[ijk]", letter, sets, centres)) == 3) {
      if (std::strlen(sets) != 2 || centres[0] != 'i' || centres[1] != 'j')
        return fail(g, entry, z[0], "a three-centre name must be f, two of o and v, then ij");
      const int32_t list = (sets[0] == 'v' ? 1 : 0) + (sets[1] == 'v' ? 2 : 0);
      if (count[list] >= kNddoTripleFunctions)
        return fail(g, entry, z[0], "more than 45 functions of one name");
      NddoFunction3* fn = &t->list[list][count[list]++];
      std::memset(static_cast<void*>(fn), 0, offsetof(NddoFunction3, c));
      if (std::fscanf(f, " : n =%d ,%d ,%d a =%lf ,%lf", fn->n, fn->n + 1, fn->n + 2, fn->a, fn->a + 1) != 5)
        return fail(g, entry, z[0], "a three-centre function lacks 'n = , ,' or 'a = ,'");
      if (fn->n[0] < 0 || fn->n[1] < 0 || fn->n[2] < 0 ||
          static_cast<int64_t>(fn->n[0]) * fn->n[1] * fn->n[2] > kNddoMaxCoefficients3)
        return fail(g, entry, z[0], "a three-centre function has more than 729 coefficients");
      const int32_t nc = fn->n[0] * fn->n[1] * fn->n[2];
      for (int32_t c = 0; c < nc; ++c)
        if (!(c == 0 ? read_keyed_number(f, 'c', fn->c) : take_char(f, ',') && read_number(f, fn->c + c)))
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

int32_t nddo_load_three_centre_group(std::FILE* f, NddoData* d) {
  const int32_t ntriples = d->nspecies * d->nspecies * (d->nspecies + 1) / 2;
  for (int32_t t = 0; t < ntriples; ++t)
    for (int32_t k = 0; k < 4; ++k) d->triple[t].count[k] = 0;
  std::rewind(f);
  if (!inp_match_group(f, "nddo3", 1)) return -1;
  return nddo_read_three_centre_group(f, d);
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

std::vector<char> packed_image(const NddoData* d) {
  std::vector<char> out;
  append(&out, d, offsetof(NddoData, pair));
  const int32_t pairs = kept_pairs(d->nspecies);
  for (int32_t p = 0; p < pairs; ++p) {
    const NddoPair& pair = d->pair[p];
    append(&out, &pair, kPairHead);
    for (int32_t k = 0; k < kNddoPairLists; ++k)
      append(&out, pair.functions + nddo_pair_list_start(k), sizeof(NddoFunction2) * pair.count[k]);
  }
  for (int32_t t = 0; t < pairs * d->nspecies; ++t) {
    const NddoTriple& triple = d->triple[t];
    append(&out, triple.count, kTripleHead);
    for (int32_t area = 0; area < 4; ++area)
      for (int32_t e = 0; e < triple.count[area]; ++e) {
        const NddoFunction3& fn = triple.list[area][e];
        append(&out, &fn, kFunction3Head);
        append(&out, fn.c, sizeof(double) * function3_coefficients(fn));
      }
  }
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
void parse_groups(std::FILE* f, NddoData* d, const int32_t* in_use) {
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
  std::rewind(f);
  read_species_group(f, d, in_use);
  const int32_t basis = nddo_read_basis_group(f, d);
  if (basis < 0) stop("basis", 0, 0, "the group $basis is missing");
  if (basis > 0) run_fatal_stop();
  if (d->species[0].ecp > 0) nddo_read_ecp_group(f, d);
  if (nddo_load_one_centre_group(f, d) > 0) run_fatal_stop();
  if (nddo_read_two_centre_group(f, d) > 0) run_fatal_stop();
  if (nddo_load_three_centre_group(f, d) > 0) run_fatal_stop();
  std::fflush(stdout);
}

}  // namespace

void nddo_parse_data_file(std::FILE* f, NddoData* d, const int32_t* in_use) {
  parse_groups(f, d, in_use);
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

std::FILE* nddo_open_data_file(const char* file_name) {
  std::FILE* source = file_name[0] ? fname_open_whole("NDDO data file", file_name) : stdin;
  if (!source) {
    std::printf("\n file '%s'?\n", file_name);
    run_fatal_stop();
  }
  // The groups are looked for from the start of the file, one after the
  // other; standard input may be a pipe, which cannot be rewound, so the
  // text is read once into a scratch file.
  std::FILE* copy = std::tmpfile();
  if (!copy) {
    std::printf("\n file '%s'?: no scratch file for its text\n", file_name);
    run_fatal_stop();
  }
  if (std::fseek(source, 0, SEEK_SET) != 0) std::clearerr(source);
  char buffer[65536];
  size_t got;
  bool failed = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, source)) > 0)
    if (std::fwrite(buffer, 1, got, copy) != got) failed = true;
  if (std::ferror(source) != 0 || std::fputc('\n', copy) == EOF || std::fflush(copy) != 0) failed = true;
  if (source != stdin)
    std::fclose(source);
  else if (std::fseek(stdin, 0, SEEK_SET) != 0)
    std::clearerr(stdin);
  if (failed) {
    std::printf("\n file '%s'?: it could not be read\n", file_name);
    run_fatal_stop();
  }
  std::rewind(copy);
  return copy;
}

void nddo_read_data_file(const char* file_name, const char* record, const int32_t* in_use) {
  std::printf("\n nddo data file: '%s'\n", file_name);
  std::fflush(stdout);
  std::FILE* f = nddo_open_data_file(file_name);
  auto* image = static_cast<NddoData*>(mem_hook(nullptr, kNddoDataBytes, 1));
  advise_small_pages(image, true);
  // The record holds nothing past the counts: they are not cleared here.
  parse_groups(f, image, in_use);
  std::fclose(f);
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
