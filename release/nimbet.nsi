; The Windows installer: a per-user install of Nimbet that needs no administrator, in Japanese or
; English. scripts/package.sh runs makensis on it with
;   VERSION     the release's version
;   STAGE64     the unpacked 64-bit release folder (what the win64 zip holds)
;   STAGE32     the unpacked 32-bit release folder
;   FILE_LIST   an include file of the uninstaller's Delete and RMDir lines for both folders
;   ICON        the program's icon, also the installer's
;   OUTFILE     where to write the installer
; and, defined, AMD64 for an installer that runs on 64-bit Windows only. The release's installer is
; a 32-bit program, which runs on every Windows and installs the 64-bit program where it can; the
; 64-bit one is the same installer for machines that run no 32-bit code, as the test machines.
;
; Silent use: `setup.exe /S [/DESKTOP] [/STARTUP] [/D=folder]` ticks the desktop shortcut and the
; start with Windows; `uninstall.exe /S [/REMOVESETTINGS]` removes the settings too.

!ifdef AMD64
  Target amd64-unicode
  ; Built for 64-bit Windows, the test for it is always true and its other branch never used.
  !pragma warning disable 6012
!else
  Unicode true
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"
!include "x64.nsh"

!define PRODUCT "Nimbet"
!define PUBLISHER "Nimbet"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Nimbet"
!define SETTINGS_KEY "Software\Nimbet"
!define PENDING_KEY "Software\Nimbet.pending"
; The character window's class, and the tray menu's exit command that ends the program.
!define WINDOW_CLASS "vurozirire"
!define ID_EXIT 40002
; What the tray menu's start-up item writes: the same link, made here.
!define STARTUP_LINK "$SMSTARTUP\Nimbet.lnk"
!define STARTUP_DESCRIPTION "Nimbetへのショートカット"
!define DEFAULT_SCENE "data.glj"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Nimbet"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartNimbet

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString NameProgram ${LANG_ENGLISH} "Nimbet (required)"
LangString NameProgram ${LANG_JAPANESE} "Nimbet (必須)"
LangString NameDesktop ${LANG_ENGLISH} "Desktop shortcut"
LangString NameDesktop ${LANG_JAPANESE} "デスクトップにショートカット"
LangString NameStartup ${LANG_ENGLISH} "Start with Windows"
LangString NameStartup ${LANG_JAPANESE} "Windows の起動時に開始"
LangString NameRemoveProgram ${LANG_ENGLISH} "Nimbet"
LangString NameRemoveProgram ${LANG_JAPANESE} "Nimbet"
LangString NameRemoveSettings ${LANG_ENGLISH} "Settings (position, size, options)"
LangString NameRemoveSettings ${LANG_JAPANESE} "設定 (位置・大きさ・オプション)"
LangString AboutProgram ${LANG_ENGLISH} "The mascot, its tools and the default character."
LangString AboutProgram ${LANG_JAPANESE} "マスコット本体、ツール、標準のキャラクター。"
LangString AboutDesktop ${LANG_ENGLISH} "A shortcut to Nimbet on the desktop."
LangString AboutDesktop ${LANG_JAPANESE} "デスクトップに Nimbet のショートカットを置きます。"
LangString AboutStartup ${LANG_ENGLISH} "Nimbet starts when you sign in to Windows."
LangString AboutStartup ${LANG_JAPANESE} "Windows にサインインすると Nimbet が起動します。"
LangString AboutRemoveProgram ${LANG_ENGLISH} "The program, its shortcuts and the default character."
LangString AboutRemoveProgram ${LANG_JAPANESE} "プログラム、ショートカット、標準のキャラクター。"
LangString AboutRemoveSettings ${LANG_ENGLISH} "The saved position, size and options."
LangString AboutRemoveSettings ${LANG_JAPANESE} "保存した位置・大きさ・オプション。"
LangString StillRunning ${LANG_ENGLISH} "Nimbet is still running. Please end it and try again."
LangString StillRunning ${LANG_JAPANESE} "Nimbet が終了しません。終了させてから、もう一度お試しください。"

; [SECTION] Ending a running Nimbet

; Asks every running Nimbet to end through its window, as the tray menu's exit does, and waits
; up to ten seconds for the windows to go and the program file to be free.
!macro EndRunningNimbet un
Function ${un}EndRunningNimbet
  StrCpy $1 0
  ${Do}
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    SendMessage $0 ${WM_COMMAND} ${ID_EXIT} 0 /TIMEOUT=2000
    Sleep 200
    IntOp $1 $1 + 1
  ${LoopUntil} $1 >= 50
  ; The process outlives its window by a moment; the program file is free once it has ended.
  StrCpy $1 0
  ${DoWhile} ${FileExists} "$INSTDIR\Nimbet.exe"
    ClearErrors
    FileOpen $2 "$INSTDIR\Nimbet.exe" a
    ${IfNot} ${Errors}
      FileClose $2
      ${Break}
    ${EndIf}
    Sleep 200
    IntOp $1 $1 + 1
    ${If} $1 >= 50
      MessageBox MB_OK|MB_ICONSTOP "$(StillRunning)" /SD IDOK
      Abort
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro EndRunningNimbet ""
!insertmacro EndRunningNimbet "un."

; [SECTION] Install

Function StartNimbet
  SetOutPath "$INSTDIR\character"
  Exec '"$INSTDIR\Nimbet.exe"'
FunctionEnd

; Shortcuts start the program in the default character's folder, which CreateShortCut takes from
; the output path.
!macro CharacterShortcut link arguments description
  SetOutPath "$INSTDIR\character"
  CreateShortCut "${link}" "$INSTDIR\Nimbet.exe" "${arguments}" "$INSTDIR\Nimbet.exe" 0 \
    SW_SHOWNORMAL "" "${description}"
!macroend

Section "$(NameProgram)" SectionProgram
  SectionIn RO
  Call EndRunningNimbet
  SetOutPath "$INSTDIR"
  ; Only the release's own files are written: character folders the user added stay as they are.
  ${If} ${RunningX64}
    File /r "${STAGE64}\*.*"
  ${Else}
    File /r "${STAGE32}\*.*"
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !insertmacro CharacterShortcut "$SMPROGRAMS\Nimbet.lnk" "" "Nimbet"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Nimbet.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "$(NameDesktop)" SectionDesktop
  !insertmacro CharacterShortcut "$DESKTOP\Nimbet.lnk" "" "Nimbet"
SectionEnd

Section /o "$(NameStartup)" SectionStartup
  !insertmacro CharacterShortcut "${STARTUP_LINK}" "${DEFAULT_SCENE}" "${STARTUP_DESCRIPTION}"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "$(AboutProgram)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "$(AboutDesktop)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionStartup} "$(AboutStartup)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The optional sections chosen on the command line of a silent install.
Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DESKTOP" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionDesktop}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/STARTUP" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionStartup}
  ${EndIf}
FunctionEnd

; [SECTION] Uninstall

Section "un.$(NameRemoveProgram)" SectionRemoveProgram
  SectionIn RO
  Call un.EndRunningNimbet
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Nimbet.lnk"
  Delete "$DESKTOP\Nimbet.lnk"
  Delete "${STARTUP_LINK}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.$(NameRemoveSettings)" SectionRemoveSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey HKCU "${PENDING_KEY}"
SectionEnd

Function un.onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionRemoveSettings}
  ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionRemoveProgram} "$(AboutRemoveProgram)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionRemoveSettings} "$(AboutRemoveSettings)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
