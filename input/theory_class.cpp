// Theory classes: families of theory names that share set-up decisions;
// the stop for a task or theory this build cannot run.
#include "input/theory_class.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "runtime/runtime.h"

namespace kelvane {

void job_stop_unavailable(const char* kind, const char* name, const char* what) {
  if (run_state.master) std::printf("\n %s %s: %s is not available in this build\n", kind, name, what);
  run_fatal_stop();
}

// The comparison minds the case and takes the whole string; an empty list gives false.
bool job_name_is_one_of(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (std::strcmp(name, n) == 0) return true;
  return false;
}

// A name shorter than the prefix differs at its terminator, so "R" does not start with "R_" and
// nothing past its end is read. An empty prefix matches every name.
bool job_name_starts_with(const char* name, const char* prefix) {
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

bool job_theory_level(const char* name, const char* prefix, int32_t* level) {
  // Capping after each digit keeps n * 10 + 9 at or below 10000009, so no run of digits can
  // overflow and the result fits int32_t.
  constexpr int64_t kCap = 1000000;
  *level = 0;
  if (!job_name_starts_with(name, prefix)) return false;
  const char* p = name + std::strlen(prefix);
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Marks where digits must begin, after a sign if there is one; the check for a lone sign below
  // depends on it.
  const char* digits = p;
  int64_t n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) n = std::min(n * 10 + (*p - '0'), kCap);
  // p[1] is read only when p[0] is ")", so a name that ends early, such as "CI(2", is not read
  // past its terminator. "CI(2.5)" stops at the point and fails here.
  if (p[0] != ')' || p[1] != '\0') return false;
  // The digits start beyond the prefix only if a sign was skipped, so "CI(-)" is refused while the
  // empty level "CI()" passes with 0.
  if (p == digits && digits != name + std::strlen(prefix)) return false;  // a sign alone
  *level = static_cast<int32_t>(negative ? -n : n);
  return true;
}

int32_t job_theory_in_class(const char* theory, const char* class_name) {
  if (std::strcmp(class_name, "DFT") == 0) {
    if (job_name_is_one_of(theory, {"DFT", "TDDFT", "DFT_CNO", "LEDFT", "LE1DFT", "RIDFT", "DFCIS"})) return 1;
    // Tested apart from the list above because its answer is 2; a caller comparing with 1 leaves
    // this theory out, one testing for nonzero takes it in.
    if (std::strcmp(theory, "DFT_N4") == 0) return 2;
    return 0;
  }
  if (std::strcmp(class_name, "GRID") == 0) {
    if (job_name_is_one_of(theory, {"DFT", "TDDFT", "DFT_N4", "DFT_CNO", "RIDFT", "LEDFT", "LE1DFT",
                           "RIHFDF", "DFCIS"}))
      return 1;
    // The prefix needs the underscore, so names beginning with "RI" are members only if listed
    // above: RIDFT is, RIMP2 is not.
    return job_name_starts_with(theory, "R_") ? 1 : 0;
  }
  if (std::strcmp(class_name, "CI") == 0) {
    return job_name_is_one_of(theory, {"MP3",      "MP4D",     "MP4DQ",   "MP4SDQ",  "MP4SDTQ",
                              "PT3",      "PT4DQ",    "PT4SDQ",  "PT4SDTQ", "CID",
                              "CISD",     "CCD",      "CCD4S",   "CCD4ST",  "CCSD4T#1",
                              "CCSD4T#2", "CCSD4T",   "CCSD",    "CCSDSD",  "CCD&MP2",
                              "LCCD+MP2"})
               ? 1
               : 0;
  }
  if (std::strcmp(class_name, "FIT") == 0) {
    // A new name beginning with "RI" joins this class without a list entry.
    if (job_name_starts_with(theory, "RI")) return 1;
    // the sorted robust SCF of the other LE2 Hartree-Fock names
    if (job_name_starts_with(theory, "LE2HF")) return 1;
    return job_name_is_one_of(theory, {"DFT", "TDDFT", "OSDFT", "DFT_CNO", "LEDFT", "LE1DFT", "LEHF",
                              "LEHF_N3", "LEMP2_N3", "LE2HF_N3", "LE2MP2_N3", "RIDFT",
                              "TEST_VMNN", "TEST_VNNNN", "DFCIS"})
               ? 1
               : 0;
  }
  if (std::strcmp(class_name, "DUAL") == 0) {
    return job_name_is_one_of(theory, {"CCD&MP2", "SN_CCD&MP2", "SN_CCSD&MP2"}) ? 1 : 0;
  }
  return 0;
}

}  // namespace kelvane
