#pragma once

#include <QDialog>

class QTextBrowser;

namespace valta9 {

// The program's own help in Russian: what each page shows and how to work with dumps.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Scrolls to a section: "open", "main", "cycles", "charts", "settings", "check", "read",
    // "print", "keys".
    void showSection(const QString& section);

private:
    QTextBrowser* m_text;
};

} // namespace valta9
