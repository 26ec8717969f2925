#include "converter/gdal/spliced_file.h"

#include <cpl_conv.h>
#include <cpl_minixml.h>
#include <cpl_vsi.h>

#include <cstdio>

#include "converter/gdal/gdal_handles.h"

namespace converter {
namespace {

void AddNumber(CPLXMLNode* parent, const char* name, std::uint64_t value) {
    CPLCreateXMLElementAndValue(parent, name, std::to_string(value).c_str());
}

} // namespace

SplicedFile::SplicedFile(const std::string& source, const std::vector<BytePiece>& pieces) {
    // A name of this process's memory files alone; one conversion per process.
    description_ = "/vsimem/tarv_convert/spliced.xml";
    const UniqueXml root(CPLCreateXMLNode(nullptr, CXT_Element, "VSISparseFile"));
    std::uint64_t length = 0;
    for (const BytePiece& piece : pieces) {
        CPLXMLNode* region = CPLCreateXMLNode(root.Get(), CXT_Element, "SubfileRegion");
        CPLCreateXMLElementAndValue(region, "Filename", source.c_str());
        AddNumber(region, "DestinationOffset", length);
        AddNumber(region, "SourceOffset", piece.offset);
        AddNumber(region, "RegionLength", piece.length);
        length += piece.length;
    }
    AddNumber(root.Get(), "Length", length);
    CPLSerializeXMLTreeToFile(root.Get(), description_.c_str());
    name_ = "/vsisparse/" + description_;
}

SplicedFile::~SplicedFile() {
    VSIUnlink(description_.c_str());
}

} // namespace converter
