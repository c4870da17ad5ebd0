# herofield_library(NAME DEPS...): one static library per source folder, built from every .cpp in
# it, with src/ as the include root so headers are included as "engine/world.h".
function(herofield_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# herofield_tests(FOLDER LIBS...): one GoogleTest binary per test folder, every .cpp in it, linked
# with LIBS alone: the library of its folder and, where it needs them, test helpers of that layer
# or below, so a test that reaches a higher layer fails to link.
function(herofield_tests folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARGN} test_support GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    HEROFIELD_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    HEROFIELD_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
    HEROFIELD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
