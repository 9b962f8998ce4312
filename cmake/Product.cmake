# The product's facts, each written here once (the version in project()).
# Each tree's generated/ folder holds them as the code reads them
# (program/Product.h), as the installer and its test do (product.nsh), as
# the scripts do (product.env, sourced) and as the page's packer and make-dist
# do (product.json). The drop counts belong to the scene (scene/Drops.h).
set(PORTENA_PRODUCT_NAME "ポルテナ")
set(PORTENA_VERSION "${PROJECT_VERSION}")
set(PORTENA_MAKER "Nevlaworks")
set(PORTENA_MAKER_MAIL "support@nevlaworks.example")
set(PORTENA_HOMEPAGE "http://nevlaworks.example/")
set(PORTENA_COPYRIGHT_YEAR 2026)
set(PORTENA_COPYRIGHT "(C) ${PORTENA_COPYRIGHT_YEAR} ${PORTENA_MAKER}")
# The system sees the internal name as the leaf of the settings key, the
# name of the one-preview mutex and the caption of the removal prompt.
set(PORTENA_INTERNAL_NAME "RIDOZORODARE11")
set(PORTENA_MAKER_KEY "Software\\${PORTENA_MAKER}")
set(PORTENA_SETTINGS_KEY "${PORTENA_MAKER_KEY}\\${PORTENA_INTERNAL_NAME}")
set(PORTENA_MODULE_FILE "${PORTENA_PRODUCT_NAME}.scr")
set(PORTENA_SETUP_FILE "${PORTENA_PRODUCT_NAME}-${PORTENA_VERSION}-setup.exe")
# The oldest Windows the modules run on: as tools/check-module's import table
# names it, as a person reads it, and as the system's headers number it.
set(PORTENA_OLDEST_WINDOWS vista)
set(PORTENA_OLDEST_WINDOWS_NAME Vista)
set(PORTENA_OLDEST_WINNT 0x0600)
# The settings dialog's question before it removes the settings; the
# uninstaller asks it too.
set(PORTENA_REMOVAL_QUESTION "ポルテナが使用しているレジストリを削除します")

# The keys as C literals spell each backslash twice.
string(REPLACE "\\" "\\\\" PORTENA_MAKER_KEY_C "${PORTENA_MAKER_KEY}")
string(REPLACE "\\" "\\\\" PORTENA_SETTINGS_KEY_C "${PORTENA_SETTINGS_KEY}")
set(PORTENA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/program/Product.h.in ${PORTENA_GENERATED_DIR}/program/Product.h @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/product.nsh.in ${PORTENA_GENERATED_DIR}/product.nsh @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/product.env.in ${PORTENA_GENERATED_DIR}/product.env @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/product.json.in ${PORTENA_GENERATED_DIR}/product.json @ONLY)
