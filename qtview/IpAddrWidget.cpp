/*
 * Turns Qt paint, key, mouse and focus events into calls on a CIPAddrCtrl model and draws what
 * that model holds. The widget keeps no typing state of its own: field texts, focus field and
 * selection are read from the model whenever they are needed. Keystrokes go through KeyOf or as
 * typed characters into the model, and Act turns the model's answer into the fate of the Qt event.
 * Painting and clicking both work from Layout and TextLeft, so a click lands on the character that
 * was drawn there.
 */
#include "qtview/IpAddrWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cstddef>

namespace qtview {
namespace {

using widgets::Property::CIPAddrCtrl;
using widgets::Property::FocusEntry;
using widgets::Property::IpInput;
using widgets::Property::IpKey;

// The height of the window edge, which the fields leave free below them.
constexpr int kEdgeHeight = 2;
const QColor kReadOnlyDots(128, 128, 128);

QRect ToQRect(const kit::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Null means the key is no editing command, and keyPressEvent then offers the key's text to the
// model instead. Modifiers are not looked at here, so Shift+Left gives the same Left as the bare
// key.
std::optional<IpKey> KeyOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return IpKey::Left;
        case Qt::Key_Right:
            return IpKey::Right;
        case Qt::Key_Home:
            return IpKey::Home;
        case Qt::Key_End:
            return IpKey::End;
        case Qt::Key_Backspace:
            return IpKey::Backspace;
        case Qt::Key_Delete:
            return IpKey::Delete;
        case Qt::Key_Tab:
            return IpKey::Tab;
        case Qt::Key_Backtab:
            return IpKey::BackTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return IpKey::Enter;
        default:
            return std::nullopt;
    }
}

QString FieldText(const CIPAddrCtrl& ip, int field) {
    return QString::fromStdString(ip.FieldText(field));
}

}  // namespace

IpAddrWidget::IpAddrWidget(QWidget& parent) : QFrame(&parent) {
    // The frame is 2 pixels wide on each side and contentsRect() leaves it out, so a widget of 120
    // by 24 has 116 by 20 pixels for the fields, starting at (2, 2).
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
}

// LayoutIpFields knows only the size of the area inside the frame, so its rectangles are moved by
// the area's origin into widget coordinates: a field at x 0 ends up at x 2. Nothing is cached, so
// a new size or font counts from the next call on.
widgets::Property::IpLayout IpAddrWidget::Layout() const {
    const QRect client = contentsRect();
    widgets::Property::IpLayout layout = widgets::Property::LayoutIpFields(
        client.width(), client.height(), fontMetrics().horizontalAdvance(QLatin1Char('.')),
        kEdgeHeight);
    for (kit::Rect& r : layout.fields) r = {r.x + client.x(), r.y + client.y(), r.width, r.height};
    for (kit::Rect& r : layout.gaps) r = {r.x + client.x(), r.y + client.y(), r.width, r.height};
    return layout;
}

QRect IpAddrWidget::FieldRect(int field) const {
    // The index must be 0 to 3. A negative one becomes a huge std::size_t in the cast, which at()
    // refuses instead of reading outside the fields.
    return ToQRect(Layout().fields.at(static_cast<std::size_t>(field)));
}

QRect IpAddrWidget::GapRect(int gap) const {
    return ToQRect(Layout().gaps.at(static_cast<std::size_t>(gap)));
}

void IpAddrWidget::ShowControl(const kit::Control& control) {
    CustomView::ShowControl(control);
    const auto ip = ModelAs<CIPAddrCtrl>();
    // A focus field of 0 or more means the model wants the keyboard. The reason given is neither
    // Tab nor Backtab, so focusInEvent passes Keep and does not send the model to its first or
    // last field.
    if (ip && ip->FocusField() >= 0 && !hasFocus()) setFocus(Qt::OtherFocusReason);
}

void IpAddrWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const auto ip = ModelAs<CIPAddrCtrl>();
    if (!ip) return;
    QPainter painter(this);
    for (int field = 0; field < CIPAddrCtrl::kFieldCount; ++field) PaintField(painter, *ip, field);
    painter.setPen(ip->ReadOnly() ? kReadOnlyDots : palette().color(QPalette::WindowText));
    for (const kit::Rect& gap : Layout().gaps) {
        painter.drawText(ToQRect(gap), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("."));
    }
}

// Field text is centred; the caret and selection positions count from its left edge.
int IpAddrWidget::TextLeft(const QString& text, const QRect& field) const {
    // Must agree with the Qt::AlignCenter used to draw the text, or caret and clicks drift away
    // from the characters. A text 18 pixels wide in a field at x 10 of width 30 starts at 10 + 12
    // / 2 = 16.
    return field.x() + (field.width() - fontMetrics().horizontalAdvance(text)) / 2;
}

void IpAddrWidget::PaintField(QPainter& painter, const CIPAddrCtrl& ip, int field) {
    const QRect box = FieldRect(field);
    const QString text = FieldText(ip, field);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(box, Qt::AlignCenter, text);
    // Both tests are needed: the model keeps its focus field while another window or a pop-up has
    // the keyboard, and no caret should show during that time.
    if (ip.FocusField() == field && hasFocus()) PaintCaretOrSelection(painter, ip, text, box);
}

void IpAddrWidget::PaintCaretOrSelection(QPainter& painter, const CIPAddrCtrl& ip,
                                         const QString& text, const QRect& field) {
    const QFontMetrics metrics = fontMetrics();
    const int left = TextLeft(text, field);
    const int top = field.y() + (field.height() - metrics.height()) / 2;
    const widgets::Property::IpSelection selection = ip.Selection();
    // Selection positions count characters, so each is turned into pixels by measuring the text
    // before it. With "192" starting at x 16 and digits 7 wide, a selection from 1 to 3 spans x 23
    // to 37.
    const int start = left + metrics.horizontalAdvance(text.left(selection.start));
    const int end = left + metrics.horizontalAdvance(text.left(selection.end));
    // Equal ends select nothing and stand for the caret, drawn as a line as high as the text.
    if (selection.start == selection.end) {
        painter.drawLine(end, top, end, top + metrics.height() - 1);
        return;
    }
    const QRect selected(start, top, end - start, metrics.height());
    painter.fillRect(selected, palette().color(QPalette::Highlight));
    painter.save();
    // The whole text is drawn again in the highlight colour but clipped to the selection, so the
    // selected characters stay exactly where the first pass put them.
    painter.setClipRect(selected);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(field, Qt::AlignCenter, text);
    painter.restore();
}

void IpAddrWidget::keyPressEvent(QKeyEvent* event) {
    const auto ip = ModelAs<CIPAddrCtrl>();
    // Shift is left out on purpose, as it takes part in ordinary typing. Combinations with Ctrl,
    // Alt or Meta go to the base class and never reach the model.
    const bool command =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) !=
        Qt::NoModifier;
    if (!ip || command) {
        QFrame::keyPressEvent(event);
        return;
    }
    IpInput result = IpInput::Ignored;
    if (const std::optional<IpKey> key = KeyOf(event->key())) {
        result = ip->Key(*key);
    } else if (!event->text().isEmpty()) {
        // Takes the first whole code point, so a character stored as a surrogate pair arrives as
        // one value. A key without text, such as Shift alone, leaves the result at Ignored.
        result = ip->Type(event->text().toUcs4().value(0));
    }
    Act(result, *event);
}

// Handled and refused keys end here; the dialog's keys go on to the dialog's window.
void IpAddrWidget::Act(IpInput result, QKeyEvent& event) {
    switch (result) {
        case IpInput::Handled:
            event.accept();
            break;
        case IpInput::Rejected:
            QApplication::beep();
            event.accept();
            break;
        case IpInput::NextTabStop:
        case IpInput::PreviousTabStop:
            focusNextPrevChild(result == IpInput::NextTabStop);
            event.accept();
            break;
        case IpInput::Ignored:
        case IpInput::DefaultButton:
            // An ignored key event is passed by Qt to the parent widget, which is how Enter can
            // get to the dialog's default button.
            event.ignore();
            break;
    }
}

void IpAddrWidget::mousePressEvent(QMouseEvent* event) {
    const auto ip = ModelAs<CIPAddrCtrl>();
    if (!ip || event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const widgets::Property::IpLayout layout = Layout();
    // One field and the gap after it make a pitch, so a click in a gap counts for the field on its
    // left. With fields 25 wide, gaps 5 and the first field at x 2, a click at x 70 gives 68 / 30
    // = 2. The clamp catches clicks beyond either end, and a pitch of 0 gives field 0 instead of a
    // division by zero.
    const int pitch = layout.fields[0].width + layout.gaps[0].width;
    const int field = std::clamp(pitch > 0 ? (at.x() - layout.fields[0].x) / pitch : 0, 0,
                                 CIPAddrCtrl::kFieldCount - 1);
    // The caret goes to the character boundary nearest the click.
    const QString text = FieldText(*ip, field);
    const int left = TextLeft(text, FieldRect(field));
    int caret = 0;
    // The last character whose middle the click has reached wins. For "192" at x 40 with digits 7
    // wide the middles are 43, 50 and 57, so a click at 51 puts the caret at 2. An empty field
    // gives 0.
    for (int i = 1; i <= text.size(); ++i) {
        const int before = left + fontMetrics().horizontalAdvance(text.left(i - 1));
        const int after = left + fontMetrics().horizontalAdvance(text.left(i));
        if (at.x() >= (before + after) / 2) caret = i;
    }
    ip->Click(field, caret);
}

void IpAddrWidget::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    const auto ip = ModelAs<CIPAddrCtrl>();
    if (!ip) return;
    if (event->reason() == Qt::TabFocusReason) {
        ip->GainFocus(FocusEntry::First);
    } else if (event->reason() == Qt::BacktabFocusReason) {
        ip->GainFocus(FocusEntry::Last);
    } else {
        // Covers a mouse click, where mousePressEvent then picks the field, and the return of the
        // window's activation, where the caret goes on from the field it was in.
        ip->GainFocus(FocusEntry::Keep);
    }
}

// A box or pop-up over the window takes the focus only for a while: the field stays.
void IpAddrWidget::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    const auto ip = ModelAs<CIPAddrCtrl>();
    const bool passing =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (ip && !passing) ip->LoseFocus();
}

}  // namespace qtview
