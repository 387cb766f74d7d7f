/*
 * Opens the editor a property grid asks for on one of its items and hands the outcome back to the
 * grid. OpenGridEditor chooses by request kind: text box, list, address field and calendar are
 * widgets that outlive the call and report later, while the other kinds run a modal dialog and
 * report before it returns. The widgets hold the grid weakly and set done_ before hiding, because
 * hiding can raise focus or hide events that enter their closing code again. They delete
 * themselves with deleteLater, since closing often starts inside one of their own event handlers.
 */
#include "qtview/GridEditors.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "kit/Dialog.h"
#include "qtview/IpAddrWidget.h"
#include "qtview/QtHost.h"

namespace qtview {
namespace {

using widgets::Property::CPropertyGrid;
using widgets::Property::EditorKind;
using widgets::Property::EditorRequest;
using widgets::Property::GridKey;
using GridRef = std::weak_ptr<CPropertyGrid>;

// What the editor widgets share for being closed from outside. FinishGridEditor and
// AbandonGridEditor receive a plain QWidget and reach this interface by dynamic_cast, so an editor
// must inherit both.
class GridEditor {
  public:
    virtual ~GridEditor() = default;
    // Closes and reports to the grid: the text box and the address field commit what they hold,
    // the list and the calendar cancel.
    virtual void Finish() = 0;
    // Closes without a word to the grid: it has moved on to another editor.
    virtual void Abandon() = 0;
};

QRect ToQRect(const kit::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

QColor ToQColor(widgets::Property::Colour c) {
    // Red is the lowest byte, so 0x0000FF is pure red. The shift binds tighter than the mask: c >>
    // 8 & 0xFF is (c >> 8) & 0xFF.
    return QColor(static_cast<int>(c & 0xFFU), static_cast<int>(c >> 8 & 0xFFU),
                  static_cast<int>(c >> 16 & 0xFFU));
}

// The borderless text box over the value cell. Enter and Tab give the focus back to the grid,
// Left and Right only with Ctrl; Escape puts the starting text back first. Up, Down, Page Up
// and Page Down commit the text and move the grid's focus, so that the focus never moves
// under an open box. Losing the focus, whatever the cause, commits the text once.
class InPlaceEdit final : public QLineEdit, public GridEditor {
  public:
    InPlaceEdit(QWidget& view, GridRef grid, const EditorRequest& request)
        : QLineEdit(&view),
          view_(view),
          grid_(std::move(grid)),
          start_(QString::fromStdString(request.text)) {
        setFrame(false);
        setText(start_);
        if (auto g = grid_.lock()) {
            QPalette colours = palette();
            colours.setColor(QPalette::Base, ToQColor(g->Colours().background));
            colours.setColor(QPalette::Text, ToQColor(g->Colours().valueText));
            setPalette(colours);
        }
        setGeometry(ToQRect(request.cell).adjusted(1, 2, 0, 0));
        show();
        setFocus(Qt::OtherFocusReason);
        // Puts the cursor behind the text without selecting it, so typing appends instead of
        // replacing the value.
        end(false);
    }

    void Abandon() override {
        // Must come before hide(): hiding the focused box makes it lose the focus, and
        // focusOutEvent would then commit the text.
        done_ = true;
        hide();
        deleteLater();
    }
    void Finish() override {
        if (done_) return;
        done_ = true;
        // The text is taken while the box is still untouched; the grid is called last, when the
        // box is already hidden and marked done, so nothing the grid does in reply can commit a
        // second time.
        const std::string text = this->text().toStdString();
        hide();
        deleteLater();
        if (auto g = grid_.lock()) g->CommitEdit(text);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
        if (const std::optional<GridKey> move = MoveOf(key)) {
            // Moving the focus normally commits already, through focusOutEvent; the Finish call
            // after it covers the case where no focus event comes and otherwise does nothing.
            view_.setFocus(Qt::OtherFocusReason);
            Finish();
            // The key goes to the grid after the commit, so the value is stored under the old row
            // before the grid moves on. The members are still readable here because deleteLater
            // only schedules the deletion.
            if (auto g = grid_.lock()) g->Key(*move);
            return;
        }
        const bool leaves = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                            (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right));
        // Escape also ends in CommitEdit, with the starting text, and not in CancelEditor.
        if (key == Qt::Key_Escape) setText(start_);
        if (leaves || key == Qt::Key_Escape) {
            view_.setFocus(Qt::OtherFocusReason);
            Finish();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        Finish();
    }

  private:
    static std::optional<GridKey> MoveOf(int key) {
        switch (key) {
            case Qt::Key_Up:
                return GridKey::Up;
            case Qt::Key_Down:
                return GridKey::Down;
            case Qt::Key_PageUp:
                return GridKey::PageUp;
            case Qt::Key_PageDown:
                return GridKey::PageDown;
            default:
                return std::nullopt;
        }
    }

    QWidget& view_;
    // Weak, so an open editor does not keep the grid alive; when the grid is gone, the editor
    // closes without reporting.
    GridRef grid_;
    QString start_;
    bool done_ = false;
};

// The list of choices under the row: press, drag and release picks a line; Up/Left and
// Down/Right move the highlight without wrapping, Enter picks it; Escape or losing the focus
// closes the list without a change. The list opens on the first click of a double click on
// the value; the second, on the value again, closes it and steps the value as a double click.
class ListPopup final : public QWidget, public GridEditor {
  public:
    ListPopup(QWidget& view, GridRef grid, const EditorRequest& request)
        : QWidget(&view, Qt::Popup),
          view_(view),
          grid_(std::move(grid)),
          cell_(ToQRect(request.cell)),
          lines_(request.lines),
          line_(request.line) {
        // Qt can replay the press that closes a popup to the widget below. mousePressEvent passes
        // the second click of a double click on by itself, so a replay would deliver it twice.
        setAttribute(Qt::WA_NoMouseReplay);
        // Starts the double-click window that mousePressEvent checks; the click that opened the
        // list counts as the first.
        opened_.start();
        setFont(view.font());
        lineHeight_ = fontMetrics().boundingRect(QStringLiteral("Gg")).height() + 4;
        const QRect cell = ToQRect(request.cell);
        // The 2 extra pixels are the one-pixel border above and below the lines: 3 lines of 16
        // pixels make 50.
        const int height = static_cast<int>(lines_.size()) * lineHeight_ + 2;
        // A popup is a top-level window and is placed in screen coordinates. bottomLeft() is still
        // inside the cell, so one pixel is added to start right under it.
        setGeometry(
            QRect(view.mapToGlobal(cell.bottomLeft() + QPoint(0, 1)), QSize(cell.width(), height)));
        show();
        setFocus(Qt::PopupFocusReason);
    }

    void Finish() override { Close(std::nullopt); }
    void Abandon() override {
        // Keeps the hide event that follows from reaching CancelEditor through Close.
        done_ = true;
        hide();
        deleteLater();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const auto g = grid_.lock();
        if (!g) return;
        p.fillRect(rect(), ToQColor(g->Colours().background));
        p.setPen(Qt::black);
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so the
        // rectangle shrinks by one to keep the right and bottom edges visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
            const QRect r(1, 1 + i * lineHeight_, width() - 2, lineHeight_);
            const bool lit = i == line_;
            if (lit) p.fillRect(r, ToQColor(g->Colours().focusBackground));
            p.setPen(ToQColor(lit ? g->Colours().focusText : g->Colours().valueText));
            p.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromStdString(lines_[static_cast<std::size_t>(i)]));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        // An open popup receives presses outside itself too, with positions beyond its rectangle;
        // such a press closes the list.
        if (!rect().contains(event->position().toPoint())) {
            const QPoint inView = view_.mapFromGlobal(event->globalPosition().toPoint());
            const bool again =
                cell_.contains(inView) && opened_.elapsed() < QApplication::doubleClickInterval();
            // The list is cancelled first, so the grid has been told its editor is closed before
            // it handles the double click.
            Close(std::nullopt);
            if (const auto g = grid_.lock(); g && again) g->DoubleClick(inView.x(), inView.y());
            return;
        }
        pressed_ = true;
        Highlight(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (pressed_) Highlight(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Ignores the release of the click that opened the list, as its press went to the view.
        // Without this the list could pick a line at once.
        if (!pressed_) return;
        pressed_ = false;
        // A drag released outside picks nothing and leaves the list open with its last highlight.
        if (rect().contains(event->position().toPoint()) && line_ >= 0) Close(line_);
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int last = static_cast<int>(lines_.size()) - 1;
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                // With no line lit (-1) both directions lead to the first line: max(0, -2) and
                // min(last, 0) are 0.
                line_ = std::max(0, line_ - 1);
                break;
            case Qt::Key_Down:
            case Qt::Key_Right:
                line_ = std::min(last, line_ + 1);
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (line_ >= 0) Close(line_);
                return;
            case Qt::Key_Escape:
                Close(std::nullopt);
                return;
            default:
                return;
        }
        update();
    }
    // Covers the popup being hidden by something other than Close; when Close itself hides it,
    // done_ is already set and the second call returns.
    void hideEvent(QHideEvent*) override { Close(std::nullopt); }

  private:
    void Highlight(QPoint at) {
        const int line = (at.y() - 1) / lineHeight_;
        if (line >= 0 && line < static_cast<int>(lines_.size()) && line != line_) {
            line_ = line;
            update();
        }
    }
    // The one way out that reports: a line number commits that line, no value cancels. The first
    // call wins and later ones return at once.
    void Close(std::optional<int> line) {
        if (done_) return;
        done_ = true;
        hide();
        deleteLater();
        const auto g = grid_.lock();
        if (!g) return;
        if (line) {
            g->CommitList(*line);
        } else {
            g->CancelEditor();
        }
    }

    QWidget& view_;
    GridRef grid_;
    QRect cell_;  // the value cell, in the view
    QElapsedTimer opened_;
    std::vector<std::string> lines_;
    // The lit line; a negative value means none, and then neither Enter nor a release picks
    // anything.
    int line_;
    int lineHeight_ = 16;
    bool pressed_ = false;
    bool done_ = false;
};

// The IP-address entry over the value cell, with a model of its own owned by the grid's dialog;
// it commits the address it holds when it loses the focus or is closed.
class IpEditor final : public QWidget, public GridEditor {
  public:
    IpEditor(QWidget& view, kit::Dialog& dialog, GridRef grid, const EditorRequest& request)
        : QWidget(&view),
          view_(view),
          grid_(std::move(grid)),
          model_(std::make_shared<widgets::Property::CIPAddrCtrl>(dialog)),
          field_(*this) {
        setGeometry(ToQRect(request.cell));
        field_.setGeometry(rect());
        if (const auto g = grid_.lock()) {
            const widgets::Property::GridItem* item = g->FindItem(request.itemId);
            // The address is packed with its first part in the lowest byte: 0x0100007F becomes
            // 127, 0, 0, 1. A missing item starts as 0.0.0.0.
            const auto packed = static_cast<std::uint32_t>(item ? item->value.integer : 0);
            model_->SetAddress(
                {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                 static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 24)});
        }
        // A temporary control that only carries the model to the field; its id is -1 because it
        // stands for no control of the dialog.
        kit::Control control(kit::MakeCustom(-1, widgets::Property::CIPAddrCtrl::kClassName, {}));
        control.model = model_;
        field_.ShowControl(control);
        // The focus sits on the inner field, so its key and focus events do not arrive at this
        // widget's own handlers; the filter watches for them here.
        field_.installEventFilter(this);
        show();
        field_.setFocus(Qt::OtherFocusReason);
    }

    void Abandon() override {
        done_ = true;
        hide();
        deleteLater();
    }
    void Finish() override {
        if (done_) return;
        done_ = true;
        // Read before hiding, while the entry is still as the person left it.
        const widgets::Property::IpAddressReading reading = model_->GetAddress(false);
        hide();
        deleteLater();
        if (const auto g = grid_.lock()) g->CommitAddress(reading);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The focus event is not swallowed: the field still gets it below and can update itself.
        if (event->type() == QEvent::FocusOut) Finish();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Escape commits like Enter here. Returning true keeps the key from the field, which
            // is already closing.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                view_.setFocus(Qt::OtherFocusReason);
                Finish();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

  private:
    QWidget& view_;
    GridRef grid_;
    // Owns the model for the editor's lifetime, as the control that carried it to the field ends
    // with the constructor. Declared before field_, it is destroyed after it.
    std::shared_ptr<widgets::Property::CIPAddrCtrl> model_;
    IpAddrWidget field_;
    bool done_ = false;
};

// The month calendar under the row, its right edge at the value cell's: choosing a date or
// Enter commits it; Escape or losing the focus closes it without a change.
class CalendarPopup final : public QCalendarWidget, public GridEditor {
  public:
    CalendarPopup(QWidget& view, GridRef grid, const EditorRequest& request)
        : QCalendarWidget(&view), grid_(std::move(grid)) {
        // Turns the child into a top-level popup that the view still owns. It has to precede
        // show(), since changing the flags hides a widget.
        setWindowFlags(Qt::Popup);
        if (const auto g = grid_.lock()) {
            if (const auto* item = g->FindItem(request.itemId)) {
                const auto& d = item->value.date;
                // Without an item the calendar keeps its own default selection, today.
                setSelectedDate(QDate(d.year, d.month, d.day));
            }
        }
        const QRect cell = ToQRect(request.cell);
        const QSize size = minimumSizeHint();
        // right() is the last pixel inside the cell, hence the + 1: with right 199 and a width of
        // 180 the popup starts at 20 and covers 20 to 199.
        move(view.mapToGlobal(QPoint(cell.right() - size.width() + 1, cell.bottom() + 1)));
        resize(size);
        // A click and Enter or a double click arrive as different signals. Both may fire for one
        // choice; the first closes the calendar and done_ drops the other.
        connect(this, &QCalendarWidget::activated, this, [this](QDate date) { Close(date); });
        connect(this, &QCalendarWidget::clicked, this, [this](QDate date) { Close(date); });
        show();
        setFocus(Qt::PopupFocusReason);
    }

    void Finish() override { Close(std::nullopt); }
    void Abandon() override {
        done_ = true;
        hide();
        deleteLater();
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Caught before QCalendarWidget sees it, so that Escape closes the popup.
        if (event->key() == Qt::Key_Escape) {
            Close(std::nullopt);
            return;
        }
        QCalendarWidget::keyPressEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        QCalendarWidget::hideEvent(event);
        Close(std::nullopt);
    }

  private:
    void Close(std::optional<QDate> date) {
        if (done_) return;
        done_ = true;
        hide();
        deleteLater();
        const auto g = grid_.lock();
        if (!g) return;
        if (!date) {
            g->CancelEditor();
            return;
        }
        // The value starts as the item's present one, so that its time of day survives and only
        // year, month and day change. The item is found through the grid's open editor, so this
        // lookup must come before CommitDate.
        widgets::Property::DateTimeValue value;
        if (const auto* item = g->FindItem(g->Editor() ? g->Editor()->itemId : -1)) {
            value = item->value.date;
        }
        value.year = date->year();
        value.month = date->month();
        value.day = date->day();
        g->CommitDate(value);
    }

    GridRef grid_;
    bool done_ = false;
};

// The date-and-time dialog: a date picker and a time picker under their labels, OK and Cancel
// with the grid's captions.
std::optional<widgets::Property::DateTimeValue> AskDateTime(
    QWidget& view, const CPropertyGrid& grid, const widgets::Property::GridItem& item) {
    // The dialog lives on the stack and destroys its pickers and buttons on return; the labels
    // become its children when the layout takes them.
    QDialog dialog(view.window());
    dialog.setWindowTitle(QString::fromStdString(item.name));
    const auto& d = item.value.date;
    auto* date = new QDateEdit(QDate(d.year, d.month, d.day), &dialog);
    auto* time = new QTimeEdit(QTime(d.hour, d.minute, d.second), &dialog);
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* ok = new QPushButton(QString::fromStdString(grid.Texts().okCaption), &dialog);
    auto* cancel = new QPushButton(QString::fromStdString(grid.Texts().cancelCaption), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* layout = new QGridLayout(&dialog);
    layout->addWidget(new QLabel(QString::fromStdString(grid.Texts().dateLabel)), 0, 0);
    layout->addWidget(new QLabel(QString::fromStdString(grid.Texts().timeLabel)), 0, 1);
    layout->addWidget(date, 1, 0);
    layout->addWidget(time, 1, 1);
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);
    // Cancel, Escape and the close box all end here without a value, which the caller turns into
    // CancelEditor.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QDate day = date->date();
    const QTime at = time->time();
    return widgets::Property::DateTimeValue{day.year(), day.month(), day.day(),
                                            at.hour(),  at.minute(), at.second()};
}

// The dialog editors run modally; nothing is asked of a host that shows no dialogs.
void RunDialogEditor(QWidget& view, kit::Dialog& dialog, CPropertyGrid& grid,
                     const EditorRequest& request) {
    // A host of another type gives null and the dialogs are still shown; a missing item or a
    // QtHost that is not interactive cancels at once.
    const auto* host = dynamic_cast<const QtHost*>(&dialog.host());
    const widgets::Property::GridItem* item = grid.FindItem(request.itemId);
    if (item == nullptr || (host != nullptr && !host->Interactive())) {
        grid.CancelEditor();
        return;
    }
    // Stays empty until the person confirms. `next` starts as a copy of the item's value, so each
    // case replaces one field and keeps the others.
    std::optional<widgets::Property::ItemValue> value;
    widgets::Property::ItemValue next = item->value;
    switch (request.kind) {
        case EditorKind::DateTimeDialog:
            if (auto picked = AskDateTime(view, grid, *item)) {
                next.date = *picked;
                value = next;
            }
            break;
        case EditorKind::FolderDialog: {
            const QString title = QString::fromStdString(
                item->Option().empty() ? std::string("Choose a directory") : item->Option());
            const QString path = QFileDialog::getExistingDirectory(
                view.window(), title, QString::fromStdString(item->value.text));
            // An empty path is how Qt reports that the folder choice was cancelled.
            if (!path.isEmpty()) {
                next.text = path.toStdString();
                value = next;
            }
            break;
        }
        case EditorKind::ColorDialog: {
            const QColor colour =
                QColorDialog::getColor(ToQColor(item->value.colour), view.window());
            // Cancelling the colour dialog returns an invalid colour.
            if (colour.isValid()) {
                next.colour = widgets::Property::Rgb(static_cast<unsigned>(colour.red()),
                                                     static_cast<unsigned>(colour.green()),
                                                     static_cast<unsigned>(colour.blue()));
                value = next;
            }
            break;
        }
        case EditorKind::FontDialog: {
            bool ok = false;
            const QFont font = QFontDialog::getFont(&ok, ToQFont(item->value.font), view.window());
            if (ok) {
                next.font = FromQFont(font);
                value = next;
            }
            break;
        }
        default:
            break;
    }
    // Whatever the dialog did, the grid hears exactly one answer here and is not left with a
    // pending editor. An unhandled kind counts as cancelled.
    if (value) {
        grid.CommitDialog(*value);
    } else {
        grid.CancelEditor();
    }
}

}  // namespace

// The size goes through points both ways, as the grid shows it: a font taken back unchanged
// keeps its height.
QFont ToQFont(const widgets::Property::FontValue& value) {
    QFont font(QString::fromStdString(value.faceName));
    // Only a negative height sets a size; with zero or a positive one the font keeps Qt's default
    // size.
    if (value.height < 0) font.setPointSizeF(widgets::Property::FontPoints(value));
    // The weight is reduced to bold or not: 600 comes back from FromQFont as 700, and 500 as 400.
    font.setBold(value.weight >= 600);
    font.setItalic(value.italic);
    font.setUnderline(value.underline);
    font.setStrikeOut(value.strikeOut);
    return font;
}

widgets::Property::FontValue FromQFont(const QFont& font) {
    widgets::Property::FontValue value;
    value.faceName = font.family().toStdString();
    // pointSizeF() is -1 for a font sized in pixels; its pixel size is then negated, so 16 pixels
    // give -16, the sign ToQFont looks for.
    value.height = font.pointSizeF() > 0 ? widgets::Property::FontHeight(font.pointSizeF())
                                         : -font.pixelSize();
    value.weight = font.bold() ? 700 : 400;
    value.italic = font.italic();
    value.underline = font.underline();
    value.strikeOut = font.strikeOut();
    return value;
}

QWidget* OpenGridEditor(QWidget& view, kit::Dialog& dialog,
                        const std::shared_ptr<CPropertyGrid>& grid, const EditorRequest& request) {
    // Returns the open widget, a child of the view that deletes itself when it closes, or null
    // when a dialog has run and the grid already has its answer.
    switch (request.kind) {
        case EditorKind::InPlaceText:
            return new InPlaceEdit(view, grid, request);
        case EditorKind::List:
            return new ListPopup(view, grid, request);
        case EditorKind::IpAddress:
            return new IpEditor(view, dialog, grid, request);
        case EditorKind::Calendar:
            return new CalendarPopup(view, grid, request);
        default:
            // Blocks until the dialog closes. The grid is dereferenced here, so it must not be
            // null, and the caller's pointer must hold it meanwhile.
            RunDialogEditor(view, dialog, *grid, request);
            return nullptr;
    }
}

void FinishGridEditor(QWidget& editor) {
    // A widget that is not one of these editors is ignored. Calling this on an editor that is
    // already closing does nothing, because of done_.
    if (auto* e = dynamic_cast<GridEditor*>(&editor)) e->Finish();
}

void AbandonGridEditor(QWidget& editor) {
    // For a grid that has already moved on: CancelEditor or a commit from the old editor would
    // then reach the new one.
    if (auto* e = dynamic_cast<GridEditor*>(&editor)) e->Abandon();
}

}  // namespace qtview
