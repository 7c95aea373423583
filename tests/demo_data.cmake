# Writes OUT, a header holding each demo below DIR as a string_view, named by FILES' NAMES: the
# reader's tests and benchmark take real demos from it, also under Wine, where the build
# machine's paths are no paths.
#   cmake -DDIR=... -DOUT=... -DFILES="a.dm2;b.dm_71" -DNAMES="kA;kB" -P demo_data.cmake
set(text "// Made by tests/demo_data.cmake from ${DIR}: do not edit.\n#pragma once\n\n")
string(APPEND text "#include <string_view>\n\nnamespace wrax::testing::demos {\n")
foreach(file name IN ZIP_LISTS FILES NAMES)
  file(READ ${DIR}/${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR bytes "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  # 32 bytes a line.
  string(REGEX REPLACE "((\\\\x..){32})" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND text "\n// ${file}\ninline constexpr std::string_view ${name}{\n    \"${escaped}\", ${bytes}};\n")
endforeach()
string(APPEND text "\n}  // namespace wrax::testing::demos\n")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
