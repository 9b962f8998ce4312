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
# The package manager's entry (tools/make-winget-manifest): the identifier
# (maker.package, as the community repository names packages), the folder
# the maker serves the setup program from, and the texts a winget user reads,
# in English and Japanese.
set(PORTENA_PACKAGE_ID "${PORTENA_MAKER}.Portena")
set(PORTENA_DOWNLOAD_URL "${PORTENA_HOMEPAGE}download/")
set(PORTENA_LICENSE_EN "Freeware: free of charge; may be passed on to others only unchanged and whole; no warranty of any kind")
set(PORTENA_LICENSE_JA "フリーウェア：無料で使用でき、改変せず全体をそのまま渡すかぎり他の人に渡せます。いっさい無保証です")
set(PORTENA_SUMMARY_EN "A screen saver of sweat drops running down a summer picture")
set(PORTENA_SUMMARY_JA "夏の絵を汗のしずくが流れ落ちるスクリーンセーバー")
set(PORTENA_DESCRIPTION_EN "${PORTENA_PRODUCT_NAME} is a Japanese screen saver for Windows: sweat drops bead up at random places on a summer picture and run down it. Any key, click or mouse movement ends it. The system's screen-saver settings show it as a live preview, and a small settings dialog sets the number of drops.")
set(PORTENA_DESCRIPTION_JA "${PORTENA_PRODUCT_NAME}は Windows 用のスクリーンセーバーです。夏の絵のあちこちに汗のしずくが浮かび、流れ落ちます。キーを押すか、クリックするか、マウスを動かすと終わります。スクリーンセーバーの設定画面ではプレビューが動き、小さな設定ダイアログでしずくの数を選べます。")

# The keys as C literals spell each backslash twice.
string(REPLACE "\\" "\\\\" PORTENA_MAKER_KEY_C "${PORTENA_MAKER_KEY}")
string(REPLACE "\\" "\\\\" PORTENA_SETTINGS_KEY_C "${PORTENA_SETTINGS_KEY}")
set(PORTENA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/program/Product.h.in ${PORTENA_GENERATED_DIR}/program/Product.h @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/product.nsh.in ${PORTENA_GENERATED_DIR}/product.nsh @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/product.env.in ${PORTENA_GENERATED_DIR}/product.env @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/product.json.in ${PORTENA_GENERATED_DIR}/product.json @ONLY)
