// The property grid as Qt paints it, and an in-place edit through the real text box.

#include <QLineEdit>
#include <QTest>

#include <memory>

#include "QtTestSupport.h"
#include "kit/Dialog.h"
#include "qtview/DialogView.h"
#include "qtview/PropertyGridWidget.h"
#include "widgets/PropertyGrid.h"

namespace qtview_test {
namespace {

using widgets::Property::CPropertyGrid;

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

}  // namespace
}  // namespace qtview_test
