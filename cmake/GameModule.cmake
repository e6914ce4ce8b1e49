# The include root of the calling folder: a folder holding only a link to it, so that
# "engine/core/x.h" is found and nothing beside it.
function(game_include_root out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${rel})
  set(include_root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${include_root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${include_root}/${rel})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${rel} SYMBOLIC)
  endif()
  set(${out} ${include_root} PARENT_SCOPE)
endfunction()

# game_headers(target): a library made by hand in a folder that holds several (app/desktop)
# shows its folder's headers the way a module does, and no others.
function(game_headers target)
  game_include_root(include_root)
  target_include_directories(${target} PUBLIC ${include_root})
endfunction()

# game_module([DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...] [RELEASE_TESTS pattern ...])
#
# Turns the calling folder into one library target named after its path
# (engine/core -> engine_core). Its headers are included as "engine/core/x.h".
# Each target's include root holds only a link to its own folder, so a header
# of a module that was not declared as a dependency cannot be found.
# Sources ending in _test.cpp build one GoogleTest executable per module.
# RELEASE_TESTS names, as GoogleTest filter patterns ("Suite.*", "Params/Suite.Case/*"), the
# cases whose result hangs on floating point or timing (golden hashes, replays, play-throughs):
# they get the ctest label "release" and run again in the optimised build.
function(game_module)
  cmake_parse_arguments(M "SERIAL_TESTS" "" "DEPS;PRIVATE_DEPS;TEST_DEPS;RELEASE_TESTS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${rel})

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")

  game_include_root(include_root)

  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_root})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()

  if(GAME_BUILD_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} GTest::gmock GTest::gtest_main)
    set(environment "GAME_ASSET_ROOT=${PROJECT_SOURCE_DIR}/assets")
    if(M_RELEASE_TESTS)
      list(JOIN M_RELEASE_TESTS ":" release_filter)
      gtest_discover_tests(${name}_tests
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "${release_filter}"
        PROPERTIES ENVIRONMENT "${environment}" LABELS release)
      gtest_discover_tests(${name}_tests
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "-${release_filter}"
        PROPERTIES ENVIRONMENT "${environment}")
      add_dependencies(release_checks ${name}_tests)
    else()
      # SERIAL_TESTS: the module's tests share files on disk, so they run one at a time
      set(lock "")
      if(M_SERIAL_TESTS)
        set(lock RESOURCE_LOCK ${name})
      endif()
      gtest_discover_tests(${name}_tests
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "${environment}" ${lock})
    endif()
  endif()
  set(GAME_MODULE_NAME ${name} PARENT_SCOPE)
endfunction()
