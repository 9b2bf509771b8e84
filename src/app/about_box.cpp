/*
 * Builds the "О программе" dialog: a sunken panel holding a drawn crane picture, the product name
 * and version in bold, and a wrapped line saying what the program is for. An OK button under the
 * panel accepts the dialog. The picture is painted at run time into a transparent 48 by 48 pixmap.
 */
#include "app/about_box.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "version.h"

namespace valta9 {

namespace {

// A bridge crane with its hook, drawn rather than shipped as a file.
QPixmap cranePicture() {
    QPixmap pixmap(48, 48);
    // The transparent fill means only the strokes show against the dialog's background.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
    p.drawLine(4, 10, 44, 10); // bridge
    p.drawLine(4, 14, 44, 14);
    // Diagonal braces between the two bridge rails, one every 8 pixels, ending at x 8 to 40.
    for (int x = 8; x < 44; x += 8) {
        p.drawLine(x - 4, 14, x, 10);
    }
    p.drawLine(6, 14, 6, 44); // columns
    p.drawLine(42, 14, 42, 44);
    p.fillRect(20, 14, 10, 5, QColor(0xFF, 0xCC, 0x00)); // trolley
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(25, 19, 25, 32); // rope
    p.setPen(QPen(Qt::black, 2));
    // Qt arc angles are in sixteenths of a degree: the hook's arc starts at 180 degrees and sweeps
    // 270.
    p.drawArc(21, 30, 8, 8, 180 * 16, 270 * 16); // hook
    return pixmap;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    // The dialog is not deleted when it closes, so it outlives closing and stays with its parent
    // or whoever holds it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(cranePicture());
    auto* product = new QLabel(QStringLiteral("Анализ РП ВАЛТА-9"), panel);
    product->setObjectName(QStringLiteral("ProductName"));
    auto* version =
        new QLabel(QStringLiteral("Версия %1").arg(QString::fromLatin1(kVersion)), panel);
    version->setObjectName(QStringLiteral("Version"));
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    version->setFont(bold);
    auto* comments = new QLabel(
        QStringLiteral(
            "Программа предназначена для  расшифровки информацию записанной в регистратор "
            "параметров ограничителей грузоподъемности ВАЛТА-9."),
        panel);
    comments->setObjectName(QStringLiteral("Comments"));
    comments->setWordWrap(true);
    // The picture spans the first two rows beside the name and version; the purpose line spans
    // both columns below them.
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(product, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(comments, 2, 0, 1, 2);
    // The empty fourth row takes the spare height, which keeps the labels at the top of the panel.
    grid->setRowStretch(3, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // As the default button, it accepts the dialog when Enter is pressed.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    resize(308, 231);
}

} // namespace valta9
