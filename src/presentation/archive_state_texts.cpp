#include "presentation/archive_state_texts.h"

namespace valta9 {

namespace {

// Russian agreement with a count: 1, 21, 101 take the first form; 2–4, 22–24 the second; 0,
// 5–20, 25–30, 111–114 the third.
const char* byCount(int count, const char* one, const char* few, const char* many) {
    const int tens = count % 100;
    const int units = count % 10;
    if (tens >= 11 && tens <= 14) {
        return many;
    }
    if (units == 1) {
        return one;
    }
    return units >= 2 && units <= 4 ? few : many;
}

} // namespace

std::string readingsWaitingText(int count) {
    return "Архив: " + std::to_string(count) + " " +
           byCount(count, "чтение ждет", "чтения ждут", "чтений ждут") + " отправки";
}

std::string notSentText(Problem problem) {
    problem.consequence = "Чтения не отправлены: они записаны в архив этого компьютера и будут "
                          "отправлены, когда архив ответит.";
    return problem.message();
}

} // namespace valta9
