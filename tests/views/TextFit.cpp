#include "tests/views/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

namespace viewtest {
namespace {

// The room a text is drawn in, and how it is placed there vertically.
struct Room {
    QRect rect;
    bool centred = true;  // vertically centred; else from the top
};

// The ink of `text` (its glyphs, not the font's line) laid out in `room` as the widget draws
// it: one line, at the left or centred; a wrapped label may take several lines.
bool InkFits(const QFontMetrics& metrics, const QString& text, const Room& room, bool wrap) {
    if (wrap) {
        const QRect laid = metrics.boundingRect(QRect(0, 0, room.rect.width(), 1 << 20),
                                                Qt::AlignLeft | Qt::TextWordWrap, text);
        if (laid.height() >= 2 * metrics.lineSpacing()) {
            return laid.width() <= room.rect.width() && laid.height() <= room.rect.height();
        }
    }
    if (metrics.horizontalAdvance(text) > room.rect.width()) return false;
    const int lineTop = room.centred ? room.rect.top() + (room.rect.height() - metrics.height()) / 2
                                     : room.rect.top();
    const QRect ink = metrics.tightBoundingRect(text);
    const int inkTop = lineTop + metrics.ascent() + ink.top();
    return inkTop >= room.rect.top() &&
           inkTop + ink.height() <= room.rect.top() + room.rect.height();
}

// QLineEdit's own margins inside its contents rectangle.
constexpr int kLineEditHorizontalMargin = 2;

Room LabelRoom(const QLabel& label) {
    const int margin = label.margin();
    return {label.contentsRect().adjusted(margin, margin, -margin, -margin),
            (label.alignment() & Qt::AlignVCenter) != 0};
}

Room LineEditRoom(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    const QRect contents = edit.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
    return {contents.adjusted(kLineEditHorizontalMargin, 0, -kLineEditHorizontalMargin, 0), true};
}

Room ComboRoom(const QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.rect = combo.rect();
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    return {combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                          QStyle::SC_ComboBoxEditField, &combo),
            true};
}

Room ButtonRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    option.text = button.text();
    const bool check = qobject_cast<const QCheckBox*>(&button) != nullptr;
    const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
    const QStyle::SubElement contents = check   ? QStyle::SE_CheckBoxContents
                                        : radio ? QStyle::SE_RadioButtonContents
                                                : QStyle::SE_PushButtonContents;
    return {button.style()->subElementRect(contents, &option, &button), true};
}

QString Described(const QWidget& widget, const QString& text, const Room& room) {
    const QFontMetrics metrics(widget.font());
    const QRect ink = metrics.tightBoundingRect(text);
    const QVariant id = widget.property("controlId");
    return QStringLiteral("%1 %2 \"%3\": needs %4 x %5 px (line %6 px), has %7 x %8 px")
        .arg(id.isValid() ? QString::number(id.toInt()) : QStringLiteral("-"),
             QString::fromLatin1(widget.metaObject()->className()), text)
        .arg(metrics.horizontalAdvance(text))
        .arg(ink.height())
        .arg(metrics.height())
        .arg(room.rect.width())
        .arg(room.rect.height());
}

// The texts of `widget` that a person reads, each with its room.
void Check(const QWidget& widget, std::vector<std::string>& clipped) {
    const QFontMetrics metrics(widget.font());
    const auto check = [&](const QString& text, const Room& room, bool wrap = false) {
        if (text.isEmpty() || InkFits(metrics, text, room, wrap)) return;
        clipped.push_back(Described(widget, text, room).toStdString());
    };
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        // A wrapping label lays its text out as a document; when the text takes more than one
        // line the label says what height it needs at its width.
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : 0;
        if (needed >= 2 * metrics.lineSpacing() && needed > label->height()) {
            clipped.push_back(Described(widget, label->text(), LabelRoom(*label)).toStdString() +
                              ", the label needs " + std::to_string(needed) + " px high");
            return;
        }
        check(label->text(), LabelRoom(*label), label->wordWrap());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        check(edit->text(), LineEditRoom(*edit));
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        for (int i = 0; i < combo->count(); ++i) check(combo->itemText(i), ComboRoom(*combo));
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        check(button->text().remove(QLatin1Char('&')), ButtonRoom(*button));
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        // The title sits on the frame, centred in a box a character's width wider than it that
        // begins a character's width in.
        const int gap = metrics.averageCharWidth();
        check(group->title(),
              {QRect(gap + gap / 2, 0, group->width() - gap - gap / 2, metrics.height()), false});
    }
}

}  // namespace

std::vector<std::string> ClippedTexts(const QWidget& window) {
    std::vector<std::string> clipped;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isVisibleTo(&window)) Check(*widget, clipped);
    }
    return clipped;
}

}  // namespace viewtest
