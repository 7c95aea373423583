# The maker's details reach the generated headers byte for byte, whatever characters they hold.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=<compiler> [-DRC=<windres>] -P this file
cmake_minimum_required(VERSION 3.25)

include(${SOURCE_DIR}/cmake/literals.cmake)

set(WRAX_COPYRIGHT [[Copyright "2026" The \Wrax\ authors, 100%]])
set(WRAX_WEB_ADDRESS [[https://example.org/w?q="a b"&p=50%25\]])
set(WRAX_EMAIL [["\\"@example.org]])
set(WRAX_VERSION_TEXT "Wrax v2.02")
wrax_maker_literals()

file(REMOVE_RECURSE ${WORK_DIR})
configure_file(${SOURCE_DIR}/core/maker.h.in ${WORK_DIR}/maker.h @ONLY)
configure_file(${SOURCE_DIR}/resources/maker_rc.h.in ${WORK_DIR}/maker_rc.h @ONLY)

# The expected bytes as numbers, so the check does not depend on any escaping.
function(byte_list out value)
  string(HEX "${value}" hex)
  string(REGEX REPLACE "(..)" "'\\\\x\\1', " bytes "${hex}")
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

set(check "#include <string_view>\n#include \"maker.h\"\n")
foreach(detail Copyright:WRAX_COPYRIGHT WebAddress:WRAX_WEB_ADDRESS Email:WRAX_EMAIL)
  string(REPLACE ":" ";" detail "${detail}")
  list(GET detail 0 name)
  list(GET detail 1 variable)
  byte_list(bytes "${${variable}}")
  string(APPEND check
    "constexpr char k${name}[] = {${bytes}};\n"
    "static_assert(std::string_view(wrax::kMaker${name}) == "
    "std::string_view(k${name}, sizeof k${name}));\n")
endforeach()
file(WRITE ${WORK_DIR}/check.cpp "${check}")
execute_process(COMMAND ${CXX} -std=c++17 -fsyntax-only -I${WORK_DIR} ${WORK_DIR}/check.cpp
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "maker.h does not hold the exact bytes:\n${output}")
endif()

if(RC)
  # The compiled version record holds the copyright as UTF-16 with its terminating NUL.
  file(WRITE ${WORK_DIR}/check.rc [[
#include "maker_rc.h"
1 VERSIONINFO
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "LegalCopyright", WRAX_COPYRIGHT_RC
    END
  END
END
]])
  execute_process(COMMAND ${RC} -I${WORK_DIR} -i ${WORK_DIR}/check.rc -O res -o ${WORK_DIR}/check.res
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the resource compiler failed:\n${output}")
  endif()
  file(READ ${WORK_DIR}/check.res res HEX)
  string(HEX "${WRAX_COPYRIGHT}" hex)
  string(REGEX REPLACE "(..)" "\\100" utf16 "${hex}")
  string(FIND "${res}" "0000${utf16}0000" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the version record does not hold the exact copyright:\n${res}")
  endif()
endif()
