#include "controls.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>
#include <QValidator>

#include <algorithm>
#include <limits>

#include "platform/text/characters.h"

namespace ui {

QString toQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
std::string toUtf8(const QString& text) { return text.toUtf8().toStdString(); }

void place(QWidget* widget, int left, int top, int width, int height) { widget->setGeometry(left, top, width, height); }

void place(QWidget* widget, Rect at) { widget->setGeometry(at.left, at.top, at.width, at.height); }

void setFont(QWidget* widget, FontPx font) {
    if (font.pixels > 0) setFontPx(widget, font.pixels, font.bold);
}

void setFontPx(QWidget* widget, int pixels, bool bold) {
    QFont f = widget->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    widget->setFont(f);
}

namespace {
QColor colorOf(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
}  // namespace

void setBackground(QWidget* widget, uint32_t rgb) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colorOf(rgb));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void setFieldColor(QWidget* widget, uint32_t rgb) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, colorOf(rgb));
    widget->setPalette(p);
}

void setTextColor(QWidget* widget, uint32_t rgb) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colorOf(rgb));
    p.setColor(QPalette::Text, colorOf(rgb));
    p.setColor(QPalette::ButtonText, colorOf(rgb));
    widget->setPalette(p);
}

void setTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// --- Edit

// Sees every change of an edit's text before its change event does, whatever
// made it: a key, a paste, a drop, an input method, or code.
class ArrivalCheck : public QValidator {
public:
    explicit ArrivalCheck(Edit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int& pos) const override {
        edit_->admitArrival(input, pos);
        return Acceptable;
    }

private:
    Edit* edit_;
};

Edit::Edit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new ArrivalCheck(this));
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A change whose arrival was refused whole leaves the text as it was.
        if (QLineEdit::text() == settled_) return;
        settled_ = QLineEdit::text();
        dispatch(this, onChange);
    });
}

void Edit::setHint(const std::string& hint) {
    setIfChanged(toolTip(), hint, [this](const QString& h) { setToolTip(h); });
}

std::string Edit::text() const { return toUtf8(QLineEdit::text()); }

void Edit::setUpperCase() { upperCase_ = true; }

void Edit::setText(const std::string& text) {
    setIfChanged(QLineEdit::text(), text, [this](const QString& t) {
        admittedText_ = QString();  // a text made before this one no longer comes back
        settingText_ = true;
        QLineEdit::setText(t);
        settingText_ = false;
    });
}

namespace {

// The characters of a text; half of a character (a surrogate without its
// other half) is none and is left out.
std::u32string wholeCharacters(const QString& text) {
    std::u32string out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            out += QChar::surrogateToUcs4(unit, text[++i]);
        else if (!unit.isSurrogate())
            out += unit.unicode();
    }
    return out;
}

}  // namespace

// What a change brought in ends at the cursor: the text after the cursor was
// there before, and so was the longest beginning the text shares with what
// was there, up to the cursor. Every way in leaves the cursor there: typing,
// pasting, dropping, an input method's commit. A replacement of half a
// character (an input method or an accessibility client may count UTF-16
// units) leaves the other half beside what came in; it goes with it.
void Edit::admitArrival(QString& text, int& cursor) {
    if (settingText_) {
        settingText_ = false;
        return;
    }
    // The text that the last call made comes back once, as Qt sets it.
    const bool madeHere = !admittedText_.isNull() && text == admittedText_;
    admittedText_ = QString();
    if (madeHere) return;
    if (isReadOnly()) {
        refuseArrival(text, cursor);
        return;
    }

    const qsizetype kept = std::min<qsizetype>(text.size() - cursor, settled_.size());
    const qsizetype sharedLimit = std::min<qsizetype>(cursor, settled_.size() - kept);
    qsizetype shared = 0;
    while (shared < sharedLimit && text[shared] == settled_[shared]) ++shared;
    if (shared > 0 && text[shared - 1].isHighSurrogate()) --shared;  // never half a character
    if (shared >= cursor) return;
    qsizetype end = cursor;
    if (end < text.size() && text[end].isLowSurrogate() && !text[end - 1].isHighSurrogate()) ++end;

    const QString arrived = admitted(text.mid(shared, end - shared));
    const QString made = text.left(shared) + arrived + text.mid(end);
    // Qt hands back at once a text that was changed here, and never one that
    // was not: remembered, that one would let a later arrival of the same
    // text pass unchecked.
    if (made != text) admittedText_ = made;
    text = made;
    cursor = static_cast<int>(shared + arrived.size());
}

// A box the user cannot type into takes nothing from outside either: an
// accessibility client (a screen reader, an input method) sets the text of a
// read-only box as readily as of any other.
void Edit::refuseArrival(QString& text, int& cursor) {
    if (text != settled_) admittedText_ = settled_;
    text = settled_;
    cursor = std::min(cursor, static_cast<int>(settled_.size()));
}

QString Edit::admitted(const QString& arrived) {
    QString out;
    for (char32_t c : wholeCharacters(arrived)) {
        if (text::isControlOrInvisible(c)) continue;
        if (upperCase_) c = QChar::toUpper(c);
        if (onKeyPress && !typing_) {
            dispatch(this, [&] { onKeyPress(c); });
            if (text::isControlOrInvisible(c)) continue;  // dropped (0), or turned into a key that types no text
        }
        out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

namespace {

// The character a key press types, as the key filters see it; 0 for none.
char32_t typedCharacter(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace) return 0x08;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return 0x0D;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    QString t = event->text();
    if (t.isEmpty()) return 0;
    char32_t c = t.toUcs4().value(0);
    return text::isControlOrInvisible(c) ? 0 : c;
}

}  // namespace

void Edit::keyPressEvent(QKeyEvent* event) {
    char32_t typed = typedCharacter(event);
    if (typed == 0 || !onKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    char32_t key = typed;
    dispatch(this, [&] { onKeyPress(key); });
    const QScopedValueRollback typing(typing_, true);
    if (key == typed) {
        QLineEdit::keyPressEvent(event);
    } else if (!text::isControlOrInvisible(key)) {
        if (!isReadOnly()) insert(QString::fromUcs4(&key, 1));
        event->accept();
    } else {
        event->accept();
    }
}

void Edit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    dispatch(this, onMouseDown);
}

// --- Label, Button, CheckBox, RadioButton

namespace {

// A control `needed` wide where it is narrower, its left edge kept, its right
// edge at `rightEdge` at the most.
void widenTo(QWidget* control, int needed, int rightEdge) {
    const int width = std::min(needed, rightEdge - control->x());
    if (width > control->width()) control->resize(width, control->height());
}

}  // namespace

Label::Label(QWidget* parent, const std::string& caption) : QLabel(toQString(caption), parent) {}

void Label::setCaption(const std::string& caption) {
    setIfChanged(text(), caption, [this](const QString& c) { setText(c); });
}

std::string Label::caption() const { return toUtf8(text()); }

Button::Button(QWidget* parent, const std::string& caption, bool flat) : QPushButton(toQString(caption), parent) {
    setFlat(flat);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { dispatch(this, onClick); });
}

void Button::setCaption(const std::string& caption) {
    setIfChanged(text(), caption, [this](const QString& c) { setText(c); });
}

std::string Button::caption() const { return toUtf8(text()); }

void Button::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void Button::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool keyboardFocus =
        option.state & QStyle::State_HasFocus && option.state & QStyle::State_KeyboardFocusChange;
    if (keyboardFocus) option.features &= ~QStyleOptionButton::Flat;
    painter.drawControl(QStyle::CE_PushButton, option);
}

CheckBox::CheckBox(QWidget* parent, const std::string& caption) : QCheckBox(toQString(caption), parent) {
    connect(this, &QCheckBox::toggled, this, [this] { dispatch(this, onClick); });
}

void CheckBox::setCaption(const std::string& caption) {
    setIfChanged(text(), caption, [this](const QString& c) { setText(c); });
}

// The caption is drawn in the box's contents beside the indicator.
void CheckBox::widenToCaption(int rightEdge) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
    const int shortBy = fontMetrics().horizontalAdvance(text()) - room;
    if (shortBy > 0) widenTo(this, width() + shortBy, rightEdge);
}

void CheckBox::mousePressEvent(QMouseEvent* event) {
    dispatch(this, onMouseDown);
    QCheckBox::mousePressEvent(event);
}

RadioButton::RadioButton(QWidget* parent, const std::string& caption) : QRadioButton(toQString(caption), parent) {
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) dispatch(this, onClick);
    });
}

void RadioButton::setCaption(const std::string& caption) {
    setIfChanged(text(), caption, [this](const QString& c) { setText(c); });
}

// --- ComboBox, Memo, GroupBox, Image, ProgressBar, PageControl

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this] { dispatch(this, onChange); });
}

void ComboBox::setItems(const std::vector<std::string>& items) {
    clear();
    for (const std::string& i : items) addItem(toQString(i));
}

std::string ComboBox::text() const { return currentIndex() < 0 ? std::string() : toUtf8(currentText()); }

std::string ComboBox::item(int index) const { return toUtf8(itemText(index)); }

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    document()->setDocumentMargin(0);
}

void Memo::setLines(const std::vector<std::string>& lines) {
    clear();
    for (const std::string& l : lines) appendPlainText(toQString(l));
}

void Memo::setText(const std::string& text) {
    setIfChanged(toPlainText(), text, [this](const QString& t) { setPlainText(t); });
}

// A line wraps where it is wider than the document's width, which leaves
// room for the cursor beside the text.
void Memo::widenToLines(int rightEdge) {
    int widest = 0;
    for (const QString& line : toPlainText().split('\n'))
        widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    const int margins = 2 * static_cast<int>(document()->documentMargin()) + 2 * frameWidth() + cursorWidth();
    widenTo(this, widest + margins, rightEdge);
}

std::vector<std::string> Memo::lines() const {
    std::vector<std::string> out;
    for (const QString& l : toPlainText().split('\n')) out.push_back(toUtf8(l));
    return out;
}

GroupBox::GroupBox(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

CaptionedGroupBox::CaptionedGroupBox(QWidget* parent, const std::string& caption)
    : QGroupBox(toQString(caption), parent) {}

void CaptionedGroupBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    dispatch(this, onMouseDown);
}

Image::Image(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
}

void Image::setPicture(const QPixmap& picture) { setPixmap(picture); }

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setTextVisible(false);
}

void ProgressBar::setMax(int max) { setMaximum(max); }

void ProgressBar::setPosition(int position) { setValue(std::clamp(position, minimum(), maximum())); }

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
    // Flat, button-like tabs, narrow enough for five captions across the window.
    setDocumentMode(true);
    tabBar()->setStyleSheet(
        "QTabBar::tab { padding: 4px 5px; border: 1px solid #b0b0b0; background: #e4e4e4; }"
        "QTabBar::tab:selected { background: #ffffff; border-bottom: none; }");
    // Opaque: what lies beneath it stays unseen.
    setAutoFillBackground(true);
}

QWidget* PageControl::addSheet(const std::string& caption) {
    auto* sheet = new QWidget;
    addTab(sheet, toQString(caption));
    return sheet;
}

void PageControl::setSheetCaption(int index, const std::string& caption) {
    setIfChanged(tabText(index), caption, [this, index](const QString& c) { setTabText(index, c); });
}

// --- ListView

namespace {

// The room shared out evenly, the first ones taking what does not divide; one
// that needs more than its share takes what it needs, and the others share
// the rest. With too little room each takes what it needs.
std::vector<int> ShareOut(int room, const std::vector<int>& needs) {
    std::vector<int> widths(needs.size(), 0);
    std::vector<bool> settled(needs.size(), false);
    int open = static_cast<int>(needs.size());
    for (bool more = true; more && open > 0;) {
        more = false;
        const int share = room / open;
        for (size_t i = 0; i < needs.size(); ++i) {
            if (settled[i] || needs[i] <= share) continue;
            widths[i] = needs[i];
            settled[i] = true;
            room -= needs[i];
            --open;
            more = true;
        }
    }
    for (size_t i = 0, n = 0; i < needs.size(); ++i) {
        if (settled[i]) continue;
        widths[i] = room / open + (static_cast<int>(n) < room % open ? 1 : 0);
        ++n;
    }
    return widths;
}

}  // namespace

ListView::ListView(QWidget* parent, const std::vector<Column>& columns, bool tickBoxes, bool multiSelect)
    : QTableWidget(0, static_cast<int>(columns.size()), parent), columns_(columns), tickBoxes_(tickBoxes) {
    verticalHeader()->hide();
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab leave the list for the next or previous control; the
    // arrow keys move within it.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        auto* header = new QTableWidgetItem(toQString(columns[c].title));
        header->setTextAlignment(columns[c].centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        setHorizontalHeaderItem(c, header);
    }
    const QAbstractItemModel* rows = model();
    const auto fit = [this] { fitColumnsLater(); };
    rowConnections_ = {connect(rows, &QAbstractItemModel::rowsInserted, this, fit),
                       connect(rows, &QAbstractItemModel::rowsRemoved, this, fit),
                       connect(rows, &QAbstractItemModel::modelReset, this, fit),
                       connect(rows, &QAbstractItemModel::dataChanged, this, fit),
                       connect(rows, &QAbstractItemModel::headerDataChanged, this, fit)};
    fitColumns();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selectedNow, const QItemSelection& deselectedNow) {
                if (!onSelectItem) return;
                QList<int> on, off;
                for (const QModelIndex& i : selectedNow.indexes())
                    if (!on.contains(i.row())) on.push_back(i.row());
                for (const QModelIndex& i : deselectedNow.indexes())
                    if (!off.contains(i.row())) off.push_back(i.row());
                for (int r : off) dispatch(this, [&] { onSelectItem(r, false); });
                for (int r : on) dispatch(this, [&] { onSelectItem(r, true); });
            });
}

// The rows go with the table's base, which empties them as it is destroyed:
// by then this list is gone and fits nothing.
ListView::~ListView() {
    for (const QMetaObject::Connection& c : rowConnections_) disconnect(c);
}

void ListView::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) horizontalHeader()->setFont(font());
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitColumnsLater();
}

// The viewport's width changed, with the list's or as a scroll bar came or went.
void ListView::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    fitColumnsLater();
}

// A load adds its rows one by one: the columns are fitted once, after it.
void ListView::fitColumnsLater() {
    if (fitPending_) return;
    fitPending_ = true;
    QMetaObject::invokeMethod(this, [this] { fitColumns(); }, Qt::QueuedConnection);
}

// What the column's title and its widest cell need: the cells of a column
// differ only in their texts, so the one whose text is widest in the list's
// font is the one the style is asked about.
int ListView::neededWidth(int column) const {
    const QFontMetricsF metrics(font());
    int widest = -1;
    qreal widestText = -1;
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem* cell = item(r, column);
        const qreal text = cell ? metrics.horizontalAdvance(cell->text()) : -1;
        if (text > widestText) {
            widest = r;
            widestText = text;
        }
    }
    int need = horizontalHeader()->sectionSizeHint(column);
    if (widest >= 0) {
        const int gridLine = showGrid() ? 1 : 0;
        need = std::max(need, sizeHintForIndex(model()->index(widest, column)).width() + gridLine);
    }
    return need;
}

void ListView::fitColumns() {
    fitPending_ = false;
    std::vector<int> shared;  // the columns sized to their contents
    std::vector<int> needs;
    int room = viewport()->width();
    for (int c = 0; c < columnCount(); ++c) {
        const int need = neededWidth(c);
        if (columns_[c].width > 0) {
            const int width = std::max(columns_[c].width, need);
            setColumnWidth(c, width);
            room -= width;
        } else {
            shared.push_back(c);
            needs.push_back(need);
        }
    }
    const std::vector<int> widths = ShareOut(room, needs);
    for (size_t i = 0; i < shared.size(); ++i) setColumnWidth(shared[i], widths[i]);
}

void ListView::setColumnTitle(int column, const std::string& title) {
    QTableWidgetItem* header = horizontalHeaderItem(column);
    if (header) setIfChanged(header->text(), title, [header](const QString& t) { header->setText(t); });
}

std::string ListView::columnTitle(int column) const {
    QTableWidgetItem* header = horizontalHeaderItem(column);
    return header ? toUtf8(header->text()) : std::string();
}

void ListView::clearRows() {
    clearSelection();
    setRowCount(0);
}

int ListView::addRow(const std::string& caption, const std::vector<std::string>& subItems) {
    int row = rowCount();
    insertRow(row);
    auto* first = new QTableWidgetItem(toQString(caption));
    first->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (tickBoxes_) first->setCheckState(Qt::Unchecked);
    setItem(row, 0, first);
    for (int i = 0; i < static_cast<int>(subItems.size()) && i + 1 < columnCount(); ++i) {
        auto* cell = new QTableWidgetItem(toQString(subItems[i]));
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (columns_[i + 1].centred) cell->setTextAlignment(Qt::AlignCenter);
        setItem(row, i + 1, cell);
    }
    return row;
}

std::string ListView::caption(int row) const {
    QTableWidgetItem* i = item(row, 0);
    return i ? toUtf8(i->text()) : std::string();
}

std::string ListView::subItem(int row, int index) const {
    QTableWidgetItem* i = item(row, index + 1);
    return i ? toUtf8(i->text()) : std::string();
}

bool ListView::ticked(int row) const {
    QTableWidgetItem* i = item(row, 0);
    return i && i->checkState() == Qt::Checked;
}

void ListView::setTicked(int row, bool ticked) {
    if (QTableWidgetItem* i = item(row, 0)) i->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool ListView::selected(int row) const { return selectionModel()->isRowSelected(row, QModelIndex()); }

void ListView::setRowSelected(int row, bool selected) {
    QModelIndex index = model()->index(row, 0);
    selectionModel()->select(
        index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

int ListView::firstSelected() const {
    for (int r = 0; r < rowCount(); ++r)
        if (selected(r)) return r;
    return -1;
}

int ListView::firstTicked() const {
    for (int r = 0; r < rowCount(); ++r)
        if (ticked(r)) return r;
    return -1;
}

// --- Timer

Timer::Timer(QObject* owner, int intervalMs, bool enabled, bool precise) : QObject(owner) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    if (enabled) timer_.start();
}

void Timer::tick() {
    detail::timerHandlerStarts(this);
    dispatch(this, onTimer);
    detail::timerHandlerEnds(this);
}

void detail::restartRunningTimer(Timer& timer) {
    if (timer.timer_.isActive()) timer.timer_.start();
}

void Timer::setEnabled(bool enabled) {
    if (enabled && !timer_.isActive()) timer_.start();
    if (!enabled) timer_.stop();
}

// --- Factories

namespace {

template <class Control>
Control* placed(Control* control, Rect at, FontPx font) {
    place(control, at);
    setFont(control, font);
    return control;
}

}  // namespace

Label* newLabel(QWidget* parent, const std::string& caption, Rect at, FontPx font) {
    return placed(new Label(parent, caption), at, font);
}

Edit* newEdit(QWidget* parent, Rect at, FontPx font) { return placed(new Edit(parent), at, font); }

Button* newButton(QWidget* parent, const std::string& caption, Rect at, FontPx font) {
    return placed(new Button(parent, caption), at, font);
}

Button* newFlatButton(QWidget* parent, const std::string& caption, Rect at, FontPx font) {
    return placed(new Button(parent, caption, true), at, font);
}

CheckBox* newCheckBox(QWidget* parent, const std::string& caption, Rect at, FontPx font) {
    return placed(new CheckBox(parent, caption), at, font);
}

RadioButton* newRadioButton(QWidget* parent, const std::string& caption, Rect at, FontPx font) {
    return placed(new RadioButton(parent, caption), at, font);
}

ComboBox* newComboBox(QWidget* parent, Rect at, FontPx font) { return placed(new ComboBox(parent), at, font); }

Memo* newNote(QWidget* parent, const std::vector<std::string>& lines, Rect at, FontPx font) {
    Memo* note = placed(new Memo(parent), at, font);
    setFieldColor(note, ButtonFace);
    note->setLines(lines);
    return note;
}

}  // namespace ui
