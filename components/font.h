#pragma once
// A font as the controls describe it; the backend turns it into a real one.
#include <string>

namespace Components {

struct TFont {
    std::string Name = "MS Sans Serif";
    // Character height in pixels (the cell height less its internal leading).
    int CharHeight = 11;

    bool operator==(const TFont&) const = default;
};

} // namespace Components
