// Reader of input groups: "$name item=value ... $end", with case-insensitive
// names, prefixes of item names, indices, quotients and repeat counts.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kWordLimit = 255;              // group names and item names
constexpr int64_t kDiscardCount = 1073741824;    // elements of an item without destination

// Character source over a FILE with a pushback of its own, so that a number
// can look two characters ahead. What is left pushed back is returned to the
// FILE (at most one character) when the cursor is done.
class Cursor {
 public:
  explicit Cursor(std::FILE* file) : file_(file) {}
  ~Cursor() {
    // Only one character of pushback is guaranteed by the FILE.
    if (pending_ > 0) std::ungetc(stack_[pending_ - 1], file_);
  }
  int get() { return pending_ > 0 ? stack_[--pending_] : std::getc(file_); }
  void unget(int c) {
    if (c != EOF && pending_ < static_cast<int>(sizeof stack_ / sizeof stack_[0])) stack_[pending_++] = c;
  }
  int peek() {
    int c = get();
    unget(c);
    return c;
  }
  void skip_space() {
    int c;
    while ((c = get()) != EOF && std::isspace(c)) {
    }
    unget(c);
  }
  bool accept(int wanted) {
    int c = get();
    if (c == wanted) return true;
    unget(c);
    return false;
  }

 private:
  std::FILE* file_;
  int stack_[8] = {};
  int pending_ = 0;
};

void lower(std::string& s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// A whitespace-delimited word after optional whitespace; empty at the end.
std::string read_plain_word(Cursor& in) {
  in.skip_space();
  std::string word;
  int c;
  while ((c = in.get()) != EOF && !std::isspace(c)) word.push_back(static_cast<char>(c));
  in.unget(c);
  return word;
}

bool match_group(Cursor& in, const char* name, int32_t search) {
  if (!search) {
    in.skip_space();
    if (!in.accept('$')) return false;
    std::string word = read_plain_word(in);
    lower(word);
    return word.size() <= kWordLimit && word == name;
  }
  for (;;) {
    int c;
    while ((c = in.get()) != EOF && c != '$') {
    }
    if (c == EOF) return false;
    std::string word = read_plain_word(in);
    lower(word);
    if (word.size() <= kWordLimit && word == name) return true;
  }
}

// Digits after an optional sign, as text; false when there are none.
bool read_integer_text(Cursor& in, std::string& text) {
  int c = in.get();
  if (c == '+' || c == '-') {
    text.push_back(static_cast<char>(c));
    c = in.get();
  }
  bool digits = false;
  while (c != EOF && std::isdigit(c)) {
    text.push_back(static_cast<char>(c));
    digits = true;
    c = in.get();
  }
  in.unget(c);
  return digits;
}

bool read_int(Cursor& in, int64_t& value) {
  in.skip_space();
  std::string text;
  if (!read_integer_text(in, text)) return false;
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  value = v;
  return true;
}

bool read_int32(Cursor& in, int32_t& value) {
  int64_t v;
  if (!read_int(in, v) || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// A decimal number: [sign] digits [. digits] [e [sign] digits].
bool read_double(Cursor& in, double& value) {
  in.skip_space();
  std::string text;
  int c = in.get();
  if (c == '+' || c == '-') {
    text.push_back(static_cast<char>(c));
    c = in.get();
  }
  bool digits = false;
  while (c != EOF && std::isdigit(c)) text.push_back(static_cast<char>(c)), digits = true, c = in.get();
  if (c == '.') {
    text.push_back('.');
    c = in.get();
    while (c != EOF && std::isdigit(c)) text.push_back(static_cast<char>(c)), digits = true, c = in.get();
  }
  if (!digits) {
    // Nothing numeric: give back what was taken (sign and point at most).
    in.unget(c);
    for (size_t i = text.size(); i-- > 0;) in.unget(static_cast<unsigned char>(text[i]));
    return false;
  }
  if (c == 'e' || c == 'E') {
    int sign = in.get();
    int first = sign;
    if (sign == '+' || sign == '-') first = in.get();
    if (first != EOF && std::isdigit(first)) {
      text.push_back('e');
      if (sign == '+' || sign == '-') text.push_back(static_cast<char>(sign));
      c = first;
      while (c != EOF && std::isdigit(c)) text.push_back(static_cast<char>(c)), c = in.get();
    } else {
      in.unget(first);
      if (sign == '+' || sign == '-') in.unget(sign);
    }
  }
  in.unget(c);
  value = std::strtod(text.c_str(), nullptr);
  return true;
}

// A number for the item and its optional quotient (doubles only).
bool read_value(Cursor& in, int32_t type, double& real, int32_t& integer) {
  if (type == 1) {
    if (!read_int32(in, integer)) return false;
    real = integer;
    return true;
  }
  if (!read_double(in, real)) return false;
  in.skip_space();
  if (in.accept('/')) {
    double divisor;
    if (!read_double(in, divisor)) return false;
    real = real / divisor;
  }
  return true;
}

enum class Outcome { kDone, kUnreadable, kTooLong, kEmpty, kNotFinite, kOutOfRange };

// A string item: '=' and a quoted text or one word. A key whose '=' is
// followed by blanks and then the next item ("task= theory=hf") or a group
// mark has no value: that is an error, not the next word.
Outcome read_string(Cursor& in, const InputVariable& var, std::string& value) {
  in.skip_space();
  bool blank_after_equals = false;
  if (in.accept('=')) {
    blank_after_equals = std::isspace(in.peek()) != 0;
    in.skip_space();
  }
  value.clear();
  if (in.accept('"')) {
    int c;
    while ((c = in.get()) != EOF && c != '"') value.push_back(static_cast<char>(c));
  } else {
    value = read_plain_word(in);
    if (value.empty()) return Outcome::kUnreadable;
    if (blank_after_equals && (value[0] == '$' || value.find('=') != std::string::npos)) {
      for (size_t i = value.size(); i-- > 0;) in.unget(static_cast<unsigned char>(value[i]));
      return Outcome::kEmpty;
    }
    if (value[0] == '"') value.clear();
  }
  if (!var.destination) return Outcome::kDone;
  if (static_cast<int64_t>(value.size()) + 1 > var.count) return Outcome::kTooLong;
  std::memcpy(var.destination, value.c_str(), value.size() + 1);
  return Outcome::kDone;
}

// The first element addressed by an optional index: (i) or (i,j) of a packed
// symmetric matrix; -1 for an index below 1. False when it cannot be read.
bool read_index(Cursor& in, int64_t& first) {
  first = 0;
  in.skip_space();
  if (!in.accept('(')) return true;
  int64_t i, j;
  if (!read_int(in, i)) return false;
  in.skip_space();
  if (in.accept(',')) {
    if (!read_int(in, j)) return false;
    int64_t r = i > j ? i : j, c = i > j ? j : i;
    if (c < 1 || r > 3037000499LL) first = -1;  // also keeps r(r-1)/2 in range
    else first = r * (r - 1) / 2 + c - 1;
  } else {
    first = i - 1;
  }
  in.skip_space();
  in.accept(')');
  return true;
}

void store_value(const InputVariable& var, int64_t element, double real, int32_t integer) {
  if (!var.destination) return;
  if (var.type == 1) static_cast<int32_t*>(var.destination)[element] = integer;
  else if (var.type == 2) static_cast<double*>(var.destination)[element] = real;
}

// The valid range of a numeric item's elements.
double lowest(const InputVariable& var) {
  return var.type == 1 ? std::max(var.low, -static_cast<double>(kInputIntegerLimit)) : var.low;
}
double highest(const InputVariable& var) {
  return var.type == 1 ? std::min(var.high, static_cast<double>(kInputIntegerLimit)) : var.high;
}

// A bound as the user reads it: integers without a fraction.
std::string bound_text(const InputVariable& var, double v) {
  char text[32];
  if (var.type == 1) std::snprintf(text, sizeof text, "%.0f", v);
  else std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// "L to H", or "(at least L)" / "(at most H)" for a range open on one side;
// integers always have both limits.
std::string range_text(const InputVariable& var, double refused) {
  bool low = var.low > -kInputUnbounded, high = var.high < kInputUnbounded;
  if (var.type == 1 && (!(low || high) || std::fabs(refused) > kInputIntegerLimit)) low = high = true;
  if (low && high) return bound_text(var, lowest(var)) + " to " + bound_text(var, highest(var));
  return low ? "(at least " + bound_text(var, lowest(var)) + ")" : "(at most " + bound_text(var, highest(var)) + ")";
}

// The values of a numeric item from element `first`; `refused` receives a
// value outside the item's range, `element` the element after the last one
// given.
Outcome read_numbers(Cursor& in, const InputVariable& var, int64_t first, double& refused, int64_t& element) {
  int64_t count = var.destination ? var.count : kDiscardCount;
  element = first;
  bool need_equals = true;
  while (element < count) {
    in.skip_space();
    if (need_equals) {
      if (!in.accept('=')) return Outcome::kUnreadable;
    } else {
      int c;
      while ((c = in.get()) != EOF && (std::isspace(c) || c == ',')) {
      }
      in.unget(c);
    }
    double real = 0;
    int32_t integer = 0;
    bool ok = read_value(in, var.type, real, integer);
    if (!ok) return need_equals ? Outcome::kUnreadable : Outcome::kDone;
    if (!std::isfinite(real)) return Outcome::kNotFinite;
    if (real < lowest(var) || real > highest(var)) {
      refused = real;
      return Outcome::kOutOfRange;
    }
    int64_t repeat = 1;
    in.skip_space();
    if (in.accept('*') && !read_int(in, repeat)) return Outcome::kUnreadable;
    if (repeat < 1) {
      need_equals = true;
      continue;
    }
    need_equals = false;
    for (int64_t k = 0; k < repeat && element < count; ++k, ++element)
      store_value(var, element, real, integer);
  }
  return Outcome::kDone;
}

// Next item word: the longest run of characters other than blank, '(', ')',
// '=' and '$' after whitespace. Empty when none can be read.
std::string read_item_word(Cursor& in) {
  in.skip_space();
  std::string word;
  int c;
  while ((c = in.get()) != EOF && c != ' ' && c != '(' && c != ')' && c != '=' && c != '$')
    word.push_back(static_cast<char>(c));
  in.unget(c);
  return word;
}

// The elements [first, end) of descriptor `var` set by one item.
struct ItemSpan {
  int32_t var;
  int64_t first, end;
};

// A warning for an item that sets again what an earlier item of the same
// occurrence of the group set: the later value silently won before. Values
// of a later occurrence of the group overwrite by design, and an item
// without destination belongs to another reader of the group: neither is
// warned about. Each group and name is warned about once a run, although
// several readers may read one group.
void warn_repeated(const char* group, const std::string& word, const InputVariable& var, std::vector<ItemSpan>& spans,
                   ItemSpan span) {
  static std::set<std::string> warned;
  if (!var.destination) return;
  bool repeated = false;
  for (const ItemSpan& s : spans)
    repeated = repeated || (s.var == span.var && s.first < span.end && span.first < s.end);
  spans.push_back(span);
  if (!repeated || !warned.insert(std::string(group) + "$" + var.name).second) return;
  std::string key = word;
  lower(key);
  if (key == var.name)
    std::printf("*** warning in '$%s' : '%s' is given more than once; the last value is used\n", group, var.name);
  else
    std::printf("*** warning in '$%s' : '%s' is given more than once (the last time as '%s'); the last value is "
                "used\n", group, var.name, word.c_str());
}

// Reads the item list of one occurrence of the group; 0 or an error code.
int32_t read_items(Cursor& in, const char* group, int32_t n, const InputVariable* vars) {
  std::string last, string_value;
  bool after_string = false;
  std::vector<ItemSpan> spans;
  for (;;) {
    std::string word = read_item_word(in);
    if (word.empty()) {
      // A text value with a blank inside ("theory=ccsd (t)"): the rest
      // cannot start an item, and the value ends at the blank.
      const int c = in.peek();
      if (after_string && (c == '(' || c == ')' || c == '=')) {
        const std::string rest = read_plain_word(in);
        std::printf("*** error in '$%s' : the value of '%s' has a blank: '%s' is followed by '%s'; write the value "
                    "without blanks, as %s=%s%s\n",
                    group, last.c_str(), string_value.c_str(), rest.c_str(), last.c_str(), string_value.c_str(),
                    rest.c_str());
        return -2;
      }
      break;
    }
    last = word;
    std::string key = word;
    lower(key);
    const InputVariable* var = nullptr;
    if (key.size() <= kWordLimit)
      for (int32_t i = 0; i < n && !var; ++i)
        if (std::strncmp(vars[i].name, key.c_str(), key.size()) == 0) var = &vars[i];
    if (!var) {
      std::printf("*** error in '$%s' : unknown name %s\n", group, word.c_str());
      std::printf(" the keys of group '$%s' are", group);
      for (int32_t i = 0; i < n; ++i) std::printf("%s %s", i == 0 ? "" : ",", vars[i].name);
      std::printf(" (each may be shortened to a leading part)\n");
      return -1;
    }
    Outcome outcome;
    double refused = 0;
    ItemSpan span{static_cast<int32_t>(var - vars), 0, 1};
    after_string = var->type == 0;
    if (var->type == 0) {
      outcome = read_string(in, *var, string_value);
    } else {
      int64_t first;
      if (!read_index(in, first)) {
        outcome = Outcome::kUnreadable;
      } else if (first < 0 || first >= (var->destination ? var->count : kDiscardCount)) {
        // An element outside the array is never read: the group then fails
        // at its "$end" naming this item.
        break;
      } else {
        span.first = first;
        outcome = read_numbers(in, *var, first, refused, span.end);
      }
    }
    // The message of a refused value; the item is named in every one.
    const char* item = word.c_str();
    switch (outcome) {
      case Outcome::kDone:
        warn_repeated(group, word, *var, spans, span);
        continue;
      case Outcome::kEmpty:
        std::printf("*** error in '$%s' : no value given for '%s'\n", group, item);
        break;
      case Outcome::kNotFinite:
        std::printf("*** error in '$%s' : value of '%s' is not a finite number\n", group, item);
        break;
      case Outcome::kOutOfRange:
        std::printf("*** error in '$%s' : value %s of '%s' is outside its range %s\n", group,
                    bound_text(*var, refused).c_str(), item, range_text(*var, refused).c_str());
        break;
      case Outcome::kUnreadable:
        std::printf("*** error in '$%s' reading variable '%s'\n", group, item);
        break;
      case Outcome::kTooLong:
        std::printf("*** error in '$%s' : value of '%s' longer than %d characters\n", group, item,
                    var->count - 1);
        break;
    }
    return -2;
  }
  if (!match_group(in, "end", 0)) {
    std::printf("*** error in '$%s' : no '$end' found, '%s'\n", group, last.c_str());
    return -3;
  }
  return 0;
}

}  // namespace

int32_t inp_match_group(std::FILE* file, const char* name, int32_t search) {
  Cursor in(file);
  return match_group(in, name, search) ? 1 : 0;
}

int32_t inp_read_group(std::FILE* file, const char* group, int32_t n, const InputVariable* vars) {
  std::rewind(file);
  Cursor in(file);
  while (match_group(in, group, 1)) {
    int32_t result = read_items(in, group, n, vars);
    if (result != 0) return result;
  }
  return 0;
}

void inp_to_upper(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

void inp_to_lower(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

}  // namespace kelvane
