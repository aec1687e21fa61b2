/*
 * Reads numbers, words and punctuation from a stdio stream with as much back-tracking as a caller
 * needs. Characters pass from the file into a buffer through get, and a position in that buffer
 * tells how far the reader has consumed. The matching calls remember the position, skip white
 * space and set the position back when the item does not fit, so alternatives can be tried in
 * turn. The destructor hands the unread tail back to the stream.
 */
#include "molecule/scanner.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kelvane {

GroupScanner::~GroupScanner() {
  long unread = static_cast<long>(buffer_.size() - pos_);
  // One unread character goes back through ungetc, which also works on a pipe; a longer tail needs
  // a seekable stream.
  if (unread == 1)
    std::ungetc(static_cast<unsigned char>(buffer_[pos_]), file_);
  else if (unread > 1)
    std::fseek(file_, -unread, SEEK_CUR);
}

int GroupScanner::get() {
  if (pos_ < buffer_.size()) return static_cast<unsigned char>(buffer_[pos_++]);
  int c = std::fgetc(file_);
  // EOF is neither stored nor counted, which is why peek steps back only after a real character.
  if (c == EOF) return EOF;
  buffer_.push_back(static_cast<char>(c));
  ++pos_;
  return c;
}

int GroupScanner::peek() {
  int c = get();
  if (c != EOF) --pos_;
  return c;
}

void GroupScanner::skip_space() {
  for (;;) {
    int c = peek();
    if (c == EOF || !std::isspace(c)) return;
    ++pos_;
  }
}

bool GroupScanner::literal(char c) {
  size_t m = pos_;
  skip_space();
  if (peek() == static_cast<unsigned char>(c)) {
    ++pos_;
    return true;
  }
  pos_ = m;
  return false;
}

bool GroupScanner::keyword(const char* text) {
  size_t m = pos_;
  skip_space();
  for (; *text; ++text) {
    int c = get();
    if (c == EOF || std::tolower(c) != std::tolower(static_cast<unsigned char>(*text))) {
      pos_ = m;
      return false;
    }
  }
  return true;
}

bool GroupScanner::read_int(int32_t* value) {
  size_t m = pos_;
  skip_space();
  std::string text;
  int c = peek();
  if (c == '+' || c == '-') text.push_back(static_cast<char>(get()));
  while ((c = peek()) != EOF && std::isdigit(c)) text.push_back(static_cast<char>(get()));
  // A lone sign ends here, because its last character is no digit.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.back()))) {
    pos_ = m;
    return false;
  }
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  // 3000000000 fits long long but is refused here as outside int32.
  if (errno != 0 || v > INT32_MAX || v < INT32_MIN) {
    pos_ = m;
    return false;
  }
  *value = static_cast<int32_t>(v);
  return true;
}

bool GroupScanner::read_double(double* value) {
  size_t m = pos_;
  skip_space();
  std::string text;
  int c = peek();
  if (c == '+' || c == '-') text.push_back(static_cast<char>(get()));
  int digits = 0;
  while ((c = peek()) != EOF && std::isdigit(c)) text.push_back(static_cast<char>(get())), ++digits;
  if (peek() == '.') {
    text.push_back(static_cast<char>(get()));
    while ((c = peek()) != EOF && std::isdigit(c)) text.push_back(static_cast<char>(get())), ++digits;
  }
  if (digits == 0) {
    pos_ = m;
    return false;
  }
  c = peek();
  if (c == 'e' || c == 'E') {
    // An exponent counts only when digits follow it.
    size_t e = pos_;
    std::string exponent(1, 'e');
    ++pos_;
    c = peek();
    if (c == '+' || c == '-') exponent.push_back(static_cast<char>(get()));
    int exp_digits = 0;
    while ((c = peek()) != EOF && std::isdigit(c)) exponent.push_back(static_cast<char>(get())), ++exp_digits;
    // From 5e+x the value is 5, and e+x stays unread.
    if (exp_digits > 0)
      text += exponent;
    else
      pos_ = e;
  }
  double v = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(v)) {
    pos_ = m;
    return false;
  }
  *value = v;
  return true;
}

bool GroupScanner::read_word(std::string* word, const char* stops) {
  size_t m = pos_;
  skip_space();
  word->clear();
  for (;;) {
    int c = peek();
    // strchr also matches the terminator of stops, so a zero byte ends the word too.
    if (c == EOF || std::isspace(c) || std::strchr(stops, c)) break;
    word->push_back(static_cast<char>(get()));
  }
  if (word->empty()) {
    pos_ = m;
    return false;
  }
  return true;
}

}  // namespace kelvane
