# Helpers shared by every folder's CMakeLists.txt.

# Warnings for our own code (third-party headers come in as system includes).
function(qh_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(QH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The heavy third-party headers that most of our files include. One
# precompiled header serves every library, one every test program and one
# the other programs: GCC refuses a header built with other position
# independent code or without a macro the user defines (GoogleTest's), so
# these three differ. A header of its own for each of the sixty-odd targets
# cost about 100 MB of disk and a compile each.
set(QH_PCH_HEADERS <nlohmann/json.hpp> <glib.h> <string> <vector> <memory> <functional> <optional> <coroutine>)

function(qh_pch_host host type)
  if(TARGET ${host})
    return()
  endif()
  set(stub ${PROJECT_BINARY_DIR}/${host}.cc)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "int main() { return 0; }\n")
  endif()
  if(type STREQUAL "TEST")
    add_executable(${host} EXCLUDE_FROM_ALL ${stub})
    target_link_libraries(${host} PRIVATE GTest::gtest)
  elseif(type STREQUAL "EXECUTABLE")
    add_executable(${host} EXCLUDE_FROM_ALL ${stub})
  else()
    add_library(${host} STATIC EXCLUDE_FROM_ALL ${stub})
  endif()
  target_link_libraries(${host} PRIVATE PkgConfig::GLIB nlohmann_json::nlohmann_json)
  qh_warnings(${host})
  target_precompile_headers(${host} PRIVATE ${QH_PCH_HEADERS})
endfunction()

# qh_pch(target [TEST]): TEST for GoogleTest programs.
function(qh_pch target)
  target_link_libraries(${target} PUBLIC PkgConfig::GLIB nlohmann_json::nlohmann_json)
  get_target_property(type ${target} TYPE)
  if("TEST" IN_LIST ARGN)
    set(type TEST)
    set(host qh_pch_test)
  elseif(type STREQUAL "EXECUTABLE")
    set(host qh_pch_program)
  else()
    set(host qh_pch_library)
  endif()
  qh_pch_host(${host} ${type})
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# A header-only module still needs one translation unit to be a library.
function(qh_nonempty_sources var name)
  if(NOT ${var})
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers_only.cc)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${name} has only headers so far.\n")
    endif()
    set(${var} ${stub} PARENT_SCOPE)
  endif()
endfunction()

# qh_module(NAME DIR <dir> [DEPS targets...])
# A static library (position independent) of every .cc below DIR. Includes are
# written from the repository root: #include "engine/async/task.h".
function(qh_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cc ${M_DIR}/*.c)
  foreach(ex IN LISTS M_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  qh_nonempty_sources(srcs ${name})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  qh_warnings(${name})
  qh_pch(${name})
endfunction()

# qh_test(NAME [DIR dir] [SOURCES files] DEPS targets [LABELS l...] [WRAPPER cmd...]
#         [ENV VAR=value...] [OWN_MAIN])
# One GoogleTest program registered with CTest as one test. OWN_MAIN: the
# sources define main() (GTK initialisation, environment set-up).
function(qh_test name)
  cmake_parse_arguments(T "OWN_MAIN" "DIR" "SOURCES;DEPS;LABELS;WRAPPER;ENV" ${ARGN})
  set(srcs ${T_SOURCES})
  if(T_DIR)
    file(GLOB_RECURSE globbed CONFIGURE_DEPENDS ${T_DIR}/*.cc)
    list(APPEND srcs ${globbed})
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  qh_warnings(${name})
  qh_pch(${name} TEST)
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  set(env "QH_TEST_TMP=${PROJECT_BINARY_DIR}/test-tmp/${name}" ${T_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order, so
# that a new module joins the build without editing its parent.
macro(qh_add_subfolders)
  file(GLOB _qh_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _qh_children)
  foreach(_qh_child IN LISTS _qh_children)
    get_filename_component(_qh_dir ${_qh_child} DIRECTORY)
    add_subdirectory(${_qh_dir})
  endforeach()
endmacro()

# Linking rule: engine_* modules may link each other; platform_* modules and
# hubapp_core link only third-party targets and other platform modules, and
# reach engine headers through the include path. Final programs pick one copy
# of the engine: libengine.so (runner, hubapp) or engine_static (tests, bench).

# Links every archive in `archives` whole into the shared library `target`
# without passing their usage requirements on (so a consumer of the shared
# library never links a second copy of them). Their third-party dependencies
# are added as plain links.
function(qh_whole_archives target)
  set(files)
  foreach(a IN LISTS ARGN)
    list(APPEND files $<TARGET_FILE:${a}>)
    add_dependencies(${target} ${a})
    get_target_property(deps ${a} INTERFACE_LINK_LIBRARIES)
    if(deps)
      foreach(d IN LISTS deps)
        if(NOT d IN_LIST ARGN)
          target_link_libraries(${target} PRIVATE ${d})
        endif()
      endforeach()
    endif()
  endforeach()
  target_link_options(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive)
  # Link options carry no dependency: name the archives so that a changed
  # module relinks the library.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
endfunction()
