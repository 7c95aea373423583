// The release links the C++ runtime statically, and two of its parts would add much to the exe
// for text nobody sees: the routines that throw the library's failures and the terminate handler.
// Both are replaced here, and scripts/build-release.sh refuses an exe whose linker map still
// pulls in their objects (functexcept.o, vterminate.o, or the demangler's cp-demangle.o).
//
// The routines the library calls to throw its own failures (std::__throw_length_error and the
// like) sit in one object, functexcept.o, whose exceptions carry their message in a string of
// the old ABI: linking it brings that whole second string type, some 80 KB. Each of the fifteen
// routines it defines in MinGW-w64's libstdc++ 12 is replaced (bits/functexcept.h declares them
// with the ios, system_error, future and function ones, which live elsewhere), so that no code
// can bring it back by calling one more of them. The program catches every failure alike with
// catch (...) and shows no message, so each is thrown as running out of memory: the real types
// (bad_cast and the like) would bring their own objects, some 1.5 KB, for nothing. The native
// build keeps the library's routines, so its tests see the real types.
//
// The default terminate handler prints the uncaught exception's demangled type, which pulls the
// whole demangler into the exe, some 75 KB. The program shows no console, so that text
// would go nowhere: end at once.
#include <cstdlib>
#include <exception>
#include <new>

namespace std {

[[noreturn]] void __throw_bad_alloc() {
    throw bad_alloc();
}

[[noreturn]] void __throw_bad_array_new_length() {
    throw bad_alloc();
}

[[noreturn]] void __throw_bad_cast() {
    throw bad_alloc();
}

[[noreturn]] void __throw_bad_typeid() {
    throw bad_alloc();
}

[[noreturn]] void __throw_bad_exception() {
    throw bad_alloc();
}

[[noreturn]] void __throw_logic_error(const char*) {
    throw bad_alloc();
}

[[noreturn]] void __throw_domain_error(const char*) {
    throw bad_alloc();
}

[[noreturn]] void __throw_invalid_argument(const char*) {
    throw bad_alloc();
}

[[noreturn]] void __throw_length_error(const char*) {
    throw bad_alloc();
}

[[noreturn]] void __throw_out_of_range(const char*) {
    throw bad_alloc();
}

[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) {
    throw bad_alloc();
}

[[noreturn]] void __throw_runtime_error(const char*) {
    throw bad_alloc();
}

[[noreturn]] void __throw_range_error(const char*) {
    throw bad_alloc();
}

[[noreturn]] void __throw_overflow_error(const char*) {
    throw bad_alloc();
}

[[noreturn]] void __throw_underflow_error(const char*) {
    throw bad_alloc();
}

}  // namespace std

namespace __gnu_cxx {

// Not marked [[noreturn]]: <exception> declares it without, and std::abort never returns.
void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
