// What the three method tables of the generated engines share.
#include <cstdio>

#include "generated/setup/method_table_run.h"
#include "runtime/runtime.h"

namespace kelvane {

void gen_stop_unavailable(const char* prefix, const char* method) {
  run_fatal_stop_printf("\n theory %s%s: the generated method \"%s\" is not available in this build\n", prefix,
                        method, method);
}

}  // namespace kelvane
