/*
 * Shows the frames of a loaded dump as a scrolling window of table columns, with lamps for one
 * frame's inputs and relays and with conditions that narrow which frames are listed. m_selection
 * holds the listed frame numbers in ring order. The scroll bar's value is the index in m_selection
 * of the first column shown, so column k shows m_selection[value + k]. Each change of position
 * comes through valueChanged, which refills the columns, then marks one and lights its lamps,
 * preferring a frame that showFrame() left in m_wanted. showRing() supplies the dump that the
 * other calls read, and clear() drops it.
 */
#include "views/frame_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "presentation/frame_selection.h"
#include "presentation/frame_texts.h"
#include "views/flow_layout.h"
#include "views/prompts.h"
#include "views/qs.h"
#include "views/record_grid.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// A titled group box with a vertical layout; the constructor adds the lamps to it through
// layout().
QGroupBox* lampGroup(QWidget* parent, const char* name, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    new QVBoxLayout(box);
    return box;
}

} // namespace

FramePage::FramePage(Prompts& prompts, QWidget* parent) : QWidget(parent), m_prompts(prompts) {
    // The widest values are the eight bits of the inputs and relays.
    auto* tableBlock = new QWidget(this);
    StringGrid_O_Otb =
        new RecordGrid(tableBlock, "StringGrid_O_Otb", 14, 3, 3, QStringLiteral("00000000"));
    StringGrid_O_Otb->setToolTip(QStringLiteral("Для расшифровки кодов укажите ячейку"));
    QVBoxLayout* captions = StringGrid_O_Otb->captions(
        tableBlock, {{"Label74", "Номер кадра"},
                     {"Label75", "Ветер                                м/с"},
                     {"Label76", "Масса груза на лебедке №1"},
                     {"Label77", "Масса тары на лебедке №1"},
                     {"Label78", "Масса груза на лебедке №2"},
                     {"Label79", "Загрузка лебедки №1"},
                     {"Label80", "Загрузка лебедки №2"},
                     {"Label81", "Дискретные входы"},
                     {"Label82", "Выходные реле"},
                     {"Label83", "Исправность"},
                     {"Label84", "Дата записи"},
                     {"Label85", "Время записи"},
                     {"Label21", "Контрольная сумма"},
                     {"Label22", "Метка записи"}});
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    countRow->addWidget(makeLabel(tableBlock, "Label72", QStringLiteral("Отобрано кадров:")));
    Label_O_OtbZap = makeLabel(tableBlock, "Label_O_OtbZap", QStringLiteral("0000"));
    countRow->addWidget(Label_O_OtbZap);
    countRow->addStretch();
    captions->addLayout(countRow);
    captions->addStretch();

    ScrollBar_Cikl = new QScrollBar(Qt::Horizontal, tableBlock);
    ScrollBar_Cikl->setObjectName(QStringLiteral("ScrollBar_Cikl"));
    // The range stays empty until a dump is shown; steps of one move the window a frame at a time.
    ScrollBar_Cikl->setRange(0, 0);
    ScrollBar_Cikl->setSingleStep(1);
    ScrollBar_Cikl->setPageStep(1);

    auto* tableColumn = new QVBoxLayout;
    tableColumn->addWidget(StringGrid_O_Otb);
    tableColumn->addWidget(ScrollBar_Cikl);
    tableColumn->addStretch();
    auto* tableRow = new QHBoxLayout(tableBlock);
    tableRow->setContentsMargins(0, 0, 0, 0);
    tableRow->addLayout(captions);
    tableRow->addLayout(tableColumn, 1);
    tableBlock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* lampBlock = new QWidget(this);
    auto* hint = makeLabel(lampBlock, "Label64",
                           QStringLiteral("Бинарный код расшифровывается справа на лево"));
    hint->setWordWrap(true);
    QGroupBox* inputs = lampGroup(lampBlock, "GB_VR", QStringLiteral("Дискретные входы"));
    QGroupBox* relays = lampGroup(lampBlock, "GroupBox2", QStringLiteral("Выходные реле"));
    const struct {
        const char* name;
        const char* caption;
        bool relay;
    } lamps[] = {
        {"L_D8", "Подъем груза лебедкой №1", false}, {"L_D7", "Подъем груза лебедкой №2", false},
        {"L_D6", "Передвижение тележки", false},     {"L_D5", "Передвижение крана", false},
        {"L_D4", "Груз на консоли", false},          {"L_V8", "Перегрузка (подъем груза)", true},
        {"L_V7", "Блокировка захвата", true},        {"L_V6", "Блокировка спадания каната", true}};
    // An entry's index in lamps[] is also its place in setLamps()'s lit array, so the two lists
    // must stay in the same order. Relays light red and inputs lime.
    for (std::size_t i = 0; i < m_lamps.size(); ++i) {
        QGroupBox* box = lamps[i].relay ? relays : inputs;
        m_lamps[i] = new Lamp(box, lamps[i].name, QString::fromUtf8(lamps[i].caption),
                              lamps[i].relay ? kRed : kLime);
        box->layout()->addWidget(m_lamps[i]);
    }
    // Which frame the lamps describe, so that a column marked without lamps of its own (a broken
    // frame) cannot be mistaken for the one they show.
    Label_LampsFrame = makeLabel(lampBlock, "Label_LampsFrame", QString());
    auto* lampColumn = new QVBoxLayout(lampBlock);
    lampColumn->setContentsMargins(0, 0, 0, 0);
    lampColumn->addWidget(hint);
    lampColumn->addWidget(Label_LampsFrame);
    lampColumn->addWidget(inputs);
    lampColumn->addWidget(relays);
    lampColumn->addStretch();

    auto* conditions = new QGroupBox(QStringLiteral("Условия отбора кадров"), this);
    conditions->setObjectName(QStringLiteral("GroupBox_Otbor"));
    // On a narrow screen the conditions go on as many lines as they need.
    auto* conditionFlow = new FlowLayout(conditions);
    auto* threshold = new QWidget(conditions);
    auto* thresholdRow = new QHBoxLayout(threshold);
    thresholdRow->setContentsMargins(0, 0, 0, 0);
    thresholdRow->addWidget(makeLabel(threshold, "Label73", QStringLiteral("Загрузка    M% > ")));
    Edit_O_M = makeField(threshold, "Edit_O_M", QStringLiteral("0"), false);
    Edit_O_M->setMaximumWidth(70);
    // The page filters the field's keys: typing turns the text red, and Enter runs the selection.
    Edit_O_M->installEventFilter(this);
    thresholdRow->addWidget(Edit_O_M);
    // A fixed policy keeps the flow layout from stretching the label and field apart.
    threshold->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    CheckBox_Error = new QCheckBox(QStringLiteral("Коды отказа"), conditions);
    CheckBox_Error->setObjectName(QStringLiteral("CheckBox_Error"));
    CheckBox_SLim = new QCheckBox(QStringLiteral("Сработало ограничение"), conditions);
    CheckBox_SLim->setObjectName(QStringLiteral("CheckBox_SLim"));
    Button_Find = new QPushButton(QStringLiteral("Найти"), conditions);
    Button_Find->setObjectName(QStringLiteral("Button_Find"));
    for (QWidget* w : {threshold, static_cast<QWidget*>(CheckBox_Error),
                       static_cast<QWidget*>(CheckBox_SLim), static_cast<QWidget*>(Button_Find)}) {
        conditionFlow->addWidget(w);
    }

    // The lamps beside the table where the width holds both, under it where it does not.
    auto* top = new FlowLayout(nullptr, Qt::AlignTop);
    top->addWidget(tableBlock);
    top->addWidget(lampBlock);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(conditions);
    page->addStretch(1);

    PopupMenu_Grafik = new QMenu(this);
    PopupMenu_Grafik->setObjectName(QStringLiteral("PopupMenu_Grafik"));
    QAction* goKz = PopupMenu_Grafik->addAction(QStringLiteral("Отобразить КЗ"));
    goKz->setObjectName(QStringLiteral("Go_KZ"));
    StringGrid_O_Otb->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives a point in the grid's viewport, so the menu opens at that point mapped
    // from the viewport.
    connect(StringGrid_O_Otb, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu_Grafik->popup(StringGrid_O_Otb->viewport()->mapToGlobal(at));
    });
    // The menu item only raises chartsRequested; showing the charts is left to whoever is
    // connected to it.
    connect(goKz, &QAction::triggered, this, &FramePage::chartsRequested);

    connect(ScrollBar_Cikl, &QScrollBar::valueChanged, this, &FramePage::ScrollBar_CiklChange);
    // A click and a keyboard move both light the lamps of the column reached. currentCellChanged
    // reports -1 when no cell is current, and that case is skipped.
    connect(StringGrid_O_Otb, &QTableWidget::cellClicked, this,
            [this](int, int column) { StringGrid_O_OtbSelectCell(column); });
    connect(StringGrid_O_Otb, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row >= 0 && column >= 0) {
            StringGrid_O_OtbSelectCell(column);
        }
    });
    connect(StringGrid_O_Otb, &RecordGrid::columnsChanged, this, [this] {
        // A window at the newest records stays there as the columns change.
        const bool atEnd = ScrollBar_Cikl->value() == ScrollBar_Cikl->maximum();
        updateScrollRange();
        setPosition(atEnd ? ScrollBar_Cikl->maximum() : ScrollBar_Cikl->value());
    });
    connect(StringGrid_O_Otb, &RecordGrid::scrollRequested, this,
            [this](int frames) { ScrollBar_Cikl->setValue(ScrollBar_Cikl->value() + frames); });
    connect(StringGrid_O_Otb, &RecordGrid::endRequested, this,
            [this](bool last) { ScrollBar_Cikl->setValue(last ? ScrollBar_Cikl->maximum() : 0); });
    // The button and each tick of a box select at once; the threshold field selects on Enter
    // through eventFilter().
    connect(Button_Find, &QPushButton::clicked, this, [this] { SelectFrames(); });
    connect(CheckBox_Error, &QCheckBox::clicked, this, [this] { SelectFrames(); });
    connect(CheckBox_SLim, &QCheckBox::clicked, this, [this] { SelectFrames(); });
}

namespace {

// Every frame of the dump, in ring order.
std::vector<int> wholeRing(const LoadedImage& image) {
    std::vector<int> ring(image.frames.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        ring[i] = image.frames[i].number;
    }
    return ring;
}

} // namespace

void FramePage::showRing(std::shared_ptr<const LoadedImage> image, const std::string& point) {
    m_image = std::move(image);
    m_point = point;
    Button_Find->setEnabled(true);
    // The whole ring is set first so that the scroll range fits it before the position moves to
    // the newest columns.
    setSelection(wholeRing(*m_image));
    setPosition(ScrollBar_Cikl->maximum());
    // Conditions the user left set keep their meaning for the new dump: the table shows what
    // they select, not the whole ring under ticked boxes.
    const auto threshold = parseInteger(Edit_O_M->text().toStdString());
    // A zero threshold with both boxes clear would select the whole ring again, so the ring is
    // kept. An unreadable threshold raises no error here, because SelectFrames() is not reached.
    if (CheckBox_Error->isChecked() || CheckBox_SLim->isChecked() ||
        (threshold && *threshold > 0)) {
        SelectFrames();
    }
}

void FramePage::clear() {
    m_image.reset();
    m_selection.clear();
    m_wanted.reset();
    Button_Find->setEnabled(false);
    StringGrid_O_Otb->clearColumns();
    StringGrid_O_Otb->markColumn(-1);
    // Signals are blocked so that resetting the range neither refills nor re-marks columns; the
    // grid and the lamps are reset directly around it.
    ScrollBar_Cikl->blockSignals(true);
    ScrollBar_Cikl->setRange(0, 0);
    ScrollBar_Cikl->blockSignals(false);
    Label_O_OtbZap->setText(QStringLiteral("0000"));
    setLamps(std::nullopt);
}

void FramePage::resetConditions() {
    Edit_O_M->setText(QStringLiteral("0"));
    setThresholdColour(Qt::black);
    CheckBox_Error->setChecked(false);
    CheckBox_SLim->setChecked(false);
}

void FramePage::setPosition(int position) {
    moveScrollBar(ScrollBar_Cikl, position);
}

bool FramePage::showFrame(int frame) {
    // No dump, or a number outside the dump's frames, returns false and changes nothing.
    if (m_image == nullptr || frame < 0 ||
        static_cast<std::size_t>(frame) >= m_image->frames.size()) {
        return false;
    }
    auto at = std::find(m_selection.begin(), m_selection.end(), frame);
    if (at == m_selection.end()) {
        // Not among the frames selected: the selection gives way to the whole ring, and the
        // conditions to those that select it, so that they tell what the table shows.
        resetConditions();
        setSelection(wholeRing(*m_image));
        at = std::find(m_selection.begin(), m_selection.end(), frame);
    }
    // The next ScrollBar_CiklChange consumes m_wanted. Where the position is held back at the
    // scroll maximum, the frame lands in a later column, and markAfterMove() still marks it there.
    m_wanted = frame;
    setPosition(static_cast<int>(at - m_selection.begin()));
    return true;
}

int FramePage::shownColumns() const {
    return StringGrid_O_Otb->columnCount();
}

bool FramePage::SelectFrames() {
    if (m_image == nullptr) {
        // Without a dump there is nothing to select. This counts as success, so eventFilter()
        // turns the field black again.
        return true;
    }
    const QString text = Edit_O_M->text();
    const auto threshold = parseInteger(text.toStdString());
    if (!threshold) {
        // A threshold that is not an integer leaves the selection as it was and returns false, so
        // the field stays red.
        m_prompts.error(this, qs(notAnIntegerMessage(text.toStdString())));
        return false;
    }
    FrameCriteria criteria;
    criteria.minLoad = *threshold;
    criteria.faultsOnly = CheckBox_Error->isChecked();
    criteria.limitsOnly = CheckBox_SLim->isChecked();
    // The qualified name calls the free selecting function, not this member of the same name.
    setSelection(valta9::SelectFrames(m_image->frames, criteria));
    // The newest frames selected, or the first when they all fit.
    setPosition(ScrollBar_Cikl->maximum());
    return true;
}

void FramePage::setSelection(std::vector<int> numbers) {
    m_selection = std::move(numbers);
    Label_O_OtbZap->setText(QString::number(selectionCount()));
    updateScrollRange();
}

// Example: 25 frames selected and 10 columns shown give a maximum of 15, where the last window
// shows selection entries 15 to 24. Fewer frames than columns give 0.
void FramePage::updateScrollRange() {
    // The window stays inside the selection; pulling the position down is a move like any other.
    ScrollBar_Cikl->setMaximum(std::max(selectionCount() - shownColumns(), 0));
}

bool FramePage::eventFilter(QObject* watched, QEvent* event) {
    // Any key turns the threshold red, marking that the table may no longer match it.
    if (watched == Edit_O_M && event->type() == QEvent::KeyPress) {
        setThresholdColour(Qt::red);
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on an empty field passes on to the base filter. Enter on a filled field is
        // consumed whether or not the selection succeeds.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Edit_O_M->text().isEmpty()) {
            if (SelectFrames()) {
                setThresholdColour(Qt::black);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FramePage::ScrollBar_CiklChange(int position) {
    ShowFrameWindow(position);
    // std::exchange hands over the wanted frame and clears it, so a later move marks the first
    // sound frame instead.
    markAfterMove(std::exchange(m_wanted, std::nullopt));
}

void FramePage::StringGrid_O_OtbSelectCell(int column) {
    ShowFrameSignals(column);
}

void FramePage::ShowFrameWindow(int position) {
    for (int k = 0; k < shownColumns(); ++k) {
        // A column past the end of the selection, or any column without a dump, gets no frame and
        // is emptied.
        const auto slot = static_cast<std::size_t>(position + k);
        std::optional<FrameColumn> column;
        if (m_image != nullptr && position >= 0 && slot < m_selection.size()) {
            column =
                frameColumn(m_image->frames[static_cast<std::size_t>(m_selection[slot])], m_point);
        }
        StringGrid_O_Otb->setColumn(k, column);
    }
}

std::optional<std::pair<int, bool>> FramePage::frameIn(int column) const {
    // The pair is the frame number and whether its checksum held. A column outside the shown ones
    // yields nothing.
    const auto slot = static_cast<std::size_t>(ScrollBar_Cikl->value() + column);
    if (m_image == nullptr || column < 0 || column >= shownColumns() ||
        slot >= m_selection.size()) {
        return std::nullopt;
    }
    const int number = m_selection[slot];
    return std::pair{number, m_image->frames[static_cast<std::size_t>(number)].checksumOk};
}

void FramePage::markAfterMove(std::optional<int> preferred) {
    int chosen = -1;
    // The frame asked for, wherever the window's end puts it, broken or not: it is the one the
    // user wants to see. Otherwise the first sound frame of the window.
    for (int k = 0; k < shownColumns() && preferred; ++k) {
        // Only a frame passed as `preferred`, as showFrame() does through m_wanted, is looked for
        // in this loop.
        if (const auto frame = frameIn(k); frame && frame->first == *preferred) {
            chosen = k;
        }
    }
    for (int k = 0; k < shownColumns() && chosen < 0; ++k) {
        // The chosen < 0 condition stops the search at the first sound column.
        if (const auto frame = frameIn(k); frame && frame->second) {
            chosen = k;
        }
    }
    // chosen stays -1 when the window holds neither the wanted frame nor a sound one; the lamps
    // then go out.
    StringGrid_O_Otb->markColumn(chosen);
    if (chosen < 0) {
        setLamps(std::nullopt);
    } else {
        ShowFrameSignals(chosen);
    }
}

void FramePage::ShowFrameSignals(int column) {
    const auto frame = frameIn(column);
    if (!frame) {
        return; // an empty column: the lamps stay as they were
    }
    // `second` is the checksum flag from frameIn().
    if (frame->second) {
        setLamps(frame->first);
        return;
    }
    // A broken frame's inputs and relays are not to be trusted, and another frame's lamps beside
    // its marked column would pass for its own: they go out.
    setLamps(std::nullopt);
    // This is written after setLamps(), so it replaces the "no frame" text that setLamps() has
    // just set.
    Label_LampsFrame->setText(
        QStringLiteral("Кадр %1: брак, сигналы не показаны").arg(frame->first));
}

void FramePage::setLamps(std::optional<int> frame) {
    m_lampsFrame = frame;
    FrameSignals s;
    // Without a frame or a dump, s keeps its default values. The relay-use flags come from the
    // dump's settings along with the frame.
    if (frame && m_image != nullptr) {
        s = frameSignals(m_image->frames[static_cast<std::size_t>(*frame)],
                         m_image->settings.relayV7Used(), m_image->settings.relayV6Used());
    }
    // Same order as the lamps built in the constructor: five inputs, then three relays.
    const std::array<bool, 8> lit{s.liftWinch1,  s.liftWinch2,      s.trolleyTravel,
                                  s.craneTravel, s.loadOnConsole,   s.overload,
                                  s.gripBlocked, s.ropeSlackBlocked};
    for (std::size_t i = 0; i < m_lamps.size(); ++i) {
        m_lamps[i]->setLit(lit[i]);
    }
    Label_LampsFrame->setText(frame ? QStringLiteral("Сигналы кадра %1").arg(*frame)
                                    : QStringLiteral("Сигналы кадра: нет"));
}

void FramePage::setThresholdColour(Qt::GlobalColor colour) {
    // The colour is changed on a copy of the field's palette, so the palette's other roles stay as
    // they were.
    QPalette p = Edit_O_M->palette();
    p.setColor(QPalette::Text, colour);
    Edit_O_M->setPalette(p);
}

} // namespace valta9
