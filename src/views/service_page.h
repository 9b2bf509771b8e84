#pragma once

#include <QWidget>

#include "views/operator_fields.h"

namespace valta9 {

// The inner page "Служебная": who read the recorder, the crane and limiter identification, the
// duty and resource, the running times. Its fields show values and cannot be edited.
class ServicePage : public QWidget {
    Q_OBJECT
public:
    explicit ServicePage(QWidget* parent = nullptr);

    // The four operator fields, which the reading fills and the operator dialog copies into.
    [[nodiscard]] OperatorFields operatorFields() const { return m_operator; }

private:
    OperatorFields m_operator;
};

} // namespace valta9
