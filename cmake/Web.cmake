# The web tree (emcmake): the portable core compiled to WebAssembly with the
# pictures that the build draws, behind the page's front (web/), and the
# page's test in Chromium.
set(PORTENA_DIST_DIR "${CMAKE_BINARY_DIR}/dist" CACHE PATH "Where the page and its files go")
# The page's packer and its test run on node.
find_program(NODE node REQUIRED)
include(cmake/Pictures.cmake)
add_embedded_pictures()
add_subdirectory(web)
add_subdirectory(tests/common)
add_subdirectory(tests/web)
