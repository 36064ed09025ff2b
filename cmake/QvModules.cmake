# QV_MODULES (optional, a ;-list of folder names) limits which platform modules are built:
# handy while one module is being worked on and another is half-written.
set(QV_MODULES "" CACHE STRING "Only these platform modules (empty: all)")

# qv_add_module_dirs(DIR): add every direct sub-folder of DIR that has a CMakeLists.txt.
function(qv_add_module_dirs dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(leaf ${child} NAME)
    if(QV_MODULES AND NOT leaf IN_LIST QV_MODULES)
      continue()
    endif()
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# qv_add_module_dirs_flat(DIR): add DIR itself when it has a CMakeLists.txt.
function(qv_add_module_dirs_flat dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${dir})
  endif()
endfunction()

# qv_library(NAME SOURCES... [DEPS libs...]): a static library of ours with src/ as include root.
function(qv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE qv_warnings)
endfunction()

# qv_test(NAME SOURCES... [DEPS libs...]): a GoogleTest binary registered with CTest.
# Tests run from the build folder with QV_SOURCE_DIR pointing at the checkout.
function(qv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock qv_warnings)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QV_BUILD_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  # Plain indices in test names: a case struct prints as raw bytes, pointers included, so its
  # pretty value would name the test differently on every build.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} NO_PRETTY_VALUES
    PROPERTIES LABELS "${A_LABELS};unit" DISCOVERY_TIMEOUT 60)
endfunction()

# qv_bench(NAME SOURCES... [DEPS libs...]): a Google Benchmark binary in build/bench/.
function(qv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main qv_warnings)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QV_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()
