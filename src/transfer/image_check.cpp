#include "transfer/image_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "image/bytes.h"
#include "image/checksum.h"
#include "image/layout.h"
#include "image/path_text.h"
#include "transfer/file_io.h"
#include "transfer/texts.h"

namespace valta9::transfer {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string problem(const char* verb, const std::filesystem::path& file, int error) {
    return std::string("Не удалось ") + verb + " временный файл " + pathText(file) + " (" +
           fileErrorReason(error) + "). Контрольная сумма рассчитана по принятым данным.";
}

// The image in steps of the progress bar, so that the bar follows the write.
bool writeImage(const std::filesystem::path& path, std::span<const std::uint8_t> image,
                ProgressFollower& progress, int& error) {
    errno = 0;
    std::FILE* raw = openFile(path, "wb");
    if (raw == nullptr) {
        error = errno;
        return false;
    }
    File file(raw);
    for (std::size_t at = 0; at < image.size(); at += ProgressFollower::kBytesPerStep) {
        progress.at(at);
        const std::size_t n = std::min(ProgressFollower::kBytesPerStep, image.size() - at);
        if (std::fwrite(image.data() + at, 1, n, file.get()) != n) {
            error = errno != 0 ? errno : EIO;
            return false;
        }
    }
    const bool closed = std::fclose(file.release()) == 0;
    error = closed ? 0 : (errno != 0 ? errno : EIO);
    return closed;
}

// The covered bytes and the stored total as the file holds them.
bool readBack(const std::filesystem::path& path, std::vector<std::uint8_t>& covered,
              std::uint32_t& stored, int& error) {
    errno = 0;
    File file(openFile(path, "rb"));
    if (!file) {
        error = errno;
        return false;
    }
    covered.resize(kTotalCoveredBytes);
    std::uint8_t total[4] = {};
    const bool whole =
        std::fread(covered.data(), 1, covered.size(), file.get()) == covered.size() &&
        std::fseek(file.get(), static_cast<long>(layout::kImageTotal), SEEK_SET) == 0 &&
        std::fread(total, 1, sizeof total, file.get()) == sizeof total;
    if (!whole) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    stored = ByteReader(total).u32(0);
    return true;
}

} // namespace

TotalCheck checkImageTotal(std::span<const std::uint8_t> image,
                           const std::filesystem::path& tempFile, TransferObserver& observer) {
    TotalCheck check;
    ProgressFollower progress(observer, 0);
    std::vector<std::uint8_t> covered;
    int error = 0;
    if (!writeImage(tempFile, image, progress, error)) {
        check.tempFileProblem = problem("записать", tempFile, error);
    } else if (!readBack(tempFile, covered, check.stored, error)) {
        check.tempFileProblem = problem("прочитать", tempFile, error);
    }
    if (!check.tempFileProblem.empty()) {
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
