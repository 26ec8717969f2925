#pragma once
// GDAL's library set up for one conversion, sealed: its settings are the ones made here, never
// a GDAL_*, CPL_* or PROJ_* variable of the user's environment, a plugin, or a user folder.
// Messages of the library are collected, never printed.
#include "converter/decisions/choices.h"
#include "converter/formats/rik_check.h"

#include <optional>
#include <string>
#include <vector>

namespace converter {

struct GdalMessages {
    // Failures of reading that are not harmless, in order.
    std::vector<std::string> failures;
    // Failures of writing the target, kept apart: they never tell of the source. A message is one
    // of them while the target is written, or when it names the file written.
    std::vector<std::string> writeFailures;
    bool writing = false;
    std::string writtenFile;
    int harmless = 0;
    bool passwordNeeded = false;
    bool rikBlockLost = false;
    // Poppler's words of a broken compressed stream of the PDF page being drawn.
    std::optional<std::string> pdfStreamDamage;
    std::optional<RikBounds> rikBounds;
    // A name GDAL's library reads by (a view of the source) and the name its failures give
    // instead, so that they name the file the user knows.
    std::string readName;
    std::string shownName;

    std::string LastFailure() const { return failures.empty() ? std::string() : failures.back(); }
};

class GdalSession {
  public:
    // programFolder: where the Windows build keeps proj/ and gdal-data/ beside the program.
    GdalSession(const Choices& choices, const std::string& programFolder);
    ~GdalSession();
    GdalSession(const GdalSession&) = delete;
    GdalSession& operator=(const GdalSession&) = delete;

    GdalMessages& Messages() { return messages_; }

    // GDAL's side files (.aux.xml) are read while the source opens, so that a coordinate system
    // kept there reaches the target, and never written: nothing else may use them.
    void ReadSideFiles(bool on);

    // A libjpeg warning fails the read of a JPEG; off only while a JPEG whose header has stray
    // bytes opens, as its pixels are then read from the file without them.
    void FailOnLibjpegWarnings(bool on);

  private:
    GdalMessages messages_;
};

} // namespace converter
