// Reader of the "$qmdata" group: header, element rows, and the parameter
// rows of every keyword family, into a freshly built parameter block.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Why the last row failed, printed after " ! '%s'".
std::string g_reason;

int32_t fail(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_reason = text;
  return -1;
}

[[noreturn]] void stop(const char* format, ...) {
  std::printf("\n QM parameters: ");
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("\n");
  run_fatal_stop();
}

// Slot of an atomic number named by a row, or -1 with the reason set.
int32_t element_slot(const QmData* b, int32_t z) {
  if (z < 0 || z > kQmMaxZ) return fail("atomic number %d is outside 0 .. %d", z, kQmMaxZ);
  const int32_t slot = qm_slot_of(b, z);
  if (slot < 0) return fail("atomic number %d has no element row", z);
  return slot;
}

int32_t peek(std::FILE* f) {
  const int c = std::getc(f);
  if (c != EOF) std::ungetc(c, f);
  return c;
}
void skip_space(std::FILE* f) {
  int c;
  while ((c = std::getc(f)) != EOF && std::isspace(c)) {
  }
  if (c != EOF) std::ungetc(c, f);
}

bool read_reals(std::FILE* f, double* const* targets, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (std::fscanf(f, "%lf", targets[i]) != 1) return false;
  return true;
}

bool read_ints(std::FILE* f, int32_t* v, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (std::fscanf(f, "%d", &v[i]) != 1) return false;
  return true;
}

// The shapes of the simple rows.
enum class Shape { kElementValue, kElementPair, kShellValue, kShellPair, kCoupling, kPairFunction,
                   kThreeCentre, kNone };

Shape shape_of(int32_t kw) {
  switch (kw) {
    case kQmEa: case kQmR0: case kQmAeb: return Shape::kElementValue;
    case kQmBub: case kQmBu1b: case kQmBu2b: case kQmBeo: case kQmBvb: return Shape::kElementPair;
    case kQmFa: case kQmF1a: case kQmF2a: case kQmCf: case kQmCu: case kQmCe: case kQmAgb:
    case kQmAg0b: case kQmAg1b: return Shape::kShellValue;
    case kQmAfb: case kQmAf0b: case kQmAf1b: case kQmAf2b: case kQmAub: case kQmAu0b:
    case kQmAu1b: case kQmAu2b: case kQmAeo: case kQmAfo: case kQmAof: case kQmAvb: case kQmAyb:
    case kQmByb: case kQmAg6: return Shape::kShellPair;
    case kQmGa: case kQmG20a: case kQmG22a: case kQmG10a: case kQmG12a: case kQmG11a: case kQmZa:
    case kQmZ10a: case kQmHa: case kQmQa: case kQmQ1a: case kQmQ2a: return Shape::kCoupling;
    case kQmEc: case kQmFc: case kQmUc: return Shape::kThreeCentre;
  }
  if (kw >= kQmEb && kw <= kQmWb) return Shape::kPairFunction;
  return Shape::kNone;
}

bool symmetric(int32_t kw) {
  return kw == kQmEb || qm_keyword_info(kw).storage == QmStorage::kUnorderedPair;
}

// Position of a row's tuple in its list, or -1 with the reason set.
int32_t find_tuple(const QmData* b, int32_t list, const int32_t* numbers, int32_t n,
                   const char* key) {
  if (list < 0 || qm_list_count(b, list) == 0)
    return fail("'%s' has no entries for the l-limits of the elements named", key);
  int8_t tuple[9];
  for (int32_t i = 0; i < n; ++i) {
    if (numbers[i] < -128 || numbers[i] > 127) return fail("index numbers of '%s' name no entry", key);
    tuple[i] = static_cast<int8_t>(numbers[i]);
  }
  const int32_t at = qm_list_find(b, list, tuple);
  if (at < 0) return fail("the index numbers of this '%s' row name no entry", key);
  return at;
}

void set_flag(QmData* b, int32_t offset) { qm_set_head_int(b, offset, 1); }

int32_t read_simple(std::FILE* f, QmData* b, int32_t kw, int32_t echo) {
  const char* key = qm_keyword_info(kw).name;
  const Shape shape = shape_of(kw);
  int32_t z, l = 0;
  if (std::fscanf(f, "%d", &z) != 1) return fail("'%s' row without its atomic number", key);
  if (shape == Shape::kShellValue || shape == Shape::kShellPair)
    if (std::fscanf(f, "%d", &l) != 1) return fail("'%s' row without its shell", key);
  double c = 0, a = 0;
  const bool pair = shape == Shape::kElementPair || shape == Shape::kShellPair;
  if (std::fscanf(f, "%lf", &c) != 1 || (pair && std::fscanf(f, "%lf", &a) != 1))
    return fail("'%s' row with a missing or unreadable value", key);
  const int32_t slot = element_slot(b, z);
  if (slot < 0) return -1;
  double* v = qm_element_values(b, kw, slot);
  if (shape == Shape::kShellValue || shape == Shape::kShellPair) {
    const int32_t per = pair ? 2 : 1;
    if (l < 0 || per * (l + 1) > qm_element_size(b, kw, slot))
      return fail("'%s' row names shell %d, which element %d does not have in this table", key, l, z);
    v += per * l;
  }
  if (pair) {
    v[0] = a;
    v[1] = c;
  } else {
    v[0] = c;
  }
  if (echo) {
    switch (shape) {
      case Shape::kElementValue: std::printf("ea %d: e=%10.6lf\n", z, c); break;
      case Shape::kElementPair: std::printf("ba %d: c=%10.6lf a=%10.6lf\n", z, c, a); break;
      case Shape::kShellValue: std::printf("fa %d: L=%d e=%10.6lf\n", z, l, c); break;
      default: std::printf("ab %d: L=%d c=%10.6lf a=%10.6lf\n", z, l, c, a); break;
    }
  }
  return 0;
}

int32_t read_coupling(std::FILE* f, QmData* b, int32_t kw, int32_t echo) {
  const char* key = qm_keyword_info(kw).name;
  const int32_t n = qm_keyword_tuple_length(kw);
  int32_t v[10];
  if (!read_ints(f, v, n + 1)) return fail("'%s' row with missing index numbers", key);
  double value;
  const int32_t slot = element_slot(b, v[0]);
  if (slot < 0) return -1;
  const int32_t at = find_tuple(b, qm_element_list(b, kw, slot), v + 1, n, key);
  if (at < 0) return -1;
  if (std::fscanf(f, "%lf", &value) != 1) return fail("'%s' row without its value", key);
  qm_element_values(b, kw, slot)[at] = value;
  if (kw == kQmHa) set_flag(b, qm_head::kHaFlag);
  if (echo) {
    if (n == 5)
      std::printf("%s %d: L=%d,%d,%d,%d;%d ij=%2d e=%10.6lf\n", key, v[0], v[1], v[2], v[3], v[4],
                  v[5], at, value);
    else if (n == 9)
      std::printf("ha %d: L=%d,%d,%d,%d,%d,%d;%d,%d,%d ij=%2d e=%10.6lf\n", v[0], v[1], v[2], v[3],
                  v[4], v[5], v[6], v[7], v[8], v[9], at, value);
    else
      std::printf("%s %d: L=%d,%d;%d ij=%d e=%10.6lf\n", key, v[0], v[1], v[2], v[3], at, value);
  }
  return 0;
}

int32_t read_pair_function_row(std::FILE* f, QmData* b, int32_t kw, int32_t echo) {
  const char* key = qm_keyword_info(kw).name;
  const int32_t n = qm_keyword_tuple_length(kw);
  int32_t v[9];
  if (!read_ints(f, v, n + 2)) return fail("'%s' row with missing atomic or index numbers", key);
  if (symmetric(kw) && v[0] > v[1])
    return fail("'%s' rows name the lower atomic number first (%d %d)", key, v[0], v[1]);
  const int32_t a = element_slot(b, v[0]);
  if (a < 0) return -1;
  const int32_t c = element_slot(b, v[1]);
  if (c < 0) return -1;
  int32_t at = 0;
  if (kw == kQmEo || kw == kQmEs) {
    if (v[2] < 0 || v[2] >= qm_pair_size(b, kw, a, c))
      return fail("'%s' row names shell %d outside the third set of element %d", key, v[2], v[0]);
    at = v[2];
  } else if (kw != kQmEb) {
    at = find_tuple(b, qm_pair_list(b, kw, a, c), v + 2, n, key);
    if (at < 0) return -1;
  }
  // Marker: a or b, then up to two stars directly after it.
  skip_space(f);
  int32_t form = 0, stars = 0;
  const int ch = peek(f);
  if (ch == 'a' || ch == 'b') {
    std::getc(f);
    form = ch == 'b';
    while (stars < 2 && peek(f) == '*') {
      std::getc(f);
      ++stars;
    }
  }
  QmPairFunction p{};
  double* targets[5] = {&p.c1, &p.c2, &p.c3, &p.z, &p.r0};
  if (!read_reals(f, targets, form ? 5 : 4))
    return fail("'%s' row with too few values for its pair function", key);
  p.form = form;
  p.mean = stars;
  qm_pair_values(b, kw, a, c)[at] = p;
  if (kw == kQmVb) set_flag(b, qm_head::kVbFlag);
  if (kw == kQmYb) set_flag(b, qm_head::kYbFlag);
  if (kw == kQmWb) set_flag(b, qm_head::kWbFlag);
  if (echo) {
    if (kw == kQmEb)
      std::printf("eb %d,%d:\n", v[0], v[1]);
    else if (n == 1)
      std::printf("%s %d,%d: L=%d\n", key, v[0], v[1], v[2]);
    else if (n == 7)
      std::printf("%s %d,%d: L=%d,%d,%d,%d;%d,%d;%d ijkl=%2d\n", key, v[0], v[1], v[2], v[3],
                  v[4], v[5], v[6], v[7], v[8], at);
    else if (kw == kQmUb || kw == kQmU2b || kw == kQmU1b || kw == kQmFu || kw == kQmUo)
      std::printf("%s %d,%d: L=%d,%d L=%d ij=%2d\n", key, v[0], v[1], v[2], v[3], v[4], at);
    else
      std::printf("%s %d,%d: L=%d,%d m=%d ij=%2d\n", key, v[0], v[1], v[2], v[3], v[4], at);
  }
  return 0;
}

int32_t read_three_centre(std::FILE* f, QmData* b, int32_t kw, int32_t echo) {
  const char* key = qm_keyword_info(kw).name;
  const int32_t n = kw == kQmEc ? 3 : 7;
  int32_t v[7];
  if (!read_ints(f, v, n)) return fail("'%s' row with missing atomic or index numbers", key);
  skip_space(f);
  const int letter = std::getc(f);
  const char* allowed = kw == kQmEc ? "aboBc" : "aboB";
  if (letter == EOF || !std::strchr(allowed, letter)) {
    if (letter != EOF) std::ungetc(letter, f);
    return fail("'%s' row without a kind letter of \"%s\"", key, allowed);
  }
  const int32_t mode_offset = kw == kQmEc ? qm_head::kEMode : kw == kQmFc ? qm_head::kFMode
                                                                          : qm_head::kUMode;
  if (qm_head_int(b, mode_offset) != 3)
    return fail("'%s' rows need mode \"%s\" on the model line", key, key);
  // Pair and third atom: "ec", "fc" name the pair first, "uc" last.
  int32_t zc, za, zb;
  if (kw == kQmUc) {
    zc = v[0], za = v[1], zb = v[2];
  } else {
    za = v[0], zb = v[1], zc = v[2];
  }
  if (za > zb)
    return fail("'%s' rows name the pair with the lower atomic number first (%d %d)", key, za, zb);
  const int32_t a = element_slot(b, za);
  if (a < 0) return -1;
  const int32_t bb = element_slot(b, zb);
  if (bb < 0) return -1;
  const int32_t c = element_slot(b, zc);
  if (c < 0) return -1;
  int32_t at = 0;
  if (kw != kQmEc) {
    at = find_tuple(b, qm_triple_list(b, kw, c, a, bb), v + 3, 4, key);
    if (at < 0) return -1;
  }
  QmThreeCentreEntry* e = qm_triple_values(b, kw, c, a, bb) + at;
  double* w = e->w;
  const int32_t kind = letter == 'a' ? 0 : letter == 'b' ? 1 : letter == 'B' ? 2 : letter == 'c' ? 3 : 5;
  int32_t first = 0, second = 0;
  double* second_targets[6] = {&w[0], &w[1], &w[2], &w[3], &w[4], &w[5]};
  double a_second[4];
  double* a_targets[4] = {&a_second[0], &a_second[1], &a_second[2], &a_second[3]};
  switch (kind) {
    case 0: first = 3; second = 4; break;
    case 1: case 5: first = 5; second = 6; break;
    case 2: first = 30; second = 6; break;
    default: first = 27; second = 3; break;
  }
  double group[30];
  double* group_targets[30];
  for (int32_t i = 0; i < 30; ++i) group_targets[i] = &group[i];
  if (!read_reals(f, group_targets, first) ||
      !read_reals(f, kind == 0 ? a_targets : second_targets + 0, kind == 0 ? 4 : second)) {
    return fail("'%s' row with too few values for kind '%c'", key, letter);
  }
  e->option = 0;
  e->kind = kind;
  for (int32_t i = 0; i < first; ++i) w[6 + i] = group[i];
  if (kind == 0) {
    w[0] = a_second[0];
    w[1] = a_second[1];
    w[2] = 0.0;
    w[3] = a_second[2];
    w[4] = a_second[3];
  }
  if (kind == 1 || kind == 5) {
    skip_space(f);
    const int ch = peek(f);
    if (std::isdigit(ch) || ch == '-' || ch == '+') {
      int32_t option;
      if (std::fscanf(f, "%d", &option) == 1) e->option = option;
    }
  }
  if (echo) {
    if (kw == kQmEc)
      std::printf("ec %d,%d,%d:\n", v[0], v[1], v[2]);
    else if (kw == kQmFc)
      std::printf("fc %d,%d,%d: L=%d,%d m=%d,%d ij=%2d\n", v[0], v[1], v[2], v[3], v[4], v[5], v[6], at);
    else
      std::printf("uc %d,%d,%d: L=%d,%d L=%d m=%d ij=%2d\n", v[0], v[1], v[2], v[3], v[4], v[5], v[6], at);
  }
  return 0;
}

int32_t read_row(std::FILE* f, QmData* b, int32_t kw, int32_t echo) {
  switch (shape_of(kw)) {
    case Shape::kCoupling: return read_coupling(f, b, kw, echo);
    case Shape::kPairFunction: return read_pair_function_row(f, b, kw, echo);
    case Shape::kThreeCentre: return read_three_centre(f, b, kw, echo);
    default: return read_simple(f, b, kw, echo);
  }
}

}  // namespace

int32_t qm_read_model_header(std::FILE* f, QmModelHeader* h, int32_t echo) {
  if (std::fscanf(f, "%d", &h->model) != 1) return -1;
  skip_space(f);
  h->k_flag = 0;
  if (peek(f) == 'K') {
    std::getc(f);
    h->k_flag = 1;
  }
  h->ha_flag = h->vb_flag = h->yb_flag = h->wb_flag = 0;
  h->e_mode = h->f_mode = h->u_mode = 0;
  for (int32_t i = 0; i < 3; ++i) {
    char word[5];
    if (std::fscanf(f, "%4s", word) != 1) return -1;
    const std::string w = word;
    if (w == "ec") h->e_mode = 3;
    else if (w == "eo") h->e_mode = 1;
    else if (w == "es") h->e_mode = 2;
    else if (w == "fc") h->f_mode = 3;
    else if (w == "fo") h->f_mode = 1;
    else if (w == "fs") h->f_mode = 2;
    else if (w == "uc") h->u_mode = 3;
    else if (w == "uo") h->u_mode = 1;
    else if (w != "0") return -1;
  }
  auto open = [](int32_t m) { return m == 1 || m == 2; };
  h->third_set = open(h->e_mode) || open(h->f_mode) || open(h->u_mode) ? 1 : 0;
  if (echo) std::printf("m %d  %d %d %d\n", h->model, h->e_mode, h->f_mode, h->u_mode);
  return 0;
}

void qm_set_parameter_defaults(QmData* b) {
  const int32_t s = qm_slot_count(b);
  for (int32_t slot = 0; slot < s; ++slot)
    for (int32_t kw : {static_cast<int32_t>(kQmQa), static_cast<int32_t>(kQmQ2a)}) {
      const int32_t list = qm_element_list(b, kw, slot);
      if (list < 0) continue;
      const int8_t* t = qm_list_tuples(b, list);
      double* v = qm_element_values(b, kw, slot);
      for (int32_t i = 0; i < qm_list_count(b, list); ++i)
        if (t[3 * i + 2] == 0) v[i] = 1.0;
    }
}

QmData* qm_parse_parameter_group(std::FILE* f, const char* name, int32_t echo) {
  std::rewind(f);
  if (!inp_match_group(f, name, 1)) {
    std::printf("\n '%s'?\n", name);
    std::printf(" theory QM reads its parameters from a group '$%s' (in the input or the library named by basis= in"
                " group '$control'): give one\n", name);
    run_fatal_stop();
  }
  enum { kBeforeHeader, kElements, kParameters } state = kBeforeHeader;
  int32_t l1[kQmMaxZ + 1], l2[kQmMaxZ + 1], l3[kQmMaxZ + 1];
  int32_t occ[kQmMaxZ + 1][4] = {};
  for (int32_t z = 0; z <= kQmMaxZ; ++z) l1[z] = l2[z] = l3[z] = -1;
  QmModelHeader header{};
  QmData* block = nullptr;
  auto build = [&] {
    block = qm_build_parameter_block(l1, l2, l3, occ, &header);
    qm_set_parameter_defaults(block);
    state = kParameters;
  };
  std::string last;
  for (;;) {
    if (inp_match_group(f, "end", 0)) {
      if (state == kBeforeHeader) stop("group '$%s' has no model line \"m\"", name);
      if (state == kElements) build();
      return block;
    }
    char word[65];
    if (std::fscanf(f, "%64s", word) != 1) {
      if (state == kParameters) {
        std::printf(" ! '%s'\n", last.c_str());
        stop("group '$%s' ends without \"$end\"", name);
      }
      stop("group '$%s' ends without \"$end\"", name);
    }
    const std::string w = word;
    if (state == kBeforeHeader) {
      if (w != "m") stop("group '$%s' must begin with the model line \"m\", not '%s'", name, word);
      if (qm_read_model_header(f, &header, echo) != 0)
        stop("malformed model line \"m\" (model number, optional K, three words of ec eo es fc "
             "fo fs uc uo 0)");
      state = kElements;
      continue;
    }
    if (w == "m") stop("a second model line \"m\" in group '$%s'", name);
    if (w == "n") {
      if (state == kParameters) stop("element row \"n\" after the first parameter row");
      int32_t z, a, b, c = -1;
      if (std::fscanf(f, "%d", &z) != 1 || std::fscanf(f, "%d%d", &a, &b) != 2 ||
          (header.third_set && std::fscanf(f, "%d", &c) != 1))
        stop("element row \"n\" with missing or unreadable fields");
      if (z < 0 || z > kQmMaxZ) stop("element row \"n\" for atomic number %d, outside 0 .. %d", z, kQmMaxZ);
      if (a > 3 || b > 3 || c > 3 || a < -1 || b < -1 || c < -1)
        stop("element row \"n\" for atomic number %d: l-limits must lie in -1 .. 3 (%d %d %d)", z,
             a, b, c);
      int32_t o[4] = {};
      for (int32_t l = 0; l <= a; ++l)
        if (std::fscanf(f, "%d", &o[l]) != 1)
          stop("element row \"n\" for atomic number %d without its %d occupations", z, a + 1);
      l1[z] = a;
      l2[z] = b;
      l3[z] = c;
      std::memcpy(occ[z], o, sizeof o);
      if (echo) std::printf("n %d: L=%d,%d\n", z, a, b);
      continue;
    }
    if (state == kElements) build();
    last = w;
    if (w == "p") {
      qm_set_head_int(block, qm_head::kPrintAll, 1);
      continue;
    }
    if (w == "f0") {
      if (std::fscanf(f, "%lf", qm_f0(block)) != 1) {
        std::printf(" ! '%s'\n", word);
        stop("'f0' row without its value");
      }
      continue;
    }
    const int32_t kw = qm_keyword_find(word);
    if (kw < 0) {
      std::printf(" ? '%s'\n", word);
      continue;
    }
    g_reason.clear();
    if (read_row(f, block, kw, echo) != 0) {
      std::printf(" ! '%s'\n", word);
      stop("%s", g_reason.empty() ? "unreadable row" : g_reason.c_str());
    }
  }
}

}  // namespace kelvane
