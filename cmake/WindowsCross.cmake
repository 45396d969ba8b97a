# The Windows build: the cross project in windows/ (FolderPurge.exe, the Win32
# host `mobile` on a stand-in engine, the crypto plug-in's version text and the
# test drivers), built with mingw-w64 into ${CMAKE_BINARY_DIR}/windows-cross and
# tested under wine from this build's ctest.

option(LUMO_WINDOWS_CROSS "Cross-build the Windows programs and test them under wine" ON)
set(LUMO_WINDOWS_CROSS_JOBS 2 CACHE STRING "Parallel jobs of the Windows cross build")

set(LUMO_WINDOWS_CROSS_DIR ${CMAKE_BINARY_DIR}/windows-cross)
set(LUMO_WINDOWS_BIN_DIR ${LUMO_WINDOWS_CROSS_DIR}/bin)
set(LUMO_WINDOWS_LOG_DIR ${LUMO_WINDOWS_CROSS_DIR}/test-logs)

# A test that reports itself skipped, with the reason.
function(lumo_windows_skipped_test name reason)
  add_test(NAME ${name} COMMAND sh -c "echo 'skipped: ${reason}'; exit 77")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS "windows;wine")
endfunction()

set(lumo_windows_missing "")
if(LUMO_WINDOWS_CROSS)
  find_program(LUMO_MINGW_CXX x86_64-w64-mingw32-g++-posix)
  find_program(LUMO_MINGW_CC x86_64-w64-mingw32-gcc-posix)
  find_program(LUMO_MINGW_WINDRES x86_64-w64-mingw32-windres)
  foreach(tool LUMO_MINGW_CXX LUMO_MINGW_CC LUMO_MINGW_WINDRES)
    if(NOT ${tool})
      list(APPEND lumo_windows_missing ${tool})
    endif()
  endforeach()
endif()

if(NOT LUMO_WINDOWS_CROSS)
  message(STATUS "Windows cross build: off (LUMO_WINDOWS_CROSS)")
  if(LUMO_BUILD_TESTS)
    lumo_windows_skipped_test(windows.cross "the Windows cross build is switched off (LUMO_WINDOWS_CROSS=OFF)")
  endif()
  return()
endif()

if(lumo_windows_missing)
  message(STATUS "Windows cross build: skipped, mingw-w64 (posix threads) not found: "
                 "x86_64-w64-mingw32-g++-posix, -gcc-posix and -windres are needed "
                 "(Debian: g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)")
  if(LUMO_BUILD_TESTS)
    lumo_windows_skipped_test(windows.cross "mingw-w64 with posix threads is not installed, so nothing was cross-built")
  endif()
  return()
endif()

include(ExternalProject)
set(lumo_windows_cmake_args
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
  -DCMAKE_BUILD_TYPE=Release)
if(CCACHE_PROGRAM)
  list(APPEND lumo_windows_cmake_args
    -DCMAKE_C_COMPILER_LAUNCHER=${LUMO_COMPILER_LAUNCHER} -DCMAKE_CXX_COMPILER_LAUNCHER=${LUMO_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(windows_cross
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/windows
  BINARY_DIR ${LUMO_WINDOWS_CROSS_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/windows-cross-ep
  CMAKE_ARGS ${lumo_windows_cmake_args}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${LUMO_WINDOWS_CROSS_JOBS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS TRUE
  LOG_CONFIGURE TRUE
  LOG_BUILD TRUE
  LOG_OUTPUT_ON_FAILURE TRUE)
message(STATUS "Windows cross build: ${LUMO_MINGW_CXX} -> ${LUMO_WINDOWS_CROSS_DIR}")

if(NOT LUMO_BUILD_TESTS)
  return()
endif()

find_program(LUMO_WINE wine)
find_program(LUMO_WINESERVER wineserver PATHS /usr/lib/wine)
find_program(LUMO_XVFB Xvfb)

set(lumo_wine_suites folder_purge platform_version host)
set(lumo_wine_script_folder_purge wine-test-folder-purge.sh)
set(lumo_wine_script_platform_version wine-test-platform-version.sh)
set(lumo_wine_script_host wine-test-host.sh)

foreach(suite IN LISTS lumo_wine_suites)
  set(test_name windows.wine.${suite})
  if(NOT LUMO_WINE OR NOT LUMO_WINESERVER)
    if(suite STREQUAL "folder_purge")
      message(STATUS "Windows tests under wine: skipped, wine and wineserver not found (Debian: wine wine64)")
    endif()
    lumo_windows_skipped_test(${test_name} "wine is not installed, so the Windows programs were built but not run")
    continue()
  endif()
  if(suite STREQUAL "host" AND NOT LUMO_XVFB)
    message(STATUS "Windows host test under wine: skipped, Xvfb not found (Debian: xvfb)")
    lumo_windows_skipped_test(${test_name} "Xvfb is not installed; the host window needs an X server")
    continue()
  endif()
  add_test(NAME ${test_name}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/${lumo_wine_script_${suite}} ${LUMO_WINDOWS_BIN_DIR}
            ${LUMO_WINDOWS_LOG_DIR}/${suite})
  set_tests_properties(${test_name} PROPERTIES
    TIMEOUT 240
    LABELS "windows;wine"
    ENVIRONMENT "WINE=${LUMO_WINE};WINESERVER=${LUMO_WINESERVER}")
endforeach()
