// Theory classes and name tests: families of theory names that share set-up
// decisions, and the stop for a task or theory this build cannot run.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace kelvane {

// Stops the run because a task or theory cannot run in this build: the master
// prints "\n <kind> <name>: <what> is not available in this build\n" on
// standard output, then every node calls run_fatal_stop.
[[noreturn]] void job_stop_unavailable(const char* kind, const char* name, const char* what);

// Membership of a theory name (upper case, as stored in record "theory") in
// the classes "DFT", "GRID", "CI", "FIT" and "DUAL": 1 for a member ("DFT_N4"
// answers 2 in class "DFT"), 0 otherwise and for any other class name.
int32_t job_theory_in_class(const char* theory, const char* class_name);

// Name tests of the job code: exact membership of a list, and a prefix.
bool job_name_is_one_of(const char* name, std::initializer_list<const char*> names);
bool job_name_starts_with(const char* name, const char* prefix);

// The level of a theory name that is `prefix`, a whole number and ")" (CI(2),
// UCI(3)): true with *level that number (a leading sign taken, magnitudes
// beyond 1000000 read as 1000000), also for the empty level "()" (*level 0);
// false, *level 0, when anything else stands there (CI(2.5), CI(2X), CI(X),
// CI(2 without its parenthesis, CI(2)X) or the name lacks the prefix.
bool job_theory_level(const char* name, const char* prefix, int32_t* level);

}  // namespace kelvane
