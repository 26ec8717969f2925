#include "converter/gdal/gdal_session.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "converter/decisions/damage_warnings.h"
#include "converter/decisions/write_failure.h"
#include "converter/files/utf8_files.h"
#include "converter/gdal/decode_limit.h"
#include "converter/gdal/gdal_messages.h"

#ifdef _WIN32
#define ENVIRONMENT _environ
#else
extern char** environ;
#define ENVIRONMENT environ
#endif

namespace converter {
namespace {

// Variables of the environment that GDAL, its drivers, libtiff, libjpeg or PROJ read.
constexpr std::string_view kSealedPrefixes[] = {"GDAL_", "CPL_",   "PROJ_", "OGR_",    "OSR_",
                                                "PDF_",  "GTIFF_", "VSI_",  "JPEGMEM", "LIBTIFF_"};

void ClearLibraryEnvironment() {
    std::vector<std::string> names;
    for (char** entry = ENVIRONMENT; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        for (const std::string_view prefix : kSealedPrefixes) {
            if (name.starts_with(prefix)) {
                names.emplace_back(name);
            }
        }
    }
    for (const std::string& name : names) {
#ifdef _WIN32
        _putenv_s(name.c_str(), "");
#else
        unsetenv(name.c_str());
#endif
    }
}

void CollectMessage(CPLErr errorClass, CPLErrorNum, const char* text) {
    auto* messages = static_cast<GdalMessages*>(CPLGetErrorHandlerUserData());
    if (messages == nullptr || text == nullptr) {
        return;
    }
    switch (MeaningOf(text)) {
    case MessageMeaning::Harmless:
        ++messages->harmless;
        return;
    case MessageMeaning::PasswordNeeded:
        messages->passwordNeeded = true;
        break;
    case MessageMeaning::RikBlockLost:
        messages->rikBlockLost = true;
        return;
    case MessageMeaning::RikParameters:
        messages->rikBounds = ParseRikParameters(text);
        return;
    case MessageMeaning::PdfStreamDamaged:
        messages->pdfStreamDamage = text;
        break;
    case MessageMeaning::Other:
        break;
    }
    if (errorClass == CE_Failure || errorClass == CE_Fatal ||
        (errorClass == CE_Warning && WarningMeansDamage(text))) {
        std::string failure(text);
        if (!messages->readName.empty()) {
            for (auto at = failure.find(messages->readName); at != std::string::npos;
                 at = failure.find(messages->readName, at + messages->shownName.size())) {
                failure.replace(at, messages->readName.size(), messages->shownName);
            }
        }
        if (messages->writing || IsWriteMessage(failure, messages->writtenFile)) {
            messages->writeFailures.push_back(std::move(failure));
        } else {
            messages->failures.push_back(std::move(failure));
        }
    }
}

std::string ExistingFolder(const std::string& parent, const char* name) {
    if (parent.empty()) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path folder = PathOf(parent) / name;
    return std::filesystem::is_directory(folder, error) ? TextOf(folder) : std::string();
}

} // namespace

GdalSession::GdalSession(const Choices& choices, const std::string& programFolder) {
    ClearLibraryEnvironment();
    // Only the drivers built in, none from a plugin folder of another GDAL.
    CPLSetConfigOption("GDAL_DRIVER_PATH", "disable");
    // A modest block cache, which a 32-bit process has room for.
    CPLSetConfigOption("GDAL_CACHEMAX", "256");
    // A libjpeg warning means damaged data (a cut file, a corrupt scan).
    FailOnLibjpegWarnings(true);
    // GDAL's cap of 500 MB on what libjpeg may hold for a progressive JPEG gives way to the
    // converter's own, which follows the machine and is checked before a JPEG is read; set, the
    // option leaves libjpeg without a cap of its own (it has no disk to spill to).
    CPLSetConfigOption("JPEGMEM", std::to_string(DecodeLimitHere() >> 20).append("M").c_str());
    CPLSetConfigOption("GDAL_PDF_DPI", std::to_string(choices.pdfDpi).c_str());
    // A page drawn on white, without alpha.
    CPLSetConfigOption("GDAL_PDF_BANDS", "3");
    // No password handed on, so that Poppler tries the empty one as owner and as user password,
    // as viewers do: a PDF with a user password and an empty owner password opens. An empty user
    // password alone would refuse it. Unset, the library never asks on the console either.
    CPLSetConfigOption("PDF_USER_PWD", nullptr);
    // The RIK driver names a header's bounds and a lost block only in its debug messages.
    CPLSetConfigOption("CPL_DEBUG", "RIK");
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    CPLSetConfigOption("PROJ_NETWORK", "OFF");
    const std::string gdalData = ExistingFolder(programFolder, "gdal-data");
    if (!gdalData.empty()) {
        CPLSetConfigOption("GDAL_DATA", gdalData.c_str());
    }
    CPLPushErrorHandlerEx(CollectMessage, &messages_);
    CPLSetCurrentErrorHandlerCatchDebug(TRUE);
    GDALAllRegister();
    OSRSetPROJEnableNetwork(FALSE);
    // PROJ's database beside the program (the Windows build), or the one PROJ was built with;
    // either way no user folder.
    const std::string projData = ExistingFolder(programFolder, "proj");
#ifdef CONVERTER_PROJ_DATA
    const std::string projFolder = projData.empty() ? std::string(CONVERTER_PROJ_DATA) : projData;
#else
    const std::string projFolder = projData;
#endif
    if (!projFolder.empty()) {
        const char* const paths[] = {projFolder.c_str(), nullptr};
        OSRSetPROJSearchPaths(paths);
    }
}

GdalSession::~GdalSession() {
    CPLPopErrorHandler();
}

void GdalSession::ReadSideFiles(bool on) {
    CPLSetConfigOption("GDAL_PAM_ENABLED", on ? "YES" : "NO");
}

void GdalSession::FailOnLibjpegWarnings(bool on) {
    CPLSetConfigOption("GDAL_ERROR_ON_LIBJPEG_WARNING", on ? "TRUE" : "FALSE");
}

} // namespace converter
