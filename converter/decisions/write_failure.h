#pragma once
// Why writing the target failed, in words that fit the cause: what the system said (a full disk,
// a folder that may not be written, a target open elsewhere), classic TIFF's 4 GB limit, or
// another conversion of the same image. A failure while writing never blames the source.
#include "converter/decisions/choices.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace converter {

enum class SystemCause { Other, DiskFull, ReadOnly, Locked, Missing, ClassicTiffLimit };

// The causes the user is told apart, from an errno value, a Windows error code or GDAL's words.
SystemCause CauseOfErrno(int code);
SystemCause CauseOfWindowsError(std::uint32_t code);
SystemCause CauseOfGdalMessage(std::string_view message);

// Whether a failure message of GDAL's library comes from writing the target: while the target's
// blocks are written GDAL may also write others out of its cache during a read of the source.
// writtenFile: the partial file being written.
bool IsWriteMessage(std::string_view message, std::string_view writtenFile);

enum class WriteStep { Create, Write, Replace };

struct WriteFailureFacts {
    WriteStep step = WriteStep::Write;
    SystemCause cause = SystemCause::Other;
    // A live conversion of another process is writing the same target.
    bool anotherConversionWriting = false;
    // The system's own words, when it said something.
    std::string systemWords;
};

std::string WriteFailureReason(const WriteFailureFacts& facts);

// Whether the image's bytes alone are more than a classic TIFF can hold (offsets of 32 bits),
// so that writing it would surely fail: only uncompressed, as compression may shrink the rest.
bool BeyondClassicTiff(std::uint64_t width, std::uint64_t height, std::uint64_t samples,
                       Compression compression);

} // namespace converter
