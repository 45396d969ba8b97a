# Keeps a clean build fast as the code grows: precompiled headers for the heavy, stable headers
# and unity batches for the big targets (docs/build.md).
#
#   lumo_fast_build(<target> [PCH <header>... | PCH_FROM <target>] [UNITY [FILES_PER_BATCH <n>]])
#
# PCH precompiles the headers for the target; PCH_FROM reuses another target's precompiled
# header, which is only valid when both compile with the same flags and definitions (the same
# libraries linked). UNITY compiles the target's .cpp files LUMO_UNITY_BATCH_SIZE at a time,
# or FILES_PER_BATCH at a time.
#
# The batches are our own rather than CMake's UNITY_BUILD: CMake writes absolute paths into its
# batch files, so a second clone of the tree never hits the first one's compiler cache. Ours
# include each file by its path below the source tree. A file whose names clash with another's
# (same name in an anonymous namespace, a file-local logging category) gets its own translation
# unit with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# and so does a file with compile definitions or options of its own.

option(LUMO_UNITY_BUILD "Compile the big targets in unity batches" ON)
# The tree the batches name their files from: the repository, also for the Windows project.
if(NOT DEFINED LUMO_SOURCE_ROOT)
  set(LUMO_SOURCE_ROOT ${CMAKE_SOURCE_DIR})
endif()
set(LUMO_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")
# The application's layers and their test programs batch sixteen files: most of a batch's time
# is instantiating the same Qt, QCoro, Boost.JSON and standard templates and compiling their
# inline code, once per translation unit, so two batches of eight take 15-25 % longer than one
# of sixteen at -O2, and about 40 % longer in the tests at -O0 (docs/build.md, "Figures"). The
# other targets are small or share local helper names across their files (the screens' shots,
# the gallery), and keep eight. 0 puts a whole target in one batch.
set(LUMO_UNITY_LAYER_BATCH_SIZE 16 CACHE STRING "Source files per unity batch in the application's layers and their tests")
# With unity batches a precompiled header saves less than it costs: loading a 200-300 MB .gch
# takes a second of system time per translation unit, and the compiler cache hashes all of it
# on every hit. Without batches (one file per translation unit) it pays.
if(LUMO_UNITY_BUILD)
  set(lumo_pch_default OFF)
else()
  set(lumo_pch_default ON)
endif()
option(LUMO_PCH "Precompile the heavy, stable headers" ${lumo_pch_default})

# Header sets, from the most used external headers. Only headers that change with a library
# upgrade belong here, never our own: a change to one rebuilds everything that uses the set.
set(LUMO_PCH_STD
  <algorithm> <array> <chrono> <cstdint> <functional> <memory> <optional> <stdexcept> <string>
  <string_view> <utility> <vector>)
# Qt Core and Gui, QCoro's task, Boost.JSON.
set(LUMO_PCH_BASE ${LUMO_PCH_STD}
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLoggingCategory> <QMap>
  <QObject> <QPointer> <QProperty> <QRegularExpression> <QString> <QStringList> <QTimer> <QUrl>
  <QVariant> <QImage> <QCoroTask> <boost/json.hpp>)
# The layers above: Widgets and Network as well.
set(LUMO_PCH_APP ${LUMO_PCH_BASE}
  <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest> <QPainter> <QWidget>)
# Test programs of the application library.
set(LUMO_PCH_APP_TESTS ${LUMO_PCH_APP}
  <QCoreApplication> <QSignalSpy> <QTemporaryDir> <gmock/gmock.h> <gtest/gtest.h>)
# The test back end: Qt Core and Network, Boost.JSON.
set(LUMO_PCH_STAND ${LUMO_PCH_STD}
  <QByteArray> <QDateTime> <QFile> <QHash> <QList> <QLoggingCategory> <QObject> <QString>
  <QStringList> <QTcpSocket> <QUrl> <boost/json.hpp>)

# Programs that never ship (the test back end, the gallery, the screens, the benchmarks) keep
# their optimisation but carry line tables only, which is enough for a crash's backtrace.
# Since the program itself carries line tables only unless LUMO_FULL_DEBUG is on (the
# top-level CMakeLists.txt), this only matters with that option. Called at the top of their
# directory; -DLUMO_TOOLS_DEBUG=ON gives them full debug information for a debugger.
option(LUMO_TOOLS_DEBUG "Compile the test back end, gallery, screens and benchmarks with full debug information" OFF)
macro(lumo_line_tables_only)
  if(LUMO_TOOLS_DEBUG)
    string(REGEX REPLACE "(^| )-g1( |$)" "\\1-g\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  else()
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  endif()
endmacro()

function(lumo_fast_build target)
  cmake_parse_arguments(F "UNITY" "PCH_FROM;FILES_PER_BATCH" "PCH" ${ARGN})
  if(LUMO_PCH)
    if(F_PCH)
      target_precompile_headers(${target} PRIVATE ${F_PCH})
    elseif(F_PCH_FROM)
      target_precompile_headers(${target} REUSE_FROM ${F_PCH_FROM})
    endif()
  endif()
  if(F_UNITY AND LUMO_UNITY_BUILD)
    # Batched once the directory is read, so that properties set on sources after this call count.
    if(NOT DEFINED F_FILES_PER_BATCH)
      set(F_FILES_PER_BATCH ${LUMO_UNITY_BATCH_SIZE})
    endif()
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _lumo_unity_batches [[${target}]] [[${F_FILES_PER_BATCH}]])")
  endif()
endfunction()

function(_lumo_unity_batches target batch_size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_source_dir ${target} SOURCE_DIR)
  set(batched)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_source_dir} NORMALIZE OUTPUT_VARIABLE path)
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(generated ${source} GENERATED)
    get_source_file_property(header_only ${source} HEADER_FILE_ONLY)
    get_source_file_property(own_definitions ${source} COMPILE_DEFINITIONS)
    get_source_file_property(own_options ${source} COMPILE_OPTIONS)
    cmake_path(IS_PREFIX LUMO_SOURCE_ROOT "${path}" NORMALIZE in_tree)
    if(skip OR generated OR header_only OR own_definitions OR own_options OR NOT in_tree)
      continue()
    endif()
    list(APPEND batched ${path})
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set(LUMO_UNITY_BATCH_SIZE ${batch_size})
  lumo_unity_batches(batch_files ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity ${batched})

  set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batch_files})
  # A type from an anonymous namespace inside another type warns once its file is no longer the
  # main file; in a batch it is still local to one translation unit.
  set_source_files_properties(${batch_files} TARGET_DIRECTORY ${target} PROPERTIES
    COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # The batches name each file by its path below the source tree. A layer of app/ finds only its
  # own folders that way, through links in a root of its own: the whole tree on its include path
  # would let its code include "host/...", "screens/..." or a layer above it unrefused.
  get_target_property(own_dirs ${target} LUMO_OWN_SOURCE_DIRS)
  if(own_dirs)
    set(root ${CMAKE_BINARY_DIR}/include-roots/unity_${target})
    # Made anew on every configure: no link is left from another layout or another clone (the
    # removal takes links, never what they point at).
    file(REMOVE_RECURSE ${root})
    foreach(dir ${own_dirs})
      cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${target_source_dir} NORMALIZE OUTPUT_VARIABLE folder)
      cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${LUMO_SOURCE_ROOT} OUTPUT_VARIABLE relative)
      set(link ${root}/${relative})
      cmake_path(GET link PARENT_PATH parent)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${folder} ${link} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PRIVATE ${LUMO_SOURCE_ROOT})
  endif()
endfunction()

# Writes the batch files for <sources> (absolute paths inside the tree) into <dir> and returns
# their paths in <out_var>. A batch names its files by their paths below the source tree, so the
# compiler needs ${LUMO_SOURCE_ROOT} on its include path.
function(lumo_unity_batches out_var dir)
  set(sources ${ARGN})
  list(SORT sources)
  list(LENGTH sources count)
  set(batch_size ${LUMO_UNITY_BATCH_SIZE})
  if(batch_size LESS 1)
    set(batch_size ${count})
  endif()
  set(index 0)
  set(in_batch 0)
  set(content "")
  set(batch_files)
  foreach(path IN LISTS sources)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${LUMO_SOURCE_ROOT} OUTPUT_VARIABLE relative)
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL batch_size)
      _lumo_write_batch(${dir}/unity_${index}.cpp "${content}")
      list(APPEND batch_files ${dir}/unity_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(in_batch 0)
      set(content "")
    endif()
  endforeach()
  if(in_batch GREATER 0)
    _lumo_write_batch(${dir}/unity_${index}.cpp "${content}")
    list(APPEND batch_files ${dir}/unity_${index}.cpp)
  endif()
  # Batches left from a larger target or batch size would otherwise linger unused.
  file(GLOB stale ${dir}/unity_*.cpp)
  if(batch_files)
    list(REMOVE_ITEM stale ${batch_files})
  endif()
  if(stale)
    file(REMOVE ${stale})
  endif()
  set(${out_var} ${batch_files} PARENT_SCOPE)
endfunction()

function(_lumo_write_batch file content)
  # Rewritten only when it changes, so that a new cmake run rebuilds nothing.
  file(CONFIGURE OUTPUT ${file} CONTENT "// Unity batch written by cmake/FastBuild.cmake.\n${content}" @ONLY)
endfunction()
