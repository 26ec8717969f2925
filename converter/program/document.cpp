#include "converter/program/document.h"

#include <algorithm>
#include <ostream>

#include "converter/decisions/conversion_failure.h"
#include "converter/decisions/document_stop.h"
#include "converter/decisions/page_names.h"
#include "converter/formats/pdf_page_boxes.h"
#include "converter/gdal/tif_pages.h"
#include "converter/gdal/vsi_reader.h"
#include "converter/program/page_conversion.h"

namespace converter {

Document::Document(const Arguments& arguments, const std::string& openName,
                   const std::optional<StatedResolution>& stated, GdalSession& session, bool pdf,
                   const ZezirUra::StopRequest& stop, std::ostream& out)
    : arguments_(arguments), openName_(openName), stated_(stated), session_(session), pdf_(pdf),
      stop_(stop), out_(out) {
    if (!pdf) {
        tiffPages_ = TiffPages(arguments.source);
    }
}

PagesOutcome Document::Convert() {
    PagesOutcome outcome;
    // The count of a PDF's pages is known once GDAL's library has opened it for page 1.
    outcome.count = pdf_ ? 1 : static_cast<int>(tiffPages_.size());
    if (arguments_.choices.pages == Pages::First) {
        outcome.count = 1;
    }
    std::vector<DrawnPage> drawn;
    for (int page = 1; page <= outcome.count; ++page) {
        StopIfAsked();
        if (outcome.count > 1) {
            out_ << "Page " << page << " of " << outcome.count << std::endl;
        }
        bool opened = false;
        try {
            drawn.push_back(Draw(page, outcome.count, opened));
        } catch (const ConversionFailure& failure) {
            // A document that cannot be opened, has one page only, or cannot be written (a
            // full disk) fails as a whole, as an image does.
            if (page == 1 && !opened) {
                throw;
            }
            if (page == 1) {
                outcome.count = CountAfterFirstPage(outcome.count);
            }
            if (outcome.count == 1 || failure.ofWriting) {
                throw;
            }
            outcome.failed.push_back({page, failure});
        }
        if (page == 1) {
            outcome.count = CountAfterFirstPage(outcome.count);
        }
    }
    // Asked once more before any page file is put into place: a stopped document leaves none.
    StopIfAsked();
    for (DrawnPage& page : drawn) {
        try {
            PutIntoPlace(arguments_, page);
            ++outcome.written;
        } catch (const ConversionFailure& failure) {
            if (outcome.count == 1) {
                throw;
            }
            outcome.failed.push_back({page.page, failure});
        }
    }
    std::sort(outcome.failed.begin(), outcome.failed.end(),
              [](const PageFailure& a, const PageFailure& b) { return a.page < b.page; });
    return outcome;
}

// The pages known so far: a PDF's count is known once it is open for its first page.
int Document::KnownPageCount() const {
    if (arguments_.choices.pages == Pages::First) {
        return 1;
    }
    if (pdf_) {
        return pdfBoxes_ ? static_cast<int>(pdfBoxes_->size()) : 1;
    }
    return static_cast<int>(tiffPages_.size());
}

bool Document::StopAsked() const {
    return HonoursStop(KnownPageCount(), stop_.Asked());
}

void Document::StopIfAsked() const {
    if (StopAsked()) {
        throw ConversionStopped{};
    }
}

int Document::CountAfterFirstPage(int count) {
    if (!pdf_ || arguments_.choices.pages == Pages::First) {
        return count;
    }
    ReadPdfPages();
    return std::max<int>(1, static_cast<int>(pdfBoxes_->size()));
}

void Document::ReadPdfPages() {
    if (!pdfBoxes_) {
        pdfBoxes_ =
            DocumentPageBoxes(arguments_.source).value_or(std::vector<std::optional<PageBoxes>>(1));
    }
}

DrawnPage Document::Draw(int page, int count, bool& opened) {
    const std::string target = PageTarget(arguments_.target, page, count);
    SourcePage source;
    source.gdalName = openName_;
    std::optional<StatedResolution> stated = stated_;
    if (pdf_) {
        if (page > 1) {
            source.gdalName = "PDF:" + std::to_string(page) + ":" + openName_;
        }
        source.pdfBoxes = [this, page, count]() -> std::optional<PageBoxes> {
            ReadPdfPages();
            // Page 1 is counted once the PDF is open, which tells how many there are.
            if (page == 1 && count == 1 && CountAfterFirstPage(count) > 1) {
                out_ << "Page 1 of " << CountAfterFirstPage(count) << std::endl;
            }
            const auto index = static_cast<std::size_t>(page - 1);
            return index < pdfBoxes_->size() ? (*pdfBoxes_)[index] : std::nullopt;
        };
    } else {
        source.tiffDirectory = tiffPages_[static_cast<std::size_t>(page - 1)];
        if (source.tiffDirectory != 0) {
            // GDAL's library counts a TIF's directories from 1.
            source.gdalName =
                "GTIFF_DIR:" + std::to_string(source.tiffDirectory + 1) + ":" + openName_;
            VsiReader file(arguments_.source);
            stated = TiffResolution(file.Reader(), source.tiffDirectory);
        }
    }
    if (page > 1) {
        source.mark = PageMark(FileName(arguments_.source), page, count);
    }
    source.stopAsked = [this] { return StopAsked(); };
    return DrawPage(arguments_, target, page, [&](const TargetFiles& files) {
        ConvertPage(arguments_, openName_, source, files, stated, session_, opened);
    });
}

} // namespace converter
