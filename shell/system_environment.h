// The system's clock and files, and the folder this program runs from.
#pragma once

#include "environment.h"

namespace wrax {

class SystemEnvironment final : public CoreEnvironment {
  public:
    std::optional<std::string> ProgramFolder() override;
};

}  // namespace wrax
