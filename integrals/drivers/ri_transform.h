// Transformations of three-index records with orbital coefficients (record
// forms in ri_records.h). All nodes call every kernel together with the
// same arguments; coefficient records are orbital records (orbital j at
// byte offset j N 8), read on the master.
#pragma once

#include <cstdint>

namespace kelvane {

// (m|n o) = sum over partners n' of (m|n n') C(n', first + o), o < nmo, for
// each of ncomp components; writes the (m|no) record `out` on every node.
void ri_transform_mnn_to_mno(const char* out, const char* layout, const char* values, const char* coefficients,
                             int32_t first, int32_t nmo, int32_t ncomp);
// (m|n n') = [old if add] + sum over o < nmo of (m|n o) C(n', first + o):
// rewrites the values record in place (one component).
void ri_transform_mno_to_mnn(const char* mno, const char* layout, const char* values, const char* coefficients,
                             int32_t first, int32_t nmo, int32_t add);
// Dense blocks (m|k o) = sum over n of C(n, first + k) (m|n o), k < nmo, for
// every o < nocc (the (m|no) record holds nocc orbitals).
void ri_transform_mno_to_mvo(const char* out, const char* mno, const char* coefficients, int32_t first,
                             int32_t nocc, int32_t nmo);
// (m|n o) = [old if add] + sum over x < nx of C(n, first + x) (m|x o), o <
// nocc, kept on the fitting functions the template lists for the shell of
// n. With add the out record is its own template.
void ri_back_transform_mxo_to_mno(const char* dense, const char* out, const char* templ, const char* coefficients,
                                  int32_t first, int32_t nocc, int32_t nx, int32_t add);

}  // namespace kelvane
