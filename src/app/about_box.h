#pragma once

#include <QDialog>

namespace valta9 {

// "О программе": the product, its version and what it is for.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace valta9
