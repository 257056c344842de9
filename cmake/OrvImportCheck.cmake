# orv_check_system_imports(NAME file-or-generator-expression)
# A ctest that fails when a built Windows program or library imports any DLL
# other than the system's own (a mingw runtime DLL, say), so that it runs on
# a bare Windows. scripts/check-imports.sh does the check; it takes the file
# and the objdump to read it with.
find_program(ORV_OBJDUMP NAMES i686-w64-mingw32-objdump objdump)

function(orv_check_system_imports name file)
  if(NOT WIN32 OR NOT ORV_BUILD_TESTS OR ORV_FUZZ)
    return()
  endif()
  add_test(NAME imports.${name}
           COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-imports.sh ${ORV_OBJDUMP} ${file})
endfunction()
