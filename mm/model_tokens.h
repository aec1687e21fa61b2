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

// White-space separated tokens of at most 64 characters; one token can be
// pushed back.
struct ModelTokens {
  std::FILE* file;
  std::string last, pushed;
  bool has_pushed = false;

  bool next(std::string& out) {
    if (has_pushed) {
      has_pushed = false;
      out = last = pushed;
      return true;
    }
    int c;
    while ((c = std::getc(file)) != EOF && std::isspace(c)) {
    }
    if (c == EOF) return false;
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
    has_pushed = true;
  }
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

inline bool model_is_end(const std::string& token) {
  if (token.size() != 4 || token[0] != '$') return false;
  for (int i = 1; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(token[i])) != "end"[i - 1]) return false;
  return true;
}

}  // namespace kelvane
