#pragma once

#include "views/prompts.h"

namespace valta9 {

// The real dialogs: the open dialog and modal message boxes.
class QtPrompts : public Prompts {
public:
    QString chooseDumpFile(QWidget* parent, const QString& folder) override;
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
};

} // namespace valta9
