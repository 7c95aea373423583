# Texts from the CMake cache, made into the bodies of string literals for the generated headers.

# Sets <name>_CPP to <value> as a C++ string literal body and <name>_RC to it as a resource
# script's: C++ escapes a quote with a backslash, a resource script doubles it.
function(wrax_string_literals name value)
  string(REPLACE "\\" "\\\\" escaped "${value}")
  string(REPLACE "\n" "\\n" escaped "${escaped}")
  string(REPLACE "\r" "\\r" escaped "${escaped}")
  string(REPLACE "\"" "\\\"" cpp "${escaped}")
  string(REPLACE "\"" "\"\"" rc "${escaped}")
  set(${name}_CPP "${cpp}" PARENT_SCOPE)
  set(${name}_RC "${rc}" PARENT_SCOPE)
endfunction()

# The maker's details as literal bodies: WRAX_COPYRIGHT_CPP, WRAX_COPYRIGHT_RC and so on.
macro(wrax_maker_literals)
  foreach(detail WRAX_COPYRIGHT WRAX_WEB_ADDRESS WRAX_EMAIL)
    wrax_string_literals(${detail} "${${detail}}")
  endforeach()
endmacro()

# Sets <out> to <number> with zeros in front up to <width> digits.
function(wrax_zero_pad out number width)
  string(LENGTH "${number}" length)
  math(EXPR missing "${width} - ${length}")
  set(zeros "")
  if(missing GREATER 0)
    string(REPEAT 0 ${missing} zeros)
  endif()
  set(${out} "${zeros}${number}" PARENT_SCOPE)
endfunction()
