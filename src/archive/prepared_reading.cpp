/*
 * Turns a file's bytes into a reading ready to store, or into a refusal that says why the file is
 * not a dump. prepareReading screens the file and packs it, then hands it to derive, which fills
 * the stored row and collects the sound overload records. derivedReading runs the same derive over
 * a stored row's dump, so import and later checks use one set of rules.
 */
#include "archive/prepared_reading.h"

#include <algorithm>

#include "archive/dump_packing.h"
#include "files/path_text.h"
#include "files/read_file.h"
#include "image/as_of_date.h"
#include "image/layout.h"
#include "image/recorder_evidence.h"
#include "image/ring_order.h"
#include "readings/reading_assessment.h"

namespace valta9::archive {

namespace {

// A refusal carries only the file name and the problem; every other field keeps its default.
PreparedReading refused(std::string fileName, std::string why,
                        ProblemKind kind = ProblemKind::WrongKind) {
    PreparedReading r;
    r.record.provenance.fileName = fileName;
    r.refusal = makeProblem(kind, "Файл " + fileName, std::move(why));
    return r;
}

// Everything a dump's bytes give the stored row, judged on `day`. Only what the archive keeps is
// decoded, the frames not at all beyond the newest dated one: the archive takes thousands of
// dumps.
void derive(std::span<const std::uint8_t> file, std::optional<Date> day, StoredReading& r,
            std::vector<OverloadRecord>* overloads) {
    // Decoding sees at most kFileReadLimit bytes, while the hashes cover the file itself:
    // imageSha256 its first kImageSize bytes, sha256 all of them.
    const ByteReader bytes(file.first(std::min(file.size(), layout::kFileReadLimit)));
    const auto hashes = sha256OfPrefixAndWhole(file, layout::kImageSize);
    r.sha256 = hashes.whole;
    r.imageSha256 = hashes.prefix;
    r.service = DecodeServiceBanks(bytes);
    r.operatorInfo = DecodeOperatorTail(bytes);
    r.asOf = asOfDate(bytes, day);
    // The normative group goes to ClassifyDuty as text, so group 5 is passed as "A5".
    r.computedGroup = ClassifyDuty(r.service.workingCycles, r.service.charNumber1,
                                   "A" + std::to_string(r.service.normativeGroup))
                          .group;
    r.derivation = kDerivation;
    r.maxOverload = 0;
    OverloadLog log = DecodeOverloadLog(bytes);
    (void)OrderRing(std::span(log));
    // Empty records and those with a bad checksum are skipped; maxOverload is the largest moment1
    // or moment2 among the rest, and 0 when none remain.
    for (const OverloadRecord& o : log) {
        if (!o.empty() && o.checksumOk) {
            if (overloads != nullptr) {
                overloads->push_back(o);
            }
            r.maxOverload = std::max({r.maxOverload, o.moment1, o.moment2});
        }
    }
}

} // namespace

PreparedReading prepareReading(std::span<const std::uint8_t> file, Provenance provenance) {
    // Checks run in this order: size, SQLite header, length, checksum evidence; a 5 MB file is
    // refused on its size alone.
    if (file.size() > kLargestDumpFile) {
        return refused(provenance.fileName, "файл больше " + std::to_string(kLargestDumpFile) +
                                                " байт и не является дампом РП");
    }
    static constexpr std::uint8_t kSqliteMagic[] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                                    'o', 'r', 'm', 'a', 't', ' ', '3', 0};
    if (file.size() >= sizeof kSqliteMagic &&
        std::equal(std::begin(kSqliteMagic), std::end(kSqliteMagic), file.begin())) {
        return refused(provenance.fileName, "это файл базы данных SQLite (архив?), а не дамп РП");
    }
    if (file.size() < layout::kImageSize) {
        return refused(provenance.fileName, tooShortMessage(file.size()));
    }
    if (!hasRecorderEvidence(ByteReader(file.first(layout::kImageSize)))) {
        return refused(provenance.fileName,
                       "ни одна контрольная сумма служебных блоков, кадров и перегрузок не "
                       "сходится: это не дамп РП");
    }
    auto packed = packDump(file);
    if (!packed) {
        return refused(provenance.fileName, "не хватило памяти для сжатия дампа",
                       ProblemKind::Failed);
    }
    PreparedReading r;
    r.size = file.size();
    r.packed = std::move(*packed);
    // The day is taken before provenance is moved into the record.
    const auto day = dayOfMoment(provenance.addedAt);
    r.record.provenance = std::move(provenance);
    derive(file, day, r.record, &r.overloads);
    return r;
}

PreparedReading prepareReadingFile(const std::filesystem::path& path, const Stamp& stamp) {
    // Reading one byte past the limit is enough for prepareReading to refuse a larger file by its
    // size.
    auto read = files::readRegularFile(path, kLargestDumpFile + 1);
    if (!read) {
        PreparedReading r;
        r.record.provenance.fileName = pathText(path);
        r.refusal = makeProblem(ProblemKind::NotFound, "", read.problem().message());
        return r;
    }
    return prepareReading(read->bytes, stamp.provenance(pathText(path)));
}

StoredReading derivedReading(std::span<const std::uint8_t> file, const StoredReading& stored,
                             std::vector<OverloadRecord>* overloads) {
    // The copy keeps the stored id and provenance; derive overwrites only the fields the dump
    // gives.
    StoredReading r = stored;
    derive(file, dayOfMoment(stored.provenance.addedAt), r, overloads);
    return r;
}

} // namespace valta9::archive
