/*
 * Turns a dump file into a LoadedImage and words the messages of an open. OpenDump reads the file,
 * hands its bytes to OpenDumpBytes and keeps a prefix of them for the caller; the two-argument
 * form discards that prefix. OpenDumpBytes refuses a file shorter than the image. Otherwise it
 * decodes every part into a fresh LoadedImage and collects the report's messages in display order.
 * Only then does it replace the caller's image.
 */
#include "model/loaded_image.h"

#include <algorithm>

#include "files/path_text.h"
#include "files/read_file.h"
#include "image/btp_version.h"
#include "image/layout.h"
#include "image/ring_order.h"
#include "image/service_checks.h"

namespace valta9 {

namespace {

constexpr const char* kNotADumpText = "Файл повреждён или не является дампом РП";

// For a 1000-byte file this gives "размер 1000 байт, ожидается не менее " followed by the image
// size.
std::string sizeText(std::uintmax_t fileSize) {
    return "размер " + std::to_string(fileSize) + " байт, ожидается не менее " +
           std::to_string(layout::kImageSize);
}

} // namespace

std::string tooShortMessage(std::uintmax_t fileSize) {
    return std::string(kNotADumpText) + ": " + sizeText(fileSize) + ".";
}

std::string openFailureMessage(const Problem& problem) {
    // A refused dump shows its detail, such as the size text, on a line below the heading; any
    // other problem shows the system's reason instead.
    if (problem.kind == kNotADump) {
        return std::string(kNotADumpText) + ":\n" + problem.what + ": " + problem.detail + ".";
    }
    return std::string(kCannotOpenMessage) + "\n" + problem.what + ": " + problem.reason;
}

Result<OpenReport> OpenDumpBytes(std::span<const std::uint8_t> file, std::uintmax_t fileSize,
                                 std::string path, LoadedImage& image) {
    if (file.size() < layout::kImageSize) {
        return makeProblem(kNotADump, std::move(path), "файл повреждён или не является дампом РП",
                           sizeText(fileSize));
    }
    OpenReport report;
    // Decoding sees at most the first kFileReadLimit bytes, however long the file is.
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
    // The normative group is passed as text with an A before it: group 5 becomes "A5".
    decoded.duty = ClassifyDuty(decoded.service.workingCycles, decoded.service.charNumber1,
                                "A" + std::to_string(decoded.service.normativeGroup));
    if (OrderRing(std::span(decoded.overloads)).markCount > 1) {
        report.messages.emplace_back(kSeveralMarksMessage);
    }

    image = std::move(decoded);
    return report;
}

Result<OpenReport> OpenDump(const std::filesystem::path& path, LoadedImage& image) {
    std::vector<std::uint8_t> read;
    return OpenDump(path, image, layout::kFileReadLimit, read);
}

Result<OpenReport> OpenDump(const std::filesystem::path& path, LoadedImage& image,
                            std::size_t keepLimit, std::vector<std::uint8_t>& kept) {
    // The read takes at least kFileReadLimit bytes even when keepLimit is smaller, so decoding
    // never sees less than the plain open would.
    auto read = files::readRegularFile(path, std::max(keepLimit, layout::kFileReadLimit));
    if (!read.ok()) {
        // The file named as given, with the system's reason; the file's own subject ("файл
        // ...") would name it twice in the window's words.
        Problem failed = makeProblem(read.problem().kind, pathText(path), read.problem().reason);
        failed.action = "открыть";
        return failed;
    }
    files::FileContents& contents = read.value();
    Result<OpenReport> report = OpenDumpBytes(contents.bytes, contents.size, pathText(path), image);
    if (report.ok()) {
        // file is set only after a successful decode, by which point image has already been
        // replaced.
        image.file = path;
    }
    // The kept bytes are cut to keepLimit and handed over even when the decode refused the file.
    contents.bytes.resize(std::min(contents.bytes.size(), keepLimit));
    kept = std::move(contents.bytes);
    return report;
}

} // namespace valta9
