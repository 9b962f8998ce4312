# A Windows tree: the class library, the program, the .scr, and the tests that
# run under Wine. WINDOWS_BITS comes from the toolchain file.
enable_language(RC)

set(PORTENA_DIST_DIR "${CMAKE_BINARY_DIR}/dist" CACHE PATH "Where the .scr goes")
set(PORTENA_WINE_DIR "${CMAKE_BINARY_DIR}/wine" CACHE PATH "This tree's Wine prefix and session files")

# No link time in the programs' headers, so that two builds are the same.
add_link_options(-Wl,--no-insert-timestamp)

# Text a person sees goes through the wide APIs; Windows Vista is the oldest
# target (its imports: tools/check-module and tools/windows-imports).
add_library(portena_win32 INTERFACE)
target_compile_definitions(portena_win32 INTERFACE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=${PORTENA_OLDEST_WINNT} WINVER=${PORTENA_OLDEST_WINNT})
# Static run time: the .scr needs no DLL beyond the system's.
target_link_options(portena_win32 INTERFACE -static -static-libgcc -static-libstdc++)
target_link_libraries(portable PUBLIC portena_win32)

# The resource compiler reads our UTF-8 sources.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

file(GLOB classlib_sources CONFIGURE_DEPENDS classlib/win32/*.cpp)
add_library(classlib STATIC ${classlib_sources})
target_link_libraries(classlib PUBLIC portable gdi32 user32 advapi32)

# The program without its entry, so that in-process tests can link it too.
add_library(portena STATIC
    program/RunMode.cpp
    saver/DisplayState.cpp
    saver/SaverPassword.cpp
    saver/Unit1.cpp
    settings/SettingsStore.cpp
    settings/Unit2.cpp
)
target_link_libraries(portena PUBLIC classlib command_line)

include(cmake/Resources.cmake)

# The screen saver module. Extra variants for tests leave resources out.
function(add_saver_module target output_dir resources)
    add_executable(${target} WIN32 app/WinMain.cpp $<TARGET_OBJECTS:${resources}>)
    target_link_libraries(${target} PRIVATE portena)
    # What a person installs carries no debugging information (the test programs keep theirs).
    target_link_options(${target} PRIVATE -s)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME "${PORTENA_PRODUCT_NAME}" SUFFIX ".scr" RUNTIME_OUTPUT_DIRECTORY "${output_dir}")
endfunction()

add_saver_module(saver "${PORTENA_DIST_DIR}" portena_resources)
add_saver_module(saver_without_tform1 "${CMAKE_BINARY_DIR}/variants/without-tform1" portena_resources_without_tform1)
add_saver_module(saver_without_background "${CMAKE_BINARY_DIR}/variants/without-background"
                 portena_resources_without_background)

# GoogleTest built with this tree's compiler.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

include(cmake/WineTests.cmake)
add_subdirectory(tests/windows)
add_subdirectory(tests/e2e)

# The module as a person receives it: checked from outside, without Wine, so
# the 32-bit module is checked on any machine.
add_test(NAME module_check COMMAND ${CMAKE_SOURCE_DIR}/tools/check-module $<TARGET_FILE:saver> ${WINDOWS_BITS})
# A stand-in that keeps the display on, which the checks must refuse.
add_executable(keep_awake_standin WIN32 tests/tools/KeepAwake.cpp)
target_link_libraries(keep_awake_standin PRIVATE portena_warnings portena_win32)
set_target_properties(keep_awake_standin PROPERTIES OUTPUT_NAME keep-awake SUFFIX .scr)
add_test(NAME module_check_rules COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/check-module-test $<TARGET_FILE:saver>
    ${WINDOWS_BITS} $<TARGET_FILE:keep_awake_standin>)
set_tests_properties(module_check module_check_rules PROPERTIES ENVIRONMENT PORTENA_OLDEST_WINDOWS=${PORTENA_OLDEST_WINDOWS})

# The installer is a 32-bit program that carries both trees' modules: its
# tests belong to this tree, its run under Wine among the tests labelled wine.
# The 64-bit module comes from the 64-bit tree named by PORTENA_WIN64_TREE:
# a test brings that tree's module up to date first, and the module's place
# is read from that tree's cache. tools/build-installer, the one way the
# installer is built, makes it before its tests. Each run under Wine makes a
# fresh prefix on a display of its own.
set(build_installer ${CMAKE_SOURCE_DIR}/tools/build-installer)
set(facts ${PORTENA_GENERATED_DIR}/product.nsh)
set(installer_test ${CMAKE_SOURCE_DIR}/tests/installer/installer-test)
# The setup program of an earlier install, whose module waits beside the
# running saver in the installer's test: the same script carrying another
# module (the variant without the background), so that the test tells the
# earlier module from the one shipped. The 64-bit tree's runs under 64-bit
# Wine alone, as its other copy does.
set(earlier_module $<TARGET_FILE:saver_without_background>)
set(earlier_setup "${CMAKE_BINARY_DIR}/installer/earlier-${PORTENA_SETUP_FILE}")
set(stub_option)
if(WINDOWS_BITS EQUAL 64)
    set(stub_option --amd64-stub)
endif()
add_custom_command(OUTPUT ${earlier_setup}
    COMMAND ${build_installer} ${stub_option} ${earlier_setup} ${earlier_module} ${earlier_module}
            ${PORTENA_PICTURES_DIR}/portena.ico ${facts}
    DEPENDS saver_without_background ${CMAKE_SOURCE_DIR}/dist/installer.nsi ${build_installer} ${facts}
    COMMENT "Building an earlier install's setup program, for the installer's test")
add_custom_target(installer_earlier ALL DEPENDS ${earlier_setup})
if(WINDOWS_BITS EQUAL 32)
    set(PORTENA_WIN64_TREE "" CACHE PATH "The 64-bit tree whose module the installer carries")
    set(PORTENA_SETUP "${CMAKE_BINARY_DIR}/installer/${PORTENA_SETUP_FILE}")
    if(EXISTS "${PORTENA_WIN64_TREE}/CMakeCache.txt")
        load_cache("${PORTENA_WIN64_TREE}" READ_WITH_PREFIX win64_ PORTENA_DIST_DIR)
        set(saver64 "${win64_PORTENA_DIST_DIR}/${PORTENA_MODULE_FILE}")
        add_test(NAME win64_module_build COMMAND ${CMAKE_COMMAND} --build ${PORTENA_WIN64_TREE} --target saver)
    else()
        set(saver64 "${CMAKE_BINARY_DIR}/no-win64-tree/${PORTENA_MODULE_FILE}")
        add_failing_test(win64_module_build "no 64-bit tree: configure this tree with -DPORTENA_WIN64_TREE=DIR, \
a configured 64-bit tree (make tree-win32 does)")
    endif()
    set_tests_properties(win64_module_build PROPERTIES FIXTURES_SETUP win64_module TIMEOUT 600)
    add_test(NAME installer_build COMMAND ${build_installer} ${PORTENA_SETUP} $<TARGET_FILE:saver> ${saver64}
        ${PORTENA_PICTURES_DIR}/portena.ico ${facts})
    set_tests_properties(installer_build PROPERTIES FIXTURES_REQUIRED win64_module FIXTURES_SETUP installer
        TIMEOUT 300)
    add_test(NAME setup_check COMMAND ${CMAKE_SOURCE_DIR}/tools/check-module ${PORTENA_SETUP} setup $<TARGET_FILE:saver>)
    add_test(NAME installer_in_64bit_prefix COMMAND ${installer_test} 64 ${PORTENA_SETUP} ${saver64}
        ${earlier_setup} ${earlier_module} ${CMAKE_BINARY_DIR}/installer/prefix64 ${facts})
    add_test(NAME installer_in_32bit_prefix COMMAND ${installer_test} 32 ${PORTENA_SETUP}
        $<TARGET_FILE:saver> ${earlier_setup} ${earlier_module} ${CMAKE_BINARY_DIR}/installer/prefix32 ${facts})
    set_tests_properties(setup_check PROPERTIES FIXTURES_REQUIRED installer
        ENVIRONMENT PORTENA_OLDEST_WINDOWS=${PORTENA_OLDEST_WINDOWS})
    set_tests_properties(installer_in_64bit_prefix installer_in_32bit_prefix PROPERTIES
        FIXTURES_REQUIRED installer LABELS wine TIMEOUT 1800 RUN_SERIAL TRUE
        ENVIRONMENT PORTENA_WINE_BASE=${PORTENA_WINE_BASE_DIR})
else()
    # The same script built with NSIS's 64-bit stub runs under 64-bit Wine
    # alone, so its pages, registry work and removal are checked on machines
    # that run no 32-bit program too. (That stub never takes the 32-bit branch.)
    set(stub_setup "${CMAKE_BINARY_DIR}/installer/amd64-stub-${PORTENA_SETUP_FILE}")
    add_custom_command(OUTPUT ${stub_setup}
        COMMAND ${build_installer} --amd64-stub ${stub_setup} $<TARGET_FILE:saver> $<TARGET_FILE:saver>
                ${PORTENA_PICTURES_DIR}/portena.ico ${facts}
        DEPENDS saver ${CMAKE_SOURCE_DIR}/dist/installer.nsi ${build_installer} ${facts}
        COMMENT "Building the installer script with NSIS's 64-bit stub, for its test under 64-bit Wine")
    add_custom_target(installer_amd64_stub ALL DEPENDS ${stub_setup})
    add_test(NAME installer_script_in_64bit_prefix COMMAND ${installer_test}
        64 ${stub_setup} $<TARGET_FILE:saver> ${earlier_setup} ${earlier_module}
        ${CMAKE_BINARY_DIR}/installer/prefix64 ${facts})
    set_tests_properties(installer_script_in_64bit_prefix PROPERTIES LABELS wine TIMEOUT 1800 RUN_SERIAL TRUE
        ENVIRONMENT PORTENA_WINE_BASE=${PORTENA_WINE_BASE_DIR})
endif()
add_subdirectory(tests/perf)
