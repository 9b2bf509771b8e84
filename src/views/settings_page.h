#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QTextEdit;

namespace valta9 {

// The page "Настройки": the limiter's settings record as a text listing the user may edit;
// nothing reads the edits back.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    // Replaces the listing: each open shows its own dump's settings only.
    void setListing(const std::vector<std::string>& lines);

private:
    QTextEdit* RE_Param;
};

} // namespace valta9
