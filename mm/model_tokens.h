// Token reading of the model data groups: white-space separated tokens of
// at most 64 characters with one token of push-back, comments, and strict
// number parsing (the whole token must be the number).
#pragma once

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelvane {

inline bool model_is_end(const std::string& token) {
  if (token.size() != 4 || token[0] != '$') return false;
  for (int i = 1; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(token[i])) != "end"[i - 1]) return false;
  return true;
}

// White-space separated tokens of at most 64 characters; one token can be
// pushed back. line_start tells whether the last token began a line (a
// "$word" there is the head of another group; one behind a comment is not).
struct ModelTokens {
  std::FILE* file;
  std::string last, pushed;
  bool has_pushed = false;
  bool line_start = false, pushed_line_start = false;

  bool next(std::string& out) {
    if (has_pushed) {
      has_pushed = false;
      out = last = pushed;
      line_start = pushed_line_start;
      return true;
    }
    int c;
    bool newline = false;
    while ((c = std::getc(file)) != EOF && std::isspace(c)) newline |= c == '\n';
    if (c == EOF) return false;
    line_start = newline;
    out.clear();
    while (c != EOF && !std::isspace(c)) {
      if (out.size() < 64) out.push_back(static_cast<char>(c));
      c = std::getc(file);
    }
    if (c != EOF) std::ungetc(c, file);
    last = out;
    return true;
  }
  void push(const std::string& token) {
    pushed = token;
    pushed_line_start = line_start;
    has_pushed = true;
  }
  // Whether the last token is the head of another group ("$word" at the
  // start of a line, not "$end"): the group read before it has no "$end".
  bool at_group_head() const { return line_start && !last.empty() && last[0] == '$' && !model_is_end(last); }
  // A comment runs to the end of the line or to the next "$".
  void skip_comment() {
    int c;
    while ((c = std::getc(file)) != EOF && c != '\n') {
      if (c == '$') {
        std::ungetc(c, file);
        return;
      }
    }
  }
};

// After a failed read of group `group`: what names its missing "$end" when
// the head of the next group or the end of the file came first ("" else).
inline std::string model_missing_end(const ModelTokens& in, const char* group) {
  const std::string name = std::string("group '$") + group + "' has no '$end': ";
  if (in.at_group_head()) return name + "'" + in.last + "', the head of the next group, comes before one";
  if (std::feof(in.file)) return name + "the file ends inside it";
  return "";
}

inline bool model_parse_int(const std::string& token, int32_t* value) {
  if (token.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(token.c_str(), &end, 10);
  if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

inline bool model_parse_double(const std::string& token, double* value) {
  if (token.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(token.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return false;
  *value = v;
  return true;
}


}  // namespace kelvane
