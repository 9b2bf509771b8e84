#pragma once

#include <QDialog>
#include <string>
#include <string_view>

#include "presentation/comparison_texts.h"

class QTextBrowser;

namespace valta9 {

// What changed between two readings of a crane: the days between them, the cycles added per
// load band of both winches, the counters' growth, the overloads since the earlier reading, and
// the counters that went down, flagged.
class ComparisonDialog : public QDialog {
    Q_OBJECT
public:
    // `warning`, when not empty, stands above the rest (readings of two recorders).
    ComparisonDialog(const ComparisonTexts& texts, const std::string& warning,
                     QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;

private:
    QTextBrowser* RE_Compare = nullptr;
};

} // namespace valta9
