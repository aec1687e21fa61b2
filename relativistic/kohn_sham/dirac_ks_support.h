// Small dense helpers of the Dirac-Coulomb Kohn-Sham codes (master only):
// packed and full symmetric matrices and the record reads they share.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct Basis;
struct Grid;
struct Molecule;

// "Molecule", "Basis", "Basis2" and "Grid" read with broadcast on every
// node, released together (newest first).
struct DcStructures {
  Molecule* mol;
  Basis* basis;
  Basis* fit;
  Grid* grid;
  DcStructures();
  ~DcStructures();
  DcStructures(const DcStructures&) = delete;
  DcStructures& operator=(const DcStructures&) = delete;
};

inline int64_t dc_packed(int64_t n) { return n * (n + 1) / 2; }

// Full n x n symmetric matrix from a packed lower triangle.
std::vector<double> dc_unpack(const double* packed, int32_t n);
// Packed lower triangle of a full matrix (its lower half).
void dc_pack(double* packed, const std::vector<double>& full, int32_t n);
// C = A B for full row-major matrices: A m x k, B k x n.
std::vector<double> dc_multiply(const std::vector<double>& A, const std::vector<double>& B, int32_t m, int32_t k,
                                int32_t n);
// The first `count` doubles of a record.
std::vector<double> dc_read(const char* name, int64_t offset, int64_t count);
double dc_read_double(const char* name);
int32_t dc_read_int(const char* name);
void dc_write_double(const char* name, double value);
void dc_write_int(const char* name, int32_t value);

// Master only: A (packed, order n) := A^(-1/2); false (A destroyed) when A
// is not positive definite, its lowest eigenvalue in *lowest.
bool dc_inverse_square_root_local(double* A, int32_t n, double* lowest);

// Master only: the 2N eigenpairs of the orthonormalised Dirac matrix
// [[FL, FSL^T], [FSL, FSt - 2 c^2]] (full N x N blocks, FSL row small):
// energies e ascending, eigenvectors as the rows of V (2N x 2N), the upper N
// (electronic) solutions refined against the rounding that the -2 c^2 block
// causes.
void dc_dirac_solutions(const std::vector<double>& FL, const std::vector<double>& FSt, const std::vector<double>& FSL,
                        double c, int32_t N, std::vector<double>& V, std::vector<double>& e);

// Every node: the Coulomb metric of the fitting basis, its L D L^T factor
// written to "invA" and returned on the master (empty elsewhere). A pivot
// that is not positive (a singular metric) stops the run with a message
// naming `method`.
std::vector<double> dc_factor_fit_metric(const Basis* fit, const char* method);

// Every node: stops the run with a message naming `method` when the lowest
// occupied spinor energy (`lowest`, given on the master) lies below -c^2
// (c from "a137", read on the master). Such a spinor is a negative-energy
// solution: a set whose functions each carry their small component in one
// fixed ratio to the large one has none, but shells of one exponent with
// different small-component coefficients bring them in, and an SCF that
// occupies the lowest spinors falls into them.
void dc_stop_below_negative_energy_gap(double lowest, const char* method);

}  // namespace kelvane
