/*
 * Works out which archive the window opens and lets the user change it. chooseWindowArchive takes
 * the name from the settings or the command line; when that name is blank or cannot be parsed, it
 * falls back on the environment's choice or the default location and hands back a problem text to
 * show. ArchiveSettingsDialog offers the default or a named archive through two radio buttons and
 * a line edit. Its accept checks the name before closing and keeps the parsed location for
 * location() to return, while locationText and recordsDumps read the widgets directly. The
 * dialog's height grows to fit its wrapped texts when it is shown and whenever a problem line
 * appears.
 */
#include "app/archive_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "views/qs.h"

namespace valta9 {

// Any problem with the environment's value is dropped here: a value that cannot be used gives the
// default location, with nothing to tell.
archive::ArchiveLocation fallbackArchive(const std::optional<std::string>& environment) {
    auto chosen =
        archive::chooseArchiveLocation(std::nullopt, environment ? environment->c_str() : nullptr);
    return chosen ? *chosen : archive::defaultArchiveLocation();
}

ChosenArchive chooseWindowArchive(const QString& given,
                                  const std::optional<std::string>& environment) {
    // A blank or whitespace-only name means the default. Unlike fallbackArchive, this branch
    // reports an environment value that cannot be used, prefixed with the variable's name, while
    // still returning the default location.
    if (given.trimmed().isEmpty()) {
        auto chosen = archive::chooseArchiveLocation(std::nullopt,
                                                     environment ? environment->c_str() : nullptr);
        if (!chosen) {
            return {archive::defaultArchiveLocation(),
                    "VALTA9_ARCHIVE: " + chosen.problem().message()};
        }
        return {*chosen, std::nullopt};
    }
    // The name is trimmed again before parsing, so leading or trailing spaces never reach the
    // parser.
    auto parsed = archive::parseArchiveLocation(given.trimmed().toStdString());
    // When the named archive cannot be parsed, only its own problem is returned. The fallback is
    // then taken through fallbackArchive, which says nothing of any problem in the environment's
    // value.
    if (!parsed) {
        return {fallbackArchive(environment), parsed.problem().message()};
    }
    return {*parsed, std::nullopt};
}

ArchiveSettingsDialog::ArchiveSettingsDialog(const QString& given,
                                             const archive::ArchiveLocation& fallback,
                                             bool recordsDumps, QWidget* parent)
    : QDialog(parent), m_fallback(fallback), m_location(fallback) {
    setObjectName(QStringLiteral("Form_ArchiveSettings"));
    setWindowTitle(QStringLiteral("Настройки архива"));
    auto* layout = new QVBoxLayout(this);

    RB_Default = new QRadioButton(QStringLiteral("Архив по умолчанию: %1")
                                      .arg(QDir::toNativeSeparators(qs(fallback.shown()))),
                                  this);
    RB_Default->setObjectName(QStringLiteral("RB_Default"));
    RB_Given = new QRadioButton(QStringLiteral("Указанный архив: файл SQLite или адрес базы "
                                               "PostgreSQL"),
                                this);
    RB_Given->setObjectName(QStringLiteral("RB_Given"));
    layout->addWidget(RB_Default);
    layout->addWidget(RB_Given);

    auto* row = new QHBoxLayout;
    Edit_Archive = new QLineEdit(given, this);
    Edit_Archive->setObjectName(QStringLiteral("Edit_Archive"));
    Edit_Archive->setPlaceholderText(
        QStringLiteral("postgresql://пользователь@сервер:5432/valta9"));
    // The edit is made as wide as the placeholder address plus 40 pixels, so the example shows
    // whole.
    Edit_Archive->setMinimumWidth(
        Edit_Archive->fontMetrics().horizontalAdvance(Edit_Archive->placeholderText()) + 40);
    auto* browse = new QPushButton(QStringLiteral("&Обзор..."), this);
    browse->setObjectName(QStringLiteral("Button_Browse"));
    row->addWidget(Edit_Archive, 1);
    row->addWidget(browse);
    layout->addLayout(row);

    auto* note = new QLabel(
        QStringLiteral("Пароль в адресе не указывается: программа его не хранит. Для PostgreSQL "
                       "его берет libpq из файла ~/.pgpass (в Windows "
                       "%APPDATA%\\postgresql\\pgpass.conf), из файла служб (?service=имя) или "
                       "из переменной окружения PGPASSWORD."),
        this);
    note->setObjectName(QStringLiteral("Label_Note"));
    note->setWordWrap(true);
    layout->addWidget(note);

    Label_Problem = new QLabel(this);
    Label_Problem->setObjectName(QStringLiteral("Label_Problem"));
    Label_Problem->setWordWrap(true);
    Label_Problem->setStyleSheet(QStringLiteral("color: #c00000"));
    Label_Problem->hide();
    layout->addWidget(Label_Problem);

    CB_Record =
        new QCheckBox(QStringLiteral("&Записывать в архив каждый открытый и считанный дамп"), this);
    CB_Record->setObjectName(QStringLiteral("CB_Record"));
    CB_Record->setChecked(recordsDumps);
    layout->addWidget(CB_Record);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const auto follow = [this] { Edit_Archive->setEnabled(RB_Given->isChecked()); };
    connect(RB_Given, &QRadioButton::toggled, this, follow);
    // A save dialog lets the user name a file that does not exist yet, and DontConfirmOverwrite
    // keeps it from asking when an existing archive file is picked. A cancelled dialog returns an
    // empty string and changes nothing; a chosen file also switches the choice to the named
    // archive.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getSaveFileName(this, QStringLiteral("Файл архива"), Edit_Archive->text(),
                                         QStringLiteral("Архив SQLite (*.sqlite);;Все файлы (*)"),
                                         nullptr, QFileDialog::DontConfirmOverwrite);
        if (!file.isEmpty()) {
            RB_Given->setChecked(true);
            Edit_Archive->setText(QDir::toNativeSeparators(file));
        }
    });
    (given.trimmed().isEmpty() ? RB_Default : RB_Given)->setChecked(true);
    // Needed because checking RB_Default leaves RB_Given unchecked, as it already was. Its toggled
    // signal then never fires, and without this call the edit would stay enabled.
    follow();
}

QString ArchiveSettingsDialog::locationText() const {
    // Empty whenever the default button is checked, whatever the edit still holds, so a stale name
    // is never taken.
    return RB_Given->isChecked() ? Edit_Archive->text().trimmed() : QString();
}

bool ArchiveSettingsDialog::recordsDumps() const {
    return CB_Record->isChecked();
}

void ArchiveSettingsDialog::accept() {
    const QString text = locationText();
    // Choosing the named archive with a blank edit is refused and the dialog stays open. A text
    // that fails to parse is refused the same way, and m_location keeps its earlier value until
    // parsing succeeds.
    if (RB_Given->isChecked() && text.isEmpty()) {
        showProblem(QStringLiteral("Укажите файл архива или адрес базы PostgreSQL."));
        return;
    }
    if (text.isEmpty()) {
        m_location = m_fallback;
    } else {
        auto parsed = archive::parseArchiveLocation(text.toStdString());
        if (!parsed) {
            showProblem(qs(parsed.problem().message()));
            return;
        }
        m_location = *parsed;
    }
    // Reached only once m_location holds the choice, so a caller that sees the dialog accepted can
    // read location().
    QDialog::accept();
}

void ArchiveSettingsDialog::showEvent(QShowEvent* event) {
    // The height is fitted after the base show, when the dialog has the width its texts wrap at.
    QDialog::showEvent(event);
    fitHeight();
}

void ArchiveSettingsDialog::showProblem(const QString& text) {
    Label_Problem->setText(text);
    Label_Problem->show();
    fitHeight();
    // Focus goes to the edit so the user can correct the name at once.
    Edit_Archive->setFocus();
}

void ArchiveSettingsDialog::fitHeight() {
    // activate makes the layout take in a label that has just been shown before its height is
    // asked for. totalHeightForWidth then counts the wrapped lines at the current width. The
    // dialog only grows here and never shrinks.
    layout()->activate();
    const int needed = layout()->totalHeightForWidth(width());
    if (height() < needed) {
        resize(width(), needed);
    }
}

} // namespace valta9
