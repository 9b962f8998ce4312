# The pictures and icon, drawn at build time by our own program into
# ${PORTENA_PICTURES_DIR}: the Windows trees compile them into the module's
# resources; the native and the web trees embed them (add_embedded_pictures),
# in the X11 display mode and in the page.
set(PORTENA_PICTURES_DIR ${CMAKE_BINARY_DIR}/pictures)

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
    COMMAND ${HOST_CXX} -std=c++20 -O2 -Wall -Wextra -Werror -I${CMAKE_SOURCE_DIR} ${draw_sources} -o ${draw_pictures}
    DEPENDS ${draw_sources} ${draw_headers} ${CMAKE_SOURCE_DIR}/scene/Drops.h
    COMMENT "Building the picture generator with the build machine's compiler")
add_custom_command(OUTPUT ${portena_pictures}
    COMMAND ${draw_pictures} ${PORTENA_PICTURES_DIR}
    DEPENDS ${draw_pictures}
    COMMENT "Drawing the background, the sweat drops and the icon")
# Every target that takes the pictures depends on this one, so that the
# drawing runs once, not once per target side by side.
add_custom_target(pictures DEPENDS ${portena_pictures})

# embedded_pictures: the background and the sweat drops compiled in as byte
# arrays, for the fronts that carry them inside the program (X11, the web).
function(add_embedded_pictures)
    set(sources)
    foreach(picture background:BackgroundBmpFile sweat:SweatBmpFile)
        string(REPLACE ":" ";" picture ${picture})
        list(GET picture 0 file)
        list(GET picture 1 function)
        set(source ${CMAKE_BINARY_DIR}/pictures/${file}_bmp.cpp)
        add_custom_command(OUTPUT ${source}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${PORTENA_PICTURES_DIR}/${file}.bmp -DOUTPUT=${source}
                    -DFUNCTION=${function} -DHEADER=scene/EmbeddedPictures.h -P ${CMAKE_SOURCE_DIR}/cmake/EmbedBytes.cmake
            DEPENDS ${PORTENA_PICTURES_DIR}/${file}.bmp ${CMAKE_SOURCE_DIR}/cmake/EmbedBytes.cmake
            COMMENT "Linking ${file}.bmp into the program")
        list(APPEND sources ${source})
    endforeach()
    add_library(embedded_pictures STATIC ${CMAKE_SOURCE_DIR}/scene/EmbeddedPictures.cpp ${sources})
    add_dependencies(embedded_pictures pictures)
    target_link_libraries(embedded_pictures PUBLIC portable)
endfunction()
