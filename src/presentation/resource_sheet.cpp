/*
 * Fills the printed resource-assessment sheet from the loaded image's service values and operator
 * info and from an assessment computed beforehand. The wording comes from resourceTexts with the
 * same separator, while the bars take the raw shares and states of both winches.
 */
#include "presentation/resource_sheet.h"

namespace valta9 {

ResourceSheet resourceSheet(const LoadedImage& image, const ResourceAssessment& assessment,
                            std::string_view point, Date today) {
    const ServiceValues& s = image.service;
    ResourceSheet sheet;
    sheet.craneLine = "Кран мостовой № " + s.craneNumber;
    sheet.recorderLine = "Ограничитель ВАЛТА-9М № " + s.recorderNumber;
    const OperatorInfo& o = image.operatorInfo;
    const std::string year = std::to_string(s.serviceLifeYear);
    sheet.identification = {
        {"Информацию считал:", o.name},
        {"Организация:", o.organisation},
        {"Дата считывания:", o.date},
        {"Файл дампа:", image.path},
        {"Дата ввода крана в эксплуатацию:", s.commissioningDate},
        {"Ограничитель установлен на кран:", s.installationDate},
        {"Год окончания срока службы крана:",
         "20" + std::string(year.size() < 2 ? "0" : "") + year + " г."},
    };
    sheet.texts = resourceTexts(assessment, point);
    // The bars get the unrounded share; only the texts hold the share cut by shownShare.
    for (std::size_t i = 0; i < sheet.usedPercent.size(); ++i) {
        sheet.usedPercent[i] = assessment.winches[i].usedPercent;
        sheet.states[i] = assessment.winches[i].state;
    }
    // The thresholds and day counts are written out in this text rather than read from
    // kNearLimitPercent or kExhaustedPercent, so a change to those constants leaves this text as
    // it is.
    sheet.method =
        "Выработанная доля ресурса — отношение характеристического числа лебедки (числа циклов "
        "полной нагрузки, подсчитанного ограничителем) к нормативному характеристическому числу "
        "группы режима нагружения крана по ISO 4301/1-85 (ISO 12482, коэффициент f1 = 1,0). "
        "Состояние: «в норме» до 80 %, «приближается к пределу» от 80 %, «ресурс исчерпан» от "
        "100 %. Расход ресурса — прирост характеристического числа №1 за 365,25 суток: по "
        "архиву чтений этого крана, когда в нем есть чтение не менее чем на 30 суток старше, "
        "иначе с даты установки ограничителя на кран. Прогноз — день, когда лебедка №1 при "
        "этом расходе выработает нормативное число.";
    // The date is the `today` argument; nothing here reads the clock.
    sheet.assessed = "Оценка выполнена " + russianDate(today);
    return sheet;
}

} // namespace valta9
