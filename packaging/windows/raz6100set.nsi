; The Windows installer: raz6100set-setup-VERSION.exe, built by makensis from the MinGW build
; (packaging/windows/CMakeLists.txt passes the defines below; scripts/package-windows runs it).
; Installs for the current user or for every user of the PC (the first page asks; /CurrentUser
; or /AllUsers on the command line, with /S for a silent installation).
;
; Defines: VERSION (1.1.27), BIN_DIR (the folder with the .exe files), SOURCE_DIR (the
; repository, for the README and its pictures), OUT_FILE (the installer to write) and
; WITH_TOOL_EDITIONS when the build has the tool's two editions (raz6100set.exe and
; raz6100set-factory.exe); without it the installer holds raz6100-factorydb.exe alone.

; A 64-bit installer for 64-bit programs (and Wine without its 32-bit part runs it).
Target amd64-unicode
!include MUI2.nsh

!define PRODUCT "RAZ6100SET"
!define DISPLAY_NAME "VOD6100 用户设置软件"
!define SETTINGS_KEY "Software\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

; Per-user or machine-wide. An administrator gets the machine-wide default; the choice is kept in
; SETTINGS_KEY so that the uninstaller and a later installation find the same place.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallDir"
!include MultiUser.nsh

Name "${DISPLAY_NAME} ${VERSION}"
OutFile "${OUT_FILE}"
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

!define MUI_ABORTWARNING
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${DISPLAY_NAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${DISPLAY_NAME} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "RAZ6100SET developers"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "${BIN_DIR}/raz6100-factorydb.exe"
!ifdef WITH_TOOL_EDITIONS
  File "${BIN_DIR}/raz6100set.exe"
  File "${BIN_DIR}/raz6100set-factory.exe"
!endif
  File "${SOURCE_DIR}/README.md"
  SetOutPath "$INSTDIR\docs"
  File "${SOURCE_DIR}/docs/*.png"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; One Start-menu folder named after the program, one entry per edition: the edition's name
  ; follows the program's name as the user edition's window title writes it.
  CreateDirectory "$SMPROGRAMS\${DISPLAY_NAME}"
!ifdef WITH_TOOL_EDITIONS
  CreateShortcut "$SMPROGRAMS\${DISPLAY_NAME}\${DISPLAY_NAME}(用户版).lnk" "$INSTDIR\raz6100set.exe"
  CreateShortcut "$SMPROGRAMS\${DISPLAY_NAME}\${DISPLAY_NAME}(工厂版).lnk" \
    "$INSTDIR\raz6100set-factory.exe"
!endif
  CreateShortcut "$SMPROGRAMS\${DISPLAY_NAME}\卸载 ${DISPLAY_NAME}.lnk" "$INSTDIR\uninstall.exe" \
    "/$MultiUser.InstallMode"

  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: a settings file or database the
; factory edition keeps beside its program (VOD6100.spi, factory.db) stays, and so does the
; folder then.
Section "Uninstall"
  Delete "$SMPROGRAMS\${DISPLAY_NAME}\${DISPLAY_NAME}(用户版).lnk"
  Delete "$SMPROGRAMS\${DISPLAY_NAME}\${DISPLAY_NAME}(工厂版).lnk"
  Delete "$SMPROGRAMS\${DISPLAY_NAME}\卸载 ${DISPLAY_NAME}.lnk"
  RMDir "$SMPROGRAMS\${DISPLAY_NAME}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${SETTINGS_KEY}"

  Delete "$INSTDIR\raz6100-factorydb.exe"
  Delete "$INSTDIR\raz6100set.exe"
  Delete "$INSTDIR\raz6100set-factory.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\docs\*.png"
  RMDir "$INSTDIR\docs"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
