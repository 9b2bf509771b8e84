#include "archive/prepared_reading.h"

#include <algorithm>

#include "archive/dump_packing.h"
#include "files/path_text.h"
#include "files/read_file.h"
#include "image/as_of_date.h"
#include "image/layout.h"
#include "image/ring_order.h"
#include "readings/reading_assessment.h"

namespace valta9::archive {

namespace {

PreparedReading refused(std::string fileName, std::string why) {
    PreparedReading r;
    r.fileName = std::move(fileName);
    r.refusal = std::move(why);
    return r;
}

} // namespace

PreparedReading prepareReading(std::span<const std::uint8_t> file, std::string fileName) {
    if (file.size() > kLargestDumpFile) {
        return refused(std::move(fileName), "файл больше " + std::to_string(kLargestDumpFile) +
                                                " байт и не является дампом РП");
    }
    if (file.size() < layout::kImageSize) {
        return refused(std::move(fileName), tooShortMessage(file.size()));
    }
    auto packed = packDump(file);
    if (!packed) {
        return refused(std::move(fileName), "не хватило памяти для сжатия дампа");
    }

    // Only what the archive keeps is decoded, the frames not at all beyond the newest dated
    // one: the window's open decodes everything, but the archive takes thousands of dumps.
    const ByteReader bytes(file.first(std::min(file.size(), layout::kFileReadLimit)));
    PreparedReading r;
    r.fileName = std::move(fileName);
    r.sha256 = sha256Hex(file);
    r.size = file.size();
    r.packed = std::move(*packed);
    r.service = DecodeServiceBanks(bytes);
    r.operatorInfo = DecodeOperatorTail(bytes);
    r.asOf = asOfDate(bytes);
    const DutyClassification duty = ClassifyDuty(r.service.workingCycles, r.service.charNumber1,
                                                 "A" + std::to_string(r.service.normativeGroup));
    r.assessment = assessService(r.service, duty.group, r.asOf);
    OverloadLog log = DecodeOverloadLog(bytes);
    (void)OrderRing(std::span(log));
    for (const OverloadRecord& o : log) {
        if (!o.empty() && o.checksumOk) {
            r.overloads.push_back(o);
            r.maxOverload = std::max({r.maxOverload, o.moment1, o.moment2});
        }
    }
    for (const WinchResource& w : r.assessment.winches) {
        if (w.usedPercent && (!r.usedPercent || *w.usedPercent > *r.usedPercent)) {
            r.usedPercent = w.usedPercent;
        }
        r.state = worseState(r.state, w.state);
    }
    return r;
}

PreparedReading prepareReadingFile(const std::filesystem::path& path) {
    auto read = files::readRegularFile(path, kLargestDumpFile + 1);
    if (const auto* problem = std::get_if<files::FileProblem>(&read)) {
        return refused(pathText(path), problem->message("прочитать"));
    }
    const files::FileContents& contents = std::get<files::FileContents>(read);
    return prepareReading(contents.bytes, pathText(path));
}

} // namespace valta9::archive
