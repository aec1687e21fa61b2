// Where a library name of basis= is found: the user's folder first, then the
// shipped folders by the exact name, then by the usual spellings of the set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "molecule/library_lookup.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;

TEST(LibraryLookup, KeysOfTheUsualSpellings) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"cc-pVDZ", "cc-pvdz"},         {"cc-pvdz.bas", "cc-pvdz"},      {"CC-PVDZ.BAS", "cc-pvdz"},
      {"6-31G*", "6-31gs"},           {"6-31G**", "6-31gss"},          {"6-31G(d)", "6-31gs"},
      {"6-31G(d,p)", "6-31gss"},      {"6-311+G*", "6-311pgs"},        {"6-31gs.bas", "6-31gs"},
      {"def2-SVP", "def2-svp"},       {"NDDO1-STO3G.DAT", "nddo1-sto3g"}, {"mm0-sto3g.dat", "mm0-sto3g"},
      {"sto-3g", "sto-3g"},           {"x.basis", "x.basis"},          {".bas", ".bas"},
  };
  for (const auto& c : cases) EXPECT_EQ(bas_set_name_key(c.name), c.key) << c.name;
}

// A folder under TMPDIR, removed with everything in it when the test ends,
// also when it fails.
struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kelvane_lookup_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
  }
  std::string file(const std::string& name) const {
    const fs::path p = path / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "$basis\n$end\n";
    return p.string();
  }
};

TEST(LibraryLookup, UserFolderThenShippedNamesThenUsualSpellings) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.path.empty());
  const std::string top = scratch.path.string();
  const std::string user = top + "/user", basis = top + "/basis", data = top + "/data";
  scratch.file("user/mine.bas");
  scratch.file("user/cc-pvdz.bas");
  scratch.file("basis/cc-pvdz.bas");
  scratch.file("basis/6-31gs.bas");
  scratch.file("basis/6-31gss.bas");
  scratch.file("basis/notes.txt");
  scratch.file("data/nddo1-sto3g.dat");
  scratch.file("data/cc-pvdz.dat");  // a basis file of the same key comes first
  fs::create_directories(data + "/sub.bas");  // a folder is no library
  const std::vector<std::string> shipped = {basis, data};
  const struct {
    const char* given;
    std::string found;
  } cases[] = {
      {"", ""},
      {"./mine.bas", "./mine.bas"},
      {"/no/such/set", "/no/such/set"},
      {"~sets/x.bas", "/home/chemist/sets/x.bas"},
      {"mine.bas", user + "/mine.bas"},
      {"cc-pvdz.bas", user + "/cc-pvdz.bas"},  // a file of the user's folder wins
      {"6-31gs.bas", basis + "/6-31gs.bas"},
      {"cc-pVDZ", basis + "/cc-pvdz.bas"},  // the user's sets are named exactly; the
      {"6-31G*", basis + "/6-31gs.bas"},    // shipped ones also by the usual spellings
      {"6-31G(d,p)", basis + "/6-31gss.bas"},
      {"nddo1-sto3g.dat", data + "/nddo1-sto3g.dat"},
      {"NDDO1-STO3G", data + "/nddo1-sto3g.dat"},
      {"notes", user + "/notes"},
      {"sub", user + "/sub"},
      {"data/nddo1-sto3g", user + "/data/nddo1-sto3g"},  // a name with a folder is taken as it is
      {"nosuch", user + "/nosuch"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bas_library_file_name(c.given, user.c_str(), "/home/chemist", shipped, 4096), c.found) << c.given;
  // An empty folder variable counts as none: the working folder.
  EXPECT_EQ(bas_library_file_name("nosuch", "", nullptr, shipped, 4096), "nosuch");
  // Paths that the record cannot carry are passed over.
  EXPECT_EQ(bas_library_file_name("6-31G*", user.c_str(), nullptr, shipped, basis.size() + 5),
            user + "/6-31G*");
}


// Short names of the shipped sets: without hyphens and underscores, or the
// leading parts of a set's name; a name that several sets answer is found
// nowhere and the sets come back to be named.
TEST(LibraryLookup, ShortNamesOfTheShippedSets) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.path.empty());
  const std::string top = scratch.path.string();
  const std::string user = top + "/user", basis = top + "/basis", data = top + "/data";
  for (const char* name : {"basis/sto-3g.bas", "basis/cc-pvdz.bas", "basis/cc-pvdz-ri.bas", "basis/cc-pvtz.bas",
                           "basis/def2-svp.bas", "basis/def2-tzvp.bas", "data/mm-b3lyp.dat", "data/mm0-b3lyp.dat",
                           "data/nddo1-sto3g.dat", "data/qm-sto3g.dat", "data/cc-pvtz.dat"})
    scratch.file(name);
  fs::create_directories(data + "/nddo1");  // a folder of the same name is no set
  const std::vector<std::string> shipped = {basis, data};
  const struct {
    const char* given;
    std::string found;
    std::vector<std::string> several;
  } cases[] = {
      {"sto3g", basis + "/sto-3g.bas", {}},
      {"STO3G.bas", basis + "/sto-3g.bas", {}},
      {"ccpvdz", basis + "/cc-pvdz.bas", {}},
      {"ccpvtz", basis + "/cc-pvtz.bas", {}},  // one key in two folders counts once
      {"cc-pvdzri", basis + "/cc-pvdz-ri.bas", {}},
      {"nddo1", data + "/nddo1-sto3g.dat", {}},
      {"NDDO1", data + "/nddo1-sto3g.dat", {}},
      {"mm0", data + "/mm0-b3lyp.dat", {}},
      {"mm", data + "/mm-b3lyp.dat", {}},  // not mm0-b3lyp: parts are whole
      {"qm", data + "/qm-sto3g.dat", {}},
      {"sto", basis + "/sto-3g.bas", {}},
      {"def2", user + "/def2", {basis + "/def2-svp.bas", basis + "/def2-tzvp.bas"}},
      {"cc", user + "/cc", {basis + "/cc-pvdz-ri.bas", basis + "/cc-pvdz.bas", basis + "/cc-pvtz.bas"}},
      {"b3lyp", user + "/b3lyp", {}},  // a last part alone names no set
      {"mm0-b3lyp-x", user + "/mm0-b3lyp-x", {}},
      {"cc-pvd", user + "/cc-pvd", {}},
  };
  for (const auto& c : cases) {
    LibraryLookupNotes notes;
    EXPECT_EQ(bas_library_file_name(c.given, user.c_str(), nullptr, shipped, 4096, &notes), c.found) << c.given;
    EXPECT_EQ(notes.several, c.several) << c.given;
    EXPECT_EQ(notes.too_long, "") << c.given;
  }
}

// A shipped path too long for the record is passed over and named when
// nothing else answers; a file of the user's folder comes back whatever its
// length (the caller stops on it).
TEST(LibraryLookup, PathsTooLongForTheRecordAreNamed) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.path.empty());
  const std::string top = scratch.path.string();
  const std::string user = top + "/user", basis = top + "/basis", data = top + "/d";
  scratch.file("basis/sto-3g.bas");
  scratch.file("d/sto-3g.dat");
  scratch.file("user/mine.bas");
  const std::vector<std::string> shipped = {basis, data};
  const size_t limit = data.size() + 12;  // d/sto-3g.dat fits, basis/sto-3g.bas does not
  LibraryLookupNotes notes;
  EXPECT_EQ(bas_library_file_name("sto-3g.bas", user.c_str(), nullptr, {basis}, limit, &notes),
            user + "/sto-3g.bas");
  EXPECT_EQ(notes.too_long, basis + "/sto-3g.bas");
  notes = {};
  EXPECT_EQ(bas_library_file_name("STO-3G", user.c_str(), nullptr, shipped, limit, &notes), data + "/sto-3g.dat");
  EXPECT_EQ(notes.too_long, "");
  notes = {};
  EXPECT_EQ(bas_library_file_name("mine.bas", user.c_str(), nullptr, shipped, 10, &notes), user + "/mine.bas");
  EXPECT_EQ(notes.too_long, "");
}

}  // namespace
}  // namespace kelvane
