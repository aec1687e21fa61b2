// Shared set-up of the energy-engine, restraint and outside-program tests:
// the job set-up run from an input text, a check of the memory pool,
// geometry changes in the "Molecule" record and record read-back.
#pragma once

#include <string>
#include <vector>

#include "job/engine.h"
#include "molecule/molecule.h"
#include "tests/tools/job_test_support.h"

namespace kelvane::test {

class EngineTest : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();  // an empty record store
    pool_free_ = pool_free();
  }

  static int64_t pool_free() {
    int64_t bytes = 0;
    mem_hook(&bytes, 0, 'm');
    return bytes;
  }
  // Every pool block taken since the test began has been given back.
  void expect_pool_balanced() { EXPECT_EQ(pool_free(), pool_free_); }

  // Runs `step` on the input text with standard output captured; returns what
  // was printed and whether the run stopped.
  template <class Step>
  std::string run(const std::string& input, Step step, bool* stopped) {
    set_input(input);
    testing::internal::CaptureStdout();
    *stopped = false;
    try {
      step();
    } catch (const FatalStop&) {
      *stopped = true;
    }
    return captured_stdout();
  }

  // Group "control" and the job set-up, as a step of `run`.
  static void read_control_and_set_up() {
    job_read_control_group();
    job_set_up();
  }

  // The handler of the task of this name in the task table (null for none).
  static void (*task_handler(const char* name))() {
    const JobTask* task = job_find_task(name);
    return task != nullptr ? task->handler : nullptr;
  }

  // Group "control" and the job set-up; the test fails if the run stops.
  std::string set_up(const std::string& input) {
    bool stopped = false;
    std::string out = run(input, read_control_and_set_up, &stopped);
    EXPECT_FALSE(stopped) << out;
    return out;
  }

  // One evaluation; the test fails if the run stops (or, with
  // `expect_stop`, if it does not).
  std::string evaluate(int32_t level, bool expect_stop = false) {
    testing::internal::CaptureStdout();
    bool stopped = false;
    try {
      job_evaluate_energy(level);
    } catch (const FatalStop&) {
      stopped = true;
    }
    std::string out = captured_stdout();
    EXPECT_EQ(stopped, expect_stop) << out;
    return out;
  }

  std::vector<double> read_doubles(const char* name, int64_t count, int64_t offset = 0) {
    std::vector<double> values(static_cast<size_t>(count));
    rec_read(name, 8 * offset, values.data(), 8 * count);
    return values;
  }
  void write_doubles(const char* name, const std::vector<double>& values) {
    rec_write(name, 0, values.data(), 8 * static_cast<int64_t>(values.size()));
  }

  std::vector<double> geometry() {
    Molecule* mol = mol_read(0, "Molecule");
    std::vector<double> xyz(mol->xyz, mol->xyz + 3 * mol->natom);
    mem_release(mol);
    return xyz;
  }
  void set_geometry(const std::vector<double>& xyz) {
    Molecule* mol = mol_read(0, "Molecule");
    for (size_t i = 0; i < xyz.size(); ++i) mol->xyz[i] = xyz[i];
    mol_write("Molecule", mol);
    mem_release(mol);
  }
  // Evaluations at `level` of the geometry xyz moved by +h (side 0) and -h
  // (side 1) along coordinate k, `read(side)` after each; the geometry is
  // left at xyz.
  template <class Read>
  void evaluate_displaced(const std::vector<double>& xyz, size_t k, double h, int32_t level, Read read) {
    for (int side = 0; side < 2; ++side) {
      std::vector<double> moved = xyz;
      moved[k] += side == 0 ? h : -h;
      set_geometry(moved);
      evaluate(level);
      read(side);
    }
    set_geometry(xyz);
  }
  // Central difference of "Energy" along coordinate k of the geometry xyz
  // (step h, energies at level 0); the geometry is left at xyz.
  double energy_difference(const std::vector<double>& xyz, size_t k, double h) {
    double e[2];
    evaluate_displaced(xyz, k, h, 0, [&](int side) { e[side] = read_doubles("Energy", 1)[0]; });
    return (e[0] - e[1]) / (2 * h);
  }

 private:
  int64_t pool_free_ = 0;
};

// Path of the test energy program (a Morse pair potential).
inline const char* morse_program() {
#ifdef KELVANE_MORSE_ENERGY
  return KELVANE_MORSE_ENERGY;
#else
  return "kelvane_morse_energy";
#endif
}

}  // namespace kelvane::test
