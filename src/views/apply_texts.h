#pragma once

#include "presentation/view_texts.h"

class QWidget;

namespace valta9 {

// Puts each text, visibility and bar length into the widget of that name below `root`: a
// label's or a field's text, a progress bar's value.
void applyTexts(QWidget* root, const ViewTexts& views);

} // namespace valta9
