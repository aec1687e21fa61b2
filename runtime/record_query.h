// Questions about one record of the store that the record calls do not
// answer: its length and whether it is the newest record.
#pragma once

#include <cstdint>

namespace kelvane {

// Bytes of the record, -1 when there is none; *newest (when given) 1 when it
// is the newest record of the store (the one rec_allocate may resize).
int64_t rec_length(const char* name, int32_t* newest);

}  // namespace kelvane
