// Pieces the front ends of the generated engines share.
#pragma once

#include <cstdint>

#include "generated/setup/method_table.h"

namespace kelvane {

// 'S', 'U' or 'R' by the prefix of the theory name, 0 for another name.
char gen_engine_flavour(const char* theory);

// The mark of the row that runs for the theory (the name must have a row).
GenRowKind gen_engine_row_kind(const char* theory, int32_t nstates);

// Declares the records in order (sizes in doubles) and frees them newest
// first.
void gen_declare_records(const char* const* names, const int64_t* doubles, int32_t count);
void gen_free_records(const char* const* names, int32_t count);

}  // namespace kelvane
