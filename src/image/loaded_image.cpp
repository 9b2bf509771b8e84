/*
 * Opens a recorder dump. OpenDump reads up to kFileReadLimit bytes from disk and passes them to
 * OpenDumpBytes, which refuses data shorter than the image and otherwise decodes every region into
 * a fresh LoadedImage. Failed checks that do not stop the open become report messages: service
 * blocks, the settings checksum and several marks in the overload log. The caller's image is
 * replaced only at the end of a successful open, so a refusal leaves it untouched.
 */
#include "image/loaded_image.h"

#include <algorithm>
#include <fstream>

#include "image/btp_version.h"
#include "image/layout.h"
#include "image/path_text.h"
#include "image/ring_order.h"
#include "image/service_checks.h"

namespace valta9 {

// fileSize is the whole file's size, which may exceed the bytes handed over.
std::string tooShortMessage(std::uintmax_t fileSize) {
    return "Файл повреждён или не является дампом РП: размер " + std::to_string(fileSize) +
           " байт, ожидается не менее " + std::to_string(layout::kImageSize) + ".";
}

OpenReport OpenDumpBytes(std::span<const std::uint8_t> file, std::uintmax_t fileSize,
                         std::string path, LoadedImage& image) {
    OpenReport report;
    // A 270336-byte file is one byte short of kImageSize and is refused before anything is
    // decoded.
    if (file.size() < layout::kImageSize) {
        report.status = OpenStatus::Refused;
        report.error = tooShortMessage(fileSize);
        return report;
    }
    // Anything past kFileReadLimit is ignored: the image plus four 50-byte operator slots.
    const ByteReader bytes(file.first(std::min(file.size(), layout::kFileReadLimit)));

    // Decoded aside and moved in whole, so that nothing of a previous dump survives in it.
    LoadedImage decoded;
    decoded.path = std::move(path);
    decoded.loaded = true;
    decoded.fileSize = fileSize;
    decoded.btpVersion = ScanBtpVersion(bytes);
    report.messages = CheckServiceBlocks(bytes);
    decoded.operatorInfo = DecodeOperatorTail(bytes);
    decoded.service = DecodeServiceBanks(bytes);
    decoded.overloads = DecodeOverloadLog(bytes);
    decoded.totals = DecodeLiftedMassTotals(bytes);
    decoded.frames = DecodeFrameRing(bytes);
    decoded.settings = DecodeSettingsRecord(bytes);
    if (!decoded.settings.checksumOk) {
        report.messages.emplace_back(kSettingsChecksumMessage);
    }
    // The normative group is turned into a class name, e.g. group 5 gives "A5".
    decoded.duty = ClassifyDuty(decoded.service.workingCycles, decoded.service.charNumber1,
                                "A" + std::to_string(decoded.service.normativeGroup));
    if (OrderRing(std::span(decoded.overloads)).markCount > 1) {
        report.messages.emplace_back(kSeveralMarksMessage);
    }
    (void)OrderRing(std::span(decoded.frames));

    image = std::move(decoded);
    report.status = OpenStatus::Opened;
    return report;
}

OpenReport OpenDump(const std::filesystem::path& path, LoadedImage& image) {
    OpenReport failed;
    failed.error = kCannotOpenMessage;

    std::error_code ec;
    // An error from is_directory counts as not a folder, and the stream open below then fails on
    // its own.
    if (std::filesystem::is_directory(path, ec)) {
        return failed;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return failed;
    }
    // The size comes from seeking to the end, and tellg gives -1 when that fails, which the check
    // below rejects.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) {
        return failed;
    }
    const auto wanted =
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(size), layout::kFileReadLimit);
    std::vector<std::uint8_t> bytes(wanted);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(wanted));
    // A count short of what was asked, e.g. a file that shrank after the size was taken, fails the
    // open.
    if (static_cast<std::uintmax_t>(in.gcount()) != wanted) {
        return failed;
    }
    // The real size is passed on so a refusal reports it, and the path becomes UTF-8 text for
    // display.
    return OpenDumpBytes(bytes, static_cast<std::uintmax_t>(size), pathText(path), image);
}

} // namespace valta9
