# Helpers shared by every folder's CMakeLists.txt.

# Sets <out> to TRUE when <folder> takes part in this build (see CH_ONLY).
function(ch_folder_selected folder out)
  if(NOT CH_ONLY OR "${folder}" MATCHES "${CH_ONLY}")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# add_subdirectory for each listed folder (relative to the current one) that exists and is selected.
function(ch_add_folders prefix)
  foreach(dir IN LISTS ARGN)
    ch_folder_selected("${prefix}${dir}" selected)
    if(selected AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Compiler warnings for our own targets.
function(ch_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # Under GCC's sanitizers -Wmaybe-uninitialized reports moves of engaged values as uninitialised
  # (std::optional<QString> arguments of the mention records), a false positive GCC documents for
  # its instrumentation; builds without sanitizers keep the warning.
  if(CH_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(CH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ch_add_library(<target> SOURCES <files…> [DEPS <targets…>])
# One static library per source folder; includes are rooted at src/ ("core/state/Notifier.h").
function(ch_add_library target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  # Each function and datum in a section of its own, so that the client's link drops what nothing
  # references and lays out what start-up touches side by side (cmake/ClientLink.cmake).
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  ch_warnings(${target})
endfunction()

# ch_add_qml_module(<target> URI <uri> [QML_FILES …] [SINGLETONS …] [RESOURCES …])
# Makes <target> the backing library of a static QML module and records its plugin so that the
# executable and the QML tests import every module of the client.
function(ch_add_qml_module target)
  cmake_parse_arguments(A "" "URI" "QML_FILES;SINGLETONS;RESOURCES" ${ARGN})
  if(A_SINGLETONS)
    set_source_files_properties(${A_SINGLETONS} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  endif()
  string(REPLACE "." "/" uri_path "${A_URI}")
  qt_add_qml_module(${target}
    URI ${A_URI}
    VERSION 1.0
    OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/qml/${uri_path}"
    QML_FILES ${A_SINGLETONS} ${A_QML_FILES}
    RESOURCES ${A_RESOURCES})
  string(REPLACE "." "_" plugin_class "${A_URI}")
  set_property(GLOBAL APPEND PROPERTY CH_QML_PLUGIN_CLASSES "${plugin_class}Plugin")
  set_property(GLOBAL APPEND PROPERTY CH_QML_PLUGIN_TARGETS "${target}plugin")
endfunction()

# Writes a header that imports every static QML module recorded so far and links their plugins.
function(ch_import_qml_modules target)
  get_property(classes GLOBAL PROPERTY CH_QML_PLUGIN_CLASSES)
  get_property(targets GLOBAL PROPERTY CH_QML_PLUGIN_TARGETS)
  set(lines "#pragma once\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(c IN LISTS classes)
    string(APPEND lines "Q_IMPORT_QML_PLUGIN(${c})\n")
  endforeach()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_gen/QmlModules.h")
  file(CONFIGURE OUTPUT "${out}" CONTENT "${lines}")
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}_gen")
  target_link_libraries(${target} PRIVATE ${targets})
endfunction()

# ch_add_test(<name> SOURCES <files…> [DEPS <targets…>] [QML])
# A Qt Test executable run by CTest, offscreen.
function(ch_add_test name)
  cmake_parse_arguments(A "QML" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${A_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  ch_warnings(${name})
  if(A_QML)
    ch_import_qml_modules(${name})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Material;CORVIDHALL_TEST=1"
    TIMEOUT 120)
endfunction()
