#include "cli/compare_command.h"

#include <charconv>
#include <memory>

#include "cli/archive_json.h"
#include "cli/archive_texts.h"
#include "cli/run_cli.h"
#include "model/loaded_image.h"
#include "presentation/comparison_texts.h"
#include "text/utf8.h"

namespace valta9 {

namespace {

struct Opened {
    std::unique_ptr<LoadedImage> image = std::make_unique<LoadedImage>();
    ReadingSource source;
};

// Opens an id from the archive (connecting on first need) or a file.
std::optional<Opened> openReading(const std::string& text, const ArchiveOptions& o,
                                  std::unique_ptr<archive::Archive>& archive, std::ostream& err) {
    Opened r;
    const auto id = readingId(text);
    if (!id) {
        if (!openForCommand(text, *r.image, err)) {
            return std::nullopt;
        }
        r.source.file = validUtf8(text);
        return r;
    }
    if (!archive && !(archive = openChosenArchive(o.archive, archive::Access::Read, err))) {
        return std::nullopt;
    }
    const auto bytes = valueOr(archive->dumpBytes(*id), err);
    if (!bytes) {
        return std::nullopt;
    }
    const OpenReport report =
        OpenDumpBytes(*bytes, bytes->size(), "чтение " + std::to_string(*id), *r.image);
    if (!report.opened()) {
        err << "valta9-cli: чтение " << *id << ": " << messageLine(report.error) << '\n';
        return std::nullopt;
    }
    r.source.id = id;
    return r;
}

} // namespace

std::optional<std::int64_t> readingId(std::string_view text) {
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || text.front() == '-' || ec != std::errc() ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

int runCompare(const ArchiveOptions& o, std::ostream& out, std::ostream& err,
               std::string_view point) {
    std::unique_ptr<archive::Archive> archive;
    std::optional<Opened> a = openReading(o.first, o, archive, err);
    if (!a) {
        return kExitFailure;
    }
    std::optional<Opened> b = openReading(o.second, o, archive, err);
    if (!b) {
        return kExitFailure;
    }
    const auto compared = compareCraneReadings(*a->image, *b->image, localToday());
    if (!compared) {
        err << "valta9-cli: " << escapeControls(compared.problem().message()) << '\n';
        return kExitFailure;
    }
    for (const ComparisonWarning& warning : compared->warnings) {
        err << "valta9-cli: внимание: " << escapeControls(comparisonWarningText(warning)) << '\n';
    }
    if (compared->swapped) {
        std::swap(a, b); // the earlier reading is always A
    }
    const ReadingComparison& c = compared->comparison;
    if (o.json) {
        out << jsonText(comparisonJson(c, a->source, b->source)) << '\n';
    } else {
        out << comparisonText(c, point);
    }
    return kExitOk;
}

} // namespace valta9
