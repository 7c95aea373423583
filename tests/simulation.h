// The program's first promise, that no recording replaces another, tried on random sequences of
// what players, games and the system do: demos come and go, folders are made, moved and put in
// place of others, game folders are replaced or shared, watches fire late or fail, the clock
// jumps. The recorder runs on real folders through the POSIX stand-in, with change notifications
// that follow the folder they were armed on, as the system's do.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace wrax::testing {

// The choices a run makes: each call gives a number below `bound`.
using Choose = std::function<unsigned(unsigned bound)>;

// Runs at most `steps` events; the first broken promise, with the events that led to it, or
// empty when every pass kept them all.
std::string Simulate(const Choose& choose, size_t steps);

// The choices read from bytes, as a fuzzer gives them; once they run out, every choice is 0.
class ByteChoices {
  public:
    ByteChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    unsigned operator()(unsigned bound);
    bool Spent() const { return at_ >= size_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace wrax::testing
