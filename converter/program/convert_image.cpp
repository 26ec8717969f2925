/*
 * Carries one conversion from the path checks to the exit code. ConvertImage is the outer shell:
 * it turns the exceptions that leave Convert into one line for the user and for the calling
 * program. Convert works in a fixed order: it checks the paths, opens the GDAL session, clears
 * partial files left in the target folder, then reads the first bytes and the size, which decide
 * the road. A BMP is finished by its own converter; anything else goes through Document, whose
 * outcome then settles which page files are stale, what is reported and whether the run failed.
 */
#include "converter/program/convert_image.h"

#include <cpl_vsi.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <system_error>
#include <vector>

#include "converter/decisions/conversion_failure.h"
#include "converter/decisions/document_stop.h"
#include "converter/decisions/page_outcome.h"
#include "converter/files/page_files.h"
#include "converter/files/partial_files.h"
#include "converter/files/utf8_files.h"
#include "converter/formats/pdf_header.h"
#include "converter/formats/pdf_object_claims.h"
#include "converter/formats/stated_resolution.h"
#include "converter/gdal/gdal_session.h"
#include "converter/gdal/vsi_reader.h"
#include "converter/program/bmp_conversion.h"
#include "converter/program/document.h"
#include "converter/program/failure.h"
#include "converter/program/page_drawing.h"
#include "helpers/leave_reason.h"
#include "helpers/pages_line.h"
#include "helpers/stop_request.h"
#include "helpers/stop_variable.h"

namespace converter {
namespace {

namespace fs = std::filesystem;

void CheckPaths(const Arguments& arguments) {
    // Handing over an error code picks the filesystem overloads that report errors without
    // throwing. A query that fails then answers false, so a source that cannot be examined is
    // reported as not found.
    std::error_code error;
    const fs::path source = PathOf(arguments.source);
    const fs::path target = PathOf(arguments.target);
    if (!fs::exists(source, error)) {
        throw ConversionFailure{"the source is not found", {}};
    }
    if (fs::is_directory(source, error)) {
        throw ConversionFailure{"the source is a folder, not an image", {}};
    }
    if (fs::is_directory(target, error)) {
        throw ConversionFailure{"the target \"" + arguments.target + "\" is a folder", {}};
    }
    const std::string folder = FolderOf(arguments.target);
    if (!fs::is_directory(PathOf(folder), error)) {
        throw ConversionFailure{"the target folder \"" + folder + "\" is not found", {}};
    }
    // Compares the files themselves, not their spelling, so a relative path or a hard link to the
    // source is caught too. The target is tested for existence first, since equivalent gives an
    // error for a missing file.
    if (fs::exists(target, error) && fs::equivalent(source, target, error)) {
        throw ConversionFailure{"the source and the target are the same file", {}};
    }
}

std::vector<std::uint8_t> FirstBytes(const std::string& source, std::size_t count,
                                     std::uint64_t& fileSize) {
    std::vector<std::uint8_t> bytes(count);
    VSILFILE* file = VSIFOpenL(source.c_str(), "rb");
    if (file == nullptr) {
        throw ConversionFailure{"it cannot be opened for reading", {}};
    }
    // With an element size of 1 the return value is a number of bytes, so a file shorter than
    // count yields just the bytes it has: 10 for a file of 10. Callers must go by the size of the
    // result, not by count.
    bytes.resize(VSIFReadL(bytes.data(), 1, count, file));
    // The size is the position at the end of the file. The handle is closed by hand, so a step
    // added before the close must not throw or return early.
    VSIFSeekL(file, 0, SEEK_END);
    fileSize = VSIFTellL(file);
    VSIFCloseL(file);
    return bytes;
}

// start: the source's first bytes.
std::optional<StatedResolution> StatedResolutionOf(const std::string& source,
                                                   std::span<const std::uint8_t> start) {
    VsiReader file(source);
    return SourceResolution(start, file.Reader());
}

// Poppler would size its table of objects by the claim before finding the file damaged.
void RefusePdfClaimingTooManyObjects(const std::string& source, std::uint64_t fileSize) {
    VsiReader file(source);
    // Both numbers are needed, as the claim is judged against the size of the file and not against
    // a fixed limit.
    if (ClaimsTooManyPdfObjects(ClaimedPdfObjects(file.Reader(), fileSize), fileSize)) {
        throw ConversionFailure{"it is damaged (its cross-reference table claims more objects "
                                "than the file holds)",
                                {}};
    }
}

// Tells the program how many pages of a document of many reached their files, whatever else
// happened; of an image of one page it says nothing, as it has always done.
void LeavePages(const PagesOutcome& outcome) {
    if (outcome.count > 1) {
        ZezirUra::LeaveReason(ZezirUra::PagesLine(static_cast<std::size_t>(outcome.written),
                                                  static_cast<std::size_t>(outcome.count)));
    }
}

void Convert(const Arguments& arguments, const std::string& programFolder,
             const ZezirUra::StopRequest& stop, std::ostream& out) {
    CheckPaths(arguments);
    GdalSession session(arguments.choices, programFolder);
    RemoveLeftPartialFiles(FolderOf(arguments.target));
    std::uint64_t fileSize = 0;
    // These bytes serve three readers: the stated resolution, the PDF test and the search for the
    // PDF header. Changing the count changes what all three can see.
    const std::vector<std::uint8_t> start =
        FirstBytes(arguments.source, kPdfHeaderSearch, fileSize);
    const std::optional<StatedResolution> stated = StatedResolutionOf(arguments.source, start);
    // A BMP is a single page and ends here, so the stop request, the stale page files and the
    // pages line concern only the road through Document.
    if (const auto bmp = BmpLayoutOf(arguments.source, fileSize)) {
        ConvertBmpSource(arguments, *bmp, stated, session);
        return;
    }
    const bool pdf = IsPdf(start);
    if (pdf) {
        // Has to come before Document converts, because that is when the PDF gets opened.
        RefusePdfClaimingTooManyObjects(arguments.source, fileSize);
    }
    const auto pdfHeader = PdfHeaderOffset(start);
    // The second argument is only the name GDAL opens, which for a PDF with a header found begins
    // at that header. Document still uses the plain source path from the arguments for page boxes
    // and page marks.
    Document document(arguments,
                      pdfHeader ? PdfFromHeader(arguments.source, *pdfHeader, fileSize)
                                : arguments.source,
                      stated, session, pdf, stop, out);
    const PagesOutcome outcome = document.Convert();
    // The files of pages the document no longer has (or that "first page only" does not write)
    // would look current.
    RemoveStalePageFiles(arguments.target, FileName(arguments.source), outcome.count);
    // Left before the throw below, so that a document with failed pages still tells how many were
    // written. One that fails as a whole throws out of document.Convert() and does not get here.
    LeavePages(outcome);
    if (const auto failure = DocumentFailure(outcome)) {
        throw *failure;
    }
}

} // namespace

int ConvertImage(const Arguments& arguments, const std::string& programFolder, std::ostream& out,
                 std::ostream& err) {
    out << "Converting \"" << arguments.source << "\"" << std::endl;
    std::string line;
    bool stopped = false;
    const ZezirUra::StopRequest stop;
    try {
        Convert(arguments, programFolder, stop, out);
        return kConverted;
    } catch (const ConversionStopped&) {
        stopped = true;
        line = FailureLine(arguments.source, {std::string(kStoppedReason), {}});
    } catch (const ConversionFailure& failure) {
        line = FailureLine(arguments.source, failure);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler must stay ahead of the
        // general one, which would otherwise report it as an unexpected error.
        line = FailureLine(arguments.source, {"there is not enough memory for it", {}});
    } catch (const std::exception& exception) {
        line = FailureLine(arguments.source, {"an unexpected error", exception.what()});
    }
    err << line << std::endl;
    // The program that started the script shows the same line, its console being gone.
    ZezirUra::LeaveReason(line);
    // A stop returns the same exit code as a failure, so this extra line is what lets the calling
    // program tell them apart.
    if (stopped) {
        // Tells the program that this is no failure of the image.
        ZezirUra::LeaveReason(ZezirUra::kStoppedLine);
    }
    return kFailed;
}

} // namespace converter
