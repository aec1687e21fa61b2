// The stop of a generated-engine check before the SCF, and the task name it
// compares with; shared by the front ends and the full-space drivers.
#pragma once

#include <cstdint>

namespace kelvane {

// Room for the run's task name.
inline constexpr int32_t kGenTaskBytes = 64;

// Prints "\n theory THEORY: WHY\n" and stops the run (exit status 1).
[[noreturn]] void gen_refuse_theory(const char* theory, const char* why);

// The task of the run into task[kGenTaskBytes]; empty when the store holds
// none.
void gen_read_task(char* task);

}  // namespace kelvane
