#pragma once

class QLineEdit;

namespace valta9 {

// The four operator fields of a window: who read the data, certificate, organisation, date.
struct OperatorFields {
    QLineEdit* Edit_Name = nullptr;
    QLineEdit* Edit_NUd = nullptr;
    QLineEdit* Edit_Org = nullptr;
    QLineEdit* Edit_DataSch = nullptr;
};

} // namespace valta9
