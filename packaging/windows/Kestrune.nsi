; The Windows installer of Kestrune, made by scripts/package-windows:
;   makensis -WX -DVERSION=1.0 -DSTAGE=<folder with the files> -DOUTFILE=<setup.exe> Kestrune.nsi
; Per machine into Program Files (an administrator) or per user into the
; user's programs folder; /S installs silently, /AllUsers or /CurrentUser
; choose. The user's settings (%APPDATA%\Kestrune) are never touched.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS Win10

!ifndef VERSION
  !error "VERSION names the version: makensis -DVERSION=..."
!endif
!ifndef STAGE
  !error "STAGE names the folder of the files to install"
!endif
!ifndef OUTFILE
  !define OUTFILE "Kestrune-${VERSION}-setup.exe"
!endif

!define PRODUCT "Kestrune"
!define PUBLISHER "the Kestrune developers"
!define APP_KEY "Software\Kestrune"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune"
; Held by every running Kestrune program (platform/core/RunningMarker).
!define RUNNING_MUTEX "Kestrune.Running"
!define SETUP_MUTEX "Kestrune.Setup"
!define UNINSTALLER "Uninstall Kestrune.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}; MIT License"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${APP_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${APP_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
; A folder given with /D= wins over the mode's default and the registry.
!define MULTIUSER_INSTALLMODE_FUNCTION KeepChosenFolder
Var ChosenFolder
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${STAGE}\Kestrune.ico"
!define MUI_UNICON "${STAGE}\Kestrune.ico"
!define MUI_ABORTWARNING
; "Run Kestrune" starts it through the shell (explorer), which runs it as the
; user who logged in, never with the setup's administrator rights: elevated it
; would keep its settings in the administrator's %APPDATA%.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsTheUser

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
; The stock Japanese label nearly fills its fixed control (60 dialog units) in
; the installer's font, MS PGothic, and is cut off in any wider one (Wine's
; fallback): a shorter label, and the page's text in plain Japanese.
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UninstallFromText)"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "$(UninstallFromLabel)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString AlreadyRunningSetup ${LANG_ENGLISH} "The Kestrune setup is already running."
LangString AlreadyRunningSetup ${LANG_JAPANESE} "Kestrune のセットアップはすでに実行中です。"
LangString ProgramOpen ${LANG_ENGLISH} "Kestrune is running. Close every Kestrune window and kestrune-cli, then choose Retry."
LangString ProgramOpen ${LANG_JAPANESE} "Kestrune が実行中です。Kestrune のウィンドウと kestrune-cli をすべて閉じてから［再試行］を選んでください。"
LangString OldUninstallFailed ${LANG_ENGLISH} "The installed version of Kestrune could not be removed. Nothing was changed."
LangString OldUninstallFailed ${LANG_JAPANESE} "インストール済みの Kestrune を削除できませんでした。何も変更していません。"
LangString StartMenuComment ${LANG_ENGLISH} "Read, change and write the settings of a digital hobby servo"
LangString StartMenuComment ${LANG_JAPANESE} "デジタルサーボの設定を読み込み、変更し、書き込みます"
LangString FolderNotWritable ${LANG_ENGLISH} "Kestrune cannot be installed into $INSTDIR: the folder cannot be made or written to. Nothing was changed."
LangString FolderNotWritable ${LANG_JAPANESE} "$INSTDIR に Kestrune をインストールできません。フォルダーを作成できないか、書き込めません。何も変更していません。"
LangString UninstallFromText ${LANG_ENGLISH} "Kestrune will be uninstalled from the following folder. Click Uninstall to start the uninstallation."
LangString UninstallFromText ${LANG_JAPANESE} "Kestrune を次のフォルダーからアンインストールします。「アンインストール」をクリックすると開始します。"
LangString UninstallFromLabel ${LANG_ENGLISH} "Uninstalling from:"
LangString UninstallFromLabel ${LANG_JAPANESE} "フォルダー:"

; The files this version installs; the uninstaller removes exactly these.
!macro InstalledFiles DO
  !insertmacro ${DO} "Kestrune.exe"
  !insertmacro ${DO} "kestrune-cli.exe"
  !insertmacro ${DO} "README.txt"
  !insertmacro ${DO} "LICENSE.txt"
  !insertmacro ${DO} "THIRD-PARTY-NOTICES.txt"
  !insertmacro ${DO} "LGPL-3.txt"
  !insertmacro ${DO} "GPL-3.txt"
  !insertmacro ${DO} "Kestrune.installed"
!macroend
!macro InstallFile NAME
  File "${STAGE}\${NAME}"
!macroend
!macro RemoveFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; Waits, with the standard retry prompt, until no Kestrune program runs and
; the installed programs may be replaced; a silent run gives up at once.
!macro WaitForClosedPrograms UN
  Function ${UN}WaitForClosedPrograms
    retry:
      ClearErrors
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
      ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
        Goto busy
      ${EndIf}
      ; A program of another session holds its file open.
      ${If} ${FileExists} "$INSTDIR\Kestrune.exe"
        FileOpen $1 "$INSTDIR\Kestrune.exe" a
        IfErrors busy
        FileClose $1
      ${EndIf}
      ${If} ${FileExists} "$INSTDIR\kestrune-cli.exe"
        FileOpen $1 "$INSTDIR\kestrune-cli.exe" a
        IfErrors busy
        FileClose $1
      ${EndIf}
      Return
    busy:
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramOpen)" /SD IDCANCEL IDRETRY retry
      SetErrorLevel 3
      Abort
  FunctionEnd
!macroend
!insertmacro WaitForClosedPrograms ""
!insertmacro WaitForClosedPrograms "un."

Function RunAsTheUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\Kestrune.exe"'
FunctionEnd

Function KeepChosenFolder
  ${If} $ChosenFolder != ""
    StrCpy $INSTDIR $ChosenFolder
  ${EndIf}
FunctionEnd

; The folder given with /D=, from the command line itself: for a folder that
; its directory page would refuse (a missing drive, a file in the way) NSIS
; drops /D= before .onInit and would install into the default one instead.
Function ReadChosenFolder
  StrCpy $ChosenFolder ""
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $1 $0
  StrCpy $2 0
  ${DoWhile} $2 < $1
    StrCpy $3 $0 4 $2
    ${If} $3 S== " /D="
      IntOp $2 $2 + 4
      StrCpy $ChosenFolder $0 "" $2
      Return
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd

Function .onInit
  Call ReadChosenFolder
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .r0 ?e'
  Pop $1
  ${If} $1 = 183 ; ERROR_ALREADY_EXISTS
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(AlreadyRunningSetup)" /SD IDOK
    SetErrorLevel 4
    Quit
  ${EndIf}
  !insertmacro MULTIUSER_INIT
  ; A silent setup skips its sections for a folder the directory page would
  ; refuse (a missing drive, a file in the way) and exits 0: it fails here.
  ${If} ${Silent}
    Call MakeInstallFolder
    ${If} $1 = 1
      RMDir "$INSTDIR"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; An older (or the same) version in this mode goes first, through its own
; uninstaller, which leaves the user's settings; then nothing of it is left
; over the new files.
Function RemovePreviousVersion
  ReadRegStr $2 SHCTX "${APP_KEY}" "InstallDir"
  ${If} $2 == ""
  ${OrIfNot} ${FileExists} "$2\${UNINSTALLER}"
    Return
  ${EndIf}
  ClearErrors
  ; /Upgrade: this setup removes the old uninstaller itself, just below.
  ExecWait '"$2\${UNINSTALLER}" /S /$MultiUser.InstallMode /Upgrade _?=$2' $3
  ; The exit code alone does not tell: an uninstaller that refused may end with 0.
  ${If} ${Errors}
  ${OrIf} $3 <> 0
  ${OrIf} ${FileExists} "$2\Kestrune.exe"
    MessageBox MB_OK|MB_ICONSTOP "$(OldUninstallFailed)" /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  ; Run in place (_?=), the old uninstaller cannot remove itself.
  Delete "$2\${UNINSTALLER}"
  RMDir "$2"
FunctionEnd

; The folder is made and written to before anything else is touched, so that
; a folder that cannot be (a drive that is not there, a file in the way, no
; rights) leaves the installed version as it was.
Function MakeInstallFolder
  StrCpy $1 0
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    CreateDirectory "$INSTDIR"
    StrCpy $1 1
  ${EndIf}
  ClearErrors
  FileOpen $0 "$INSTDIR\Kestrune.write-test" w
  ${IfNot} ${Errors}
    FileClose $0
    Delete "$INSTDIR\Kestrune.write-test"
    Return
  ${EndIf}
  ; A folder this setup made goes again.
  ${If} $1 = 1
    RMDir "$INSTDIR"
  ${EndIf}
  MessageBox MB_OK|MB_ICONSTOP "$(FolderNotWritable)" /SD IDOK
  SetErrorLevel 6
  Abort
FunctionEnd

Section "Kestrune" SecMain
  SectionIn RO
  Call WaitForClosedPrograms
  Call MakeInstallFolder
  Call RemovePreviousVersion
  SetOutPath "$INSTDIR"
  !insertmacro InstalledFiles InstallFile
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortCut "$SMPROGRAMS\Kestrune.lnk" "$INSTDIR\Kestrune.exe" "" "$INSTDIR\Kestrune.exe" 0 \
    SW_SHOWNORMAL "" "$(StartMenuComment)"

  WriteRegStr SHCTX "${APP_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${APP_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Kestrune.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
  ; Run in place (_?=), so that a script or a package manager waits for the
  ; uninstaller itself and gets its exit code: without it the uninstaller
  ; hands over to a copy of itself and exits 0 at once, refusal or not.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S /$MultiUser.InstallMode _?=$INSTDIR'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  Call un.WaitForClosedPrograms
  !insertmacro InstalledFiles RemoveFile
  Delete "$INSTDIR\${UNINSTALLER}"
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/Upgrade" $2
  ${IfNot} ${Errors}
    Goto removed  ; the new setup removes it, and writes its own there
  ${EndIf}
  ; Run in place (_?=), the uninstaller cannot delete itself while it runs. A
  ; running program may be renamed: it moves to the temporary folder and goes
  ; at the next start of Windows, under a name that no later install uses.
  ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    GetTempFileName $0
    Delete "$0"
    ClearErrors
    Rename "$INSTDIR\${UNINSTALLER}" "$0"
    ${If} ${Errors}
      ; Where it cannot move, it and then its folder (if empty by then) go at the next start.
      Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
      RMDir /REBOOTOK "$INSTDIR"
    ${Else}
      Delete /REBOOTOK "$0"
    ${EndIf}
  ${EndIf}
  removed:
  ; Only when empty: a file the user put there stays.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Kestrune.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${APP_KEY}"
SectionEnd
