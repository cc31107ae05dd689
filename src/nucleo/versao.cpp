#include "src/nucleo/versao.hpp"
