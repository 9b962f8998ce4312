# The module's resources: form layouts, manifest, and (drawn at build time by
# our own program) the pictures and the icon.
set(PORTENA_RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/resources/portena.rc)
set(portena_resource_files
    ${CMAKE_SOURCE_DIR}/saver/Unit1.layout
    ${CMAKE_SOURCE_DIR}/settings/Unit2.layout
    ${CMAKE_SOURCE_DIR}/resources/portena.manifest
)
set_source_files_properties(${PORTENA_RESOURCE_SCRIPT} PROPERTIES OBJECT_DEPENDS "${portena_resource_files}")

function(portena_resource_dependencies target)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources)
endfunction()
