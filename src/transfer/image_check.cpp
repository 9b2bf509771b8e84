#include "transfer/image_check.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_problem.h"
#include "files/path_text.h"
#include "image/bytes.h"
#include "image/checksum.h"
#include "image/layout.h"
#include "transfer/texts.h"

namespace valta9::transfer {

namespace {

// The file's own problem told as the reason the temporary file went unused, with what the
// check did instead: "Не удалось использовать временный файл X (нет места на диске). ...".
Problem unusedTempFile(const std::filesystem::path& tempFile, const Problem& problem) {
    Problem unused =
        makeProblem(problem.kind, "временный файл " + pathText(tempFile), {}, problem.reason);
    unused.action = "использовать";
    unused.consequence = "Контрольная сумма рассчитана по принятым данным.";
    return unused;
}

// Writes the image into a file of this reading's own, the progress bar following, and reads
// the covered bytes and the stored total back from it, so that the verdict rests on this
// reading's bytes even when another reading shares the folder. The file then takes the name
// `tempFile`, which is never followed through a link nor opened when it is a pipe or a device.
Result<void> writeAndReadBack(const std::filesystem::path& tempFile,
                              std::span<const std::uint8_t> image, ProgressFollower& progress,
                              std::vector<std::uint8_t>& covered, std::uint32_t& stored) {
    files::AtomicFile file;
    files::WriteRules rules;
    rules.followLinks = false;
    rules.durable = false; // a scratch copy: a power cut loses nothing the dump does not hold
    if (auto opened = file.open(tempFile, rules); !opened.ok()) {
        return opened;
    }
    for (std::size_t at = 0; at < image.size(); at += ProgressFollower::kBytesPerStep) {
        progress.at(at);
        const std::size_t n = std::min(ProgressFollower::kBytesPerStep, image.size() - at);
        if (auto written = file.write(image.subspan(at, n)); !written.ok()) {
            return written;
        }
    }
    covered.resize(kTotalCoveredBytes);
    std::uint8_t total[4] = {};
    const Result<std::size_t> got = file.readBack(0, covered);
    if (!got.ok()) {
        return got.problem();
    }
    const Result<std::size_t> gotTotal = file.readBack(layout::kImageTotal, total);
    if (!gotTotal.ok()) {
        return gotTotal.problem();
    }
    if (*got != covered.size() || *gotTotal != sizeof total) {
        return files::fileProblem(ProblemKind::Failed, tempFile, "файл прочитан не полностью",
                                  files::kRead);
    }
    stored = ByteReader(total).u32(0);
    return file.commit();
}

} // namespace

TotalCheck checkImageTotal(std::span<const std::uint8_t> image,
                           const std::filesystem::path& tempFile, TransferObserver& observer) {
    TotalCheck check;
    ProgressFollower progress(observer, 0);
    std::vector<std::uint8_t> covered;
    if (auto checked = writeAndReadBack(tempFile, image, progress, covered, check.stored);
        !checked.ok()) {
        check.tempFileProblem = unusedTempFile(tempFile, checked.problem());
        const ByteReader reader(image);
        const auto bytes = reader.bytes(0, kTotalCoveredBytes);
        covered.assign(bytes.begin(), bytes.end());
        covered.resize(kTotalCoveredBytes);
        check.stored = reader.u32(layout::kImageTotal);
    }

    for (std::size_t at = 0; at < covered.size(); at += ProgressFollower::kBytesPerStep) {
        progress.at(at);
        const std::size_t n = std::min(ProgressFollower::kBytesPerStep, covered.size() - at);
        check.computed += imageTotal(std::span(covered).subspan(at, n));
    }
    check.matches = check.computed == check.stored;
    if (check.matches) {
        observer.statusColour(StatusColour::Green);
        observer.statusText(std::string(texts::kReadSucceeded));
    }
    return check;
}

} // namespace valta9::transfer
