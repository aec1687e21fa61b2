// Reference data of a training molecule, read from the groups of its data
// file ("energy", "esp", "steric", "e2r6", "multipole", "bond", "mbf",
// "geometry"), with the metric that weighs its gradient errors.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct Molecule;

struct ReferenceData {
  double energy = 0.0;
  double mbf_ew = -1.0;
  double mbf_q = 0.0;
  double dipole[3] = {0, 0, 0};
  double polarizability[6] = {0, 0, 0, 0, 0, 0};  // packed 3 x 3
  double e2r6 = 0.0;                               // sqrt of |e| read
  std::vector<double> gradient;                    // 3N
  std::vector<double> dipole_derivatives;          // 9N
  std::vector<double> hessian;                     // packed 3N
  std::vector<double> metric_eigenvalues;          // 3N
  std::vector<double> metric;                      // packed 3N
  std::vector<double> multipoles;                  // 16N
  std::vector<double> bond_orders;                 // N(N-1)/2
  std::vector<double> point_coordinates;           // 3P
  std::vector<double> point_weights;               // P
  std::vector<double> point_values;                // P
  std::vector<double> point_matrix;                // packed P (kind 2)
  std::vector<double> point_gradients;             // 3P (steric)
  std::vector<double> mbf_fa, mbf_fb;              // packed c
  std::vector<double> mbf_r, mbf_z;                // f
  std::vector<double> mbf_vectors;                 // 2c^2, rows
  std::vector<double> mbf_eigenvalues;             // 2c
  std::vector<double> mbf_o;                       // c
  int32_t atom_count = 0;
  int32_t point_count = 0;
  int32_t restricted = 1;
  int32_t derivative_level = 0;
  int32_t kind = 1;  // -1 steric data, 1 energy data, 2 with a point matrix
  int32_t bond_count = 0;
  int32_t mbf_count = 0;
  int32_t mbf_split = 0;
  int32_t mbf_r_count = 0;
  int32_t mbf_z_count = 0;
  int32_t alpha_electrons = 0;
  int32_t beta_electrons = 0;
  int32_t mbf_kw = 0;
};

// Reads the data file on the master (a read error stops the run naming the
// file) and, with the broadcast flag, sends the record to every node. h0 > 0
// makes the metric from the reference Hessian (all zero: " <path>: H?"),
// else the metric is the projector onto internal motions; coordinates
// fixed in group "geometry" are projected out of it.
void par_read_reference_data(const char* path, ReferenceData* ref, const Molecule* molecule, double h0,
                             int32_t broadcast);

// The gradient metric of a structure (packed 3N; eigenvalues 3N or null):
// with h0 > 0 from the Hessian, else the internal projector.
void par_gradient_metric(double* metric, double* eigenvalues, const double* hessian, const double* xyz, int32_t n,
                         double h0, const char* path);

}  // namespace kelvane
