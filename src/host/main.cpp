#include "src/host/execucao.hpp"

int main(int argc, char** argv) {
  return dorvane::host::run(argc, argv);
}
