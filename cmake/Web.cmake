# The web tree (emcmake): the portable core compiled to WebAssembly with the
# pictures that the build draws, behind the page's front (web/).
include(cmake/Pictures.cmake)
add_embedded_pictures()
add_subdirectory(web)
