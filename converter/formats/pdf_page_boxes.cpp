/*
 * Opens a PDF with Poppler and copies each page's media box, crop box and rotation into plain
 * values, which stay usable after the document is destroyed on return.
 */
#include "converter/formats/pdf_page_boxes.h"

#include <PDFDoc.h>
#include <Page.h>
#include <goo/GooString.h>

#include <memory>

#include "converter/files/utf8_files.h"

namespace converter {
namespace {

PageBox BoxOf(const PDFRectangle& rectangle) {
    return {rectangle.x1, rectangle.y1, rectangle.x2, rectangle.y2};
}

std::unique_ptr<PDFDoc> OpenDocument(const std::string& source) {
#ifdef _WIN32
    // Poppler reads a narrow name in the ANSI code page, which loses characters outside it.
    std::wstring name = PathOf(source).wstring();
    return std::make_unique<PDFDoc>(name.data(), static_cast<int>(name.size()));
#else
    return std::make_unique<PDFDoc>(std::make_unique<GooString>(source));
#endif
}

} // namespace

std::optional<std::vector<std::optional<PageBoxes>>> DocumentPageBoxes(const std::string& source) {
    const std::unique_ptr<PDFDoc> document = OpenDocument(source);
    // A failed open still yields an object, so isOk has to be asked before the pages are; a
    // document without pages counts as unreadable.
    if (!document->isOk() || document->getNumPages() < 1) {
        return std::nullopt;
    }
    std::vector<std::optional<PageBoxes>> pages;
    for (int number = 1; number <= document->getNumPages(); ++number) {
        Page* page = document->getPage(number);
        if (page == nullptr) {
            // An empty entry holds the unreadable page's place, so that entry i is always page i +
            // 1.
            pages.emplace_back();
            continue;
        }
        PageBoxes boxes;
        boxes.media = BoxOf(*page->getMediaBox());
        boxes.crop = BoxOf(*page->getCropBox());
        boxes.rotate = page->getRotate();
        pages.emplace_back(boxes);
    }
    return pages;
}

} // namespace converter
