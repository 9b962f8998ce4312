# Tests under Wine: one prefix per tree, made once; a session (virtual display
# and warmed wineserver) started before the first Windows test and ended after
# the last, as ctest fixtures. Everything that needs Wine carries the label
# wine: where the kernel refuses 32-bit programs, tools/run-tests runs the
# 32-bit tree with -LE wine. A test's exit code is never read as "skipped".
set(wine_tools ${CMAKE_SOURCE_DIR}/tools)

add_test(NAME wine_session_start COMMAND ${wine_tools}/wine-session start ${WINDOWS_BITS} ${PORTENA_WINE_DIR})
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300 LABELS wine)
add_test(NAME wine_session_stop COMMAND ${wine_tools}/wine-session stop ${WINDOWS_BITS} ${PORTENA_WINE_DIR})
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine)

# add_wine_test(NAME target [ARGS args...] [DESKTOP] [ENV vars...])
# DESKTOP marks a test that needs the display's input and focus for itself.
function(add_wine_test name target)
    cmake_parse_arguments(PARSE_ARGV 2 arg "DESKTOP" "" "ARGS;ENV")
    add_test(NAME ${name}
        COMMAND ${wine_tools}/wine-run ${WINDOWS_BITS} ${PORTENA_WINE_DIR} $<TARGET_FILE:${target}> ${arg_ARGS})
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine LABELS wine TIMEOUT 600 ENVIRONMENT "${arg_ENV}")
    if(arg_DESKTOP)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop)
    endif()
endfunction()

# Windows path of a file of this machine, as Wine maps the root to Z:.
function(wine_path out path)
    string(REPLACE "/" "\\" windows "${path}")
    set(${out} "Z:${windows}" PARENT_SCOPE)
endfunction()
