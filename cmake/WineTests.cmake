# Tests under Wine: one prefix per tree, made once; a session (virtual display
# and warmed wineserver) started before the first Windows test and ended after
# the last, as ctest fixtures. Everything that needs Wine carries the label
# wine: where the kernel refuses 32-bit programs, tools/run-tests runs the
# 32-bit tree with -LE wine. A test's exit code is never read as "skipped".
set(wine_tools ${CMAKE_SOURCE_DIR}/tools)

# Sessions, each a fixture with a prefix and display of its own: wine (one
# 1024 x 768 monitor, for nearly every test), wine_dual (two monitors side by
# side, 1024 x 768 primary and 800 x 600 right of it, tops aligned) and, for
# each of PORTENA_SCALES, wine_dpiN (one 1920 x 1080 monitor at N pixels per
# inch, for what depends on the display's scale); in the 64-bit tree only,
# wine_noscale (one 1024 x 768 monitor, whose tests set the user's scale
# setting to each of PORTENA_BROKEN_SCALES in turn, values that are no scale,
# and to each of PORTENA_LARGE_SCALES, scales that the screen has no room for:
# the bounds are the same code at both widths, and at every setting). Every
# prefix is a copy of one base that shares Wine's modules with it
# (wine_prefix_copy in tools/lib.sh), in PORTENA_WINE_BASE_DIR, which the
# Makefile makes one for both trees.
set(PORTENA_WINE_BASE_DIR "${CMAKE_BINARY_DIR}/wine-base" CACHE PATH "The base Wine prefixes that the tests' are copied from")
set(PORTENA_WINE_DUAL_DIR "${CMAKE_BINARY_DIR}/wine-dual" CACHE PATH "This tree's two-monitor Wine prefix and session")
set(PORTENA_DUAL_MONITORS "1024x768+0+0 800x600+1024+0")
set(PORTENA_SCALES 120 144 192)
if(WINDOWS_BITS EQUAL 64)
    # 2147483648 is the lowest int, as GetDeviceCaps gives it.
    set(PORTENA_BROKEN_SCALES 1 100000 2147483648 4294967295)
    set(PORTENA_LARGE_SCALES 480 960)
endif()

function(add_wine_session fixture wine_dir)
    set_property(GLOBAL PROPERTY portena_wine_dir_${fixture} ${wine_dir})
    set(environment "PORTENA_WINE_BASE=${PORTENA_WINE_BASE_DIR}" ${ARGN})
    add_test(NAME ${fixture}_session_start COMMAND ${wine_tools}/wine-session start ${WINDOWS_BITS} ${wine_dir})
    set_tests_properties(${fixture}_session_start PROPERTIES
        FIXTURES_SETUP ${fixture} TIMEOUT 1200 LABELS wine ENVIRONMENT "${environment}")
    add_test(NAME ${fixture}_session_stop COMMAND ${wine_tools}/wine-session stop ${WINDOWS_BITS} ${wine_dir})
    set_tests_properties(${fixture}_session_stop PROPERTIES FIXTURES_CLEANUP ${fixture} LABELS wine)
endfunction()
add_wine_session(wine ${PORTENA_WINE_DIR})
add_wine_session(wine_dual ${PORTENA_WINE_DUAL_DIR} "PORTENA_MONITORS=${PORTENA_DUAL_MONITORS}")
foreach(dpi ${PORTENA_SCALES})
    add_wine_session(wine_dpi${dpi} "${CMAKE_BINARY_DIR}/wine-dpi${dpi}" PORTENA_SCREEN=1920x1080 PORTENA_DPI=${dpi})
endforeach()
if(PORTENA_BROKEN_SCALES OR PORTENA_LARGE_SCALES)
    add_wine_session(wine_noscale "${CMAKE_BINARY_DIR}/wine-noscale")
endif()

# add_wine_test(NAME target [ARGS args...] [DESKTOP] [SESSION fixture] [ENV vars...])
# DESKTOP marks a test that needs its display's input and focus for itself;
# SESSION names the session to run in (default wine).
function(add_wine_test name target)
    cmake_parse_arguments(PARSE_ARGV 2 arg "DESKTOP" "SESSION" "ARGS;ENV")
    set(fixture wine)
    if(arg_SESSION)
        set(fixture ${arg_SESSION})
    endif()
    get_property(wine_dir GLOBAL PROPERTY portena_wine_dir_${fixture})
    if(NOT wine_dir)
        message(FATAL_ERROR "add_wine_test(${name}): no Wine session ${fixture}")
    endif()
    add_test(NAME ${name}
        COMMAND ${wine_tools}/wine-run ${WINDOWS_BITS} ${wine_dir} $<TARGET_FILE:${target}> ${arg_ARGS})
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED ${fixture} LABELS wine TIMEOUT 600 ENVIRONMENT "${arg_ENV}")
    if(arg_DESKTOP)
        # One lock per display: tests of different sessions may run side by side.
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop_${fixture})
    endif()
endfunction()

# Windows path of a file of this machine, as Wine maps the root to Z:.
function(wine_path out path)
    string(REPLACE "/" "\\" windows "${path}")
    set(${out} "Z:${windows}" PARENT_SCOPE)
endfunction()
