/*
 * Implements archive compare. An argument made only of decimal digits is a reading id; anything
 * else is a dump path. Both are loaded into LoadedImage objects, and the archive is opened lazily
 * and shared between them. compareCraneReadings then orders and compares the two. Its warnings go
 * to err, and the result goes to out as JSON or text.
 */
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

// Pairs a loaded dump with its source, which the JSON output reports. The image is allocated when
// the struct is constructed.
struct Opened {
    std::unique_ptr<LoadedImage> image = std::make_unique<LoadedImage>();
    ReadingSource source;
};

// Opens an id from the archive (connecting on first need) or a file into `r`; the exit code,
// a failure told on `err`.
int openReading(const std::string& text, const ArchiveOptions& o,
                std::unique_ptr<archive::Archive>& archive, Opened& r, std::ostream& err) {
    const auto id = readingId(text);
    if (!id) {
        // Text that is not an id is treated as a path, so a file whose name is only digits needs a
        // path prefix.
        if (const auto opened = OpenDump(text, *r.image); !opened) {
            return openFailed(err, opened.problem());
        }
        r.source.file = validUtf8(text);
        return kExitOk;
    }
    // The archive is opened only when an id needs it, so comparing two files never touches it, and
    // a second id reuses the connection made for the first.
    if (!archive) {
        auto chosen = openChosenArchive(o.archive, archive::Access::Read);
        if (!chosen) {
            return failed(err, chosen.problem());
        }
        archive = std::move(*chosen);
    }
    const auto bytes = archive->dumpBytes(*id);
    if (!bytes) {
        return failed(err, bytes.problem());
    }
    // The label "чтение N" is the name OpenDumpBytes gets for these bytes, which have no file
    // name.
    const auto opened =
        OpenDumpBytes(*bytes, bytes->size(), "чтение " + std::to_string(*id), *r.image);
    if (!opened) {
        return openFailed(err, opened.problem());
    }
    r.source.id = id;
    return kExitOk;
}

} // namespace

std::optional<std::int64_t> readingId(std::string_view text) {
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // A leading minus is refused explicitly, because from_chars accepts it for signed types;
    // from_chars itself rejects a plus sign. Trailing characters, as in "12a", or a value beyond
    // int64 also fail, so such text is taken as a file name.
    if (text.empty() || text.front() == '-' || ec != std::errc() ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

int runCompare(const ArchiveOptions& o, std::ostream& out, std::ostream& err,
               std::string_view point) {
    std::unique_ptr<archive::Archive> archive;
    Opened a;
    Opened b;
    // A and B are opened in argument order, and the first failure ends the command before the
    // second is opened.
    for (auto [text, into] : {std::pair{&o.first, &a}, std::pair{&o.second, &b}}) {
        if (const int code = openReading(*text, o, archive, *into, err); code != kExitOk) {
            return code;
        }
    }
    const auto compared = compareCraneReadings(*a.image, *b.image, localToday());
    if (!compared) {
        err << "valta9-cli: " << escapeControls(compared.problem().message()) << '\n';
        return kExitFailure;
    }
    for (const ComparisonWarning& warning : compared->warnings) {
        err << "valta9-cli: внимание: " << escapeControls(comparisonWarningText(warning)) << '\n';
    }
    // swapped means the second argument was the earlier reading. Swapping the whole Opened keeps
    // each source attached to its own image, so the JSON labels match.
    if (compared->swapped) {
        std::swap(a, b); // the earlier reading is always A
    }
    const ReadingComparison& c = compared->comparison;
    if (o.json) {
        out << jsonText(comparisonJson(c, a.source, b.source)) << '\n';
    } else {
        out << comparisonText(c, point);
    }
    return kExitOk;
}

} // namespace valta9
