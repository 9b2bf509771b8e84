#pragma once

#include <QString>
#include <span>
#include <string>
#include <string_view>

#include "presentation/view_texts.h"

class QWidget;

namespace valta9 {

// Puts each text, visibility and bar length into the widget of that name below `root`: a
// label's or a field's text, a progress bar's value.
void applyTexts(QWidget* root, const ViewTexts& views);

// The reverse, for the views named: what each shows now. A view counts as shown by its own flag,
// so one on a page that is not in front still counts.
[[nodiscard]] ViewTexts readTexts(const QWidget& root, std::span<const std::string> texts,
                                  std::span<const std::string> visibility,
                                  std::span<const std::string> bars);

// A label's or a field's text; empty for anything else, or for no widget.
[[nodiscard]] QString widgetText(const QWidget* widget);

} // namespace valta9
