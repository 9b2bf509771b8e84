#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/duty.h"
#include "image/frame_ring.h"
#include "image/operator_info.h"
#include "image/overload_log.h"
#include "image/service_banks.h"
#include "image/settings_record.h"
#include "result/result.h"

namespace valta9 {

// The decoded content of one dump. Before the first open every field holds its initial value.
struct LoadedImage {
    std::string path;           // the file's name as shown, in valid UTF-8
    std::filesystem::path file; // the file itself, which nothing may overwrite while it is shown
    bool loaded = false;
    std::uintmax_t fileSize = 0;
    std::optional<int> btpVersion; // unknown when no frame mark of 0, 1 or 2 was found
    OperatorInfo operatorInfo;
    ServiceValues service;
    OverloadLog overloads{}; // ring order, oldest first
    LiftedMassTotals totals{};
    FrameRing frames = FrameRing(layout::kFrames); // ring order, oldest first
    SettingsRecord settings;
    DutyClassification duty;
};

inline constexpr const char* kCannotOpenMessage = "\n Файл не удальсь открыть!";
inline constexpr const char* kSeveralMarksMessage = "Найдено несколько меток последней записи!";

// What a successful open has to tell, in the order it is shown: failed service blocks, the
// settings record, several last-record marks.
struct OpenReport {
    std::vector<std::string> messages;
};

// The kind of a failed open's problem when the file was read but is refused as no dump: it is
// shorter than the image. Any other kind is the file's own problem: it could not be read, or is
// not a regular file. Either names the file as the open was given it.
inline constexpr ProblemKind kNotADump = ProblemKind::Damaged;

// Decodes the bytes of a dump file (at most its first 270537 bytes matter). A file shorter
// than the image is refused and `image` is left untouched; otherwise `image` is replaced.
[[nodiscard]] Result<OpenReport> OpenDumpBytes(std::span<const std::uint8_t> file,
                                               std::uintmax_t fileSize, std::string path,
                                               LoadedImage& image);

// Reads the file once and decodes it; a file that cannot be read leaves `image` untouched.
// Anything but a regular file is refused without being opened.
[[nodiscard]] Result<OpenReport> OpenDump(const std::filesystem::path& path, LoadedImage& image);
// The same, handing over the file's bytes as read, up to `keepLimit` of them, to be stored with
// the reading exactly as they are.
[[nodiscard]] Result<OpenReport> OpenDump(const std::filesystem::path& path, LoadedImage& image,
                                          std::size_t keepLimit, std::vector<std::uint8_t>& kept);

[[nodiscard]] std::string tooShortMessage(std::uintmax_t fileSize);
// The words of a failed open as the window shows them: "\n Файл не удальсь открыть!" or, for a
// file refused as no dump, "Файл повреждён или не является дампом РП:", and on a line below the
// file and why.
[[nodiscard]] std::string openFailureMessage(const Problem& problem);

} // namespace valta9
