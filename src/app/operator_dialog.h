#pragma once

#include <QDialog>
#include <QStringList>

#include "views/operator_fields.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace valta9 {

// Asks who read the recorder. "Ok" copies the texts into the main window's operator fields;
// "Отмена" and the close box leave them alone. The dialog lives for the whole run, so what was
// typed in one transfer is offered in the next.
class TForm_saver : public QDialog {
    Q_OBJECT
public:
    TForm_saver(OperatorFields mainWindow, QWidget* parent = nullptr);

    // The date of this reading, replaced before every showing.
    void setDate(const QString& date);
    // Who read the recorder, the organisation and the certificate, as the dialog holds them.
    [[nodiscard]] QStringList texts() const;
    void setTexts(const QStringList& texts);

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
