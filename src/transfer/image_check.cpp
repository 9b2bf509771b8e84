#include "transfer/image_check.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "files/atomic_file.h"
#include "files/path_text.h"
#include "image/bytes.h"
#include "image/checksum.h"
#include "image/layout.h"
#include "transfer/texts.h"

namespace valta9::transfer {

namespace {

std::string problemText(const files::FileProblem& problem) {
    return "Не удалось использовать временный файл " + pathText(problem.path) + " (" +
           problem.reason + "). Контрольная сумма рассчитана по принятым данным.";
}

// Writes the image into a file of this reading's own, the progress bar following, and reads
// the covered bytes and the stored total back from it, so that the verdict rests on this
// reading's bytes even when another reading shares the folder. The file then takes the name
// `tempFile`, which is never followed through a link nor opened when it is a pipe or a device.
std::optional<files::FileProblem> writeAndReadBack(const std::filesystem::path& tempFile,
                                                   std::span<const std::uint8_t> image,
                                                   ProgressFollower& progress,
                                                   std::vector<std::uint8_t>& covered,
                                                   std::uint32_t& stored) {
    files::AtomicFile file;
    files::WriteRules rules;
    rules.followLinks = false;
    rules.durable = false; // a scratch copy: a power cut loses nothing the dump does not hold
    if (auto problem = file.open(tempFile, rules)) {
        return problem;
    }
    for (std::size_t at = 0; at < image.size(); at += ProgressFollower::kBytesPerStep) {
        progress.at(at);
        const std::size_t n = std::min(ProgressFollower::kBytesPerStep, image.size() - at);
        if (auto problem = file.write(image.subspan(at, n))) {
            return problem;
        }
    }
    covered.resize(kTotalCoveredBytes);
    std::uint8_t total[4] = {};
    std::size_t got = 0;
    std::size_t gotTotal = 0;
    if (auto problem = file.readBack(0, covered, got)) {
        return problem;
    }
    if (auto problem = file.readBack(layout::kImageTotal, total, gotTotal)) {
        return problem;
    }
    if (got != covered.size() || gotTotal != sizeof total) {
        return files::FileProblem{files::FileFault::Failed, tempFile, "файл прочитан не полностью"};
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
    if (auto problem = writeAndReadBack(tempFile, image, progress, covered, check.stored)) {
        check.tempFileProblem = problemText(*problem);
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
