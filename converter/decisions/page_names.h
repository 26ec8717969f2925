#pragma once
// The files of a document's pages. Page 1 goes to the target the program names; page 7 of 12 of
// C:\out\plan.tif goes to C:\out\plan~page07.tif beside it: the number padded to the width of the
// page count, so that the pages sort in order, after "~page" so that they are told from the first
// page (and sort after it) at a glance.
//
// Any name a page file can have is also the target of some other source (plan~page07.png), so a
// name alone never makes a file ours. Each page file carries a mark in its DocumentName field that
// names its source and its page; a file is replaced or removed as a page of this source only when
// its name and its mark both say so, and a target that holds another source's page is not
// replaced either. Nothing is ever replaced in silence: the page (or image) is refused instead.
#include <optional>
#include <string>
#include <string_view>

namespace converter {

// The file of page `page` (from 1) of `count`.
std::string PageTarget(const std::string& target, int page, int count);

// The page whose file fileName would be among the page files of the target named targetName
// (both without folders), whatever the width of its number; nothing for any other name.
std::optional<int> PageOfFileName(std::string_view fileName, std::string_view targetName);

// The DocumentName a page file carries: its source's file name and its page, such as
// "plan.pdf, page 7 of 12" (bytes outside printable ASCII, and %, written as %XX).
std::string PageMark(std::string_view sourceName, int page, int count);

struct ParsedPageMark {
    std::string sourceName;
    int page = 0;
    bool operator==(const ParsedPageMark&) const = default;
};

// Nothing for a text that is no page mark.
std::optional<ParsedPageMark> ParsePageMark(std::string_view mark);

// What lies at a name a page file or a target is written to.
struct ExistingFile {
    bool exists = false;
    // Its DocumentName, when it is a TIF that has one.
    std::optional<std::string> documentName;
};

// Whether page `page` of the source may be written over what lies at its name: nothing, or this
// source's own file of that page.
bool MayWritePage(const ExistingFile& existing, std::string_view sourceName, int page);

// Whether the target the program named may be written over what lies there: anything but
// another source's page file.
bool MayWriteTarget(const ExistingFile& existing, std::string_view sourceName);

// Whether a file beside the target is a page file of this source that its current pages do not
// include: its name and its mark agree on a page beyond `count`, or one numbered at another width.
bool IsStalePageFile(std::string_view fileName, const std::optional<std::string>& documentName,
                     std::string_view targetName, std::string_view sourceName, int count);

} // namespace converter
