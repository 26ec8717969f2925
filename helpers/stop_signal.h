#pragma once
// The program's side of asking one script run to stop: a manual-reset event of its own making,
// under a name no other event had, which the converter opens by the name it is given.
#include "helpers/unique_handle.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ZezirUra {

class StopSignal {
  public:
    // Made unset; nothing when no event could be made. `serial` tells apart the signals of one
    // process; a name that another event has already is skipped.
    static std::optional<StopSignal> Make(std::uint64_t& serial);

    // Its name in UTF-8, as the converter opens it.
    const std::string& Name() const { return name_; }
    void Raise() const;

  private:
    StopSignal(UniqueHandle event, std::string name);

    UniqueHandle event_;
    std::string name_;
};

} // namespace ZezirUra
