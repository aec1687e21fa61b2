#include "molecule/library_lookup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kelvane {

namespace {

namespace fs = std::filesystem;

bool is_file(const std::string& name) {
  std::error_code error;
  return fs::is_regular_file(name, error);
}

// The installed folder `installed` (relative to the executable's folder) when
// it exists, else the source tree's folder.
std::string shipped_folder(const char* installed, const char* source) {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path folder = program.parent_path() / installed;
    if (fs::is_directory(folder, error)) return folder.lexically_normal().string();
  }
  return source;
}

void replace_all(std::string* text, const std::string& from, const std::string& to) {
  for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
    text->replace(at, from.size(), to);
}

bool has_extension(const std::string& lower, const char* extension) {
  const size_t n = std::char_traits<char>::length(extension);
  return lower.size() > n && lower.compare(lower.size() - n, n, extension) == 0;
}

std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The ".bas" and ".dat" files of a folder, by name.
std::vector<std::string> library_files(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::string lower = lower_case(name);
    if ((has_extension(lower, ".bas") || has_extension(lower, ".dat")) && is_file(it->path().string()))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A set key without '-' and '_'.
std::string loose_key(const std::string& key) {
  std::string loose;
  for (char c : key)
    if (c != '-' && c != '_') loose += c;
  return loose;
}

// Whether `loose` (a loose key) is the loose form of the first parts of
// `key` cut at a '-', some part left over: "nddo1" of "nddo1-sto3g", "cc" and
// "ccpvdz" of "cc-pvdz-ri".
bool leads(const std::string& loose, const std::string& key) {
  for (size_t at = key.find('-'); at != std::string::npos; at = key.find('-', at + 1))
    if (at + 1 < key.size() && loose_key(key.substr(0, at)) == loose) return true;
  return false;
}

}  // namespace

std::string bas_shipped_basis_folder() {
  return shipped_folder(KELVANE_INSTALLED_BASIS_DIR, KELVANE_SOURCE_BASIS_DIR);
}

std::string bas_shipped_data_folder() { return shipped_folder(KELVANE_INSTALLED_DATA_DIR, KELVANE_SOURCE_DATA_DIR); }

std::string bas_set_name_key(const std::string& name) {
  std::string key = lower_case(name);
  if (has_extension(key, ".bas") || has_extension(key, ".dat")) key.resize(key.size() - 4);
  replace_all(&key, "(d,p)", "ss");
  replace_all(&key, "(d)", "s");
  replace_all(&key, "*", "s");
  replace_all(&key, "+", "p");
  return key;
}

std::string bas_library_file_name(const std::string& given, const char* user_folder, const char* home,
                                  const std::vector<std::string>& shipped, size_t limit, LibraryLookupNotes* notes) {
  if (given.empty() || given[0] == '.' || given[0] == '/') return given;
  if (given[0] == '~') {
    std::string name = given.substr(1);
    if (home != nullptr && !name.empty()) name = std::string(home) + "/" + name;
    return name;
  }
  const std::string named =
      user_folder != nullptr && *user_folder != '\0' ? std::string(user_folder) + "/" + given : given;
  if (is_file(named)) return named;
  // A path the record cannot carry is passed over, and said when nothing
  // else is found.
  auto fits = [&](const std::string& path) {
    if (path.size() < limit) return true;
    if (notes != nullptr && notes->too_long.empty()) notes->too_long = path;
    return false;
  };
  auto found_at = [&](const std::string& path) {
    if (notes != nullptr) notes->too_long.clear();
    return path;
  };
  for (const std::string& folder : shipped) {
    const std::string path = folder + "/" + given;
    if (is_file(path) && fits(path)) return found_at(path);
  }
  // A name with a folder in it names that file alone.
  if (given.find('/') != std::string::npos) return named;
  const std::string key = bas_set_name_key(given);
  for (const std::string& folder : shipped)
    for (const std::string& file : library_files(folder)) {
      const std::string path = folder + "/" + file;
      if (bas_set_name_key(file) == key && fits(path)) return found_at(path);
    }
  // Then without its hyphens and underscores ("sto3g" is sto-3g.bas), then
  // as the leading parts of a set's name ("nddo1" is nddo1-sto3g.dat, "mm0"
  // mm0-b3lyp.dat): a name that one set alone answers is that set.
  const std::string loose = loose_key(key);
  for (int pass = 0; pass < 2; ++pass) {
    // Files of one key in several folders count once, the first (as in 3).
    std::vector<std::string> found, keys;
    for (const std::string& folder : shipped)
      for (const std::string& file : library_files(folder)) {
        const std::string file_key = bas_set_name_key(file);
        if (!(pass == 0 ? loose_key(file_key) == loose : leads(loose, file_key))) continue;
        if (std::find(keys.begin(), keys.end(), file_key) != keys.end()) continue;
        keys.push_back(file_key);
        found.push_back(folder + "/" + file);
      }
    if (found.size() == 1 && fits(found[0])) return found_at(found[0]);
    if (found.size() > 1) {
      if (notes != nullptr) notes->several = found;
      return named;
    }
  }
  return named;
}

std::string bas_library_file_name(const char* given, size_t limit, LibraryLookupNotes* notes) {
  return bas_library_file_name(given, std::getenv("basis"), std::getenv("HOME"),
                               {bas_shipped_basis_folder(), bas_shipped_data_folder()}, limit, notes);
}

void bas_print_library_search_rules() {
  std::printf(" a plain name is looked up in the folder named by the variable 'basis' (else the working folder),\n"
              " then among the shipped sets in %s and %s: there in any case, with or\n"
              " without its extension, by the usual names (cc-pVDZ, 6-31G*, 6-31G(d,p), nddo1-sto3g) and by short\n"
              " names that one set alone answers (sto3g, nddo1, mm0)\n",
              bas_shipped_basis_folder().c_str(), bas_shipped_data_folder().c_str());
}

}  // namespace kelvane
