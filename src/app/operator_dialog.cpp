/*
 * Builds the dialog that asks who read the recorder: four labelled fields in a grid, a red note
 * line under them that stays hidden while empty, and the Ok and Отмена buttons. Any change to any
 * field makes updateNotes run again over all four texts. Ok copies all four fields into the main
 * window's fields given at construction and accepts; Отмена only rejects, so those fields keep
 * what they held. texts and setTexts cover the name, organisation and certificate only, while the
 * date comes in through setDate.
 */
#include "app/operator_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "presentation/operator_texts.h"
#include "views/qs.h"
#include "views/widgets.h"

namespace valta9 {

TForm_saver::TForm_saver(OperatorFields mainWindow, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Form_saver"));
    setWindowTitle(QStringLiteral("Информация об операторе"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    int row = 0;
    // Rows in the order they stand on the dialog; the tab order below follows the dump's slots.
    const auto addRow = [this, grid, &row](const char* name, const char* caption,
                                           const char* labelName) {
        // Each row's label and field get their own object names, and the field it makes is
        // returned to fill m_own.
        QLabel* label = makeLabel(this, labelName, QString::fromUtf8(caption));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLineEdit* edit = makeField(this, name, {}, false);
        // 300 pixels at the least, as designed, and wider with the dialog.
        edit->setMinimumWidth(300);
        // White base, navy bold text, the same on every one of the four fields.
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, kNavy);
        edit->setPalette(p);
        QFont bold = edit->font();
        bold.setBold(true);
        edit->setFont(bold);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        return edit;
    };
    // The rows stand name, organisation, certificate, date, while the tab order set below puts the
    // certificate before the organisation.
    m_own.Edit_Name = addRow("Edit_Name", "Инормацию считал:", "Label_Name");
    m_own.Edit_Org = addRow("Edit_Org", "Организация:", "Label_Org");
    m_own.Edit_NUd = addRow("Edit_NUd", "Удостоверение №", "Label_NUd");
    m_own.Edit_DataSch = addRow("Edit_DataSch", "Дата считывания:", "Label_DataSch");

    m_notes = makeLabel(this, "Label_Notes", QString());
    m_notes->setWordWrap(true);
    QPalette notePalette = m_notes->palette();
    notePalette.setColor(QPalette::WindowText, kRed);
    m_notes->setPalette(notePalette);
    m_notes->hide();
    // Connected only once all four fields exist, since updateNotes reads every one of them each
    // time it runs.
    for (QLineEdit* edit : {m_own.Edit_Name, m_own.Edit_Org, m_own.Edit_NUd, m_own.Edit_DataSch}) {
        connect(edit, &QLineEdit::textChanged, this, &TForm_saver::updateNotes);
    }

    Button_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Button_Ok->setObjectName(QStringLiteral("Button_Ok"));
    // Ok is the default button and Отмена is not auto-default, so Enter in any field presses Ok.
    Button_Ok->setDefault(true);
    Button_Cansel = new QPushButton(QStringLiteral("Отмена"), this);
    Button_Cansel->setObjectName(QStringLiteral("Button_Cansel"));
    Button_Cansel->setAutoDefault(false);
    connect(Button_Ok, &QPushButton::clicked, this, &TForm_saver::Button_OkClick);
    connect(Button_Cansel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_Ok);
    buttons->addWidget(Button_Cansel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_notes);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The chain starts at Ok because showEvent puts the focus there.
    setTabOrder(Button_Ok, m_own.Edit_Name);
    setTabOrder(m_own.Edit_Name, m_own.Edit_NUd);
    setTabOrder(m_own.Edit_NUd, m_own.Edit_Org);
    setTabOrder(m_own.Edit_Org, m_own.Edit_DataSch);
    setTabOrder(m_own.Edit_DataSch, Button_Cansel);

    // The design's size when the type allows it; larger type makes the dialog larger.
    resize(std::max(454, sizeHint().width()), std::max(179, sizeHint().height()));
}

void TForm_saver::setDate(const QString& date) {
    m_own.Edit_DataSch->setText(date);
}

// Name, organisation, certificate, in the same order setTexts reads them; the date is left out.
QStringList TForm_saver::texts() const {
    return {m_own.Edit_Name->text(), m_own.Edit_Org->text(), m_own.Edit_NUd->text()};
}

void TForm_saver::setTexts(const QStringList& texts) {
    QLineEdit* const fields[] = {m_own.Edit_Name, m_own.Edit_Org, m_own.Edit_NUd};
    // A shorter list fills only the first fields and leaves the rest as they were, and items past
    // the third are ignored: {"Иванов"} changes only the name.
    for (int i = 0; i < std::min<int>(static_cast<int>(texts.size()), 3); ++i) {
        fields[i]->setText(texts.at(i));
    }
}

void TForm_saver::updateNotes() {
    const std::pair<const char*, const QLineEdit*> fields[] = {
        {"Инормацию считал", m_own.Edit_Name},
        {"Организация", m_own.Edit_Org},
        {"Удостоверение №", m_own.Edit_NUd},
        {"Дата считывания", m_own.Edit_DataSch}};
    QStringList notes;
    for (const auto& [caption, edit] : fields) {
        // A field whose text has no note adds nothing; two fields with notes give two lines,
        // "caption: note", one under the other.
        if (const auto note = operatorTextNote(edit->text().toStdString())) {
            notes << QStringLiteral("%1: %2").arg(QString::fromUtf8(caption), qs(*note));
        }
    }
    m_notes->setText(notes.join(QLatin1Char('\n')));
    // The label is shown only while at least one field has a note, so it takes no room otherwise.
    m_notes->setVisible(!notes.isEmpty());
}

void TForm_saver::Button_OkClick() {
    // All four fields are copied, the date too, before the dialog closes as accepted.
    m_mainWindow.Edit_Name->setText(m_own.Edit_Name->text());
    m_mainWindow.Edit_NUd->setText(m_own.Edit_NUd->text());
    m_mainWindow.Edit_Org->setText(m_own.Edit_Org->text());
    m_mainWindow.Edit_DataSch->setText(m_own.Edit_DataSch->text());
    accept();
}

void TForm_saver::showEvent(QShowEvent* event) {
    // The base handler runs first, and the focus is moved after it.
    QDialog::showEvent(event);
    // Enter confirms at once.
    Button_Ok->setFocus(Qt::OtherFocusReason);
}

} // namespace valta9
