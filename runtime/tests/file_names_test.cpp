// File-name formats from the input: which formats pass, what they expand to,
// and files created only new.
#include "runtime/file_names.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using kelvane::testing_support::fatal_output;

// A format may use fewer values than are declared, but not more and not of another kind:
// "plain.xyz" passes for "dd" without using either value, while "%d%d" is refused for "d" and
// "%d%s" for "dd".
TEST(FileNames, FormatsAcceptedAndRefused) {
  struct Case {
    const char* format;
    // One letter for each value on offer, in the order in which the format has to take them.
    const char* conversions;
    bool ok;
  };
  // The table also marks the edges of the accepted syntax: the two-digit precision in "%.10g"
  // passes, the three-digit numbers in "%123d" and "%.123d" do not, and "%%" takes no value.
  const Case cases[] = {
      {"u%03d", "d", true},          {"plain.xyz", "dd", true},     {"a%%b%d", "d", true},
      {"%-5s_%02d.out", "sd", true}, {"%s", "sd", true},            {"%.3g%d", "gd", true},
      {"%d-%.10g", "dg", true},      {"%d", "s", false},            {"%s", "d", false},
      {"%n", "d", false},            {"%x", "d", false},            {"%*d", "d", false},
      {"%ld", "d", false},           {"%123d", "d", false},         {"%.123d", "d", false},
      {"%d%d", "d", false},          {"end%", "d", false},          {"%d%s", "dd", false},
      {"%d%d%d%d", "dddd", true},    {"%+ #05.2d", "d", true},
  };
  // The check returns an empty string for an accepted format and a reason otherwise, so a failing
  // case prints that reason.
  for (const Case& c : cases)
    EXPECT_EQ(fname_check_format(c.format, c.conversions).empty(), c.ok)
        << c.format << " for " << c.conversions << ": " << fname_check_format(c.format, c.conversions);
}

TEST(FileNames, ExpandsValuesAndRefusesLongNames) {
  std::string name, why;
  const FileNameValue v[] = {fname_text("mol"), fname_int(7)};
  // "%s" takes "mol", "%03d" pads 7 to "007" and "%%" leaves a single percent sign.
  ASSERT_TRUE(fname_expand("%s_%03d%%.xyz", "sd", v, 2, 127, &name, &why)) << why;
  EXPECT_EQ(name, "mol_007%.xyz");
  // a prefix of the declared values
  ASSERT_TRUE(fname_expand("%s.out", "sd", v, 2, 127, &name, &why));
  EXPECT_EQ(name, "mol.out");
  const FileNameValue e[] = {fname_int(12), fname_real(-1.25)};
  ASSERT_TRUE(fname_expand("p%d_%g", "dg", e, 2, 127, &name, &why));
  EXPECT_EQ(name, "p12_-1.25");
  // exactly at the limit passes, one above is refused, never cut
  const std::string long_text(125, 'x');
  // The 125 letters and ".a" make 127 characters, just the limit; ".ab" makes 128.
  const FileNameValue l[] = {fname_text(long_text.c_str())};
  EXPECT_TRUE(fname_expand("%s.a", "s", l, 1, 127, &name, &why));
  EXPECT_FALSE(fname_expand("%s.ab", "s", l, 1, 127, &name, &why));
  EXPECT_NE(why.find("longer than 127"), std::string::npos) << why;
  // a value of another kind than declared never reaches the conversion
  const FileNameValue wrong[] = {fname_real(1.0)};
  // Format and declaration agree here, so only the kind of the value handed in can cause the
  // refusal.
  EXPECT_FALSE(fname_expand("%d", "d", wrong, 1, 127, &name, &why));
}

TEST(FileNames, RefusalsNameTheKey) {
  const std::string out = fatal_output([] { fname_require_format("uniq", "file", "u%n", "d"); });
  EXPECT_NE(out.find("*** error in '$uniq' : file-name format 'u%n' of 'file' is refused"), std::string::npos)
      << out;
  const std::string out2 = fatal_output([] {
    // The format "%s" is valid for its declaration; it is the expanded name of 300 characters that
    // passes the limit of 255.
    const std::string text(300, 'y');
    const FileNameValue v[] = {fname_text(text.c_str())};
    fname_make("path", "%s", "s", v, 1, 255);
  });
  EXPECT_NE(out2.find("'path'"), std::string::npos) << out2;
  EXPECT_NE(out2.find("longer than 255"), std::string::npos) << out2;
}

TEST(FileNames, CreatesOnlyNewFilesAndReopensOnlyItsOwn) {
  std::string dir_template = testing_support::temporary_template("kelvane_fnames_");
  char* dir = dir_template.data();
  // mkdtemp writes the final name into the buffer of dir_template, so that string must stay alive
  // and unchanged while dir is used.
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string fresh = std::string(dir) + "/u001";
  const std::string before = std::string(dir) + "/existing";
  const std::string link = std::string(dir) + "/link";
  { std::ofstream(before) << "keep me\n"; }
  // The link leads to the existing file, so a create that followed it would damage "existing",
  // which the last check of this test would show.
  ASSERT_EQ(symlink(before.c_str(), link.c_str()), 0);

  std::FILE* f = fname_create(fresh.c_str());
  std::fputs("one\n", f);
  std::fclose(f);
  EXPECT_TRUE(fname_created_here(fresh.c_str()));
  // With true the reopened file keeps what it holds and new text goes to its end, as the expected
  // "one" followed by "two" shows.
  f = fname_reopen(fresh.c_str(), true);
  std::fputs("two\n", f);
  std::fclose(f);
  std::ifstream in(fresh);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "one\ntwo\n");

  // the same name twice, a file from before the run, a link: all stop, naming the file
  EXPECT_NE(fatal_output([&] { fname_create(fresh.c_str()); }).find(fresh), std::string::npos);
  EXPECT_NE(fatal_output([&] { fname_create(before.c_str()); }).find(before), std::string::npos);
  EXPECT_NE(fatal_output([&] { fname_create(link.c_str()); }).find(link), std::string::npos);
  // Reopening depends on the run having created the file itself; that the file exists is not
  // enough.
  EXPECT_NE(fatal_output([&] { fname_reopen(before.c_str(), false); }).find("not created by this run"),
            std::string::npos);
  // Read only after all the refused calls, so that a truncation by any one of them would be seen.
  std::ifstream kept(before);
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "keep me");  // untouched

  // rmdir removes only an empty folder, so the entries go first.
  unlink(fresh.c_str());
  unlink(link.c_str());
  unlink(before.c_str());
  rmdir(dir);
}

TEST(FileNames, WholeFileReadersRefuseWhatNeverEnds) {
  std::string dir_template = testing_support::temporary_template("kelvane_whole_");
  char* dir = dir_template.data();
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string plain = std::string(dir) + "/lib", to_device = std::string(dir) + "/zero";
  // The destructor runs also when a failed ASSERT leaves the test early. Unlinking the link
  // removes the link itself, not the device behind it.
  struct Cleanup {
    std::string file, link, folder;
    ~Cleanup() {
      unlink(file.c_str());
      unlink(link.c_str());
      rmdir(folder.c_str());
    }
  } cleanup{plain, to_device, dir};
  { std::ofstream(plain) << "$basis\n"; }

  // a device, a folder and a link to a device stop naming what and where
  ASSERT_EQ(symlink("/dev/zero", to_device.c_str()), 0);
  for (const std::string& name : {std::string("/dev/zero"), std::string(dir), to_device}) {
    const std::string out = fatal_output([&] { fname_open_whole("data file", name.c_str()); });
    // For the link the message must carry the name that was passed in, not that of its target.
    EXPECT_NE(out.find("data file '" + name + "' is not an ordinary file"), std::string::npos) << out;
  }
  // /dev/null ends at once when read, yet it counts as not ordinary: the kind of file decides, not
  // its length.
  EXPECT_TRUE(fname_not_ordinary("/dev/null"));
  EXPECT_FALSE(fname_not_ordinary(plain.c_str()));

  // a missing file is left to the caller; an ordinary file is read
  EXPECT_EQ(fname_open_whole("data file", (plain + ".missing").c_str()), nullptr);
  std::FILE* f = fname_open_whole("data file", plain.c_str());
  ASSERT_NE(f, nullptr);
  char text[16] = {};
  // At most 15 characters leave room for the terminator in the 16 bytes, and "%s" stops before the
  // newline.
  EXPECT_EQ(std::fscanf(f, "%15s", text), 1);
  std::fclose(f);
  EXPECT_STREQ(text, "$basis");
}

// The test programs' files kept until the program ends go also when it ends
// on a signal: a child process registers a file and ends by each way.
TEST(TestFiles, RemovedAtExitAlsoOnASignal) {
  // 0 stands for a normal end through std::exit, the other values for the signal that the child
  // raises on itself.
  for (int how : {0, SIGTERM, SIGABRT}) {
    const std::string path = testing_support::temporary_path("kelvane_at_exit_", "_" + std::to_string(how));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::ofstream(path) << "kept until the end\n";
      testing_support::remove_at_exit(path);
      if (how != 0) ::raise(how);
      // Also reached if a raised signal does not end the child; the parent then sees a normal exit
      // and the status check fails for that signal.
      std::exit(0);
    }
    int status = 0;
    // The file may be looked for only once the child has ended, since its removal is part of that
    // end.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // After the clean-up the child must still die of the signal it raised, so that its parent sees
    // the true cause; an ordinary exit does not pass here.
    EXPECT_EQ(how == 0 ? WIFEXITED(status) : WIFSIGNALED(status) && WTERMSIG(status) == how, true) << how;
    // The result is kept before the parent removes the file, so a failed case leaves nothing
    // behind and is still reported.
    const bool left = access(path.c_str(), F_OK) == 0;
    std::remove(path.c_str());
    EXPECT_FALSE(left) << "signal " << how;
  }
}

}  // namespace
}  // namespace kelvane
