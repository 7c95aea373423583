// The release links the C++ runtime statically. Its default terminate handler prints the
// uncaught exception's demangled type, which pulls the whole demangler into the exe (about a
// sixth of it). The program shows no console, so that text would go nowhere: end at once.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx
