#pragma once

#include <QDialog>

namespace valta9 {

// The program's own help in Russian: what each page shows and how to work with dumps.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
};

} // namespace valta9
