# The module's resources: form layouts, manifest, version block, and the
# pictures and icon, which our own program draws at build time.
set(PORTENA_PICTURES_DIR ${CMAKE_BINARY_DIR}/pictures)
set(PORTENA_RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/resources/portena.rc)

# The drawing program runs on the build machine, so it is built with the
# machine's own compiler whatever this tree targets.
find_program(HOST_CXX NAMES c++ g++ REQUIRED)
file(GLOB draw_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/draw/*.cpp)
file(GLOB draw_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/draw/*.h)
set(draw_pictures ${PORTENA_PICTURES_DIR}/draw_pictures)
set(portena_pictures ${PORTENA_PICTURES_DIR}/background.bmp ${PORTENA_PICTURES_DIR}/sweat.bmp
                     ${PORTENA_PICTURES_DIR}/portena.ico)
add_custom_command(OUTPUT ${draw_pictures}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PORTENA_PICTURES_DIR}
    COMMAND ${HOST_CXX} -std=c++20 -O2 -Wall -Wextra -Werror ${draw_sources} -o ${draw_pictures}
    DEPENDS ${draw_sources} ${draw_headers}
    COMMENT "Building the picture generator with the build machine's compiler")
add_custom_command(OUTPUT ${portena_pictures}
    COMMAND ${draw_pictures} ${PORTENA_PICTURES_DIR}
    DEPENDS ${draw_pictures}
    COMMENT "Drawing the background, the sweat drops and the icon")

set_source_files_properties(${PORTENA_RESOURCE_SCRIPT} PROPERTIES OBJECT_DEPENDS
    "${portena_pictures};${CMAKE_SOURCE_DIR}/saver/Unit1.layout;${CMAKE_SOURCE_DIR}/settings/Unit2.layout;${CMAKE_SOURCE_DIR}/resources/portena.manifest")

# add_resources(NAME [definitions...]): the compiled resource script as an
# object library; definitions leave resources out for test variants.
function(add_resources name)
    add_library(${name} OBJECT ${PORTENA_RESOURCE_SCRIPT})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources ${PORTENA_PICTURES_DIR})
    target_compile_definitions(${name} PRIVATE ${ARGN})
endfunction()

add_resources(portena_resources)
add_resources(portena_resources_without_tform1 PORTENA_OMIT_TFORM1)
add_resources(portena_resources_without_background PORTENA_OMIT_BACKGROUND)
