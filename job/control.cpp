// Group "control" (and "d2edr2"): the task, the theory and the run-wide
// options, written as the job records that the set-up, the energy engine and
// the methods read for the rest of the run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "job/job.h"
#include "molecule/library_lookup.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxStates = 1024;    // size of the weight table
constexpr int32_t kMaxWavelengths = 128;
// Wavelengths in nm: from beyond the K edge of the heaviest elements (4556
// hartree) to radio waves, whose photons are a static field to a molecule;
// 0 asks for the static field itself.
constexpr double kShortestWavelength = 0.01;
constexpr double kLongestWavelength = 1e9;
constexpr double kHartreeInWavenumbers = 219474.6;  // cm^-1 per hartree
constexpr double kMaxField = 10.0;  // atomic units; fields of molecules are far below 1
constexpr int32_t kFileNameBytes = 128;  // the record "bfname", terminator included

void write_int(const char* name, int32_t value) { rec_write(name, 0, &value, sizeof value); }

void write_double(const char* name, double value) { rec_write(name, 0, &value, sizeof value); }

// Writes a text as a record of exactly `length` bytes, zero-padded; a longer
// text is cut so that the terminator fits.
void write_text(const char* name, const char* text, int64_t length) {
  char buffer[128] = {};
  for (int64_t i = 0; i < length - 1 && text[i] != '\0'; ++i) buffer[i] = text[i];
  rec_write(name, 0, buffer, length);
}

// The library file that basis= names, or a stop that says why there is none:
// "~" alone (no file named), a short name that several shipped sets answer,
// or a path longer than the record "bfname" carries.
std::string library_file_name(const char* basis) {
  if (basis[0] == '~' && (basis[1] == '\0' || std::strcmp(basis + 1, "/") == 0)) {
    std::printf("\n basis=%s in group '$control' names no file: '~' stands for the folder $HOME; write ~/NAME for "
                "the file NAME in it\n",
                basis);
    run_fatal_stop();
  }
  LibraryLookupNotes notes;
  const std::string name = bas_library_file_name(basis, kFileNameBytes, &notes);
  if (!notes.several.empty()) {
    std::printf("\n basis=%s in group '$control' matches several shipped sets:", basis);
    for (const std::string& path : notes.several) std::printf(" %s", path.substr(path.rfind('/') + 1).c_str());
    std::printf("; name one of them\n");
    run_fatal_stop();
  }
  const std::string& too_long = name.size() >= static_cast<size_t>(kFileNameBytes) ? name : notes.too_long;
  if (!too_long.empty()) {
    std::printf("\n basis=%s in group '$control': the library file '%s' has a path of %zu characters, and at most "
                "%d are taken: name it by a shorter path (a link to it, or a folder nearer the root)\n",
                basis, too_long.c_str(), too_long.size(), kFileNameBytes - 1);
    run_fatal_stop();
  }
  return name;
}

void read_group_or_stop(const char* group, std::initializer_list<InputVariable> vars) {
  if (inp_read_group(stdin, group, vars) != 0) run_fatal_stop();
}

// Photon energy in hartree of a wavelength in nm, and back (the same formula).
double photon_energy(double nanometres) { return 1.0e7 / (nanometres * kHartreeInWavenumbers); }

// Speed of light in atomic units from the upper-cased "a137" value.
double speed_of_light(const char* value) {
  if (std::strcmp(value, "OLD") == 0) return 137.0359895;
  if (std::strcmp(value, "NEW") == 0) return 137.035999173;
  char* end = nullptr;
  double c = std::strtod(value, &end);
  // No number at the start is refused, and so are a non-finite value, which
  // would poison every relativistic term, and a speed that is not positive.
  if (end == value || !std::isfinite(c) || c <= 0.0) {
    std::printf(" ? %s\n", value);
    std::printf(" a137= in group '$control' takes OLD, NEW or the speed of light in atomic units as a finite "
                "positive number (such as 137.036)\n");
    run_fatal_stop();
  }
  return c;
}

// The wavelengths given, one list from the first entry: 0 or one in
// [kShortestWavelength, kLongestWavelength] each. Entries not given are NaN.
// Returns their number.
int32_t check_wavelengths(const double* wave) {
  int32_t count = 0;
  while (count < kMaxWavelengths && !std::isnan(wave[count])) ++count;
  for (int32_t i = 0; i < count; ++i) {
    const double w = wave[i];
    if (w == 0.0 || (w >= kShortestWavelength && w <= kLongestWavelength)) continue;
    std::printf("*** error in '$control' : value %g of 'wavelength' is outside its range %g to %g (nm; 0 for a static "
                "field)\n", w, kShortestWavelength, kLongestWavelength);
    run_fatal_stop();
  }
  for (int32_t i = count; i < kMaxWavelengths; ++i)
    if (!std::isnan(wave[i])) {
      std::printf("*** error in '$control' : 'wavelength' gives entry %d but not entry %d: give the wavelengths as "
                  "one list from the first\n", i + 1, count + 1);
      run_fatal_stop();
    }
  return count;
}

// Theories whose second derivatives are analytic unless "derivative" says
// otherwise.
bool analytic_by_default(const char* theory, int32_t four) {
  if (std::strcmp(theory, "DFT") == 0) return four == 0 || four == 1;
  for (const char* t : {"DFT_N4", "QM", "MM_1", "MM0", "H0", "SCRIPT"})
    if (std::strcmp(theory, t) == 0) return true;
  return false;
}

}  // namespace

void job_read_control_group() {
  if (!run_state.master) return;

  // 1. Defaults, then the group.
  char task[64] = "gradient";
  char theory[64] = "dft";
  char a137[64] = "old";
  int32_t four = 0;
  int32_t state[2] = {0, -1};
  double* weight = mem_take<double>(kMaxStates);
  for (int32_t i = 0; i < kMaxStates; ++i) weight[i] = 0.0;
  char nucleus[64] = "";
  char basis[128] = "";
  char derivative[64] = "";
  double field[3] = {0.0, 0.0, 0.0};
  double wave[kMaxWavelengths];
  for (double& w : wave) w = std::nan("");  // not given (the reader stores finite values only)
  char fit[64] = "";  // only the first character counts
  char save[128] = "";
  char print[128] = "";
  read_group_or_stop("control", {{"task", 0, 64, task},
                                 {"theory", 0, 64, theory},
                                 {"a137", 0, 64, a137},
                                 {"four", 1, 1, &four, 0, kInputIntegerLimit},
                                 {"state", 1, 2, state},
                                 {"weight", 2, kMaxStates, weight, 0, kInputUnbounded},
                                 {"nucleus", 0, 64, nucleus},
                                 {"basis", 0, 128, basis},
                                 {"derivative", 0, 64, derivative},
                                 {"field", 2, 3, field, -kMaxField, kMaxField},
                                 {"wavelength", 2, kMaxWavelengths, wave},
                                 {"fit", 0, 64, fit},
                                 {"save", 0, 128, save},
                                 {"print", 0, 128, print}});

  // 2. Speed of light.
  inp_to_upper(a137);
  write_double("a137", speed_of_light(a137));

  // 3. Keywords are upper case from here on.
  for (char* text : {task, theory, nucleus, fit, derivative, print}) inp_to_upper(text);

  // 4. Selected state, number of states and their weights.
  int32_t selected = state[0];
  int32_t count = state[1];
  if (std::strcmp(theory, "CIS") == 0 || std::strcmp(theory, "RICIS") == 0 || std::strcmp(theory, "TDDFT") == 0) {
    if (selected == 0) selected = 1;
    if (count == -1) count = 6;
    if (selected >= count) {
      count = selected + 1;
      if (count == -1) count = 1;
    }
  } else if (count == -1) {
    count = 1;
  }
  if (selected < 0 || selected >= kMaxStates || count < 1 || count > kMaxStates) {
    std::printf("\n state=%d,%d: the selected state must lie in 0 to %d and the number of states"
                " in 1 to %d\n",
                selected, count, kMaxStates - 1, kMaxStates);
    run_fatal_stop();
  }
  double weight_sum = 0.0;
  for (int32_t i = 0; i < count; ++i) weight_sum += weight[i];
  // Weights that overflow in their sum would all become 0.
  if (!std::isfinite(weight_sum)) {
    std::printf("\n weight=: the sum of the weights of the %d states overflows; give them in a smaller unit"
                " (only their ratios count)\n", count);
    run_fatal_stop();
  }
  if (weight_sum != 0.0) {
    for (int32_t i = 0; i < count; ++i) weight[i] /= weight_sum;
  } else {
    weight[selected] = 1.0;
  }

  // 5. Nuclear charge model.
  int32_t nucleus_model = 0;
  if (nucleus[0] == '\0') {
    nucleus_model = -1;
  } else if (std::strcmp(nucleus, "FINITE") == 0) {
    nucleus_model = 1;
  } else if (std::strcmp(nucleus, "NEW") == 0) {
    nucleus_model = 2;
  }

  // 6. Two orbital bases.
  const int32_t dual = job_theory_in_class(theory, "DUAL");

  // 7. Fitting basis: the letter given, '0' for none, else 'V' for fitted theories.
  int32_t fit_code;
  if (fit[0] != '\0') {
    fit_code = fit[0] == '0' ? 0 : static_cast<unsigned char>(fit[0]);
  } else {
    fit_code = job_theory_in_class(theory, "FIT") != 0 ? 'V' : 0;
  }
  if (std::strncmp(theory, "RI", 2) == 0) fit_code = 'V';
  write_int("fit", fit_code);

  // 8. Analytic or numerical second derivatives.
  bool analytic;
  if (derivative[0] != '\0') {
    if (std::strcmp(derivative, "ANALYTIC") == 0) {
      analytic = true;
    } else if (std::strcmp(derivative, "NUMERIC") == 0) {
      analytic = false;
    } else {
      std::printf(" %s?\n", derivative);
      std::printf(" derivative= in group '$control' takes ANALYTIC or NUMERIC\n");
      run_fatal_stop();
    }
  } else {
    analytic = analytic_by_default(theory, four);
  }
  int32_t displacements = 2;
  double step_length = 0.001;
  int32_t steps[3] = {0, -1, 0};
  if (analytic) {
    displacements = 0;
  } else {
    read_group_or_stop("d2edr2", {{"length", 2, 1, &step_length},
                                  {"displace", 1, 1, &displacements},
                                  {"steps", 1, 3, steps}});
    // A step of 0 would divide every difference by zero.
    if (step_length == 0.0) {
      std::printf("\n $d2edr2 length=0: the finite-difference step length must not be 0 (default 0.001 bohr)\n");
      run_fatal_stop();
    }
  }

  // 9. Task, theory, states and the Hamiltonian options.
  write_text("task", task, 64);
  write_text("theory", theory, 64);
  const int32_t state_record[3] = {selected, selected, count};
  rec_write("state", 0, state_record, sizeof state_record);
  rec_write("weight", 0, weight, 8 * static_cast<int64_t>(count));
  write_int("four", four);
  write_int("nuc", nucleus_model);
  write_int("dual", dual);
  rec_write("field", 0, field, sizeof field);
  write_int("num_nd", displacements);
  write_double("num_dx", step_length);
  rec_write("num_kd", 0, steps, sizeof steps);

  // 10. Wavelengths (nm) as photon energies.
  const int32_t nwave = check_wavelengths(wave);
  if (nwave > 0) std::printf("\n");
  for (int32_t i = 0; i < nwave; ++i) {
    if (wave[i] > 0.0) wave[i] = photon_energy(wave[i]);
    if (wave[i] != 0.0)
      std::printf(" wavelength=%10.5lf nm : energy=%10.8lf au\n", photon_energy(wave[i]), wave[i]);
  }

  // 11, 12. Dynamic polarisabilities and the counters.
  const int32_t polariz[2] = {
      0, (std::strcmp(theory, "DFT") == 0 && four == 0 && nwave > 0) ? 1 : 0};
  write_int("nwave", nwave);
  if (nwave > 0) {
    rec_write("wave", 0, wave, 8 * static_cast<int64_t>(nwave));
  } else {
    write_double("wave", 0.0);
  }
  rec_write("polariz", 0, polariz, sizeof polariz);
  write_text("PRINT", print, 128);
  write_int("NEval", 0);
  write_int("grid", 0);
  write_int("magnetic", 0);

  // 13. Orbital restart file and natural-orbital file, "scfsave:nosave".
  char* colon = std::strchr(save, ':');
  const char* nosave = "";
  if (colon != nullptr) {
    *colon = '\0';
    nosave = colon + 1;
  }
  write_text("scfsave", save, 128);
  write_text("nosave", nosave, 128);

  // 14. Basis library file.
  write_text("bfname", library_file_name(basis).c_str(), kFileNameBytes);

  mem_release(weight);
}

}  // namespace kelvane
