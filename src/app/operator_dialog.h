#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;

namespace valta9 {

// The four operator fields of a window: who read the data, certificate, organisation, date.
struct OperatorFields {
    QLineEdit* Edit_Name = nullptr;
    QLineEdit* Edit_NUd = nullptr;
    QLineEdit* Edit_Org = nullptr;
    QLineEdit* Edit_DataSch = nullptr;

    // The main window's, found under its central widget so that a dialog owned by the window,
    // with fields of the same names, is never taken for them.
    [[nodiscard]] static OperatorFields of(const QMainWindow& window);
};

// Asks who read the recorder. "Ok" copies the texts into the main window's operator fields;
// "Отмена" and the close box leave them alone. The dialog lives for the whole run, so what was
// typed in one transfer is offered in the next.
class TForm_saver : public QDialog {
    Q_OBJECT
public:
    TForm_saver(OperatorFields mainWindow, QWidget* parent = nullptr);

    // The date of this reading, replaced before every showing.
    void setDate(const QString& date);

    void Button_OkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Tells, under the fields, which texts the dump will hold in another form than typed.
    void updateNotes();

    OperatorFields m_mainWindow;
    OperatorFields m_own;
    QLabel* m_notes = nullptr;
    QPushButton* Button_Ok = nullptr;
    QPushButton* Button_Cansel = nullptr;
};

} // namespace valta9
