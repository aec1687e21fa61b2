// Running one row of a method table of the generated engines.
#pragma once

#include <cstring>

#include "generated/setup/method_table.h"

namespace kelvane {

// Stops the run: the method of the theory prefix + method has no drivers in
// this build. The master prints the message; every node stops.
[[noreturn]] void gen_stop_unavailable(const char* prefix, const char* method);

// The first row of `rows` with exactly the name `method`, null for none.
template <class Row>
const Row* gen_find_row_by_name(const Row* rows, int32_t count, const char* method) {
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(rows[i].method, method) == 0) return &rows[i];
  return nullptr;
}

template <class Args>
void gen_run_table_row(const GenMethodRow<Args>* row, const Args& args, const char* prefix, const char* method) {
  if (row == nullptr) return;
  if (row->run == nullptr) gen_stop_unavailable(prefix, method);
  row->run(args);
}

}  // namespace kelvane
