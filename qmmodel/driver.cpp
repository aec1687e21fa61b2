// The QM model theory driver: records in, one dense evaluation, records out.
#include "qmmodel/driver.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <algorithm>

#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/sparse_n2_engine.h"
#include "qmmodel/sparse_scf_n3.h"
#include "qmmodel/test_harness.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"
#include "scf/orbital_readers.h"
#include "scf/restart.h"

namespace kelvane {
namespace {

// Room for 127 characters and the terminator.
constexpr int32_t kSaveBytes = 128;

// Called before the results are written, so a NaN or an infinity stops the run while the records
// still hold their earlier contents.
void require_finite(const double* x, int64_t n, const char* what) {
  for (int64_t i = 0; i < n; ++i)
    if (!std::isfinite(x[i]))
      run_fatal_stop_printf("\n QM model: the %s is not a finite number; nothing is written\n", what);
}

// The orbital file named by "scfsave" (empty: none), checked by the file-name
// rules: no conversions, at most 127 characters.
std::string orbital_file_name() {
  char save[kSaveBytes] = {};
  rec_read("scfsave", 0, save, kSaveBytes);
  // The record may fill the buffer completely, so the last byte is forced to zero before the text
  // is used as a string.
  save[kSaveBytes - 1] = '\0';
  if (save[0] == '\0') return std::string();
  return fname_make("save", save, "", nullptr, 0, kSaveBytes - 1);
}

// Master, before an evaluation: at the first one the records "Nbasis",
// "closed" and the orbital records (and a try of the orbital file); then the
// starting orbitals into the buffer when there are any. Returns restart.
int32_t read_starting_orbitals(double* orbitals, const std::string& path, int32_t nbf, int32_t closed,
                               int32_t count) {
  const int64_t nn = int64_t{nbf} * nbf;
  // A positive count means an earlier evaluation has already stored orbitals in the records, so
  // they serve as the start without a look at the file.
  int32_t restart = count > 0 ? 1 : 0;
  // The orbital records have to exist with their final sizes before the file reader can fill them
  // by name.
  if (count <= 0) {
    rec_write("Nbasis", 0, &nbf, 4);
    rec_write("closed", 0, &closed, 4);
    rec_allocate("Ca", 8 * nn);
    rec_allocate("ea", 8 * int64_t{nbf});
    if (closed == 0) {
      rec_allocate("Cb", 8 * nn);
      rec_allocate("eb", 8 * int64_t{nbf});
    }
    // A closed shell has no "Cb" and "eb" records, so the alpha names are passed for both spins.
    // If the file cannot be read, restart stays 0 and the evaluation starts without orbitals.
    if (!path.empty() && guess_read_orbital_file(path.c_str(), "Ca", closed ? "Ca" : "Cb", "ea",
                                                 closed ? "ea" : "eb", nullptr, nullptr, nbf) == 0) {
      restart = 1;
      std::printf("\n read \"%s\"\n", path.c_str());
    }
  }
  // Only coefficients are loaded, beta behind alpha; the level energies in the buffer are left as
  // they were. Without a restart the whole buffer stays untouched.
  if (restart != 0) {
    rec_read("Ca", 0, orbitals, 8 * nn);
    if (closed == 0) rec_read("Cb", 0, orbitals + nn, 8 * nn);
  }
  return restart;
}

// Master, after an evaluation: the orbital records and the orbital file.
void write_orbitals(const double* orbitals, const std::string& path, int32_t nbf, int32_t closed) {
  const int64_t nn = int64_t{nbf} * nbf;
  const int32_t spins = closed != 0 ? 1 : 2;
  // Energies follow the coefficients of all spins. For an open shell with nbf = 10, alpha
  // coefficients start at 0, beta at 100, alpha energies at 200 and beta energies at 210.
  const double* energies = orbitals + spins * nn;
  rec_write("Ca", 0, orbitals, 8 * nn);
  rec_write("ea", 0, energies, 8 * int64_t{nbf});
  if (closed == 0) {
    rec_write("Cb", 0, orbitals + nn, 8 * nn);
    rec_write("eb", 0, energies + nbf, 8 * int64_t{nbf});
  }
  // The writer takes record names rather than the buffer, so the records above must be written
  // first.
  scf_write_orbital_file(path.c_str(), "Ca", closed ? "Ca" : "Cb", "ea", closed ? "ea" : "eb", nbf);
}

// Theory "QM_N3" on every node: energy, gradient (level 1), dipole and
// orbitals.
void run_sparse_n3(int32_t level, int32_t count, const Molecule* mol, QmData* data, const QmCtrl& controls,
                   const double* field, const std::string& path, int32_t closed) {
  if (level >= 2)
    run_fatal_stop_printf("\n theory QM_N3 gives energies and gradients only: its second derivatives are not "
                          "available in this build; use theory QM\n");
  const int32_t n = mol->natom;
  const int32_t nbf = qm_count_orbital_functions(mol->atomic_number, data, n);
  const int32_t spins = closed != 0 ? 1 : 2;
  const int64_t nn = int64_t{nbf} * nbf;
  // Only the master holds the orbitals; other nodes pass a one-element buffer. The extra element
  // keeps the vectors from being empty.
  std::vector<double> orbitals(run_state.master ? spins * (nn + nbf) + 1 : 1, 0.0), gradient(3 * n + 1, 0.0);
  int32_t restart = run_state.master ? read_starting_orbitals(orbitals.data(), path, nbf, closed, count) : 0;
  // Only the master knows whether starting orbitals were found, and the value goes to all nodes so
  // that they enter the engine with the same request.
  msg_transfer(&restart, 1, 1, 0, 'b');
  double energy = 0.0, dipole[3] = {};
  int32_t not_converged = 0;
  QmN3Outputs out;
  out.energy = &energy;
  out.gradient = level >= 1 ? gradient.data() : nullptr;
  out.dipole = dipole;
  out.orbitals = orbitals.data();
  out.not_converged = &not_converged;
  QmN3Request in;
  in.xyz = mol->xyz;
  in.field = field;
  in.z = mol->atomic_number;
  in.controls = &controls;
  in.n = n;
  in.charge = mol->frag_charge[0];
  in.multiplicity = mol->frag_mult[0];
  in.closed = closed;
  in.restart = restart;
  qm_scf_sparse_n3(out, in, data);
  // The engine runs on all nodes together; from here on only the master checks and stores the
  // results.
  if (!run_state.master) return;
  if (not_converged != 0)
    run_fatal_stop_printf("\n QM_N3 not converged in %d iterations ($scf iterations); no energy is reported\n",
                          std::max(0, controls.iterations[0]));
  // The order matters: convergence first, then finite values, then orbitals and results, so a
  // failed evaluation does not replace earlier records.
  require_finite(&energy, 1, "energy");
  if (level >= 1) require_finite(gradient.data(), 3 * n, "gradient");
  write_orbitals(orbitals.data(), path, nbf, closed);
  rec_write("Energy", 0, &energy, 8);
  if (level >= 1) rec_write("Gradient", 0, gradient.data(), 8 * int64_t{3 * n});
  rec_write("Dipole", 0, dipole, sizeof dipole);
}

// Theory "QM_N2" on every node: energy and gradient (level 1); P carries
// over between evaluations in the restart record "C".
void run_sparse_n2(int32_t level, int32_t count, const Molecule* mol, QmData* data, const QmCtrl& controls) {
  if (level >= 2)
    run_fatal_stop_printf("\n theory QM_N2 gives energies and gradients only: its second derivatives are not "
                          "available in this build; use theory QM\n");
  const int32_t n = mol->natom;
  // Printed at the first evaluation only, so a geometry optimization does not repeat it at each
  // step.
  if (run_state.master && count <= 0) std::printf("\n theory QM_N2 forms no dipole: its Dipole is zero\n");
  std::vector<double> gradient(3 * static_cast<size_t>(n) + 1, 0.0);
  double energy = 0.0, dipole[3] = {};
  int32_t not_converged = 0;
  QmN2Outputs out;
  out.energy = &energy;
  out.gradient = level >= 1 ? gradient.data() : nullptr;
  out.dipole = dipole;
  out.not_converged = &not_converged;
  QmN2Request in;
  in.xyz = mol->xyz;
  in.z = mol->atomic_number;
  in.controls = &controls;
  in.record = "C";
  in.n = n;
  in.charge = mol->frag_charge[0];
  in.multiplicity = mol->frag_mult[0];
  // Restart follows the count alone: from the second evaluation on, the density left in the record
  // is the start, and no orbital file is involved.
  in.restart = count > 0 ? 1 : 0;
  qm_evaluate_sparse_n2(out, in, data);
  if (!run_state.master) return;
  if (not_converged != 0)
    run_fatal_stop_printf("\n QM_N2 not converged in %d outer iterations ($scf iterations); no energy is reported\n",
                          std::max(1, controls.iterations[0]));
  require_finite(&energy, 1, "energy");
  if (level >= 1) require_finite(gradient.data(), 3 * n, "gradient");
  rec_write("Energy", 0, &energy, 8);
  if (level >= 1) rec_write("Gradient", 0, gradient.data(), 8 * int64_t{3 * n});
  rec_write("Dipole", 0, dipole, sizeof dipole);
}

}  // namespace

// Loads the molecule and the parameters, settles the spin treatment, then hands over to a sparse
// engine or runs the dense evaluator. Level 0 asks for the energy, 1 adds the gradient, 2 the
// second derivatives. A count of zero or less marks the first evaluation, which creates the
// orbital records and prints the one-time notes.
void qm_run_theory(int32_t level, int32_t mode, int32_t count) {
  // The dense evaluation below runs entirely inside the master's branch, so further processes
  // would have nothing to do.
  if (mode == 0 && run_state.nodes >= 2)
    run_fatal_stop_printf("\n theory QM runs on one process only (this run has %d); "
                          "start it without mpirun or with one process\n",
                          run_state.nodes);
  if (mode != 0 && mode != 2 && mode != 3)
    run_fatal_stop_printf("\n QM model theory: evaluation mode %d? (0 for theory QM, 2 QM_N2, 3 QM_N3)\n", mode);
  tim_section("Energy", '-');
  Molecule* mol = mol_read(1, "Molecule");
  QmData* data = qm_load_parameters("qmdata");
  double field[3] = {};
  QmCtrl controls{};
  std::string path;
  // Field and file name are read on the master only and stay zero and empty elsewhere; the
  // controls are sent to all nodes because the branches below depend on them.
  if (run_state.master) {
    rec_read("field", 0, field, sizeof field);
    rec_read("qmctrl", 0, &controls, sizeof controls);
    path = orbital_file_name();
  }
  msg_transfer(&controls, static_cast<int32_t>(sizeof controls), 0, 0, 'b');
  const int32_t n = mol->natom, n3 = 3 * n;
  // Length of the packed Hessian: two atoms give n3 = 6 and nh = 21.
  const int64_t nh = int64_t{n3} * (n3 + 1) / 2;
  const int32_t charge = mol->frag_charge[0], multiplicity = mol->frag_mult[0];
  // A positive restrict forces a closed shell, zero forces an open one, and a negative value
  // follows the multiplicity: -1 with a triplet gives closed = 0.
  const int32_t closed = controls.restrict > 0 ? 1 : controls.restrict == 0 ? 0 : (multiplicity == 1 ? 1 : 0);
  const int32_t model = qm_head_int(data, qm_head::kModel);

  if (mode != 0) {
    // The sparse theories: the builder check of print value 101, the
    // refusals of "QM_N2", then the engines.
    if (level == 0 && controls.print == 101) {
      qm_run_test_harness(mol->xyz, mol->atomic_number, data, n, charge, multiplicity);
      tim_section("Energy", '+');  // the run ends inside the evaluation's section
      run_finish_early();
    }
    if (run_state.master) {
      // Both tests are needed: restrict = 0 makes a singlet open, and a positive restrict marks a
      // triplet as closed.
      if (mode == 2 && (closed == 0 || multiplicity != 1))
        run_fatal_stop_printf("\n theory QM_N2 handles closed-shell singlets only (this molecule has "
                              "multiplicity %d%s); use theory QM_N3 for open shells\n",
                              multiplicity, multiplicity == 1 ? " and $scf restrict asks for an open shell" : "");
      if (mode == 2 && vec_max_abs(field, 3) > 0.0)
        run_fatal_stop_printf("\n theory QM_N2 has no field terms: remove the field from $control or use "
                              "theory QM_N3\n");
    }
    if (mode == 2)
      run_sparse_n2(level, count, mol, data, controls);
    else
      run_sparse_n3(level, count, mol, data, controls, field, path, closed);
    // Each node has loaded its own parameters and molecule, so each releases them; the dense path
    // does the same at its end.
    mem_release(data);
    mem_release(mol);
    tim_section("Energy", '+');
    tim_section("Energy", 'r');
    return;
  }

  // The derivative check runs at zero field, whatever the field record holds, and ends the run
  // without storing results.
  if (level == 0 && controls.print == 7) {
    const double zero[3] = {};
    qm_check_derivatives(mol->atomic_number, mol->xyz, zero, data, &controls, n, charge, multiplicity, closed, 1);
    tim_section("Energy", '+');
    run_finish_early();
  }

  if (run_state.master) {
    // A field that model 0 would ignore stops the run, rather than yielding an energy that does
    // not contain it.
    if (model == 0 && vec_max_abs(field, 3) > 0.0)
      run_fatal_stop_printf("\n QM model 0 has no field terms: remove the field from $control or use another "
                            "model\n");
    if (model == 0 && count <= 0)
      std::printf("\n QM model 0 has no field terms: its Dipole, DipoleX and Polariz are zero\n");
    const bool hessian = level >= 2;
    // One buffer holds the gradient, the packed Hessian and the dipole derivatives in this order.
    // Two atoms at level 2 need 6 + 21 + 18 doubles and the spare one. Below level 2 only the
    // gradient part exists and the other pointers are null.
    double* result = mem_take<double>(n3 + (hessian ? 3 * int64_t{n3} + nh : 0) + 1);
    double* gradient = result;
    double* hess = hessian ? gradient + n3 : nullptr;
    double* dipole_x = hessian ? hess + nh : nullptr;
    const int32_t nbf = qm_count_orbital_functions(mol->atomic_number, data, n);
    const int32_t spins = closed != 0 ? 1 : 2;
    const int64_t nn = int64_t{nbf} * nbf;
    double* orbitals = mem_take<double>(spins * (nn + nbf) + 1);
    const int32_t restart = read_starting_orbitals(orbitals, path, nbf, closed, count);

    // The self-consistent models form their gradient only when it is asked.
    const bool gradient_wanted = model == 0 || level >= 1;
    if (model == 4 && count <= 0) std::printf("\n QM model 4 forms the energy only: its Dipole is zero\n");
    double dipole[3] = {}, polar[6] = {};
    int32_t not_converged = 0;
    QmEvalOutputs out;
    // A null pointer tells the evaluator that the gradient is not wanted; the record is then not
    // written either.
    out.gradient = gradient_wanted ? gradient : nullptr;
    out.not_converged = &not_converged;
    out.dipole = dipole;
    out.hessian = hess;
    out.dipole_derivatives = dipole_x;
    out.polarizability = hessian ? polar : nullptr;
    out.orbitals = orbitals;
    QmEvalRequest in;
    in.xyz = mol->xyz;
    in.field = field;
    in.z = mol->atomic_number;
    // Start and output share one buffer, so the final orbitals replace the starting ones. On a
    // cold start the pointer is null, because the buffer holds no orbitals yet.
    in.start = restart != 0 ? orbitals : nullptr;
    in.controls = &controls;
    in.n = n;
    in.charge = charge;
    in.multiplicity = multiplicity;
    in.closed = closed;
    in.iterate = 1;
    in.mode = 0;
    in.width = 0.25;
    in.print = controls.print;
    double energy = qm_evaluate_dense(out, in, data);
    // An SCF that did not converge gives no result; the other parts (the
    // set-2 levels, the orbital response) are named in a warning.
    if ((not_converged & 1) != 0)
      run_fatal_stop_printf("\n QM model %d not converged (self-consistent field, $scf iterations); no energy is "
                            "reported\n", model);
    if (not_converged != 0) {
      // One line per evaluation, naming every part that failed.
      std::string parts;
      const char* names[3] = {"self-consistent field", "set-2 levels not above the occupied levels",
                              "orbital response"};
      // Bits 1 and 2 reach this loop, since bit 0 has stopped the run above. A value of 6 names
      // the set-2 levels and the orbital response, joined by a semicolon.
      for (int32_t b = 0; b < 3; ++b)
        if ((not_converged & (1 << b)) != 0) parts += (parts.empty() ? "" : "; ") + std::string(names[b]);
      std::printf("\n warning: QM model %d did not converge (%s); the results belong to the last iterate\n", model,
                  parts.c_str());
    }

    require_finite(&energy, 1, "energy");
    require_finite(gradient, n3, "gradient");
    if (hessian) require_finite(hess, nh, "Hessian");
    write_orbitals(orbitals, path, nbf, closed);
    mem_release(orbitals);
    rec_write("Energy", 0, &energy, 8);
    if (gradient_wanted) rec_write("Gradient", 0, gradient, 8 * int64_t{n3});
    rec_write("Dipole", 0, dipole, sizeof dipole);
    if (hessian) {
      rec_write("Hessian", 0, hess, 8 * nh);
      // Three components of 8 bytes for each of the n3 coordinates: two atoms give 144 bytes.
      rec_write("DipoleX", 0, dipole_x, 24 * int64_t{n3});
      rec_write("Polariz", 0, polar, sizeof polar);
    }
    mem_release(result);
  }
  mem_release(data);
  mem_release(mol);
  // Closes the section opened at the start. The early exits above close it themselves, and a new
  // return path has to do so too.
  tim_section("Energy", '+');
  tim_section("Energy", 'r');
}

}  // namespace kelvane
