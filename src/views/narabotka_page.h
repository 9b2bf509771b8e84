#pragma once

#include <QWidget>

namespace valta9 {

// The inner page "Наработка": per load band the caption, the bar of winch 1's load spectrum and
// the cycle counts of both winches.
class NarabotkaPage : public QWidget {
    Q_OBJECT
public:
    explicit NarabotkaPage(QWidget* parent = nullptr);
};

} // namespace valta9
