// The program's entry point: the application object, the main window and the message loop.
// It takes no command-line arguments.
#include "components/application.h"
#include "components/win32/win32_backend.h"
#include "ui/Unit1.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        auto application = Components::MakeUnowned<Components::TApplication>(
            std::make_unique<Components::Win32::TWin32Backend>());
        application->CreateForm<Ui::TForm1>();
        application->Run();
        return 0;
    } catch (const std::exception& error) {
        ::MessageBoxA(nullptr, error.what(), "ImageConvertTarv", MB_OK | MB_ICONERROR);
        return 1;
    }
}
