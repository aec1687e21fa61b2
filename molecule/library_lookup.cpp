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
                                  const std::vector<std::string>& shipped, size_t limit) {
  if (given.empty() || given[0] == '.' || given[0] == '/') return given;
  if (given[0] == '~') {
    std::string name = given.substr(1);
    if (home != nullptr && !name.empty()) name = std::string(home) + "/" + name;
    return name;
  }
  const std::string named =
      user_folder != nullptr && *user_folder != '\0' ? std::string(user_folder) + "/" + given : given;
  if (is_file(named)) return named;
  for (const std::string& folder : shipped) {
    const std::string path = folder + "/" + given;
    if (path.size() < limit && is_file(path)) return path;
  }
  // A name with a folder in it names that file alone.
  if (given.find('/') == std::string::npos) {
    const std::string key = bas_set_name_key(given);
    for (const std::string& folder : shipped)
      for (const std::string& file : library_files(folder)) {
        const std::string path = folder + "/" + file;
        if (path.size() < limit && bas_set_name_key(file) == key) return path;
      }
  }
  return named;
}

std::string bas_library_file_name(const char* given, size_t limit) {
  return bas_library_file_name(given, std::getenv("basis"), std::getenv("HOME"),
                               {bas_shipped_basis_folder(), bas_shipped_data_folder()}, limit);
}

void bas_print_library_search_rules() {
  std::printf(" a plain name is looked up in the folder named by the variable 'basis' (else the working folder),\n"
              " then among the shipped sets in %s and %s: there in any case, with or\n"
              " without its extension, and by the usual names (cc-pVDZ, 6-31G*, 6-31G(d,p), nddo1-sto3g)\n",
              bas_shipped_basis_folder().c_str(), bas_shipped_data_folder().c_str());
}

}  // namespace kelvane
