/*
 * Turns a failed write into a reason the user can read, and tells from the image's size alone when
 * an uncompressed TIF cannot fit. An errno value, a Windows code or a GDAL message is first
 * reduced to a SystemCause; WriteFailureFacts then carry that cause, the step and the system's
 * words to WriteFailureReason, which picks the wording. IsWriteMessage decides whether a GDAL
 * message concerns the target at all, partly through the same matching of words. No state is kept
 * between calls.
 */
#include "converter/decisions/write_failure.h"

#include <cerrno>

namespace converter {
namespace {

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Windows' error codes as numbers, so that the decision builds natively too.
constexpr std::uint32_t kAccessDenied = 5;
constexpr std::uint32_t kWriteProtect = 19;
constexpr std::uint32_t kSharingViolation = 32;
constexpr std::uint32_t kLockViolation = 33;
constexpr std::uint32_t kHandleDiskFull = 39;
constexpr std::uint32_t kDiskFull = 112;
constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kUserMappedFile = 1224;

// A classic TIFF's offsets are 32 bits; its directory and strip tables take some room besides.
constexpr std::uint64_t kClassicTiffBytes = std::uint64_t{1} << 32;
constexpr std::uint64_t kRoomForTheRest = std::uint64_t{1} << 20;

} // namespace

SystemCause CauseOfErrno(int code) {
    switch (code) {
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota stops the user as a full disk does, even if the disk itself has room.
    case EDQUOT:
#endif
        return SystemCause::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return SystemCause::ReadOnly;
    case EBUSY:
    case ETXTBSY:
        return SystemCause::Locked;
    case ENOENT:
        return SystemCause::Missing;
    case EFBIG:
        return SystemCause::ClassicTiffLimit;
    default:
        return SystemCause::Other;
    }
}

SystemCause CauseOfWindowsError(std::uint32_t code) {
    switch (code) {
    case kDiskFull:
    case kHandleDiskFull:
        return SystemCause::DiskFull;
    case kAccessDenied:
    case kWriteProtect:
        return SystemCause::ReadOnly;
    case kSharingViolation:
    case kLockViolation:
    case kUserMappedFile:
        return SystemCause::Locked;
    case kFileNotFound:
        return SystemCause::Missing;
    default:
        return SystemCause::Other;
    }
}

// Looks for fixed, case-sensitive fragments and returns at the first group that matches; a message
// in any other wording gives Other.
SystemCause CauseOfGdalMessage(std::string_view message) {
    // libtiff's words, which GDAL's TIF writer passes on, and GDAL's own for an uncompressed TIF.
    if (Has(message, "Maximum TIFF file size exceeded") || Has(message, "larger than 4GB")) {
        return SystemCause::ClassicTiffLimit;
    }
    // The system's words that GDAL's file layer passes on (strerror, and Windows' own).
    if (Has(message, "No space left on device") || Has(message, "not enough space on the disk") ||
        Has(message, "Disk quota exceeded")) {
        return SystemCause::DiskFull;
    }
    if (Has(message, "Permission denied") || Has(message, "Read-only file system") ||
        Has(message, "Access is denied") || Has(message, "write-protected")) {
        return SystemCause::ReadOnly;
    }
    if (Has(message, "being used by another process") ||
        Has(message, "another process has locked")) {
        return SystemCause::Locked;
    }
    return SystemCause::Other;
}

bool IsWriteMessage(std::string_view message, std::string_view writtenFile) {
    // An empty name would be found in every message, so it is ruled out before the search. Of the
    // causes only the 4 GB limit counts by itself, since words such as "Permission denied" may
    // equally come from reading the source.
    return (!writtenFile.empty() && Has(message, writtenFile)) ||
           CauseOfGdalMessage(message) == SystemCause::ClassicTiffLimit ||
           Has(message, "Write error") || Has(message, "Error writing") ||
           Has(message, "IWriteBlock failed") || Has(message, "TIFFAppendToStrip") ||
           Has(message, "TIFFWrite");
}

std::string WriteFailureReason(const WriteFailureFacts& facts) {
    std::string reason;
    switch (facts.cause) {
    case SystemCause::ClassicTiffLimit:
        // Said whatever the system adds: the way out is the user's.
        return "the TIF would be larger than 4 GB, the most a classic TIFF can hold (choose LZW "
               "compression in the first lines of image_to_tif.bat: most images then take far "
               "less)";
    case SystemCause::DiskFull:
        reason = "the disk is full";
        break;
    case SystemCause::ReadOnly:
        reason = facts.step == WriteStep::Replace
                     ? "the target may not be replaced (it or its folder is read-only)"
                     : "the target folder may not be written (it is read-only)";
        break;
    case SystemCause::Locked:
        reason = facts.anotherConversionWriting
                     ? "another conversion is writing this image (or the target is open in "
                       "another program)"
                     : "the target is open in another program";
        break;
    case SystemCause::Missing:
        reason = facts.step == WriteStep::Replace
                     ? "its finished TIF was removed before it could be put in place"
                     : "the target folder is not there any more";
        break;
    case SystemCause::Other:
        // With no known cause, a conversion seen writing the same target explains more than the
        // step that failed, so it is asked first.
        if (facts.anotherConversionWriting) {
            reason = "another conversion is writing this image";
            break;
        }
        reason = facts.step == WriteStep::Create    ? "the TIF could not be created"
                 : facts.step == WriteStep::Replace ? "the target could not be replaced"
                                                    : "the TIF could not be written";
        break;
    }
    // A full disk with the words "No space left on device" gives "the disk is full: No space left
    // on device"; without words no colon is left dangling.
    if (!facts.systemWords.empty()) {
        reason += ": " + facts.systemWords;
    }
    return reason;
}

bool BeyondClassicTiff(std::uint64_t width, std::uint64_t height, std::uint64_t samples,
                       Compression compression) {
    // Ruling out zero here also keeps the divisions below from dividing by zero.
    if (compression != Compression::None || width == 0 || height == 0 || samples == 0) {
        return false;
    }
    const std::uint64_t room = kClassicTiffBytes - kRoomForTheRest;
    // Counts one byte per sample and divides instead of multiplying all three, so nothing
    // overflows: width * height is only computed once the first test has shown that it fits in the
    // room. For 40000 x 40000 x 3, the room of 4293918720 divided by 3 is 1431306240, less than
    // 1600000000 pixels, so the answer is true; 30000 x 30000 x 3 stays below it.
    return width > room / height || width * height > room / samples;
}

} // namespace converter
