# Included by tests/CMakeLists.txt before its first test. Every C++ source built under
# tests/ from here on has GoogleTestOnly.h included ahead of it: Qt Test's checks, which
# cannot fail a GoogleTest test, do not compile there.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-include${CMAKE_CURRENT_LIST_DIR}/GoogleTestOnly.h>")

# The guard's own tests: one probe, built with the flags of every widget test, once with
# the checks in it and once without. Left out of the normal build; each test builds its
# probe in this build tree.
function(kavrel_google_test_only_probe name)
    add_library(${name} OBJECT EXCLUDE_FROM_ALL
                "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GoogleTestOnlyProbe.cpp")
    target_link_libraries(${name} PRIVATE GTest::gtest Qt6::Test)
    kavrel_set_warnings(${name})
endfunction()
kavrel_google_test_only_probe(google_test_only_refused)
target_compile_definitions(google_test_only_refused PRIVATE KAVREL_PROBE_REFUSED)
kavrel_google_test_only_probe(google_test_only_allowed)

# Without the checks, the probe compiles: the set-up is sound.
add_test(NAME google_test_only.allowed
         COMMAND "${CMAKE_COMMAND}" --build "${PROJECT_BINARY_DIR}" --target google_test_only_allowed)
# With them, the build fails, every check by name, and nothing else fails.
add_test(NAME google_test_only.refused
         COMMAND "${CMAKE_COMMAND}" -D "BUILD_DIR=${PROJECT_BINARY_DIR}"
                 -D TARGET=google_test_only_refused
                 -D "PROBE=${CMAKE_CURRENT_LIST_DIR}/GoogleTestOnlyProbe.cpp"
                 -P "${CMAKE_CURRENT_LIST_DIR}/GoogleTestOnlyRefused.cmake")
# One build at a time in this tree.
set_tests_properties(google_test_only.allowed google_test_only.refused PROPERTIES
                     LABELS guard RESOURCE_LOCK build-tree)
