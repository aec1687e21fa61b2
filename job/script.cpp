// Theory "SCRIPT": energies and derivatives from an outside program.
//
// The structure goes to "z<pid>.in" (standard input of the program), the
// program writes the energy, the gradient and, for level 2, the Hessian as
// decimal numbers to "z<pid>.out" (its standard output). The program and its
// arguments are the value of the environment variable "energy" split on
// blanks; it is started directly, without a shell, so nothing in the value or
// in the file names is interpreted.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "job/engine.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

extern char** environ;

namespace kelvane {

namespace {

constexpr const char* kDefaultProgram = "energy";

// The words of the value of "energy" (blanks and tabs separate them); the
// default program when the variable is unset or holds no word.
std::vector<std::string> program_words() {
  std::vector<std::string> words;
  const char* value = std::getenv("energy");
  if (value != nullptr) {
    std::string word;
    for (const char* c = value;; ++c) {
      if (*c == ' ' || *c == '\t' || *c == '\0') {
        if (!word.empty()) words.push_back(word);
        word.clear();
        if (*c == '\0') break;
      } else {
        word.push_back(*c);
      }
    }
  }
  if (words.empty()) words.emplace_back(kDefaultProgram);
  return words;
}

// A new file for writing that is neither an existing file nor a link; -1
// with errno set when it cannot be created.
int create_new_file(const char* name) {
  return open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// What failed with a file, with the system's reason.
std::string file_error(const char* what, const char* name, int error) {
  return std::string(what) + " " + name + ": " + std::strerror(error);
}

// A stream over the descriptor `fd` of the file `name` (opened by the
// caller with `what` describing the opening); null with `*error` set when
// either the opening or the stream failed.
std::FILE* open_stream(int fd, const char* mode, const char* what, const char* name,
                       std::string* error) {
  if (fd < 0) {
    *error = file_error(what, name, errno);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, mode);
  if (file == nullptr) {
    *error = file_error(what, name, errno);
    close(fd);
  }
  return file;
}

// Writes the input file of the program; an empty text on success, otherwise
// what failed.
std::string write_input_file(const char* name, const Molecule* mol, int32_t level) {
  std::string error;
  std::FILE* file = open_stream(create_new_file(name), "w", "cannot create", name, &error);
  if (file == nullptr) return error;
  std::fprintf(file, " %d\n", level);
  std::fprintf(file, " %d %d\n", mol->frag_charge[0], mol->frag_mult[0]);
  std::fprintf(file, " %d\n", mol->natom);
  for (int32_t a = 0; a < mol->natom; ++a)
    std::fprintf(file, " %3d %20.13e %20.13e %20.13e\n", mol->atomic_number[a], mol->xyz[3 * a],
                 mol->xyz[3 * a + 1], mol->xyz[3 * a + 2]);
  const bool failed = std::ferror(file) != 0;
  if (std::fclose(file) != 0 || failed) return file_error("cannot write", name, errno);
  return {};
}

// Runs the program with standard input from `input` and standard output to
// the new file `output`; an empty text when it ended with status 0,
// otherwise what went wrong.
std::string run_program(const char* input, const char* output) {
  const std::vector<std::string> words = program_words();
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const std::string program = "energy program \"" + words[0] + "\"";

  const int in = open(input, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return file_error("cannot open", input, errno);
  const int out = create_new_file(output);
  if (out < 0) {
    const int error = errno;
    close(in);
    return file_error("cannot create", output, error);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  std::fflush(stdout);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in);
  close(out);
  if (spawned != 0) return program + ": " + std::strerror(spawned);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return program + ": " + std::strerror(errno);
  }
  if (WIFSIGNALED(status))
    return program + " was ended by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return program + " ended with exit status " + std::to_string(WEXITSTATUS(status));
  return {};
}

// Reads `count` numbers separated by white space into `values`; an empty
// text on success, otherwise what is wrong with the file. Every number must
// be a whole decimal number of finite value.
std::string read_numbers(std::FILE* file, const char* name, double* values, int64_t count) {
  std::string word;
  for (int64_t i = 0; i < count; ++i) {
    word.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF && std::isspace(c)) {
    }
    while (c != EOF && !std::isspace(c)) {
      word.push_back(static_cast<char>(c));
      c = std::fgetc(file);
    }
    if (word.empty())
      return std::string(name) + ": " + std::to_string(count) + " numbers expected, " +
             std::to_string(i) + " found";
    char* end = nullptr;
    values[i] = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(values[i]))
      return std::string(name) + ": number " + std::to_string(i + 1) + " (\"" + word +
             "\") is not a finite decimal number";
  }
  return {};
}

// Reads the `count` numbers of the output file (energy, gradient and, for
// level 2, Hessian) into `values`.
std::string read_output_file(const char* name, double* values, int64_t count) {
  std::string error;
  std::FILE* file = open_stream(open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC), "r",
                                "cannot open", name, &error);
  if (file == nullptr) return error;
  error = read_numbers(file, name, values, count);
  std::fclose(file);
  return error;
}

}  // namespace

void job_energy_external_program(int32_t level) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, "Molecule");
  const int64_t n3 = 3 * static_cast<int64_t>(mol->natom);
  const int64_t packed = n3 * (n3 + 1) / 2;

  char input[32], output[32];
  const int pid = static_cast<int>(getpid());
  std::snprintf(input, sizeof input, "z%d.in", pid);
  std::snprintf(output, sizeof output, "z%d.out", pid);

  std::string error = write_input_file(input, mol, level);
  mem_release(mol);
  if (!error.empty()) {
    std::printf(" %s\n", error.c_str());
    run_fatal_stop();
  }
  error = run_program(input, output);
  // Energy, gradient and, for level 2, the Hessian; nothing is stored unless
  // all of them were read.
  const int64_t count = 1 + n3 + (level == 2 ? packed : 0);
  double* values = mem_take<double>(count);
  if (error.empty()) error = read_output_file(output, values, count);
  if (!error.empty()) {
    // Both files stay for inspection.
    mem_release(values);
    std::printf(" command failed\n %s\n", error.c_str());
    run_fatal_stop();
  }
  rec_write("Energy", 0, values, 8);
  rec_write("Gradient", 0, values + 1, 8 * n3);
  if (level == 2) rec_write("Hessian", 0, values + 1 + n3, 8 * packed);
  const double energy = values[0];
  mem_release(values);
  unlink(input);
  unlink(output);
  std::printf("\n\n Energy=%16.10lf\n\n", energy);
  std::fflush(stdout);
}

}  // namespace kelvane
