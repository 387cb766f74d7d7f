/*
 * Builds the Qt widget for a kit::Control and later brings it up to date with that control.
 * CreateControlWidget picks the widget class by kind and connects its signals to the InputSink,
 * which receives the control's id with each edit, click or choice. ApplyControl goes the other
 * way, writing the model's state into the widget with its signals blocked, so that the update is
 * not reported back as input. Both switch on the same kinds and must agree on the widget class for
 * each, because ApplyKind casts mostly without a check.
 */
#include "qtview/ControlWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

#include "kit/Control.h"
#include "qtview/CustomControls.h"

namespace qtview {
namespace {

using kit::ControlKind;
namespace style = kit::style;

// A group box drawn the Windows way: the frame's top line runs through the middle of the
// title, so that the template's rectangles, drawn for that look, hold.
class FrameGroupBox final : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int top = metrics.height() / 2;
        // drawRect's outline reaches one pixel past its rectangle's width and height, hence the -1
        // at right and bottom. With a font 16 pixels high the top line lies at y = 8.
        const QRect frame = rect().adjusted(0, top, -1, -1);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        painter.setPen(palette().color(QPalette::Light));
        // The same frame in a light colour, one pixel further right and down, gives the line its
        // etched look.
        painter.drawRect(frame.adjusted(1, 1, 1, 1));
        if (title().isEmpty()) return;
        const int gap = metrics.averageCharWidth();
        // The title's box is one `gap` wider than the text, which is centred in it, leaving half a
        // gap on either side. Filling it with the window colour first breaks the frame line behind
        // the title.
        QRect text(gap, 0, metrics.horizontalAdvance(title()) + gap, metrics.height());
        painter.fillRect(text, palette().color(QPalette::Window));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(text, Qt::AlignCenter, title());
    }
};

QString ToQt(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList ToQt(const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) list.append(ToQt(item));
    return list;
}

// Multi-line texts keep Windows line ends ("\r\n") in the model, as the dialogs read them;
// the Qt text boxes use '\n'.
QString ToWidgetLines(const std::string& text) {
    return ToQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Expects bare '\n', as the Qt boxes return it: "a\nb" becomes "a\r\nb", while a "\r\n" already
// there would become "\r\r\n". `text` is a copy because replace works in place.
std::string ToModelLines(QString text) {
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
}

QWidget* CreateStatic(const kit::Control& c, QWidget& parent) {
    auto* label = new QLabel(&parent);
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (c.HasStyle(style::kCentre)) horizontal = Qt::AlignHCenter;
    // Tested last, so right alignment wins if both styles are set.
    if (c.HasStyle(style::kRight)) horizontal = Qt::AlignRight;
    // Otherwise QLabel would guess the format and could take a text with tags in it for rich text.
    label->setTextFormat(Qt::PlainText);
    // A bordered static is a box showing one value or status line, in the middle of its
    // height; a wrapping label would lay it out as a document, a margin lower, and cut it.
    const bool box = c.HasStyle(style::kBorder);
    label->setAlignment(horizontal | (box ? Qt::AlignVCenter : Qt::AlignTop));
    label->setWordWrap(!box);
    if (box) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

// Multi-line edits and rich edits report every change of their text, as Windows edits do;
// Tab moves on to the next control there too.
template <class TextBox>
TextBox* CreateTextBox(const kit::Control& c, QWidget& parent, InputSink& sink) {
    auto* box = new TextBox(&parent);
    box->setReadOnly(c.HasStyle(style::kReadOnly));
    box->setTabChangesFocus(true);
    // The id is copied but the sink is held by reference, so it must outlive the widget; the same
    // goes for the other connections here. textChanged also fires when the program sets the text,
    // which is why ApplyControl blocks signals.
    QObject::connect(box, &TextBox::textChanged, box, [box, &sink, id = c.id] {
        sink.Edited(id, ToModelLines(box->toPlainText()));
    });
    return box;
}

QWidget* CreateEdit(const kit::Control& c, QWidget& parent, InputSink& sink) {
    if (c.HasStyle(style::kMultiLine)) return CreateTextBox<QPlainTextEdit>(c, parent, sink);
    auto* edit = new QLineEdit(&parent);
    edit->setReadOnly(c.HasStyle(style::kReadOnly));
    if (c.HasStyle(style::kNumber)) {
        // The pattern also matches an empty text, so the field can be cleared. It limits neither
        // the length nor the value.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    // textEdited is emitted for the user's changes only, not for setText.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&sink, id = c.id](const QString& text) {
        sink.Edited(id, text.toStdString());
    });
    return edit;
}

// Shared by push buttons, check boxes and radio buttons. `clicked` comes from the user's clicks
// and not from setChecked, so showing the model's state is no click.
template <class Button>
Button* CreateButton(const kit::Control& c, QWidget& parent, InputSink& sink) {
    auto* button = new Button(&parent);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&sink, id = c.id] { sink.Clicked(id); });
    return button;
}

QWidget* CreatePushButton(const kit::Control& c, QWidget& parent, InputSink& sink) {
    auto* button = CreateButton<QPushButton>(c, parent, sink);
    button->setDefault(c.HasStyle(style::kDefault));
    return button;
}

// Radio groups are kept exclusive by the model, which may also leave a group with none
// checked; Qt's own exclusivity would refuse that.
QWidget* CreateRadio(const kit::Control& c, QWidget& parent, InputSink& sink) {
    auto* radio = CreateButton<QRadioButton>(c, parent, sink);
    radio->setAutoExclusive(false);
    return radio;
}

// Tells the sink before its list opens, so that the model can bring the items up to date.
class DropDownWidget final : public QComboBox {
  public:
    DropDownWidget(QWidget& parent, InputSink& sink, int id)
        : QComboBox(&parent), sink_(sink), id_(id) {}

    void showPopup() override {
        // Has to come before the base call, which opens the list with the items the combo box
        // holds at that moment.
        sink_.DroppedDown(id_);
        QComboBox::showPopup();
    }

  private:
    InputSink& sink_;
    int id_;
};

QWidget* CreateDropDown(const kit::Control& c, QWidget& parent, InputSink& sink) {
    auto* combo = new DropDownWidget(parent, sink, c.id);
    combo->setEditable(false);
    // A choice by the user, also of the item already selected (which reopens a port, for
    // one); changes made by the program are no choice.
    QObject::connect(combo, &QComboBox::activated, combo, [&sink, id = c.id](int index) {
        if (index >= 0) sink.Selected(id, index);
    });
    return combo;
}

QWidget* CreateListBox(const kit::Control& c, QWidget& parent, InputSink& sink) {
    auto* list = new QListWidget(&parent);
    // Emitted for any change of the current row, including those made by clear and setCurrentRow;
    // row -1 means that no row is current and is not passed on.
    QObject::connect(list, &QListWidget::currentRowChanged, list, [&sink, id = c.id](int row) {
        if (row >= 0) sink.Selected(id, row);
    });
    return list;
}

QWidget* CreateProgress(QWidget& parent) {
    auto* bar = new QProgressBar(&parent);
    bar->setTextVisible(false);
    return bar;
}

// Stands in for a custom control as a plain framed box. Its object name is the control's custom
// class, by which it can be found among the parent's children.
QWidget* CreatePlaceholder(const kit::Control& c, QWidget& parent) {
    auto* frame = new QFrame(&parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setObjectName(ToQt(c.customClass));
    return frame;
}

// Does as little as the change allows: nothing for an equal text, an insertion when the text only
// grew, and otherwise a full replacement, which resets cursor and scroll position. With "a\nb"
// shown and "a\nb\nc" wanted, only "\nc" is inserted.
template <class TextBox>
void ApplyLines(TextBox& box, const std::string& text) {
    const QString lines = ToWidgetLines(text);
    const QString shown = box.toPlainText();
    if (shown == lines) return;
    // Every text starts with the empty one, so an empty box is tested for separately and filled as
    // a whole.
    if (shown.isEmpty() || !lines.startsWith(shown)) {
        box.setPlainText(lines);
        return;
    }
    // Logs grow at the end: append the new part and keep following the end if the view did.
    QScrollBar* bar = box.verticalScrollBar();
    // Read before the insertion, which raises the maximum and would make a view at the end look
    // scrolled up.
    const bool atEnd = bar->value() == bar->maximum();
    // A separate cursor on the document does the insertion, so the view's own cursor need not be
    // moved to the end first.
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines.mid(shown.size()));
    if (atEnd) bar->setValue(bar->maximum());
}

void ApplyEdit(QWidget& widget, const kit::Control& c) {
    if (c.HasStyle(style::kMultiLine)) {
        ApplyLines(static_cast<QPlainTextEdit&>(widget), c.text);
        return;
    }
    auto& edit = static_cast<QLineEdit&>(widget);
    const QString text = ToQt(c.text);
    // setText moves the cursor to the end and drops the selection, so it is called only for a
    // different text; otherwise each refresh would disturb someone typing.
    if (edit.text() != text) edit.setText(text);
}

// The items are rebuilt only if they differ from those shown. The selection is set every time,
// since filling an empty combo box makes its first item current; an index of -1 shows none.
void ApplyDropDown(QComboBox& combo, const kit::Control& c) {
    const QStringList items = ToQt(c.items);
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) shown.append(combo.itemText(i));
    if (shown != items) {
        combo.clear();
        combo.addItems(items);
    }
    combo.setCurrentIndex(c.selection);
}

// Works like ApplyDropDown: a rebuild loses the current row and scroll position, so equal items
// are left in place. A selection of -1 leaves no row current.
void ApplyListBox(QListWidget& list, const kit::Control& c) {
    const QStringList items = ToQt(c.items);
    QStringList shown;
    for (int i = 0; i < list.count(); ++i) shown.append(list.item(i)->text());
    if (shown != items) {
        list.clear();
        list.addItems(items);
    }
    list.setCurrentRow(c.selection);
}

void ApplyProgress(QProgressBar& bar, const kit::Control& c) {
    // The limits may come in either order: 100 and 0 give the range 0 to 100, where setRange(100,
    // 0) would leave 100 as the only value. The range goes first because setValue ignores a
    // position outside the current one.
    bar.setRange(std::min(c.rangeLow, c.rangeHigh), std::max(c.rangeLow, c.rangeHigh));
    bar.setValue(c.position);
}

void ApplyCheckable(QAbstractButton& button, const kit::Control& c) {
    button.setText(ToQt(c.text));
    // Only two states are shown: any value other than 0 counts as checked.
    button.setChecked(c.check != 0);
}

// The static casts hold only for a widget that CreateControlWidget made for a control of the same
// kind. For Edit the multi-line style must also be unchanged, as it decides between QPlainTextEdit
// and QLineEdit.
void ApplyKind(QWidget& widget, const kit::Control& c) {
    switch (c.kind) {
        case ControlKind::Static:
            static_cast<QLabel&>(widget).setText(ToQt(c.text));
            break;
        case ControlKind::Edit:
            ApplyEdit(widget, c);
            break;
        case ControlKind::Button:
            static_cast<QPushButton&>(widget).setText(ToQt(c.text));
            break;
        case ControlKind::CheckBox:
        case ControlKind::Radio:
            ApplyCheckable(static_cast<QAbstractButton&>(widget), c);
            break;
        case ControlKind::GroupBox:
            static_cast<QGroupBox&>(widget).setTitle(ToQt(c.text));
            break;
        case ControlKind::DropDown:
            ApplyDropDown(static_cast<QComboBox&>(widget), c);
            break;
        case ControlKind::ListBox:
            ApplyListBox(static_cast<QListWidget&>(widget), c);
            break;
        case ControlKind::Progress:
            ApplyProgress(static_cast<QProgressBar&>(widget), c);
            break;
        case ControlKind::RichEdit:
            ApplyLines(static_cast<QTextEdit&>(widget), c.text);
            break;
        case ControlKind::Custom:
            // The cast is checked here because a custom control's widget may be the plain frame
            // from CreatePlaceholder, which is no CustomView and is just repainted.
            if (auto* custom = dynamic_cast<CustomView*>(&widget)) custom->ShowControl(c);
            widget.update();
            break;
    }
}

}  // namespace

// The parent owns the returned widget. Only what follows from kind, style and class name is set
// here; text, items, values and state come with ApplyControl. Styles such as read-only, number and
// default are read just this once, so changing them later does not reach the widget. The result is
// nullptr for a kind outside the list.
QWidget* CreateControlWidget(const kit::Control& control, QWidget& parent, InputSink& sink) {
    switch (control.kind) {
        case ControlKind::Static:
            return CreateStatic(control, parent);
        case ControlKind::Edit:
            return CreateEdit(control, parent, sink);
        case ControlKind::Button:
            return CreatePushButton(control, parent, sink);
        case ControlKind::CheckBox:
            return CreateButton<QCheckBox>(control, parent, sink);
        case ControlKind::Radio:
            return CreateRadio(control, parent, sink);
        case ControlKind::GroupBox:
            return new FrameGroupBox(&parent);
        case ControlKind::DropDown:
            return CreateDropDown(control, parent, sink);
        case ControlKind::ListBox:
            return CreateListBox(control, parent, sink);
        case ControlKind::Progress:
            return CreateProgress(parent);
        case ControlKind::RichEdit: {
            auto* box = CreateTextBox<QTextEdit>(control, parent, sink);
            // Pasted text loses its formatting, in keeping with a model that holds plain text.
            box->setAcceptRichText(false);
            if (!control.HasStyle(style::kMultiLine)) {
                // A one-line box: no scroll bar, no wrapping.
                box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                box->setLineWrapMode(QTextEdit::NoWrap);
            }
            return box;
        }
        case ControlKind::Custom:
            return CreatePlaceholder(control, parent);
    }
    return nullptr;
}

void ApplyControl(QWidget& widget, const kit::Control& control) {
    // Holds until the function returns. Without it, setting a text box or list row would send the
    // model's own state back to the sink as if the user had entered it. Only this widget's own
    // signals are blocked, not those of its child objects.
    const QSignalBlocker blocker(&widget);
    ApplyKind(widget, control);
    widget.setEnabled(control.enabled);
    widget.setVisible(control.visible);
}

}  // namespace qtview
