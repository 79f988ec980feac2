; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, made by scripts/windows.sh with Debian's makensis:
;   makensis -DVERSION=2.12 -DSTAGE=<folder of the program> -DICON=<teampicker.ico>
;            -DFILES=<files.nsh> -DUNFILES=<unfiles.nsh> -DSIZE_KB=<size> -DOUTFILE=<setup.exe> installer.nsi
; For every user of the machine, under Program Files; a Start-menu shortcut
; that starts the program in its folder, where the default league and
; readme.txt are; .lea files open with the program; an entry in Apps &
; features. The uninstaller takes away what this made and leaves the leagues a
; user saved. /S installs (and uninstalls) silently.
; A 64-bit installer for a 64-bit program (and a wine without 32-bit support runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "LogicLib.nsh"
!include "x64.nsh"

!define NAME "Veldor Team Picker"
!define APPKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VeldorTeamPicker"
!define PROGID "VeldorTeamPicker.League"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} installer"
VIAddVersionKey "CompanyName" "The Veldor Team Picker developers"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 The Veldor Team Picker developers, GPL-3.0-or-later"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
LicenseData "${STAGE}/LICENSE.txt"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "${NAME} needs 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The shortcut's working folder is the program's folder: the program reads
    ; the default league and readme.txt from the folder it starts in.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\teampicker.exe" "" "$INSTDIR\teampicker.exe" 0

    WriteRegStr HKLM "Software\Classes\.lea" "" "${PROGID}"
    WriteRegStr HKLM "Software\Classes\.lea" "Content Type" "application/x-veldor-league"
    WriteRegStr HKLM "Software\Classes\${PROGID}" "" "${NAME} league"
    WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\teampicker.exe",0'
    WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\teampicker.exe" "%1"'
    WriteRegStr HKLM "Software\Classes\Applications\teampicker.exe\SupportedTypes" ".lea" ""
    WriteRegStr HKLM "Software\Classes\Applications\teampicker.exe" "FriendlyAppName" "${NAME}"

    WriteRegStr HKLM "${APPKEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${APPKEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${APPKEY}" "Publisher" "The Veldor Team Picker developers"
    WriteRegStr HKLM "${APPKEY}" "DisplayIcon" '"$INSTDIR\teampicker.exe",0'
    WriteRegStr HKLM "${APPKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${APPKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${APPKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${APPKEY}" "NoModify" 1
    WriteRegDWORD HKLM "${APPKEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${APPKEY}" "EstimatedSize" ${SIZE_KB}
    ; Explorer reads the new association now, not at the next log-on.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: a league a user saved here stays, and so its folder.
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${NAME}.lnk"

    ; The association only while it is still this program's.
    ReadRegStr $0 HKLM "Software\Classes\.lea" ""
    ${If} $0 == "${PROGID}"
        DeleteRegKey HKLM "Software\Classes\.lea"
    ${EndIf}
    DeleteRegKey HKLM "Software\Classes\${PROGID}"
    DeleteRegKey HKLM "Software\Classes\Applications\teampicker.exe"
    DeleteRegKey HKLM "${APPKEY}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
