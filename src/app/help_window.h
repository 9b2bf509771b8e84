#pragma once

#include <QDialog>

namespace valta9 {

// The program's own help in Russian: what each page shows and how to work with dumps.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows the help beside the window, one help window at a time.
    static void showHelp(QWidget* parent);
};

} // namespace valta9
