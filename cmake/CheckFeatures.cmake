# The features' checks of the configure step over a tree's app/ folder, without configuring it:
#
#   cmake -DAPP_DIR=<tree>/app -P cmake/CheckFeatures.cmake
#
# Reads the zanth_feature() lines of <tree>/app/CMakeLists.txt (one line each, as docs/feature.md
# has them) and stops with the same message as the configure step on a fault.
cmake_minimum_required(VERSION 3.25)
if(NOT APP_DIR)
  message(FATAL_ERROR "usage: cmake -DAPP_DIR=<tree>/app -P CheckFeatures.cmake")
endif()
get_filename_component(APP_DIR "${APP_DIR}" ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/Features.cmake)
file(STRINGS ${APP_DIR}/CMakeLists.txt declarations REGEX "^[ \t]*zanth_feature\\(")
foreach(declaration IN LISTS declarations)
  cmake_language(EVAL CODE "${declaration}")
endforeach()
zanth_check_features(APP_DIR ${APP_DIR})
