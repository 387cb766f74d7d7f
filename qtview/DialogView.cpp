#include "qtview/DialogView.h"

#include <QColor>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QPalette>

#include <algorithm>
#include <optional>

namespace qtview {
namespace {

// Families tried when the template's font is missing, closest to the Song faces first.
const char* const kCjkFallbacks[] = {"Noto Serif CJK SC", "Noto Sans CJK SC"};

// The template's family when installed, else the first installed fallback, else Qt's default.
QString DialogFontFamily(const std::string& name) {
    const QStringList installed = QFontDatabase::families();
    QStringList wanted{QString::fromStdString(name)};
    for (const char* fallback : kCjkFallbacks) wanted.append(QString::fromUtf8(fallback));
    for (const QString& family : wanted) {
        if (installed.contains(family)) return family;
    }
    return {};
}

// The dialog font and its base units. With the template's family installed the units are
// measured, as Windows does. A fallback family has other proportions (a CJK fallback's line
// height is far larger than a Song face's), so it is set to the template's nominal pixel size
// and the units are those of a Song face at that size: half the size wide, the size high.
// That keeps every template's layout as it was drawn.
struct DialogFontChoice {
    QFont font;
    kit::BaseUnits units;
};

DialogFontChoice ChooseDialogFont(const kit::DialogTemplate& t) {
    QFont font;
    const QString family = DialogFontFamily(t.fontName);
    if (!family.isEmpty()) font.setFamily(family);
    if (family == QString::fromStdString(t.fontName)) {
        font.setPointSize(t.fontPoints);
        const QFontMetrics metrics(font);
        return {font,
                {kit::AverageCharWidth(
                     metrics.horizontalAdvance(QString::fromLatin1(kit::kAverageWidthSample))),
                 metrics.height()}};
    }
    font.setPixelSize(kit::FontPixels(t.fontPoints));
    return {font, kit::SongFaceUnits(t.fontPoints)};
}

}  // namespace

DialogView::DialogView(kit::Dialog& dialog, const CustomFactories& customs, QWidget* parent)
    : QDialog(parent), dialog_(&dialog) {
    const kit::DialogTemplate& t = dialog.Template();
    const DialogFontChoice choice = ChooseDialogFont(t);
    setFont(choice.font);
    units_ = choice.units;
    setWindowTitle(QString::fromStdString(dialog.Title()));
    setFixedSize(kit::HorizontalPixels(t.width, units_),
                 kit::VerticalPixels(dialog.WindowHeight(), units_));
    for (const kit::Control& control : dialog.Controls()) AddControl(control, customs);
    dialog.SetObserver(this);
}

DialogView::~DialogView() {
    Detach();
}

QWidget* DialogView::Widget(int id) const {
    const auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
}

void DialogView::Finish(int result) {
    QDialog::done(result);
}

void DialogView::Detach() {
    if (dialog_ != nullptr) dialog_->SetObserver(nullptr);
    dialog_ = nullptr;
}

void DialogView::AddControl(const kit::Control& control, const CustomFactories& customs) {
    QWidget* widget = MakeWidget(control, customs);
    widget->setProperty("controlId", control.id);
    Paint(*widget, control);
    widget->setGeometry(ControlGeometry(control, *widget));
    // Group boxes are frames behind the controls lying inside them, not their parents.
    if (control.kind == kit::ControlKind::GroupBox) widget->lower();
    if (control.id >= 0) widgets_[control.id] = widget;
}

QRect DialogView::ControlGeometry(const kit::Control& control, const QWidget& widget) const {
    const kit::Rect px = kit::ToPixels(control.rect, units_);
    QRect geometry(px.x, px.y, px.width, px.height);
    switch (control.kind) {
        case kit::ControlKind::DropDown:
            // The template height includes the open list; the closed box is one line high.
            geometry.setHeight(std::min(px.height, widget.sizeHint().height()));
            break;
        case kit::ControlKind::Static:
        case kit::ControlKind::CheckBox:
        case kit::ControlKind::Radio: {
            // A one-line caption gets at least the font's line height (and its frame), about
            // the same centre, so that a fallback font with a taller line is not cut.
            int line = QFontMetrics(font()).height();
            if (const auto* frame = qobject_cast<const QFrame*>(&widget)) {
                line += 2 * frame->frameWidth();
            }
            const kit::Rect fitted = kit::FitOneLine(px, line);
            geometry = QRect(fitted.x, fitted.y, fitted.width, fitted.height);
            break;
        }
        default:
            break;
    }
    return geometry;
}

QWidget* DialogView::MakeWidget(const kit::Control& control, const CustomFactories& customs) {
    if (control.kind == kit::ControlKind::Custom) {
        const auto factory = customs.find(control.customClass);
        if (factory != customs.end()) {
            QWidget* widget = factory->second({*dialog_, control, *this});
            if (widget != nullptr) return widget;
        }
    }
    return CreateControlWidget(control, *this, *this);
}

void DialogView::reject() {
    if (dialog_ != nullptr) dialog_->UserCancel();
}

void DialogView::keyPressEvent(QKeyEvent* event) {
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        PressEnter();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Enter outside a push button (which clicks itself) presses the dialog's default button, as
// on Windows; without one it is OK.
void DialogView::PressEnter() {
    if (dialog_ == nullptr) return;
    const auto& controls = dialog_->Controls();
    const auto isDefault = [](const kit::Control& c) {
        return c.kind == kit::ControlKind::Button && c.HasStyle(kit::style::kDefault) && c.id >= 0;
    };
    const auto button = std::find_if(controls.begin(), controls.end(), isDefault);
    if (button == controls.end()) {
        dialog_->UserOk();
    } else {
        dialog_->UserClick(button->id);
    }
}

void DialogView::ControlChanged(const kit::Control& control) {
    if (QWidget* widget = Widget(control.id)) Paint(*widget, control);
}

// The control's state, then the background its dialog chooses for it.
void DialogView::Paint(QWidget& widget, const kit::Control& control) {
    ApplyControl(widget, control);
    if (dialog_ == nullptr) return;
    const std::optional<kit::Colour> colour = dialog_->ControlColour(control);
    if (!colour) return;
    const QColor background(colour->red, colour->green, colour->blue);
    QPalette palette = widget.palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        palette.setColor(role, background);
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void DialogView::TitleChanged(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

// The top edge stays where it is; only the bottom edge moves.
void DialogView::HeightChanged(int heightUnits) {
    if (dialog_ == nullptr) return;
    setFixedSize(width(), kit::VerticalPixels(heightUnits, units_));
}

// The widget may already show more than the model accepted (a radio button unchecked by a
// click, a disabled control): after every input it shows the model again.
void DialogView::Resync(int id) {
    if (dialog_ == nullptr || !dialog_->HasControl(id)) return;
    if (QWidget* widget = Widget(id)) Paint(*widget, dialog_->control(id));
}

void DialogView::Clicked(int id) {
    if (dialog_ == nullptr) return;
    dialog_->UserClick(id);
    Resync(id);
}

void DialogView::Edited(int id, std::string text) {
    if (dialog_ == nullptr) return;
    dialog_->UserEdit(id, std::move(text));
    Resync(id);
}

void DialogView::Selected(int id, int index) {
    if (dialog_ == nullptr) return;
    dialog_->UserSelect(id, index);
    Resync(id);
}

void DialogView::DroppedDown(int id) {
    if (dialog_ == nullptr) return;
    dialog_->UserDropDown(id);
    Resync(id);
}

}  // namespace qtview
