// Record-level exchange-correlation drivers for methods outside the
// Kohn-Sham SCF: energies and Kohn-Sham matrices of packed density matrices
// over the orbital basis, the matrices of the VGGA model potentials, the
// per-component values of a VGGA functional for two pairs of densities, and
// the two linear components of the fixed VGGA model.
//
// Densities and matrices: packed n(n+1)/2 doubles per spin. A closed shell
// reads the alpha density only (the beta one equals it) and writes the
// alpha result only. Weights records hold one double per point of grid 1.
// Every node calls the drivers; records are read and written on the master.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;

// Ex, Ec (master) and the Kohn-Sham matrices Va, Vb of the densities.
// build_grid rebuilds the grid from the densities first (" grid: %8d");
// new_weights recomputes the weights record, otherwise it is read.
void dft_xc_matrices_energy_records(const char* va, const char* vb, const char* da, const char* db,
                                    const char* molecule, const char* basis, const char* grid, const char* weights,
                                    const FunctionalDescriptor& functional, double* ex, double* ec, int32_t closed,
                                    int32_t build_grid, int32_t new_weights);

// The VGGA model-potential matrices of the functional of record
// "functional"; build_grid rebuilds the grid (with the Slater integrand)
// and its weights, otherwise the weights are read. `unused` is not read.
void dft_xc_matrices_records(const char* molecule, const char* basis, const char* unused, const char* grid,
                             const char* weights, const char* da, const char* db, const char* va, const char* vb,
                             int32_t closed, int32_t build_grid);

// The component values of the VGGA functional of record "functional"
// (its vgga_terms count) for the densities (Da0, Db0) and (Da1, Db1), to
// the values record. The grid is not rebuilt.
void dft_xc_terms_records(const char* molecule, const char* basis, const char* unused, const char* grid,
                          const char* weights, const char* values, const char* da0, const char* db0,
                          const char* da1, const char* db1, int32_t closed);

// Builds the grid for Slater exchange of the densities, writes its weights,
// and leaves in each result record the matrices of the two linear
// components of the fixed VGGA model, component 0 first.
void dft_xc_vgga_components_records(const char* molecule, const char* basis, const char* grid, const char* weights,
                                    const char* da, const char* db, const char* va, const char* vb, int32_t closed);

}  // namespace kelvane
