#pragma once
// A page's file: drawn into a partial file of its own beside it, and put into place later, never
// over a file that is not this source's (another source's TIF, or another source's page).
#include "converter/decisions/conversion_failure.h"
#include "converter/files/partial_files.h"
#include "converter/program/arguments.h"

#include <functional>
#include <memory>
#include <string>

namespace converter {

// A path's file name, as the converter's reasons and page marks name a file.
std::string FileName(const std::string& path);

// A page drawn into its partial file, which waits to be put into place.
struct DrawnPage {
    int page = 0;
    std::string target;
    std::unique_ptr<PartialFileClaim> claim;
};

// Draws page `page` (from 1) of the source with `draw` into a partial file beside pageTarget.
// Throws ConversionFailure: of writing (ofWriting) when no partial file can be made.
DrawnPage DrawPage(const Arguments& arguments, const std::string& pageTarget, int page,
                   const std::function<void(const TargetFiles&)>& draw);

// Puts the drawn page in its file's place, replacing an earlier one of this source's. Throws
// ConversionFailure.
void PutIntoPlace(const Arguments& arguments, DrawnPage& drawn);

} // namespace converter
