# Third-party libraries, from Debian's packages in both trees.

if(WIN32)
  # The static archive, not the import library of zlib1.dll: the programs
  # must run on a Windows that has no mingw DLLs.
  find_library(ZLIB_LIBRARY NAMES libz.a REQUIRED)
endif()
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

# Header-only libraries. In the mingw tree /usr/include itself must never be on
# the include path (glibc's headers would shadow mingw's), so a folder of links
# in the build tree exposes only these two.
set(ORV_THIRD_PARTY_INCLUDE_DIR ${CMAKE_BINARY_DIR}/third-party-include)
file(MAKE_DIRECTORY ${ORV_THIRD_PARTY_INCLUDE_DIR})
foreach(header_dir stb nlohmann)
  if(EXISTS /usr/include/${header_dir} AND NOT EXISTS ${ORV_THIRD_PARTY_INCLUDE_DIR}/${header_dir})
    file(CREATE_LINK /usr/include/${header_dir} ${ORV_THIRD_PARTY_INCLUDE_DIR}/${header_dir} SYMBOLIC)
  endif()
endforeach()
add_library(orv_third_party_headers INTERFACE)
target_include_directories(orv_third_party_headers SYSTEM INTERFACE ${ORV_THIRD_PARTY_INCLUDE_DIR})

if(WIN32)
  # The Windows build takes SHA-384 from BCrypt; there is no OpenSSL for mingw.
  set(ORV_CRYPTO_LIBS bcrypt)
else()
  find_package(OpenSSL REQUIRED)
  find_package(LibLZMA REQUIRED)
  set(ORV_CRYPTO_LIBS OpenSSL::Crypto)
endif()
