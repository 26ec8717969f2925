#pragma once
// The conversion run: every image directly in a folder is handed, one after another, to the
// conversion script, which writes a TIF file into the folder's "tarv_converted" sub-folder.
#include "conversion/conversion_platform.h"
#include "conversion/run_report.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// Lets the window follow a run and end it early.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // Before script run number `index` (counted from 0) of `count` starts.
    virtual void ScriptStarting(std::size_t index, std::size_t count, const std::string& source);
    // Asked before each script run; true ends the run there.
    virtual bool StopRequested();
};

// The full paths of the images directly in the folder, in enumeration order. Each path is the
// folder as given, a backslash and the entry's name, so a folder ending in a backslash gives a
// doubled one.
std::vector<std::string> CollectImages(std::string_view folder, ConversionPlatform& platform);

// One run on the folder text of the folder field.
RunReport RunConversion(std::string_view folderText, ConversionPlatform& platform,
                        RunObserver& observer);
RunReport RunConversion(std::string_view folderText, ConversionPlatform& platform);

} // namespace conversion
