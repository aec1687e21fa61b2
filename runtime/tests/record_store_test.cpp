#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "runtime/record_query.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing_support::fatal_output;
using testing_support::printed;

constexpr int64_t kSmallFile = 4096;

// A fresh directory for scratch files, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = fs::temp_directory_path() / "kelvane-store-XXXXXX";
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back(0);
    path_ = mkdtemp(text.data());
  }
  ~ScratchDirectory() { fs::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::string file(int index) const {
    char name[64];
    std::snprintf(name, sizeof name, "/tmp%d.%04d", static_cast<int>(getpid()), index);
    return path_ + name;
  }

 private:
  std::string path_;
};

std::vector<char> pattern(size_t n, int seed) {
  std::vector<char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<char>((i * 31 + seed) & 0xff);
  return v;
}

// Every behaviour of the store, once over a memory buffer (1 MB) and once
// over two small scratch files (so that records cross a file boundary).
class RecordStoreTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    testing_support::install_fatal_hook();
    run_state = RunState{};
    mem_hook(nullptr, 1 << 22, 0);
    if (files()) {
      rec_set_scratch_file_size(kSmallFile);
      rec_open_store(dir_.path().c_str(), 2);
    } else {
      rec_open_store("", -1);
    }
  }
  void TearDown() override {
    rec_close_store();
    rec_set_scratch_file_size(0);
  }
  bool files() const { return GetParam(); }
  int64_t capacity() const { return files() ? 2 * kSmallFile : 1048576; }
  ScratchDirectory dir_;
};

TEST_P(RecordStoreTest, WriteCreatesARecordOfExactlyThatSize) {
  std::vector<char> data = pattern(800, 1);
  rec_write("rec", 0, data.data(), 800);
  EXPECT_EQ(fatal_output([&] { rec_write("rec", 800, data.data(), 8); }),
            "\n0: write rec(800:808)?\n");
  rec_allocate("rec", 808);  // the newest record may grow
  rec_write("rec", 800, data.data(), 8);
  std::vector<char> back(808);
  rec_read("rec", 0, back.data(), 808);
  EXPECT_EQ(0, std::memcmp(back.data(), data.data(), 800));
  EXPECT_EQ(0, std::memcmp(back.data() + 800, data.data(), 8));
  EXPECT_EQ(fatal_output([&] { rec_write("new", 8, data.data(), 8); }), "0: write 'new'?\n");
  EXPECT_EQ(rec_exists("new"), 0);
}

TEST_P(RecordStoreTest, NegativeOffsetContinuesAtTheCurrentPosition) {
  std::vector<int32_t> v(10);
  std::iota(v.begin(), v.end(), 0);
  rec_write("seq", 0, v.data(), 40);
  int32_t x = -1;
  rec_read("seq", 8, &x, 4);
  EXPECT_EQ(x, 2);
  rec_read("seq", -1, &x, 4);
  EXPECT_EQ(x, 3);
  rec_skip("seq", -1, 8);
  rec_read("seq", -1, &x, 4);
  EXPECT_EQ(x, 6);
  rec_skip("seq", 0, 4);
  int32_t y = 42;
  rec_write("seq", -1, &y, 4);
  rec_read("seq", 4, &x, 4);
  EXPECT_EQ(x, 42);
}

TEST_P(RecordStoreTest, ReadStopsExactlyAtTheRecordEnd) {
  char buf[64] = {};
  rec_write("a", 0, buf, 16);
  rec_write("b", 0, buf, 16);
  rec_read("a", 8, buf, 8);
  EXPECT_EQ(fatal_output([&] { rec_read("a", 8, buf, 9); }), "\n0: read  a(8:17)\n");
  rec_skip("a", 0, 16);
  EXPECT_EQ(fatal_output([&] { rec_read("a", -1, buf, -1); }), "\n0: read  a(16:15)\n");
  EXPECT_EQ(fatal_output([&] { rec_read("zz", 0, buf, 1); }), "\n0: read 'zz'\n");
}

// A view is the record's bytes in place in a memory store, nothing in a
// file store; its range is checked like a read.
TEST_P(RecordStoreTest, ViewShowsTheBytesInPlaceInMemoryOnly) {
  std::vector<char> data = pattern(40, 3);
  rec_write("a", 0, data.data(), 40);
  rec_write("b", 0, data.data(), 8);
  const char* v = static_cast<const char*>(rec_view("a", 8, 32));
  if (files()) {
    EXPECT_EQ(v, nullptr);
  } else {
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::memcmp(v, data.data() + 8, 32), 0);
    char x = 'q';
    rec_write("a", 8, &x, 1);
    EXPECT_EQ(v[0], 'q');
  }
  EXPECT_EQ(fatal_output([&] { rec_view("a", 8, 33); }), "\n0: read  a(8:41)\n");
  EXPECT_EQ(fatal_output([&] { rec_view("zz", 0, 1); }), "\n0: read 'zz'\n");
}

// A view of doubles is given only where the bytes start on a double
// boundary (records follow one another at any byte offset); elsewhere, and
// in a file store, the caller reads a copy.
TEST_P(RecordStoreTest, ViewOfDoublesOnlyOnADoubleBoundary) {
  std::vector<char> data = pattern(48, 5);
  rec_write("pad", 0, "abc", 3);
  rec_write("a", 0, data.data(), 48);
  int32_t given = 0, refused = 0;
  for (int64_t offset = 0; offset < 8; ++offset) {
    const char* bytes = static_cast<const char*>(rec_view("a", offset, 8));
    const double* v = rec_view_doubles("a", offset, 8);
    const bool aligned = bytes != nullptr && reinterpret_cast<uintptr_t>(bytes) % alignof(double) == 0;
    EXPECT_EQ(v != nullptr, aligned) << offset;
    if (v) {
      EXPECT_EQ(static_cast<const void*>(v), static_cast<const void*>(bytes));
      EXPECT_EQ(std::memcmp(v, data.data() + offset, 8), 0);
    }
    (v ? given : refused) += 1;
  }
  EXPECT_EQ(given, files() ? 0 : 1);
  EXPECT_EQ(refused, files() ? 8 : 7);
  EXPECT_EQ(fatal_output([&] { rec_view_doubles("a", 8, 41); }), "\n0: read  a(8:49)\n");
  EXPECT_EQ(fatal_output([&] { rec_view_doubles("zz", 0, 1); }), "\n0: read 'zz'\n");
}

TEST_P(RecordStoreTest, OnlyTheNewestRecordChangesSizeOrIsFreed) {
  char buf[100] = {};
  rec_write("old", 0, buf, 100);
  rec_allocate("top", 50);
  rec_allocate("old", 100);  // same size: nothing happens
  EXPECT_EQ(fatal_output([] { rec_allocate("old", 64); }), "\n0: size('old')=64 (100)\n");
  EXPECT_EQ(fatal_output([] { rec_free("old"); }),
            "\n0: free 'old' ?\n 0              old\n 1              top\n");
  rec_allocate("top", 20);  // shrink the newest
  rec_free("top");
  rec_free("old");
  EXPECT_EQ(fatal_output([] { rec_free("old"); }), "\n0: free 'old' ?\n");
  rec_write("again", 0, buf, 1);  // the store is usable and empty again
  EXPECT_EQ(rec_exists("again"), 1);
  EXPECT_EQ(rec_exists(nullptr), 1);
}

TEST_P(RecordStoreTest, FreedSpaceIsReusedAndCapacityIsEnforced) {
  int64_t big = capacity() * 3 / 4;
  rec_allocate("first", big);
  rec_free("first");
  rec_allocate("second", big);  // fits only because "first" gave its space back
  // The line after says how large the store is, what the record and the run
  // need (whole MB, rounded up) and which settings give a large enough store.
  const std::string advice =
      files() ? " the record store holds 1 MB in 2 scratch files, the record needs 1 MB and the run 1 MB: set disk=3"
                " (scratch files) or disk=-1 (MB in memory) in group '$system'\n"
              : " the record store holds 1 MB in memory, the record needs 1 MB and the run 2 MB: set disk=-2 (MB in"
                " memory) or disk=1 (scratch files of 1 GiB) in group '$system'\n";
  std::string expected = "\n0: out of disk space (third), " + std::to_string(2 * big) + "\n" + advice;
  EXPECT_EQ(fatal_output([&] { rec_allocate("third", big); }), expected);
  rec_free("third");  // the failed declaration left the record, empty
  char buf[8] = {};
  rec_allocate("second", capacity() - 4);
  std::string out = fatal_output([&] { rec_write("fourth", 0, buf, 8); });
  EXPECT_EQ(out.substr(0, out.find('\n', 1) + 1),
            "\n0: out of disk space (fourth), " + std::to_string((capacity() + 4) / 1048576) + "MB\n");
  EXPECT_NE(out.find(files() ? "set disk=3 (scratch files)" : "set disk=-2 (MB in memory)"), std::string::npos)
      << out;
}

TEST_P(RecordStoreTest, NamesAreSignificantInTheirFirst16Characters) {
  int32_t a = 1, b = 0;
  rec_write("abcdefghijklmnopXYZ", 0, &a, 4);
  rec_read("abcdefghijklmnopQ", 0, &b, 4);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(rec_exists("abcdefghijklmnop"), 1);
  EXPECT_EQ(rec_exists("abcdefghijklmno"), 0);
}

TEST_P(RecordStoreTest, LookUpsFindEveryRecordInAnyOrder) {
  // More records than cache slots, read in a scrambled order twice.
  for (int32_t i = 0; i < 40; ++i) {
    std::string name = "r" + std::to_string(i);
    rec_write(name.c_str(), 0, &i, 4);
  }
  for (int round = 0; round < 2; ++round) {
    for (int32_t k = 0; k < 40; ++k) {
      int32_t i = (k * 17 + round * 5) % 40, x = -1;
      rec_read(("r" + std::to_string(i)).c_str(), 0, &x, 4);
      ASSERT_EQ(x, i);
    }
  }
}

TEST_P(RecordStoreTest, RecordCrossingAFileBoundaryIsSplit) {
  // (a filler of a multiple of eight bytes: the next record starts where it ends)
  rec_allocate("filler", capacity() / 2 - 96);
  std::vector<char> data = pattern(300, 7), back(300);
  rec_write("across", 0, data.data(), 300);
  rec_read("across", 0, back.data(), 300);
  EXPECT_EQ(back, data);
  if (!files()) return;
  // 96 bytes at the end of the first file, 204 at the start of the second.
  std::ifstream f0(dir_.file(0), std::ios::binary), f1(dir_.file(1), std::ios::binary);
  std::vector<char> tail(96), head(204);
  f0.seekg(kSmallFile - 96);
  f0.read(tail.data(), 96);
  f1.read(head.data(), 204);
  EXPECT_EQ(0, std::memcmp(tail.data(), data.data(), 96));
  EXPECT_EQ(0, std::memcmp(head.data(), data.data() + 96, 204));
  EXPECT_EQ(fs::file_size(dir_.file(1)), 204u);
}

// Records of any length are followed by records whose doubles can be viewed
// in place: every record starts on a boundary of eight bytes, and its length
// is what was written.
TEST_P(RecordStoreTest, RecordsAfterOddLengthsStartOnDoubleBoundaries) {
  const double values[3] = {1.5, -2.25, 3.125};
  for (int32_t odd : {1, 3, 4, 7, 13}) {
    std::vector<char> bytes = pattern(odd, odd);
    const std::string name = "odd" + std::to_string(odd), doubles = "dbl" + std::to_string(odd);
    rec_write(name.c_str(), 0, bytes.data(), odd);
    rec_write(doubles.c_str(), 0, values, sizeof values);
    EXPECT_EQ(rec_length(name.c_str(), nullptr), odd);
    EXPECT_EQ(rec_length(doubles.c_str(), nullptr), static_cast<int64_t>(sizeof values));
    double back[3] = {};
    rec_read(doubles.c_str(), 0, back, sizeof back);
    EXPECT_EQ(0, std::memcmp(back, values, sizeof values));
    if (!files()) {
      const double* view = rec_view_doubles(doubles.c_str(), 0, sizeof values);
      ASSERT_NE(view, nullptr) << odd;
      EXPECT_EQ(view[2], 3.125);
    }
  }
}

TEST_P(RecordStoreTest, CopyMovesRangesBetweenRecords) {
  std::vector<char> data = pattern(64, 3), back(64);
  rec_write("src", 0, data.data(), 64);
  rec_copy("dst", "src", 0, 16, 32);
  rec_read("dst", 0, back.data(), 32);
  EXPECT_EQ(0, std::memcmp(back.data(), data.data() + 16, 32));
  EXPECT_EQ(fatal_output([] { rec_copy("dst", "src", 16, 0, 32); }), "\n0: write dst(16:48)?\n");
}

TEST_P(RecordStoreTest, AtMost4095Records) {
  for (int32_t i = 0; i < 4095; ++i) rec_allocate(("n" + std::to_string(i)).c_str(), 0);
  char c = 0;
  EXPECT_EQ(fatal_output([&] { rec_write("one more", 0, &c, 1); }), "\n max rec?");
  EXPECT_EQ(fatal_output([&] { rec_allocate("n4094", 0); }), "\n0: max rec?\n");
}

TEST_P(RecordStoreTest, UsageCountsPeakAndTransfers) {
  std::vector<char> data(4096);
  rec_write("u", 0, data.data(), 3000);
  rec_read("u", 0, data.data(), 2048);
  rec_free("u");
  EXPECT_EQ(printed(rec_print_usage),
            "  Disk  used =        2 KB,             2 KB written,            2 KB read\n");
}

INSTANTIATE_TEST_SUITE_P(Forms, RecordStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Files" : "Memory"; });

// ---------------------------------------------------------------- file form
class ScratchFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::install_fatal_hook();
    run_state = RunState{};
  }
  void TearDown() override {
    rec_close_store();
    run_state = RunState{};
    rec_set_scratch_file_size(0);
  }
  ScratchDirectory dir_;
};

TEST_F(ScratchFilesTest, FilesArePrivateNotInheritedAndRemovedAtClose) {
  rec_open_store(dir_.path().c_str(), 2);
  for (int i = 0; i < 2; ++i) {
    struct stat st{};
    ASSERT_EQ(lstat(dir_.file(i).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  // The descriptors carry close-on-exec, so a program run later does not
  // inherit them.
  int checked = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    fs::path target = fs::read_symlink(entry.path(), error);
    if (error || target.string().rfind(dir_.path(), 0) != 0) continue;
    int fd = std::stoi(entry.path().filename().string());
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << target;
    ++checked;
  }
  EXPECT_EQ(checked, 2);
  rec_close_store();
  EXPECT_FALSE(fs::exists(dir_.file(0)));
  EXPECT_FALSE(fs::exists(dir_.file(1)));
}

TEST_F(ScratchFilesTest, ExistingFileOrPlantedLinkIsAFatalClash) {
  std::string victim = dir_.path() + "/victim";
  std::ofstream(victim) << "keep me";
  ASSERT_EQ(symlink(victim.c_str(), dir_.file(0).c_str()), 0);
  std::string out = fatal_output([&] { rec_open_store(dir_.path().c_str(), 1); });
  EXPECT_EQ(out, "\n0: opening file " + dir_.file(0) + "\n0: File exists\n the scratch files cannot be made in the "
                 "folder '" + dir_.path() + "' (File exists): name a writable folder with path= in group '$system' "
                 "(or TMPDIR)\n");
  std::ifstream in(victim);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep me");
}

TEST_F(ScratchFilesTest, NodeTakesItsOwnEntryOfAPathList) {
  ScratchDirectory a, b, c;
  std::string list = a.path() + ":" + b.path() + ":" + c.path();
  run_state.node = 1;
  rec_open_store(list.c_str(), 1);
  EXPECT_TRUE(fs::exists(b.file(0)));
  EXPECT_FALSE(fs::exists(a.file(0)));
  rec_close_store();
  run_state.node = 3;
  EXPECT_EQ(fatal_output([&] { rec_open_store(list.c_str(), 1); }),
            "3: path?\n path= in group '$system' names no scratch folder for process 3 (one folder a process, "
            "separated by ':')\n");
}

TEST_F(ScratchFilesTest, OverlongFileNameIsRefused) {
  std::string deep = dir_.path() + "/" + std::string(120, 'd');
  fs::create_directory(deep);
  std::string out = fatal_output([&] { rec_open_store(deep.c_str(), 1); });
  EXPECT_EQ(out.rfind("\n0: opening file ", 0), 0u) << out;
}

TEST_F(ScratchFilesTest, RealGigabyteBoundaryWithSparseFiles) {
  // Default 1 GiB files; only 300 bytes are really written.
  rec_open_store(dir_.path().c_str(), 2);
  rec_allocate("filler", 1073741824LL - 96);
  std::vector<char> data = pattern(300, 9), back(300);
  rec_write("across", 0, data.data(), 300);
  rec_read("across", 0, back.data(), 300);
  EXPECT_EQ(back, data);
  EXPECT_EQ(fs::file_size(dir_.file(0)), 1073741824u);
  EXPECT_EQ(fs::file_size(dir_.file(1)), 204u);
}

// A full disk under the scratch folder: the first scratch file is swapped
// for /dev/full, where every write fails with "No space left on device".
TEST_F(ScratchFilesTest, FullDiskNamesTheFolderAndTheSetting) {
  rec_open_store(dir_.path().c_str(), 1);
  int swapped = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(entry.path(), error) != fs::path(dir_.file(0)) || error) continue;
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    ASSERT_GE(dup2(full, std::stoi(entry.path().filename().string())), 0);
    close(full);
    ++swapped;
  }
  ASSERT_EQ(swapped, 1);
  std::vector<char> data = pattern(4096, 3);
  const std::string out = fatal_output([&] { rec_write("block", 0, data.data(), 4096); });
  EXPECT_EQ(out.rfind("\n0: write file " + dir_.file(0) + " (block): fd=", 0), 0u) << out;
  EXPECT_NE(out.find("\n the disk holding the folder '" + dir_.path() +
                     "' is full (No space left on device): free space there, or move the scratch files with path= in "
                     "group '$system' (or TMPDIR)\n"),
            std::string::npos)
      << out;
}

// A record that no group or theory of the job wrote: the stop names it and
// says what to give; a record without such advice keeps the bare stop.
TEST(RecordStoreMemory, MissingRecordSaysWhatToGive) {
  testing_support::install_fatal_hook();
  rec_open_store("", -1);
  char buffer[8];
  struct Case {
    const char* name;
    const char* line;
  } cases[] = {
      {"Natom", " the job has no molecule: give a group '$molecule' (one atom a line: atomic number, x, y, z)\n"},
      {"Basis2", " the task needs a fitting basis, read for a fitted theory or with fit= (such as fit=v) in group "
                 "'$control': give it a group '$basis2' (in the input or the basis library)\n"},
      {"ns_n", " the task needs an electronic-structure theory: choose one such as theory=HF in group '$control'\n"},
      {"confine.p", " the task needs a confining restraint: give a group '$confine'\n"},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    const std::string stop = "\n0: read '" + std::string(c.name) + "'\n";
    EXPECT_EQ(fatal_output([&] { rec_read(c.name, 0, buffer, 8); }), stop + c.line);
    EXPECT_EQ(fatal_output([&] { rec_skip(c.name, 0, 8); }), stop + c.line);
  }
  rec_close_store();
}

// The four-index integral list that does not fit the default in-memory
// store: how many MB it needs and the settings that make the job run.
TEST(RecordStoreMemory, IntegralListTooLargeNamesDiskAndDirect) {
  testing_support::install_fatal_hook();
  rec_open_store("", -512);
  rec_allocate("S", 100LL * 1048576);
  const std::string out = fatal_output([] { rec_allocate("VNNNN", 1500LL * 1048576 + 1); });
  EXPECT_EQ(out, "\n0: out of disk space (VNNNN), " + std::to_string(1600LL * 1048576 + 1) +
                     "\n the record store holds 512 MB in memory, the four-index integral list needs 1501 MB and the "
                     "run 1601 MB: set disk=-1601 (MB in memory) or disk=2 (scratch files of 1 GiB) in group "
                     "'$system', or direct=1 in group '$integral' (integrals computed when needed)\n");
  rec_close_store();
}

TEST(RecordStoreMemory, LargeInMemoryStoreSizesUse64Bits) {
  testing_support::install_fatal_hook();
  rec_open_store("", -2049);  // 2049 MB, never touched
  rec_allocate("big", 2049LL * 1048576 - 8);
  double x = 2.5, y = 0;
  rec_write("last", 0, &x, 8);
  rec_read("last", 0, &y, 8);
  EXPECT_EQ(y, 2.5);
  rec_close_store();
}

}  // namespace
}  // namespace kelvane
