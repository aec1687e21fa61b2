#pragma once
// File names made from printf-like formats given in the input (a key such
// as "file=run%03d.xyz"). The caller declares the values it passes, one
// letter each: 'd' an integer, 's' a string, 'g' a floating-point number
// ("d", "dddd", "sd", "dg", ...). A format may hold literal text, "%%" and
// conversions that take a leading part of the declared values in order, each
// with optional flags ("-+ #0"), a width and a precision of at most two digits.
// Anything else (%n, %x, '*', a length modifier, %s for an integer, more
// conversions than values) is refused when the group is read.
//
// Files named so are created new: a file that existed before, a link, or a
// name made twice in one run stops the run naming it, and a task appends to or
// rewrites only files it created itself.
#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvane {

struct FileNameValue {
  char kind = 'd';  // 'd', 's' or 'g', as declared
  int64_t i = 0;
  double g = 0.0;
  const char* s = "";
};

inline FileNameValue fname_int(int64_t v) { return {'d', v, 0.0, ""}; }
inline FileNameValue fname_real(double v) { return {'g', 0, v, ""}; }
inline FileNameValue fname_text(const char* v) { return {'s', 0, 0.0, v}; }

// Empty when `format` is acceptable for the declared `conversions`, else why not.
std::string fname_check_format(const char* format, const char* conversions);

// fname_check_format for the key `key` of group `group`; a refused format
// prints "*** error in '$group' : ..." naming the key and stops the run.
void fname_require_format(const char* group, const char* key, const char* format,
                          const char* conversions);

// The name of `format` for `values` (count of them, kinds as declared) in
// `*name`. False with `*why` set when the format is refused or the name would
// be longer than `limit` characters (a name is never cut).
bool fname_expand(const char* format, const char* conversions, const FileNameValue* values,
                  int count, int limit, std::string* name, std::string* why);

// fname_expand that stops the run with a message naming `key` on failure.
std::string fname_make(const char* key, const char* format, const char* conversions,
                       const FileNameValue* values, int count, int limit);

// Creates `name` as a new file for writing (never an existing file or a
// link) and remembers it as made by this run; stops the run naming the file
// when it cannot be created.
std::FILE* fname_create(const char* name);

// fname_create that does not stop: null with `*why` set when the file cannot
// be created (it exists, is a link, or was made before in this run).
std::FILE* fname_try_create(const char* name, std::string* why);

// Opens a file this run created for appending (append) or rewriting; stops the
// run naming it when this run did not create it or it cannot be opened.
std::FILE* fname_reopen(const char* name, bool append);

// Whether this run created `name` through fname_create.
bool fname_created_here(const char* name);

// Whether `name` exists and is no ordinary file (a directory, a device or a
// pipe: /dev/zero never ends, so a reader of the whole file would not either).
bool fname_not_ordinary(const char* name);

// Opens `name` for reading a whole file (a library, a data or structure
// file). A name that is no ordinary file stops the run with
// "<what> '<name>' is not an ordinary file"; null when it cannot be opened
// (the caller names what is missing).
std::FILE* fname_open_whole(const char* what, const char* name);

}  // namespace kelvane
