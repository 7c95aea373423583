# The root reaches tests/ only for unit tests or benchmarks. Until it does for fuzzers too, the
# fuzz preset loads this file to define them once the root is done; a no-op after that change.
# Deferred code may not add subdirectories, hence include(); a macro, because enable_testing()
# only counts at directory scope.
set(WRAX_FUZZ_HOOK_DIR ${CMAKE_CURRENT_LIST_DIR})
macro(wrax_add_fuzzers)
  if(WRAX_BUILD_FUZZERS AND NOT TARGET fuzz_settings)
    enable_testing()
    include(${WRAX_FUZZ_HOOK_DIR}/CMakeLists.txt)
  endif()
endmacro()
cmake_language(DEFER CALL wrax_add_fuzzers)
