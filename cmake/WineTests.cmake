# Tests under Wine: one prefix per tree, made once; a session (virtual display
# and warmed wineserver) started before the first Windows test and ended after
# the last, as ctest fixtures. Everything that needs Wine carries the label
# wine: where the kernel refuses 32-bit programs, tools/run-tests runs the
# 32-bit tree with -LE wine. A test's exit code is never read as "skipped".
set(wine_tools ${CMAKE_SOURCE_DIR}/tools)

# Two sessions, each a fixture with a prefix and display of its own: wine (one
# 1024 x 768 monitor, for nearly every test) and wine_dual (two monitors side
# by side, 1024 x 768 primary and 800 x 600 right of it, tops aligned).
set(PORTENA_WINE_DUAL_DIR "${CMAKE_BINARY_DIR}/wine-dual" CACHE PATH "This tree's two-monitor Wine prefix and session")
set(PORTENA_DUAL_MONITORS "1024x768+0+0 800x600+1024+0")

function(add_wine_session fixture wine_dir)
    add_test(NAME ${fixture}_session_start COMMAND ${wine_tools}/wine-session start ${WINDOWS_BITS} ${wine_dir})
    set_tests_properties(${fixture}_session_start PROPERTIES
        FIXTURES_SETUP ${fixture} TIMEOUT 300 LABELS wine ENVIRONMENT "${ARGN}")
    add_test(NAME ${fixture}_session_stop COMMAND ${wine_tools}/wine-session stop ${WINDOWS_BITS} ${wine_dir})
    set_tests_properties(${fixture}_session_stop PROPERTIES FIXTURES_CLEANUP ${fixture} LABELS wine)
endfunction()
add_wine_session(wine ${PORTENA_WINE_DIR})
add_wine_session(wine_dual ${PORTENA_WINE_DUAL_DIR} "PORTENA_MONITORS=${PORTENA_DUAL_MONITORS}")

# add_wine_test(NAME target [ARGS args...] [DESKTOP] [DUAL] [ENV vars...])
# DESKTOP marks a test that needs its display's input and focus for itself;
# DUAL runs it in the two-monitor session.
function(add_wine_test name target)
    cmake_parse_arguments(PARSE_ARGV 2 arg "DESKTOP;DUAL" "" "ARGS;ENV")
    if(arg_DUAL)
        set(fixture wine_dual)
        set(wine_dir ${PORTENA_WINE_DUAL_DIR})
    else()
        set(fixture wine)
        set(wine_dir ${PORTENA_WINE_DIR})
    endif()
    add_test(NAME ${name}
        COMMAND ${wine_tools}/wine-run ${WINDOWS_BITS} ${wine_dir} $<TARGET_FILE:${target}> ${arg_ARGS})
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED ${fixture} LABELS wine TIMEOUT 600 ENVIRONMENT "${arg_ENV}")
    if(arg_DESKTOP)
        # One lock per display: the two sessions' tests may run side by side.
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop_${fixture})
    endif()
endfunction()

# Windows path of a file of this machine, as Wine maps the root to Z:.
function(wine_path out path)
    string(REPLACE "/" "\\" windows "${path}")
    set(${out} "Z:${windows}" PARENT_SCOPE)
endfunction()
