// Half-transformed three-index records: (P|mu i) = sum over nu of (P|mu nu)
// C_i nu for b vectors, evaluated integral-direct over the atom rows this
// node owns and screened as the stored integrals of
// intd_three_centre_store_direct, and the reverse contraction
// R_i nu = sum over mu, P of (P|mu nu) Z_mu i P of a record of that form.
//
// HalfTransformedRecord (one per node): the RiLayout head of the stored
// index record, then per local shell: nB and B (ns2 + 1 int32, the kept
// fitting shells), and per function mu of the shell b x W doubles, element
// (i, P') at i W + P', P' over the functions of the shells of B. Vector
// records: vectors of nbf doubles; the operations use vectors a .. a+b-1
// (byte offset a nbf 8), read or written by the master.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// direction != 0: forward, record1 written from the vectors of record2;
// direction 0: backward, record1 read and vectors a .. a+b-1 of record2
// written (the others untouched). owners, partners: the "Kpr" and "Krr"
// records. relativistic != 0: the scalar-relativistic integrals of the
// stores. All nodes call together.
void intd_half_transformed_coulomb_records(const char* record1, const char* record2, const char* molecule,
                                           const char* basis, const char* fit_basis, const char* owners,
                                           const char* partners, int32_t a, int32_t b, int32_t direction,
                                           int32_t relativistic, double threshold);

void intd_three_centre_half_transform(const char* out, const char* vectors, const Basis* basis, const Basis* fit,
                                      const int32_t* owners, const int32_t* partners, int32_t a, int32_t b,
                                      int32_t relativistic, double threshold);
void intd_three_centre_back_transform(const char* in, const char* vectors, const Basis* basis, const Basis* fit,
                                      const int32_t* owners, const int32_t* partners, int32_t a, int32_t b,
                                      int32_t relativistic, double threshold);

}  // namespace kelvane
