#pragma once

#include <QWidget>

#include "views/operator_fields.h"

namespace valta9 {

class ResourceGroup;

// The inner page "Служебная": who read the recorder, the crane and limiter identification, the
// duty and resource, the running times and the assessment of the remaining resource. Its fields
// show values and cannot be edited.
class ServicePage : public QWidget {
    Q_OBJECT
public:
    explicit ServicePage(QWidget* parent = nullptr);

    // The four operator fields, which the reading fills and the operator dialog copies into.
    [[nodiscard]] OperatorFields operatorFields() const { return m_operator; }
    [[nodiscard]] ResourceGroup& resourceGroup() const { return *m_resource; }

private:
    OperatorFields m_operator;
    ResourceGroup* m_resource = nullptr;
};

} // namespace valta9
