#pragma once

class QCoreApplication;

namespace valta9 {

// Loads Qt's own Russian translation, so that the standard dialogs and buttons (open, save,
// print, the print preview) speak the program's language. Without it they stay in English.
void installRussianTranslations(QCoreApplication& app);

} // namespace valta9
