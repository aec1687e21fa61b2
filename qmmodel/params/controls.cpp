// Loading of the QM model at job set-up: the "$qmdata" group of the parameter
// file into record "qmdata", and the controls of group "scf" into "qmctrl".
#include <cstdio>
#include <cstring>

#include "molecule/library_lookup.h"
#include "qmmodel/params/qm_params.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

// Clears the whole struct before setting the defaults, because qm_read_parameter_file writes it
// out as raw bytes; any field not set here is zero.
void qm_default_controls(QmCtrl* c) {
  std::memset(c, 0, sizeof *c);
  c->convergence[0] = 1e-8;
  c->convergence[1] = 1e-6;
  c->distance[0] = 25.0;
  c->distance[1] = 1.0;
  c->penalty[0] = c->penalty[1] = 1.0;
  c->restrict = -1;
  c->direct = 1;
  c->iterations[0] = 25;
  c->iterations[1] = 24;
  c->print = 1;
}

// Defaults come first, so a keyword missing from the group keeps its default. The caller treats a
// nonzero result as fatal.
int32_t qm_read_controls(std::FILE* input, QmCtrl* c) {
  qm_default_controls(c);
  return inp_read_group(input, "scf",
                        {{"restrict", 1, 1, &c->restrict},
                         {"distance", 2, 2, c->distance},
                         {"penalty", 2, 2, c->penalty},
                         {"direct", 1, 1, &c->direct},
                         {"iterations", 1, 2, c->iterations},
                         {"convergence", 2, 2, c->convergence},
                         {"print", 1, 1, &c->print}});
}

void qm_read_parameter_file(const char* path, const char* data_record, const char* control_record) {
  std::printf("\n qm file: '%s'\n", path);
  std::fflush(stdout);
  // An empty path means the parameters are in standard input, which is left open below because the
  // controls are read from it afterwards.
  std::FILE* f = path[0] ? fname_open_whole("QM parameter file", path) : stdin;
  if (!f) {
    std::printf("\n QM parameters: cannot open the parameter file '%s'\n", path);
    bas_print_library_search_rules();
    run_fatal_stop();
  }
  QmData* block = qm_parse_parameter_group(f, "qmdata", 0);
  if (f != stdin) std::fclose(f);
  qm_store_parameters(block, data_record);
  mem_release(block);
  // A null control record loads the parameters only.
  if (!control_record) return;
  QmCtrl c;
  // The controls come from standard input even when the parameters came from a separate file.
  if (qm_read_controls(stdin, &c) != 0) run_fatal_stop();
  rec_write(control_record, 0, &c, sizeof c);
}

}  // namespace kelvane
