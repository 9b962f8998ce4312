# The module's resources: form layouts, manifest, version block, and the
# pictures and icon, which our own program draws at build time.
set(PORTENA_RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/resources/portena.rc)
# The version block and the manifest carry the project's version.
set(PORTENA_GENERATED_RESOURCES ${CMAKE_BINARY_DIR}/generated)
configure_file(resources/Version.h.in ${PORTENA_GENERATED_RESOURCES}/Version.h @ONLY)
configure_file(resources/portena.manifest.in ${PORTENA_GENERATED_RESOURCES}/portena.manifest @ONLY)
# The settings dialog's layout carries the maker's notice and address.
configure_file(settings/Unit2.layout ${PORTENA_GENERATED_RESOURCES}/settings/Unit2.layout @ONLY)

include(cmake/Pictures.cmake)

set_source_files_properties(${PORTENA_RESOURCE_SCRIPT} PROPERTIES OBJECT_DEPENDS
    "${portena_pictures};${CMAKE_SOURCE_DIR}/saver/Unit1.layout;${PORTENA_GENERATED_RESOURCES}/settings/Unit2.layout;${PORTENA_GENERATED_RESOURCES}/portena.manifest;${PORTENA_GENERATED_RESOURCES}/Version.h")

# add_resources(NAME [definitions...]): the compiled resource script as an
# object library; definitions leave resources out for test variants.
function(add_resources name)
    add_library(${name} OBJECT ${PORTENA_RESOURCE_SCRIPT})
    add_dependencies(${name} pictures)
    # The generated folder first: its settings/Unit2.layout is the one filled in.
    target_include_directories(${name} PRIVATE ${PORTENA_GENERATED_RESOURCES} ${CMAKE_SOURCE_DIR} ${PORTENA_PICTURES_DIR})
    target_compile_definitions(${name} PRIVATE ${ARGN})
endfunction()

add_resources(portena_resources)
add_resources(portena_resources_without_tform1 PORTENA_OMIT_TFORM1)
add_resources(portena_resources_without_background PORTENA_OMIT_BACKGROUND)
