; The installer a person double-clicks: puts the module that fits the system
; into its system folder, can make it the current screen saver, and registers
; an uninstaller in the system's list of programs.
;
; makensis -INPUTCHARSET UTF8 -DSAVER32=... -DSAVER64=... -DICON=... -DFACTS=...
;          -DOUTFILE=... [-DSIGN=tools/sign-file] dist/installer.nsi   (tools/build-installer)
; FACTS: the product's facts (product.nsh, made by the build): PRODUCT, VERSION,
; MAKER, COPYRIGHT, INTERNAL_NAME, MAKER_KEY, SETTINGS_KEY, MODULE, SETUP_FILE,
; REMOVAL_QUESTION and OLDEST_WINDOWS.
;
; Switches of the installer:   /S  silent; the saver becomes the current one.
; Switches of the uninstaller: /S  silent; the settings are kept.
;                              /S /REMOVESETTINGS  silent; the settings go too.

Unicode true
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include WinVer.nsh
!include FileFunc.nsh

!include "${FACTS}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Portena"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SPI_SETSCREENSAVEACTIVE 0x11
!define SPIF_UPDATEINIFILE_SENDCHANGE 3

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; With a certificate, the uninstaller is signed before it is packed and the
; setup program once it is written; a signature that fails stops the build.
!ifdef SIGN
  !uninstfinalize '"${SIGN}" --name "${PRODUCT}" "%1"' = 0
  !finalize '"${SIGN}" --name "${PRODUCT}" "%1"' = 0
!endif
BrandingText "${MAKER}"
; Only the uninstaller lives here; the module goes into the system folder.
InstallDir "$PROGRAMFILES\${PRODUCT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(UseNowText)"
!define MUI_FINISHPAGE_RUN_FUNCTION UseNow
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(OpenSettingsText)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION OpenSettings
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for systems whose UI language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString WelcomeText ${LANG_ENGLISH} "This installs the screen saver ${PRODUCT} ${VERSION} into the system folder.$\r$\n$\r$\nAdministrator rights are needed to write there.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_JAPANESE} "スクリーンセーバー ${PRODUCT} ${VERSION} をシステム フォルダーにインストールします。$\r$\n$\r$\nシステム フォルダーに書き込むため、管理者の権限が必要です。$\r$\n$\r$\n$_CLICK"
LangString UseNowText ${LANG_ENGLISH} "Use ${PRODUCT} as the screen saver now"
LangString UseNowText ${LANG_JAPANESE} "${PRODUCT} を今すぐスクリーンセーバーにする"
LangString OpenSettingsText ${LANG_ENGLISH} "Open the settings of ${PRODUCT}"
LangString OpenSettingsText ${LANG_JAPANESE} "${PRODUCT} の設定を開く"
LangString TooOldText ${LANG_ENGLISH} "${PRODUCT} needs Windows ${OLDEST_WINDOWS} or later."
LangString TooOldText ${LANG_JAPANESE} "${PRODUCT} には Windows ${OLDEST_WINDOWS} 以降が必要です。"
LangString InUseText ${LANG_ENGLISH} "${PRODUCT} is running, so the new version replaces it when Windows starts next."
LangString InUseText ${LANG_JAPANESE} "${PRODUCT} が実行中のため、新しい版は次に Windows を起動したときに置き換わります。"
LangString RemoveSettingsText ${LANG_ENGLISH} "Remove the registry settings ${PRODUCT} uses?$\r$\n(No keeps them.)"
LangString RemoveSettingsText ${LANG_JAPANESE} "${REMOVAL_QUESTION}。$\r$\n（「いいえ」を選ぶと設定は残ります）"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
!macro VERSION_BLOCK LANG DESCRIPTION
  VIAddVersionKey /LANG=${LANG} "ProductName" "${PRODUCT}"
  VIAddVersionKey /LANG=${LANG} "CompanyName" "${MAKER}"
  VIAddVersionKey /LANG=${LANG} "FileDescription" "${DESCRIPTION}"
  VIAddVersionKey /LANG=${LANG} "FileVersion" "${VERSION}.0"
  VIAddVersionKey /LANG=${LANG} "ProductVersion" "${VERSION}.0"
  VIAddVersionKey /LANG=${LANG} "LegalCopyright" "${COPYRIGHT}"
  VIAddVersionKey /LANG=${LANG} "OriginalFilename" "${SETUP_FILE}"
!macroend
!insertmacro VERSION_BLOCK ${LANG_JAPANESE} "${PRODUCT} セットアップ"
!insertmacro VERSION_BLOCK ${LANG_ENGLISH} "${PRODUCT} Setup"

; The modules import functions of the oldest Windows they run on
; (GetTickCount64, from Vista): older systems cannot load them.
!macro REFUSE_OLD_WINDOWS
  ${IfNot} ${AtLeastWin${OLDEST_WINDOWS}}
    MessageBox MB_OK|MB_ICONSTOP "$(TooOldText)" /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
!macroend

; The installer is 32-bit: on 64-bit Windows the registry view and the file
; system redirection would otherwise send everything to the 32-bit side.
; Redirection is per thread, so each thread that touches $SYSDIR turns it off.
!macro USE_NATIVE_VIEW
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

Function .onInit
  !insertmacro REFUSE_OLD_WINDOWS
  !insertmacro USE_NATIVE_VIEW
  ${If} ${RunningX64}
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${EndIf}
FunctionEnd

Section
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  SetOutPath "$SYSDIR"
  ; A running saver cannot be deleted or overwritten: the new module then
  ; waits beside it and takes its place at the next start.
  ClearErrors
  Delete "$SYSDIR\${MODULE}"
  ${If} ${Errors}
    StrCpy $0 "$SYSDIR\${MODULE}.new"
  ${Else}
    StrCpy $0 "$SYSDIR\${MODULE}"
    ; A module left waiting by an earlier install would replace this newer
    ; one at the next start. Without it the system skips that rename; the
    ; list of pending renames is the system's, shared with other programs,
    ; so it is left as it is.
    Delete "$SYSDIR\${MODULE}.new"
  ${EndIf}
  ${If} ${RunningX64}
    File "/oname=$0" "${SAVER64}"
  ${Else}
    File "/oname=$0" "${SAVER32}"
  ${EndIf}
  ${If} $0 != "$SYSDIR\${MODULE}"
    Rename /REBOOTOK "$0" "$SYSDIR\${MODULE}"
    MessageBox MB_OK|MB_ICONINFORMATION "$(InUseText)" /SD IDOK
  ${EndIf}
  ${GetSize} "$SYSDIR" "/M=${MODULE} /S=0K /G=0" $1 $2 $3
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  IntOp $1 $1 + 200 ; the uninstaller
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\${MODULE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Makes the installed module the current user's screen saver.
Function UseNow
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\${MODULE}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})'
FunctionEnd

Function OpenSettings
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  Exec '"$SYSDIR\${MODULE}" /c'
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
FunctionEnd

; A silent install has no finishing page: its "use now" is on.
Function .onInstSuccess
  ${If} ${Silent}
    Call UseNow
  ${EndIf}
FunctionEnd

Var RemoveSettings

Function un.onInit
  !insertmacro USE_NATIVE_VIEW
  StrCpy $RemoveSettings ""
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${EndIf}
FunctionEnd

Section Uninstall
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  ; The system's own settings page may have stored the short form of the name.
  GetFullPathName /SHORT $1 "$SYSDIR\${MODULE}"
  Delete /REBOOTOK "$SYSDIR\${MODULE}"
  Delete "$SYSDIR\${MODULE}.new"
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}

  ; The current saver is reset only where it is still ours; the Desktop's
  ; other values belong to the system and other programs.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  StrCpy $2 ""
  ${If} $0 == "$SYSDIR\${MODULE}"
    StrCpy $2 1
  ${ElseIf} $1 != ""
  ${AndIf} $0 == $1
    StrCpy $2 1
  ${EndIf}
  ${If} $2 == 1
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})'
  ${EndIf}

  ${If} $RemoveSettings == ""
    MessageBox MB_YESNO|MB_ICONQUESTION "$(RemoveSettingsText)" /SD IDNO IDNO settings_done
    StrCpy $RemoveSettings 1
  ${EndIf}
  ; As the settings dialog's removal does: the settings key, then the maker's
  ; key unless the maker's other programs still keep keys in it.
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "${MAKER_KEY}"
settings_done:

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
