// A small reader over a stdio stream for the hand-written grammars of the
// molecule group: it keeps the characters it has fetched so that an optional
// item that does not match can be given back completely (stdio guarantees
// only one character of push-back).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvane {

class GroupScanner {
 public:
  explicit GroupScanner(std::FILE* file) : file_(file) {}
  // Returns the characters fetched but not consumed to the stream.
  ~GroupScanner();
  GroupScanner(const GroupScanner&) = delete;
  GroupScanner& operator=(const GroupScanner&) = delete;

  size_t mark() const { return pos_; }
  void reset(size_t mark) { pos_ = mark; }
  int get();
  int peek();
  void skip_space();
  // Skips white space, then matches the character; gives both back on failure.
  bool literal(char c);
  // Skips white space, then matches the text ignoring case; gives back on failure.
  bool keyword(const char* text);
  // Skips white space; an optional sign and at least one digit (int32 range).
  bool read_int(int32_t* value);
  // Skips white space; a decimal number with optional fraction and exponent.
  bool read_double(double* value);
  // Skips white space; the longest run of characters that are neither white
  // space nor in `stops`.  False (nothing consumed) when the run is empty.
  bool read_word(std::string* word, const char* stops);

 private:
  std::FILE* file_;
  std::string buffer_;
  size_t pos_ = 0;
};

}  // namespace kelvane
