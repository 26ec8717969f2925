#include "converter/program/page_drawing.h"

#include "converter/decisions/page_names.h"
#include "converter/decisions/write_failure.h"
#include "converter/files/page_files.h"
#include "converter/files/utf8_files.h"

namespace converter {
namespace {

// Refuses the page's file when it would replace a file that is not this source's: another
// source's TIF, or another source's page. Asked again just before the page is put into place,
// as a conversion running beside this one may have written there meanwhile.
void CheckPageFileFree(const Arguments& arguments, const std::string& pageTarget, int page) {
    const std::string sourceName = FileName(arguments.source);
    const ExistingFile existing = LookAt(pageTarget);
    if (page == 1 && !MayWriteTarget(existing, sourceName)) {
        const auto mark = ParsePageMark(existing.documentName.value_or(""));
        throw ConversionFailure{"its TIF \"" + FileName(pageTarget) + "\" is page " +
                                    std::to_string(mark ? mark->page : 0) + " of \"" +
                                    (mark ? mark->sourceName : std::string()) +
                                    "\", which is not replaced; rename one of the two",
                                {}};
    }
    if (page > 1 && !MayWritePage(existing, sourceName, page)) {
        throw ConversionFailure{"its file \"" + FileName(pageTarget) +
                                    "\" is taken by another image's TIF, which is not replaced; "
                                    "rename one of the two",
                                {}};
    }
}

} // namespace

std::string FileName(const std::string& path) {
    return TextOf(PathOf(path).filename());
}

DrawnPage DrawPage(const Arguments& arguments, const std::string& pageTarget, int page,
                   const std::function<void(const TargetFiles&)>& draw) {
    CheckPageFileFree(arguments, pageTarget, page);
    auto claim = std::make_unique<PartialFileClaim>(pageTarget);
    if (!claim->Claimed()) {
        throw ConversionFailure{WriteFailureReason(claim->Failure()), {}, true};
    }
    draw(claim->Files());
    return {page, pageTarget, std::move(claim)};
}

void PutIntoPlace(const Arguments& arguments, DrawnPage& drawn) {
    CheckPageFileFree(arguments, drawn.target, drawn.page);
    if (const auto failure = drawn.claim->PutIntoPlace(arguments.choices.georeferencing ==
                                                       Georeferencing::WorldFile)) {
        throw ConversionFailure{WriteFailureReason(*failure), {}, true};
    }
}

} // namespace converter
