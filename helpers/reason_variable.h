#pragma once
// The environment variable in which the program names, to each conversion script it starts, the
// file where the script or the converter leaves the one line that says why a conversion failed.
namespace ZezirUra {

inline constexpr char kReasonFileVariable[] = "TARV_REASON_FILE";

} // namespace ZezirUra
