#pragma once

#include <QRectF>

#include "presentation/info_card.h"
#include "reports/report.h"

namespace valta9 {

// The information card: one page with the identification, the load table of both winches with
// its bar diagram, and the assessment of the crane's duty, from the texts the window showed.
class InfoCardReport : public Report {
public:
    explicit InfoCardReport(InfoCard card) : m_card(std::move(card)) {}

    [[nodiscard]] QString title() const override;
    [[nodiscard]] int pageCount(const PageCanvas&) const override { return 1; }
    void paintPage(const PageCanvas& canvas, int page) const override;

    // The frame of the bar of load band `row` (0 to 14) and the bar itself, in millimetres.
    [[nodiscard]] static QRectF barFrame(std::size_t row);
    [[nodiscard]] QRectF bar(std::size_t row) const;

    [[nodiscard]] const InfoCard& card() const { return m_card; }

private:
    void paintIdentification(const PageCanvas& canvas) const;
    void paintLoadTable(const PageCanvas& canvas) const;
    void paintAssessment(const PageCanvas& canvas) const;

    InfoCard m_card;
};

} // namespace valta9
