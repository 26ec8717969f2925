// The program's entry point: the application object, the main window and the message loop.
// It takes no command-line arguments.
#include "components/application.h"
#include "components/win32/win32_backend.h"
#include "conversion/settings_file.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/app_folder.h"
#include "helpers/wide_text.h"
#include "ui/Unit1.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        // The script and the settings file live beside the program, whatever the current
        // directory; both outlive the application and its window.
        const std::string programFolder = ZezirUra::AppFolder();
        conversion::Win32ConversionPlatform platform(programFolder);
        const conversion::SettingsFile settings;
        auto application = Components::MakeUnowned<Components::TApplication>(
            std::make_unique<Components::Win32::TWin32Backend>());
        application->CreateForm<Ui::TForm1>(platform, settings, programFolder);
        application->Run();
        return 0;
    } catch (const std::exception& error) {
        ::MessageBoxW(nullptr, ZezirUra::WideText(error.what()).c_str(), L"ImageConvertTarv",
                      MB_OK | MB_ICONERROR);
        return 1;
    }
}
