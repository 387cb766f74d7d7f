/*
 * Draws a CPropertyGrid model and feeds it mouse, wheel and key input. The model owns rows, focus,
 * scrolling and cell geometry; the widget sends it the pixel measures and paints from the
 * rectangles its layout gives back. ShowControl ties the two together: it adopts the grid, brings
 * the scroll bar into line and asks for a repaint. In the other direction the grid calls
 * OpenEditor and CloseEditor through handlers set in Adopt, which must be cleared before the
 * widget goes away.
 */
#include "qtview/PropertyGridWidget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "qtview/GridEditors.h"

namespace qtview {
namespace {

using widgets::Property::CPropertyGrid;
using widgets::Property::EditorStyle;
using widgets::Property::GridItem;
using widgets::Property::GridKey;
using widgets::Property::GridRow;
using widgets::Property::ItemKind;

// Red sits in the lowest byte, then green, then blue: 0x336699 becomes red 0x99, green 0x66 and
// blue 0x33. Bits above the low 24 are dropped.
QColor ToQColor(widgets::Property::Colour c) {
    return QColor(static_cast<int>(c & 0xFFU), static_cast<int>(c >> 8 & 0xFFU),
                  static_cast<int>(c >> 16 & 0xFFU));
}

QRect ToQRect(const kit::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Looks at the key code alone. Plus, Minus, Asterisk and Slash are also characters that can be
// typed, and keyPressEvent decides which meaning comes first.
std::optional<GridKey> KeyOf(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Up:
            return GridKey::Up;
        case Qt::Key_Down:
            return GridKey::Down;
        case Qt::Key_Left:
            return GridKey::Left;
        case Qt::Key_Right:
            return GridKey::Right;
        case Qt::Key_PageUp:
            return GridKey::PageUp;
        case Qt::Key_PageDown:
            return GridKey::PageDown;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            return GridKey::Edit;
        case Qt::Key_Space:
            return GridKey::Toggle;
        case Qt::Key_Plus:
            return GridKey::Plus;
        case Qt::Key_Minus:
            return GridKey::Minus;
        case Qt::Key_Asterisk:
            return GridKey::Multiply;
        case Qt::Key_Slash:
            return GridKey::Divide;
        default:
            return std::nullopt;
    }
}

// Only for item rows: callers test IsSection() before they come here. The reference points into
// the grid's own sections, so it must not be kept across a change to them.
const GridItem& ItemOf(const CPropertyGrid& grid, const GridRow& r) {
    return grid.Sections()[static_cast<std::size_t>(r.section)]
        .items[static_cast<std::size_t>(r.item)];
}

}  // namespace

PropertyGridWidget::PropertyGridWidget(QWidget& parent, kit::Dialog& dialog)
    : QWidget(&parent), dialog_(dialog), scrollBar_(Qt::Vertical, this) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, so mouseMoveEvent sees
    // drags and not plain hovering.
    setMouseTracking(false);
    scrollBar_.hide();
    connect(&scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        // Values set by SyncScrollBar come from the grid already; only a move made by the user is
        // passed on to it.
        if (syncing_) return;
        if (auto grid = Grid()) grid->ScrollTo(value);
    });
}

PropertyGridWidget::~PropertyGridWidget() {
    // The handlers in the grid hold this widget's address. A grid that outlives the widget would
    // otherwise call into a destroyed object.
    Release();
}

void PropertyGridWidget::Release() {
    // The lock fails when the grid is already gone, and then there are no handlers left to clear.
    if (auto grid = adopted_.lock()) {
        grid->SetEditorHandler({});
        grid->SetEditorCloser({});
    }
    adopted_.reset();
}

void PropertyGridWidget::Adopt(const std::shared_ptr<CPropertyGrid>& grid) {
    // ShowControl comes through here on each call, so a grid already adopted returns at once and
    // keeps its handlers. A different one first has the old grid's handlers cleared by Release; a
    // null grid just leaves the widget with none.
    if (adopted_.lock() == grid) return;
    Release();
    adopted_ = grid;
    if (!grid) return;
    grid->SetEditorHandler(
        [this](const widgets::Property::EditorRequest& request) { OpenEditor(request); });
    grid->SetEditorCloser([this] { CloseEditor(); });
    // The first measures put the split at half the width: only the placed widget's count.
    if (testAttribute(Qt::WA_Resized)) SendMetrics();
}

void PropertyGridWidget::ShowControl(const kit::Control& control) {
    CustomView::ShowControl(control);
    const auto grid = Grid();
    // Adopt may send new measures to the grid, so it has to run before the scroll bar is set from
    // the layout.
    Adopt(grid);
    if (grid) SyncScrollBar(*grid);
    update();
}

// Row height: the text height of "Gg" plus one pixel.
void PropertyGridWidget::SendMetrics() {
    const auto grid = Grid();
    if (!grid) return;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int row = fontMetrics().boundingRect(QStringLiteral("Gg")).height() + 1;
    grid->SetMetrics({width(), height(), row, bar});
}

void PropertyGridWidget::SyncScrollBar(const CPropertyGrid& grid) {
    const auto& layout = grid.Layout();
    // setRange and setValue emit valueChanged, and the flag keeps those signals from scrolling the
    // grid. If the range shrinks from 20 to 5 while the bar stands at 12, setRange alone moves it
    // to 5 and reports that, before setValue has put in the grid's real first row.
    syncing_ = true;
    scrollBar_.setVisible(layout.ScrollBarShown());
    scrollBar_.setGeometry(width() - layout.Metrics().scrollBarWidth, 0,
                           layout.Metrics().scrollBarWidth, height());
    scrollBar_.setRange(0, layout.MaxFirstRow());
    scrollBar_.setPageStep(layout.PageRows());
    scrollBar_.setValue(layout.FirstRow());
    syncing_ = false;
}

void PropertyGridWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SendMetrics();
}

void PropertyGridWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto grid = Grid();
    if (!grid) {
        p.fillRect(rect(), palette().base());
        return;
    }
    const auto& layout = grid->Layout();
    p.fillRect(rect(), ToQColor(grid->Colours().background));
    // One row more than a full page is painted, to fill a partly visible row at the bottom. With
    // first row 10 and 8 rows to a page, rows 10 to 18 are drawn, or fewer if the grid ends
    // sooner.
    const int last = std::min(layout.RowCount(), layout.FirstRow() + layout.PageRows() + 1);
    for (int row = layout.FirstRow(); row < last; ++row) {
        if (layout.Rows()[static_cast<std::size_t>(row)].IsSection()) {
            PaintSection(p, *grid, row);
        } else {
            PaintItem(p, *grid, row);
        }
    }
}

void PropertyGridWidget::PaintSection(QPainter& p, const CPropertyGrid& grid, int row) {
    const auto& layout = grid.Layout();
    const auto& section = grid.Sections()[static_cast<std::size_t>(
        layout.Rows()[static_cast<std::size_t>(row)].section)];
    const QRect r = ToQRect(layout.RowRect(row));
    const QColor shade = ToQColor(grid.Colours().shade);
    p.fillRect(r, shade);
    // Right and bottom are cut by one pixel more because drawRect draws its outline one pixel
    // beyond the rectangle there. A 16-pixel box at 0 gets its outline at 3 and 12, which leaves 3
    // pixels free on both sides.
    const QRect box = ToQRect(layout.ExpandBox(row)).adjusted(3, 3, -4, -4);
    p.setPen(ToQColor(grid.Colours().nameText));
    p.fillRect(box, ToQColor(grid.Colours().background));
    p.drawRect(box);
    const int midY = box.center().y();
    // The horizontal stroke alone is a minus for an open section; the vertical one added below
    // turns it into a plus for a collapsed one.
    p.drawLine(box.left() + 2, midY, box.right() - 2, midY);
    if (section.collapsed)
        p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    // The title starts right of the margin, so the focus colour does not cover the expand box.
    QRect title = r.adjusted(layout.Margin(), 0, 0, 0);
    const bool focused = grid.FocusSection() == section.id;
    if (focused) p.fillRect(title, ToQColor(grid.Colours().focusBackground));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(ToQColor(focused ? grid.Colours().focusText : grid.Colours().sectionText));
    // The text is shortened with the bold font's own metrics, since the widget's normal font would
    // measure it too narrow. The 2 pixels taken off the width match the indent on the left.
    p.drawText(title.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(bold).elidedText(QString::fromStdString(section.name), Qt::ElideRight,
                                             title.width() - 2));
    // The painter is shared by all rows of one paint, so the font is put back for the next row.
    p.setFont(font());
}

// Paints from back to front: margin strip and focus colour, then the texts, then the lines over
// those fills, and the button last so that it covers the end of a long value.
void PropertyGridWidget::PaintItem(QPainter& p, const CPropertyGrid& grid, int row) {
    const auto& layout = grid.Layout();
    const GridItem& item = ItemOf(grid, layout.Rows()[static_cast<std::size_t>(row)]);
    const auto& colours = grid.Colours();
    const auto& flags = grid.Flags();
    const QRect r = ToQRect(layout.RowRect(row));
    const QColor shade = ToQColor(colours.shade);
    if (flags.shadeStrip) p.fillRect(QRect(r.left(), r.top(), layout.Margin(), r.height()), shade);
    const QRect name = ToQRect(layout.NameCell(row));
    const bool focused = grid.FocusItem() == item.id;
    if (focused) p.fillRect(name, ToQColor(colours.focusBackground));
    p.setPen(ToQColor(focused ? colours.focusText : colours.nameText));
    // The indents of 2 on the left and 1 on the right are the 3 pixels taken from the width when
    // the name is shortened.
    p.drawText(name.adjusted(2, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(QString::fromStdString(item.name), Qt::ElideRight,
                                        name.width() - 3));

    QRect value = ToQRect(layout.ValueCell(row)).adjusted(2, 0, -1, 0);
    const bool bold =
        (flags.boldChanged && item.Changed()) || (flags.boldEditable && item.editable);
    QFont valueFont = font();
    valueFont.setBold(bold);
    p.setFont(valueFont);
    // An undefined item gets no swatch, and its text starts at the left of the cell. Otherwise a
    // cell 16 high with its left at 100 gets a swatch 24 by 12, ending at 123, and the text begins
    // at 127.
    if (item.kind == ItemKind::Color && !item.undefined) {
        const QRect swatch(value.left(), value.top() + 2, value.height() * 3 / 2,
                           value.height() - 4);
        p.fillRect(swatch, ToQColor(item.value.colour));
        p.setPen(Qt::black);
        p.drawRect(swatch);
        value.setLeft(swatch.right() + 4);
    }
    p.setPen(ToQColor(item.editable ? colours.valueText : colours.readOnlyText));
    const bool path = item.kind == ItemKind::File || item.kind == ItemKind::Folder;
    const QString text =
        QString::fromStdString(item.undefined ? grid.Texts().undefinedText
                                              : widgets::Property::DisplayText(item, grid.Texts()));
    // Paths lose their middle, so that both the start of the path and the file or folder name stay
    // readable; other values lose their end.
    p.drawText(value, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(valueFont).elidedText(text, path ? Qt::ElideMiddle : Qt::ElideRight,
                                                  value.width()));
    p.setFont(font());

    p.setPen(shade);
    if (flags.rowLines) p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    if (flags.splitLine) p.drawLine(layout.Split(), r.top(), layout.Split(), r.bottom());
    if (focused && grid.ShowsButton()) PaintButton(p, grid, row);
}

// Expects an item to have the focus, because the result of FindItem is used without a test.
// PaintItem sees to that by calling it only for the row of the focus item.
void PropertyGridWidget::PaintButton(QPainter& p, const CPropertyGrid& grid, int row) {
    const QRect button = ToQRect(grid.Layout().ButtonRect(row));
    const GridItem* item = grid.FindItem(grid.FocusItem());
    const bool pressed = grid.ButtonPressed();
    p.fillRect(button, palette().button());
    p.setPen(palette().color(pressed ? QPalette::Dark : QPalette::Light));
    p.drawLine(button.topLeft(), button.topRight());
    p.drawLine(button.topLeft(), button.bottomLeft());
    p.setPen(palette().color(pressed ? QPalette::Light : QPalette::Dark));
    p.drawLine(button.bottomLeft(), button.bottomRight());
    p.drawLine(button.topRight(), button.bottomRight());
    p.setPen(palette().color(QPalette::ButtonText));
    // A pressed button swaps its light and dark edges and moves its sign one pixel right and down,
    // so it looks sunken.
    const QRect inner = button.translated(pressed ? 1 : 0, pressed ? 1 : 0);
    if (StyleOf(*item) == EditorStyle::DropDown) {
        const QPoint c = inner.center();
        // A triangle pointing down, 3 pixels to each side of the centre: around (50, 10) its
        // corners are (47, 9), (53, 9) and (50, 12).
        const QPolygon arrow(
            {QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)});
        p.setBrush(palette().color(QPalette::ButtonText));
        p.drawPolygon(arrow);
        p.setBrush(Qt::NoBrush);
    } else {
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("..."));
    }
}

void PropertyGridWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);  // an open text box loses the focus and commits first
    // The grid is fetched after the focus change, so the press meets the state the commit left
    // behind. Other buttons move the focus but do not reach the grid.
    if (auto grid = Grid(); grid && event->button() == Qt::LeftButton) {
        grid->MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
    }
}

void PropertyGridWidget::mouseMoveEvent(QMouseEvent* event) {
    if (auto grid = Grid()) {
        grid->MouseMove(event->position().toPoint().x(), event->position().toPoint().y());
        setCursor(grid->DraggingSplit() ? Qt::SizeHorCursor : Qt::ArrowCursor);
    }
}

void PropertyGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (auto grid = Grid(); grid && event->button() == Qt::LeftButton) {
        grid->MouseUp(event->position().toPoint().x(), event->position().toPoint().y());
        // Ends the cursor set during the drag, so the widget shows its inherited one again.
        unsetCursor();
    }
}

// Qt sends this in place of the second press, so the grid sees MouseDown, MouseUp, DoubleClick and
// then MouseUp for a double click.
void PropertyGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (auto grid = Grid(); grid && event->button() == Qt::LeftButton) {
        grid->DoubleClick(event->position().toPoint().x(), event->position().toPoint().y());
    }
}

void PropertyGridWidget::wheelEvent(QWheelEvent* event) {
    // The delta is in eighths of a degree, usually 120 for one notch, and positive when the wheel
    // turns away from the user.
    if (auto grid = Grid()) grid->Wheel(event->angleDelta().y());
}

// A printable character on an item that takes typing starts its text box; other keys go to
// the grid. What the grid does not use (Enter with no item focused, Escape) goes on to the
// dialog: its default button, its Cancel.
void PropertyGridWidget::keyPressEvent(QKeyEvent* event) {
    const auto grid = Grid();
    if (!grid) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Shift does not count as a command, or capitals and shifted signs could not start a text box.
    const bool plain =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    const QString text = event->text();
    const bool printable = plain && !text.isEmpty() && text.front().isPrint();
    const std::optional<GridKey> key = KeyOf(*event);
    // Typing is tried before the key commands, so a minus can begin a negative number on an item
    // that takes text and acts as GridKey::Minus only where TypeText refuses it. Space is held
    // back here so that it toggles first.
    if (printable && event->key() != Qt::Key_Space && grid->TypeText(text.toStdString())) return;
    if (key && grid->Key(*key)) return;
    // Gives Space its turn as a typed character when the grid had no use for it as Toggle.
    if (printable && grid->TypeText(text.toStdString())) return;
    QWidget::keyPressEvent(event);
}

// The tooltip of an item is its description (what it takes).
QString PropertyGridWidget::ToolTipAt(QPoint point) const {
    const auto grid = Grid();
    if (!grid) return {};
    // Only the height of the point matters, so name and value cells show the same tip. A point on
    // no row gives an empty text, as section rows do.
    const std::optional<int> row = grid->Layout().RowAt(point.y());
    if (!row) return {};
    const GridRow& r = grid->Layout().Rows()[static_cast<std::size_t>(*row)];
    return r.IsSection() ? QString() : QString::fromStdString(ItemOf(*grid, r).description);
}

bool PropertyGridWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = ToolTipAt(help->pos());
    if (tip.isEmpty()) {
        // With nothing to say, a tip left from another row has to be taken down. The event counts
        // as dealt with in both cases, so the base class does not see it.
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

// The grid opens an editor only once the last one is done with; one still showing is stale.
void PropertyGridWidget::OpenEditor(const widgets::Property::EditorRequest& request) {
    if (editor_) AbandonGridEditor(*editor_);
    editor_ = nullptr;
    const auto grid = Grid();
    if (!grid) return;
    // Dialogs run to their end inside this call and give null, so editor_ holds only in-place
    // editors and pop-ups. The local shared pointer keeps the grid alive while a dialog is open.
    editor_ = OpenGridEditor(*this, dialog_, grid, request);
}

void PropertyGridWidget::CloseEditor() {
    // Finishing, unlike the abandoning in OpenEditor, lets a text box or IP-address editor commit
    // what it holds. With no editor open the call does nothing.
    if (editor_) FinishGridEditor(*editor_);
    editor_ = nullptr;
}

}  // namespace qtview
