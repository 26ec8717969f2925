#pragma once
// A document of one page or many: each page drawn in turn from the one source into a partial
// file, and all of them put into place once the last is drawn (page 1 at the target, the others
// beside it), so that a document ended or failed as a whole leaves its earlier pages as they were.
// A page that fails fails the document, but the other pages are still written.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "converter/decisions/page_outcome.h"
#include "converter/decisions/page_window.h"
#include "converter/formats/stated_resolution.h"
#include "converter/gdal/gdal_session.h"
#include "converter/program/arguments.h"
#include "converter/program/page_drawing.h"
#include "helpers/stop_request.h"

namespace converter {

class Document {
  public:
    // openName: the source, or the part of it that GDAL's library is to read. stated: the
    // resolution the source's header states. pdf: whether the source is a PDF rather than a TIF.
    Document(const Arguments& arguments, const std::string& openName,
             const std::optional<StatedResolution>& stated, GdalSession& session, bool pdf,
             const ZezirUra::StopRequest& stop, std::ostream& out);

    // Draws every page and puts into place those drawn. Throws ConversionFailure when the
    // document fails as a whole, ConversionStopped when asked to stop.
    PagesOutcome Convert();

  private:
    int KnownPageCount() const;
    bool StopAsked() const;
    void StopIfAsked() const;
    int CountAfterFirstPage(int count);
    void ReadPdfPages();
    DrawnPage Draw(int page, int count, bool& opened);

    const Arguments& arguments_;
    std::string openName_;
    std::optional<StatedResolution> stated_;
    GdalSession& session_;
    bool pdf_;
    const ZezirUra::StopRequest& stop_;
    std::ostream& out_;
    std::vector<std::size_t> tiffPages_;
    std::optional<std::vector<std::optional<PageBoxes>>> pdfBoxes_;
};

} // namespace converter
