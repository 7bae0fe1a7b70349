; The Quorlin setup program: installs the screen saver for the machine's architecture,
; optionally makes it the current screen saver, and registers an uninstaller.
;
;   makensis -DSCR32=<32-bit quorlin.scr> -DSCR64=<64-bit quorlin.scr> -DOUTFILE=<setup.exe>
;            [-DTARGET_AMD64] installer/quorlin.nsi
;
; On 64-bit Windows the 64-bit module goes into the real System32 (file-system redirection
; off for that step) and the 32-bit one into SysWOW64; on 32-bit Windows the 32-bit module
; goes into System32. The setup itself is a 32-bit program, so that it runs on both; built
; with TARGET_AMD64 the same script makes a 64-bit setup for 64-bit Windows only.
;
; Switches, for the silent mode (/S) in particular:
;   setup:      /CURRENT          make Quorlin the current screen saver (in the dialog: a choice,
;                                 on by default; silently: only when the switch is given)
;   uninstall:  /REMOVESETTINGS   remove the user's settings too (kept otherwise)

Unicode true
!ifdef TARGET_AMD64
  Target amd64-unicode
  ; ${RunningX64} is always true here, which leaves LogicLib labels unused.
  !pragma warning disable 6012
!endif

!ifndef SCR32 | SCR64 | OUTFILE
  !error "define SCR32, SCR64 and OUTFILE"
!endif

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"
!include "MUI2.nsh"

; The setup carries the modules' own version.
!getdllversion "${SCR32}" QV_
!define VERSION_TEXT "${QV_1}.${QV_2}.${QV_3}-${QV_4}"
!define PRODUCT "Tessaly - Quorlin"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorlin"
!define SETTINGS_KEY "Software\Tessaly\Quorlin"
!define DESKTOP_KEY "Control Panel\Desktop"
!define MODULE "quorlin.scr"

Name "Quorlin"
Caption "Quorlin ${VERSION_TEXT} Setup"
OutFile "${OUTFILE}"
; Administrator rights for the system folders: the setup's manifest asks for them.
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES\Tessaly\Quorlin"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${QV_1}.${QV_2}.${QV_3}.${QV_4}"
VIFileVersion "${QV_1}.${QV_2}.${QV_3}.${QV_4}"
VIAddVersionKey /LANG=1033 "ProductName" "Quorlin"
VIAddVersionKey /LANG=1033 "CompanyName" "Tessaly"
VIAddVersionKey /LANG=1033 "FileDescription" "Quorlin setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION_TEXT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION_TEXT}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2004-2026 Tessaly"

; makensis works in this script's folder.
!define MUI_ICON "../saver/resources/quorlin.ico"
!define MUI_UNICON "../saver/resources/quorlin.ico"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Where the module that Windows starts lives: the real System32 on both kinds of Windows.
Var SaverPath

Section "Quorlin screen saver" SecSaver
  SectionIn RO
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    SetOutPath "$WINDIR\System32"
    File "/oname=${MODULE}" "${SCR64}"
    ${EnableX64FSRedirection}
    SetOutPath "$WINDIR\SysWOW64"
    File "/oname=${MODULE}" "${SCR32}"
  ${Else}
    SetOutPath "$WINDIR\System32"
    File "/oname=${MODULE}" "${SCR32}"
  ${EndIf}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  Call WriteUninstallEntry
SectionEnd

Section "Make Quorlin the current screen saver" SecCurrent
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SaverPath"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

; The size of one file in KB, rounded up; 0 when it cannot be read.
!macro FileKilobytes path out
  StrCpy ${out} 0
  ClearErrors
  FileOpen $R9 "${path}" r
  ${IfNot} ${Errors}
    FileSeek $R9 0 END ${out}
    FileClose $R9
    IntOp ${out} ${out} + 1023
    IntOp ${out} ${out} / 1024
  ${EndIf}
!macroend

Function WriteUninstallEntry
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tessaly"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_TEXT}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMajor" ${QV_1}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMinor" ${QV_2}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SaverPath,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; Every file installed, in KB.
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    !insertmacro FileKilobytes "$WINDIR\System32\${MODULE}" $0
    ${EnableX64FSRedirection}
    !insertmacro FileKilobytes "$WINDIR\SysWOW64\${MODULE}" $1
  ${Else}
    !insertmacro FileKilobytes "$WINDIR\System32\${MODULE}" $0
    StrCpy $1 0
  ${EndIf}
  !insertmacro FileKilobytes "$INSTDIR\uninstall.exe" $2
  IntOp $0 $0 + $1
  IntOp $0 $0 + $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

; Removes one installed module, after it has taken its COM class entries out of the registry.
!macro RemoveModule path
  ${If} ${FileExists} "${path}"
    ExecWait '"${path}" /UNREGSERVER'
    Delete "${path}"
  ${EndIf}
!macroend

Section "un.Quorlin screen saver" SecUnSaver
  SectionIn RO
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    !insertmacro RemoveModule "$WINDIR\System32\${MODULE}"
    ${EnableX64FSRedirection}
    !insertmacro RemoveModule "$WINDIR\SysWOW64\${MODULE}"
  ${Else}
    !insertmacro RemoveModule "$WINDIR\System32\${MODULE}"
  ${EndIf}

  ; The current screen saver goes only while it is still ours, whatever folder or form of
  ; the path names it; another saver chosen since stays chosen.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != ""
    ${GetFileName} $0 $1
    ${If} $1 == "${MODULE}"
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
  ${EndIf}

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."
SectionEnd

Section /o "un.Remove my settings" SecRemoveSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Tessaly"
SectionEnd

; After the sections, whose indexes these read.
Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
    StrCpy $INSTDIR "$PROGRAMFILES64\Tessaly\Quorlin"
  ${EndIf}
  StrCpy $SaverPath "$WINDIR\System32\${MODULE}"
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/CURRENT" $1
    ${If} ${Errors}
      !insertmacro UnselectSection ${SecCurrent}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/REMOVESETTINGS" $1
    ${IfNot} ${Errors}
      !insertmacro SelectSection ${SecRemoveSettings}
    ${EndIf}
  ${EndIf}
FunctionEnd
