#pragma once
// The page files beside a target, as the folder holds them (see decisions/page_names.h for the
// rule that makes a file one of this source's pages).
#include "converter/decisions/page_names.h"

#include <string>

namespace converter {

// Whether a file lies at the path, and the DocumentName it carries when it is a TIF.
ExistingFile LookAt(const std::string& path);

// Removes this source's page files beside the target that are not among its `count` current pages
// (with their world files). Any other file stays, whatever its name.
void RemoveStalePageFiles(const std::string& target, const std::string& sourceName, int count);

} // namespace converter
