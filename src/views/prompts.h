#pragma once

#include <QString>

class QWidget;

namespace valta9 {

// Every modal question and message of the window goes through here, so that tests record the
// texts and answer them instead of blocking.
class Prompts {
public:
    virtual ~Prompts() = default;

    // The dump file to open, or an empty text when the user cancels.
    virtual QString chooseDumpFile(QWidget* parent, const QString& folder) = 0;
    // A plain message box with one OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // An error box with one OK button: files that cannot be opened, texts that are not numbers.
    virtual void error(QWidget* parent, const QString& text) = 0;
};

} // namespace valta9
