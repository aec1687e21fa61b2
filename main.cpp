// Kelvane: entry point. Everything happens in run_main.
#include "runtime/runtime.h"

int main(int argc, char** argv) { return kelvane::run_main(argc, argv); }
