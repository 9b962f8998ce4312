# The web tree (emcmake): the portable core compiled to WebAssembly with the
# pictures that the build draws, behind the page's front (web/).
set(PORTENA_DIST_DIR "${CMAKE_BINARY_DIR}/dist" CACHE PATH "Where the page and its files go")
include(cmake/Pictures.cmake)
add_embedded_pictures()
add_subdirectory(web)
