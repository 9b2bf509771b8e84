#pragma once

#include <QWidget>

namespace valta9 {

// The inner page "Служебная": who read the recorder, the crane and limiter identification, the
// duty and resource, the running times. Its fields show values and cannot be edited.
class ServicePage : public QWidget {
    Q_OBJECT
public:
    explicit ServicePage(QWidget* parent = nullptr);
};

} // namespace valta9
