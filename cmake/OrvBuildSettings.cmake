# Vendor build settings: the scrambling constants and the pass phrase of the
# protected strings. orv.exe and orvpack are compiled with the same generated
# header, so a vendor who changes them builds both with the new values.

set(ORV_SCRAMBLE_MULTIPLIER 151 CACHE STRING "Multiplier of the project scrambling (0-255)")
set(ORV_SCRAMBLE_ADDEND_TEXT 23 CACHE STRING "Scrambling addend for texts (0-255)")
set(ORV_SCRAMBLE_ADDEND_MOVIE 61 CACHE STRING "Scrambling addend for movies and shape bitmaps (0-255)")
set(ORV_SCRAMBLE_ADDEND_FILE 97 CACHE STRING "Scrambling addend for embedded and runtime-module files (0-255)")
set(ORV_SCRAMBLE_ADDEND_SPLASH 139 CACHE STRING "Scrambling addend for the splash image (0-255)")
set(ORV_SCRAMBLE_ADDEND_ICON 211 CACHE STRING "Scrambling addend for the tray icon (0-255)")
set(ORV_PASS_PHRASE "orv-protected-v1!" CACHE STRING "Pass phrase of the protected strings (17 ASCII characters)")

foreach(setting ORV_SCRAMBLE_MULTIPLIER ORV_SCRAMBLE_ADDEND_TEXT ORV_SCRAMBLE_ADDEND_MOVIE
                ORV_SCRAMBLE_ADDEND_FILE ORV_SCRAMBLE_ADDEND_SPLASH ORV_SCRAMBLE_ADDEND_ICON)
  if(NOT ${setting} MATCHES "^[0-9]+$" OR ${setting} GREATER 255)
    message(FATAL_ERROR "${setting} must be a number from 0 to 255, not '${${setting}}'")
  endif()
endforeach()
set(_addends ${ORV_SCRAMBLE_ADDEND_TEXT} ${ORV_SCRAMBLE_ADDEND_MOVIE} ${ORV_SCRAMBLE_ADDEND_FILE}
             ${ORV_SCRAMBLE_ADDEND_SPLASH} ${ORV_SCRAMBLE_ADDEND_ICON})
set(_unique ${_addends})
list(REMOVE_DUPLICATES _unique)
list(LENGTH _unique _unique_count)
if(NOT _unique_count EQUAL 5)
  message(FATAL_ERROR "The five scrambling addends must differ from each other")
endif()
string(LENGTH "${ORV_PASS_PHRASE}" _phrase_length)
if(NOT _phrase_length EQUAL 17 OR NOT ORV_PASS_PHRASE MATCHES "^[ -~]+$"
   OR ORV_PASS_PHRASE MATCHES "[\"\\\\]")
  message(FATAL_ERROR "ORV_PASS_PHRASE must be 17 printable ASCII characters without quote or backslash")
endif()

set(ORV_GENERATED_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${ORV_GENERATED_INCLUDE_DIR}/orv/BuildSettings.h @ONLY)
