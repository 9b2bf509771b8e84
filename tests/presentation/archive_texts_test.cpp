// The words of the archive's state in the status bar, of a reading's provenance and of the plan
// of visits.
#include <gtest/gtest.h>

#include <string>

#include "presentation/archive_state_texts.h"
#include "presentation/provenance_texts.h"
#include "presentation/visit_plan_texts.h"

namespace valta9 {
namespace {

// The dereference holds only for valid ISO literals, which are all that the tests pass here.
Date day(const char* iso) {
    return *parseIsoDate(iso);
}

// The Russian plural form follows the number: 1, 21 and 101 take the singular form, and 2–4 and 22
// take the few form. 5–20 take the many form, and so does any number ending in 11–14, such as 111
// and 1012.
TEST(ArchiveStateTexts, CountOfWaitingReadingsAgreesWithItsNumber) {
    const struct {
        int count;
        const char* text;
    } cases[] = {
        {1, "Архив: 1 чтение ждет отправки"},       {2, "Архив: 2 чтения ждут отправки"},
        {4, "Архив: 4 чтения ждут отправки"},       {5, "Архив: 5 чтений ждут отправки"},
        {11, "Архив: 11 чтений ждут отправки"},     {12, "Архив: 12 чтений ждут отправки"},
        {14, "Архив: 14 чтений ждут отправки"},     {20, "Архив: 20 чтений ждут отправки"},
        {21, "Архив: 21 чтение ждет отправки"},     {22, "Архив: 22 чтения ждут отправки"},
        {111, "Архив: 111 чтений ждут отправки"},   {101, "Архив: 101 чтение ждет отправки"},
        {1012, "Архив: 1012 чтений ждут отправки"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readingsWaitingText(c.count), c.text) << c.count;
    }
}

TEST(ArchiveStateTexts, NotSentTellsTheReasonAndThatNothingIsLost) {
    // The problem's fields appear in order: the subject, a colon, the reason, and the detail in
    // brackets.
    const std::string text =
        notSentText(makeProblem(ProblemKind::Unreachable, "Архив postgresql://valta9@db/valta9",
                                "не удалось подключиться к серверу", "could not connect"));
    // rfind from position 0 returning 0 means the text starts with this prefix.
    EXPECT_EQ(text.rfind("Архив postgresql://valta9@db/valta9: не удалось подключиться к "
                         "серверу (could not connect).",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("записаны в архив этого компьютера"), std::string::npos) << text;
}

// Z becomes +00:00 and fractional seconds are dropped. A moment with no offset is shown with none.
// Text that is not ISO is passed through unchanged.
TEST(ProvenanceTexts, TheMomentReadsDayFirstWithItsOffset) {
    const struct {
        const char* iso;
        const char* shown;
    } cases[] = {
        {"2026-12-13T07:22:11+03:00", "13.12.2026 07:22:11 +03:00"},
        {"2026-01-02T23:59:59-05:30", "02.01.2026 23:59:59 -05:30"},
        {"2026-01-02T03:04:05Z", "02.01.2026 03:04:05 +00:00"},
        {"2026-01-02T03:04:05.123+01:00", "02.01.2026 03:04:05 +01:00"},
        {"2026-01-02T03:04:05", "02.01.2026 03:04:05"},
        // Another form, as an earlier program may have stored it, is shown as it is.
        {"13.12.2026", "13.12.2026"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addedAtText(c.iso), c.shown) << c.iso;
    }
}

TEST(VisitPlanTexts, EachReasonWithItsDay) {
    // Due dates are judged against this day: 12.12.2026 is overdue, while 13.12.2026, the day
    // itself, is not yet.
    const Date today = day("2026-12-13");
    const struct {
        VisitReason reason;
        const char* text;
    } cases[] = {
        {{VisitCause::Undated, std::nullopt}, "нет чтения с датой"},
        {{VisitCause::ReadingDue, day("2026-12-12")},
         "ежегодное чтение до 12.12.2026 (просрочено)"},
        {{VisitCause::ReadingDue, day("2026-12-13")}, "ежегодное чтение до 13.12.2026"},
        {{VisitCause::NearLimit, day("2027-03-12")}, "80 % ресурса по прогнозу 12.03.2027"},
        {{VisitCause::NearLimitNow, day("2026-11-01")}, "80 % ресурса достигнуто на 01.11.2026"},
        {{VisitCause::NearLimitNow, std::nullopt}, "80 % ресурса достигнуто"},
        {{VisitCause::Exhausted, day("2028-08-05")}, "100 % ресурса по прогнозу 05.08.2028"},
        {{VisitCause::ExhaustedNow, day("2026-11-01")}, "ресурс исчерпан на 01.11.2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visitReasonText(c.reason, today), c.text);
    }
    // A horizon of 3 months from 13.12.2026 ends on 13.03.2027.
    EXPECT_EQ(visitPlanScope(today, 3), "на 13.12.2026, прогноз на 3 мес. (до 13.03.2027)");
}

} // namespace
} // namespace valta9
