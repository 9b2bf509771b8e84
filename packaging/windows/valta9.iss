; The Windows installer of valta9, for Inno Setup 6 (iscc valta9.iss). It takes the folder that
; "cmake --install" and windeployqt filled (see the README) and installs it under Program Files,
; with a Start menu entry and the *.drn files opening in the window.
#define Version GetEnv("VALTA9_VERSION")
#if Version == ""
  #define Version "1.0"
#endif
#define Staged GetEnv("VALTA9_STAGED")
#if Staged == ""
  #define Staged "..\..\build\stage"
#endif

[Setup]
AppId={{7C4F2E4A-5C1B-4C8E-9D0A-9A4B7E1F0A39}
AppName=Анализ РП ВАЛТА-9
AppVersion={#Version}
AppPublisher=valta9
DefaultDirName={autopf}\valta9
DefaultGroupName=Анализ РП ВАЛТА-9
OutputBaseFilename=valta9-{#Version}-setup
ArchitecturesAllowed=x64
ArchitecturesInstallIn64BitMode=x64
ChangesAssociations=yes
Compression=lzma2
SolidCompression=yes
WizardStyle=modern

[Languages]
Name: "ru"; MessagesFile: "compiler:Languages\Russian.isl"

[Files]
Source: "{#Staged}\*"; DestDir: "{app}"; Flags: recursesubdirs ignoreversion

[Icons]
Name: "{group}\Анализ РП ВАЛТА-9"; Filename: "{app}\bin\valta9.exe"
Name: "{group}\Удалить"; Filename: "{uninstallexe}"

[Registry]
Root: HKA; Subkey: "Software\Classes\.drn"; ValueType: string; ValueName: ""; ValueData: "valta9.dump"; Flags: uninsdeletevalue
Root: HKA; Subkey: "Software\Classes\valta9.dump"; ValueType: string; ValueName: ""; ValueData: "Дамп регистратора параметров ВАЛТА-9"; Flags: uninsdeletekey
Root: HKA; Subkey: "Software\Classes\valta9.dump\DefaultIcon"; ValueType: string; ValueName: ""; ValueData: "{app}\bin\valta9.exe,0"
Root: HKA; Subkey: "Software\Classes\valta9.dump\shell\open\command"; ValueType: string; ValueName: ""; ValueData: """{app}\bin\valta9.exe"" ""%1"""
