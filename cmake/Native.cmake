# The native tree: the portable core tested with AddressSanitizer and
# UndefinedBehaviorSanitizer.
option(PORTENA_SANITIZE "Build the native tree with ASan and UBSan" ON)
if(PORTENA_SANITIZE)
    set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(portable PUBLIC ${sanitize})
    target_link_options(portable PUBLIC ${sanitize})
endif()

# The pictures that the build draws, linked into the X11 display mode.
include(cmake/Pictures.cmake)
add_embedded_pictures()

# The Linux fronts: the same core behind the X11 display mode and the
# Wayland saver and wallpaper.
add_subdirectory(linux)

# A tree that only builds the display mode to install it needs no test tools.
option(PORTENA_TESTS "Build the tests, the fuzz targets' corpus runs and the benchmarks" ON)
if(NOT PORTENA_TESTS)
    return()
endif()
find_package(GTest REQUIRED)
add_subdirectory(tests/common)
add_subdirectory(tests/native)
add_subdirectory(tests/linux)
add_subdirectory(tests/package)
add_subdirectory(tests/tools)
# Fuzz targets: each corpus runs once as a test here; make fuzz runs libFuzzer.
add_subdirectory(fuzz)

# Benchmarks, in a tree of their own without sanitizers (make bench).
option(PORTENA_BENCH "Build the benchmarks" OFF)
if(PORTENA_BENCH)
    add_subdirectory(bench)
endif()
