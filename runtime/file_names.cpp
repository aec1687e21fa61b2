// Printf-like file-name formats from the input, checked and expanded without
// handing the user's text to printf, and files created new.
#include "file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "runtime.h"

namespace kelvane {
namespace {

// One conversion of a format: the text of its flags, width and precision and
// its letter.
struct Conversion {
  std::string modifiers;
  char letter = 0;
};

// Parses the conversion starting at format[*at] (just after '%'); false with
// `*why` when it is not one the formats allow.
bool parse_conversion(const char* format, size_t* at, Conversion* conv, std::string* why) {
  // Works on a copy of the position, so *at and *conv change only when the whole conversion is
  // accepted.
  size_t k = *at;
  std::string mod;
  while (format[k] != '\0' && std::strchr("-+ #0", format[k]) != nullptr) mod += format[k++];
  // Leading zeros were already taken as flags: "%03d" gives the flag 0 and the one-digit width 3,
  // and modifiers becomes "03".
  int digits = 0;
  while (format[k] >= '0' && format[k] <= '9') mod += format[k++], ++digits;
  if (digits > 2) {
    *why = "a width of more than two digits";
    return false;
  }
  if (format[k] == '.') {
    mod += format[k++];
    digits = 0;
    while (format[k] >= '0' && format[k] <= '9') mod += format[k++], ++digits;
    if (digits > 2) {
      *why = "a precision of more than two digits";
      return false;
    }
  }
  const char c = format[k];
  if (c == '\0') {
    *why = "a '%' at the end";
    return false;
  }
  // Length modifiers, '*' and 'n' also end up here, since nothing before consumes them: in "%ld"
  // the letter seen is 'l', which is refused.
  if (c != 'd' && c != 's' && c != 'g') {
    *why = std::string("the conversion '%") + mod + c + "'";
    return false;
  }
  conv->modifiers = mod;
  conv->letter = c;
  *at = k + 1;
  return true;
}

// Walks `format`, appending literal text and expanded conversions to `*out`
// (when values is not null); false with `*why` when the format is refused.
bool walk(const char* format, const char* conversions, const FileNameValue* values, int count,
          std::string* out, std::string* why) {
  // With a null `out` this only checks the format and never touches `values`; checking and
  // expanding share one walk, so they accept the same formats.
  const size_t declared = std::strlen(conversions);
  size_t used = 0;
  for (size_t k = 0; format[k] != '\0';) {
    if (format[k] != '%') {
      if (out != nullptr) *out += format[k];
      ++k;
      continue;
    }
    if (format[k + 1] == '%') {
      if (out != nullptr) *out += '%';
      k += 2;
      continue;
    }
    ++k;
    Conversion conv;
    if (!parse_conversion(format, &k, &conv, why)) return false;
    // Only an excess is refused. A format may use fewer conversions than declared, even none, in
    // which case the remaining values are ignored.
    if (used >= declared) {
      *why = "more conversions than the " + std::to_string(declared) + " value(s) it takes";
      return false;
    }
    if (conv.letter != conversions[used]) {
      *why = std::string("'%") + conv.letter + "' where value " + std::to_string(used + 1) +
             " is " +
             (conversions[used] == 'd' ? "an integer" : conversions[used] == 's' ? "text" : "a number");
      return false;
    }
    if (out != nullptr) {
      // The kind decides which field is read and which type goes through the variable arguments,
      // so it must match the letter before snprintf runs.
      if (static_cast<int>(used) >= count || values[used].kind != conv.letter) {
        *why = "a value of the wrong kind";
        return false;
      }
      char piece[512];
      // Rebuilt from the parsed parts only, so snprintf never sees unchecked text. "%03d" becomes
      // "%03lld", matching the cast to long long below.
      const std::string f = "%" + conv.modifiers + (conv.letter == 'd' ? "lld" : std::string(1, conv.letter));
      int n = 0;
      if (conv.letter == 'd')
        n = std::snprintf(piece, sizeof piece, f.c_str(), static_cast<long long>(values[used].i));
      else if (conv.letter == 'g')
        n = std::snprintf(piece, sizeof piece, f.c_str(), values[used].g);
      else
        n = std::snprintf(piece, sizeof piece, f.c_str(), values[used].s);
      // snprintf returns the length the full text needs, so 512 or more means it was cut; 511
      // characters still fit beside the terminator.
      if (n < 0 || n >= static_cast<int>(sizeof piece)) {
        *why = "a conversion longer than " + std::to_string(sizeof piece - 1) + " characters";
        return false;
      }
      *out += piece;
    }
    ++used;
  }
  return true;
}

// The names this run created, as spelled by the caller. fname_try_create adds to the set, and the
// reopening and query functions rely on it.
std::set<std::string>& created_files() {
  static std::set<std::string> files;
  return files;
}

[[noreturn]] void stop_with(const std::string& text) {
  // Printed through "%s" because the text can quote a user's format, whose percent signs must not
  // be interpreted.
  std::printf("%s\n", text.c_str());
  run_fatal_stop();
}

}  // namespace

std::string fname_check_format(const char* format, const char* conversions) {
  std::string why;
  if (!walk(format, conversions, nullptr, 0, nullptr, &why)) return why;
  return {};
}

void fname_require_format(const char* group, const char* key, const char* format,
                          const char* conversions) {
  const std::string why = fname_check_format(format, conversions);
  if (!why.empty())
    stop_with(std::string("*** error in '$") + group + "' : file-name format '" + format + "' of '" +
              key + "' is refused: " + why);
}

bool fname_expand(const char* format, const char* conversions, const FileNameValue* values,
                  int count, int limit, std::string* name, std::string* why) {
  // On failure *name may hold a partial or overlong expansion, so callers should use it only when
  // the result is true.
  name->clear();
  if (!walk(format, conversions, values, count, name, why)) return false;
  if (static_cast<int>(name->size()) > limit) {
    *why = "the name '" + *name + "' is longer than " + std::to_string(limit) + " characters";
    return false;
  }
  // Reached by an empty format, or by "%s" with empty text. fname_check_format accepts both, so
  // this shows only at expansion.
  if (name->empty()) {
    *why = "the name is empty";
    return false;
  }
  return true;
}

std::string fname_make(const char* key, const char* format, const char* conversions,
                       const FileNameValue* values, int count, int limit) {
  std::string name, why;
  if (!fname_expand(format, conversions, values, count, limit, &name, &why))
    stop_with(std::string("*** file name of '") + key + "' from '" + format + "': " + why);
  return name;
}

std::FILE* fname_create(const char* name) {
  // Tested here as well as in fname_try_create so that a repeated name gets its own message.
  if (created_files().count(name) != 0)
    stop_with(std::string("*** file ") + name + " would be written twice in this run");
  std::string why;
  std::FILE* file = fname_try_create(name, &why);
  if (file == nullptr) stop_with(std::string("*** cannot create the new file ") + name + ": " + why);
  return file;
}

std::FILE* fname_try_create(const char* name, std::string* why) {
  if (created_files().count(name) != 0) {
    *why = "it was written before in this run";
    return nullptr;
  }
  // O_CREAT with O_EXCL makes the existence test and the creation one atomic step, and it fails on
  // a symbolic link even if the link's target is missing.
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "w");
  if (file == nullptr) {
    *why = std::strerror(errno);
    if (fd >= 0) close(fd);
    return nullptr;
  }
  // Recorded only after success, so a name that failed can be tried again and never passes
  // fname_reopen's ownership test.
  created_files().insert(name);
  return file;
}

std::FILE* fname_reopen(const char* name, bool append) {
  if (created_files().count(name) == 0)
    stop_with(std::string("*** the file ") + name + " was not created by this run; it is left alone");
  // Without O_CREAT, a file removed since its creation stops the run instead of being made anew.
  // O_TRUNC does the emptying, because fdopen with "w" does not truncate.
  const int fd = open(name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC));
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, append ? "a" : "w");
  if (file == nullptr) {
    // Saved first, since close may overwrite errno before the message is built.
    const int error = errno;
    if (fd >= 0) close(fd);
    stop_with(std::string("*** cannot open the file ") + name + ": " + std::strerror(error));
  }
  return file;
}

bool fname_created_here(const char* name) { return created_files().count(name) != 0; }

bool fname_not_ordinary(const char* name) {
  struct stat st{};
  // stat follows links, so a link to a regular file counts as ordinary. A missing name gives
  // false, which lets fname_open_whole go on to fopen and return null.
  return stat(name, &st) == 0 && !S_ISREG(st.st_mode);
}

std::FILE* fname_open_whole(const char* what, const char* name) {
  // Tested before opening, because opening a pipe for reading can block until a writer appears.
  if (fname_not_ordinary(name)) {
    std::printf("\n %s '%s' is not an ordinary file\n", what, name);
    run_fatal_stop();
  }
  return std::fopen(name, "r");
}

}  // namespace kelvane
