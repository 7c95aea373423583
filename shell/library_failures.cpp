// The release links the C++ runtime statically. The routines the library calls to throw its own
// failures (std::__throw_length_error and the like) sit in one object with every other such
// routine, whose exceptions carry their message in a string of the old ABI: linking it brings that
// whole second string type, some 50 KB. The program catches every failure alike, whatever its
// type, and shows no message, so the ones it can meet are thrown here as running out of memory.
// Code that needs another of them brings the library's object back, and the link then fails on
// two definitions: add that one here.
#include <new>

namespace std {

void __throw_bad_alloc() {
    throw bad_alloc();
}

void __throw_bad_array_new_length() {
    throw bad_alloc();
}

void __throw_length_error(const char*) {
    throw bad_alloc();
}

void __throw_logic_error(const char*) {
    throw bad_alloc();
}

void __throw_out_of_range_fmt(const char*, ...) {
    throw bad_alloc();
}

}  // namespace std
