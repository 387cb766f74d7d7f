// The property grid as Qt paints it, and the keys, clicks and wheel a person gives it through
// the real editors.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "QtTestSupport.h"
#include "kit/Dialog.h"
#include "qtview/DialogView.h"
#include "qtview/GridEditors.h"
#include "qtview/PropertyGridWidget.h"
#include "widgets/PropertyGrid.h"

namespace qtview_test {
namespace {

using widgets::Property::CPropertyGrid;
using widgets::Property::FontValue;

constexpr int kGrid = 20;

kit::DialogTemplate GridTemplate() {
    kit::DialogTemplate t;
    t.id = 902;
    t.caption = "属性";
    t.width = 200;
    t.height = 120;
    t.controls = {kit::MakeCustom(kGrid, CPropertyGrid::kClassName, {5, 5, 190, 110})};
    return t;
}

class GridDialog : public kit::Dialog {
  public:
    explicit GridDialog(kit::Host& host) : Dialog(host, GridTemplate()) {}
    std::shared_ptr<CPropertyGrid> grid;

  protected:
    void OnInitDialog() override {
        grid = std::make_shared<CPropertyGrid>(*this);
        AttachCustom(kGrid, grid);
    }
};

class PropertyGridWidgetTest : public HostTest {
  protected:
    void SetUp() override {
        host.SetInteractive(false);
        view = host.Show(dialog);
        ASSERT_NE(view, nullptr);
        widget = dynamic_cast<qtview::PropertyGridWidget*>(view->Widget(kGrid));
        ASSERT_NE(widget, nullptr);
    }

    // The middle of a row's cell: x as a share of the width.
    QPoint At(int row, double share) const {
        const int rowHeight = dialog.grid->Layout().Metrics().rowHeight;
        return {static_cast<int>(widget->width() * share), row * rowHeight + rowHeight / 2};
    }

    // The open editor is gone (its deletion, asked for with deleteLater, is carried out here:
    // a loop driven by processEvents does not always carry it out).
    bool EditorGone() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return widget->Editor() == nullptr;
    }

    std::int32_t IntegerOf(int item) const {
        std::int32_t value = 0;
        dialog.grid->GetItemValue(item, value);
        return value;
    }

    GridDialog dialog{host};
    qtview::DialogView* view = nullptr;
    qtview::PropertyGridWidget* widget = nullptr;
};

int DarkPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) ++count;
        }
    }
    return count;
}

TEST_F(PropertyGridWidgetTest, PaintsTitlesTheShadedStripAndChangedValuesInBold) {
    auto& grid = *dialog.grid;
    widgets::Property::GridFlags flags = grid.Flags();
    flags.boldChanged = true;
    grid.SetFlags(flags);
    const int section = grid.AddSection("基本信息");
    const int changed = grid.AddIntegerItem(section, "改过", 1);
    grid.AddIntegerItem(section, "没改", 8888);
    grid.SetItemValue(changed, 8888);
    const QImage image = widget->grab().toImage();
    const auto& layout = grid.Layout();
    const int rowHeight = layout.Metrics().rowHeight;
    const QColor shade(240, 240, 240);

    // The title row is shaded across, with its text in the window-text colour.
    const QRect title(layout.Margin() + 1, 0, layout.Split() - layout.Margin() - 2, rowHeight - 1);
    EXPECT_EQ(image.pixelColor(layout.Split() + 20, 1), shade);
    EXPECT_GT(DarkPixels(image, title), 0);
    // The strip at the left of an item row is shaded; its name cell is not.
    EXPECT_EQ(image.pixelColor(2, rowHeight + rowHeight / 2), shade);
    EXPECT_EQ(image.pixelColor(layout.Split() - 3, rowHeight + 1), QColor(255, 255, 255));
    // The same text is bolder where the value differs from the one it was added with.
    const auto valueArea = [&](int row) {
        return QRect(layout.Split() + 2, row * rowHeight + 1,
                     layout.ValueRight() - layout.Split() - 4, rowHeight - 2);
    };
    EXPECT_GT(DarkPixels(image, valueArea(1)), DarkPixels(image, valueArea(2)));
}

TEST_F(PropertyGridWidgetTest, AnInPlaceEditCommitsThroughTheTextBox) {
    auto& grid = *dialog.grid;
    const int section = grid.AddSection("S");
    const int number = grid.AddIntegerItem(section, "数", 5);
    QTest::mouseClick(widget, Qt::LeftButton, {}, At(1, 0.75));
    auto* edit = qobject_cast<QLineEdit*>(widget->Editor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    ASSERT_TRUE(SpinUntil([&] { return edit->hasFocus(); }));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("123"));
    QTest::keyClick(edit, Qt::Key_Return);
    std::int32_t value = 0;
    EXPECT_TRUE(grid.GetItemValue(number, value));
    EXPECT_EQ(value, 123);
    EXPECT_FALSE(grid.Editor().has_value());
    EXPECT_TRUE(SpinUntil([&] { return widget->Editor() == nullptr; }));
}

// Up, Down, Page Up and Page Down in the open text box store its text in the item it was
// open on and then move the grid's focus; no box stays open over another row.
TEST_F(PropertyGridWidgetTest, MovingKeysInTheTextBoxCommitAndMove) {
    auto& grid = *dialog.grid;
    const int section = grid.AddSection("S");
    std::vector<int> items;
    for (int i = 0; i < 30; ++i)
        items.push_back(grid.AddIntegerItem(section, std::to_string(i), i));
    for (const auto key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
        SCOPED_TRACE(key);
        grid.ScrollTo(0);
        QTest::mouseClick(widget, Qt::LeftButton, {}, At(3, 0.25));  // focus the name
        QTest::mouseClick(widget, Qt::LeftButton, {}, At(3, 0.75));
        auto* edit = qobject_cast<QLineEdit*>(widget->Editor());
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(SpinUntil([&] { return edit->hasFocus(); }));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("777"));
        QTest::keyClick(edit, key);
        EXPECT_EQ(IntegerOf(items[2]), 777);
        EXPECT_NE(grid.FocusItem(), items[2]);
        EXPECT_FALSE(grid.Editor().has_value());
        EXPECT_TRUE(SpinUntil([&] { return widget->Editor() == nullptr && widget->hasFocus(); }));
        grid.SetItemValue(items[2], std::int32_t{2});
    }
}

// The first click opens the list; the second of a double click lands on the list pop-up,
// which hands it back to the grid as a double click: a true/false item toggles, a list steps.
TEST_F(PropertyGridWidgetTest, DoubleClickingAListValueStepsIt) {
    auto& grid = *dialog.grid;
    const int section = grid.AddSection("S");
    const int flag = grid.AddBoolItem(section, "开关", false);
    const int combo = grid.AddComboItem(section, "选择", {"甲", "乙", "丙"}, 0);
    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        QTest::mouseClick(widget, Qt::LeftButton, {}, At(row, 0.25));
        QTest::mouseClick(widget, Qt::LeftButton, {}, At(row, 0.6));
        QWidget* popup = widget->Editor();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->isWindow());
        const QPoint second = popup->mapFromGlobal(widget->mapToGlobal(At(row, 0.6)));
        QTest::mousePress(popup, Qt::LeftButton, {}, second);
        EXPECT_TRUE(SpinUntil([&] { return EditorGone(); }));
        EXPECT_FALSE(grid.Editor().has_value());
    }
    EXPECT_EQ(grid.ValueText(flag), "True");
    EXPECT_EQ(grid.ValueText(combo), "乙");
}

TEST_F(PropertyGridWidgetTest, KeysEditTypeAndToggleTheFocusedItem) {
    auto& grid = *dialog.grid;
    const int section = grid.AddSection("S");
    const int number = grid.AddIntegerItem(section, "数", 5);
    const int flag = grid.AddBoolItem(section, "开关", false);
    grid.SetItemDescription(number, "数：取值范围 0～9");
    EXPECT_EQ(widget->ToolTipAt(At(1, 0.5)), QStringLiteral("数：取值范围 0～9"));
    EXPECT_TRUE(widget->ToolTipAt(At(2, 0.5)).isEmpty());

    QTest::mouseClick(widget, Qt::LeftButton, {}, At(1, 0.25));
    for (const auto key : {Qt::Key_Return, Qt::Key_F2}) {
        QTest::keyClick(widget, key);
        auto* edit = qobject_cast<QLineEdit*>(widget->Editor());
        ASSERT_NE(edit, nullptr) << key;
        EXPECT_EQ(edit->text(), QStringLiteral("5"));
        QTest::keyClick(edit, Qt::Key_Escape);
        ASSERT_TRUE(SpinUntil([&] { return EditorGone() && widget->hasFocus(); }));
    }
    QTest::keyClick(widget, Qt::Key_7);  // typing starts the box with the character
    auto* edit = qobject_cast<QLineEdit*>(widget->Editor());
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(SpinUntil([&] { return edit->hasFocus(); }));
    QTest::keyClicks(edit, QStringLiteral("8"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(IntegerOf(number), 78);

    ASSERT_TRUE(SpinUntil([&] { return widget->hasFocus(); }));
    QTest::keyClick(widget, Qt::Key_Down);
    EXPECT_EQ(grid.FocusItem(), flag);
    QTest::keyClick(widget, Qt::Key_Space);
    EXPECT_EQ(grid.ValueText(flag), "True");
    QTest::keyClick(widget, Qt::Key_Space);
    EXPECT_EQ(grid.ValueText(flag), "False");
}

TEST_F(PropertyGridWidgetTest, WheelStepsSmallerThanANotchScroll) {
    auto& grid = *dialog.grid;
    const int section = grid.AddSection("S");
    for (int i = 0; i < 60; ++i) grid.AddIntegerItem(section, std::to_string(i), i);
    ASSERT_TRUE(grid.Layout().ScrollBarShown());
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    };
    for (int i = 0; i < 6; ++i) wheel(-20);  // a touchpad: 120 in sixths
    EXPECT_EQ(grid.Layout().FirstRow(), 3);
    wheel(-30);
    EXPECT_EQ(grid.Layout().FirstRow(), 3);
    wheel(-10);
    EXPECT_EQ(grid.Layout().FirstRow(), 4);
}

// The font dialog gets the item's size in points and the answer keeps it: taken back
// unchanged again and again, a font does not grow.
TEST(GridFontTest, AFontTakenBackUnchangedKeepsItsSize) {
    for (const int height : {-11, -12, -13, -16, -21, -32}) {
        SCOPED_TRACE(height);
        FontValue font;
        font.faceName = "Noto Sans CJK SC";
        font.height = height;
        font.weight = 700;
        font.italic = true;
        for (int round = 0; round < 3; ++round) font = qtview::FromQFont(qtview::ToQFont(font));
        EXPECT_EQ(font.height, height);
        EXPECT_EQ(font.weight, 700);
        EXPECT_TRUE(font.italic);
        EXPECT_EQ(font.faceName, "Noto Sans CJK SC");
    }
}

}  // namespace
}  // namespace qtview_test
