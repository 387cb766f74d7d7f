/*
 * Checks how custom widgets look and react inside a real Qt window: an LED, a text progress bar,
 * an IP address entry and a calendar dialog. The first three are models attached to placeholder
 * controls of one dialog, which the fixture shows before each test. Tests change a model and
 * compare pixels of the grabbed widget, or send mouse and key events to the widget and read the
 * model. The calendar test uses the plain host fixture and a scripted modal dialog instead.
 */
#include <QCalendarWidget>
#include <QTest>

#include <memory>
#include <optional>

#include "QtTestSupport.h"
#include "kit/Dialog.h"
#include "qtview/DialogView.h"
#include "qtview/IpAddrWidget.h"
#include "widgets/DlgDateSelect.h"
#include "widgets/DynamicLed.h"
#include "widgets/IPAddrCtrl.h"
#include "widgets/TextProgressCtrl.h"

namespace qtview_test {
namespace {

using widgets::CDynamicLED;
using widgets::CTextProgressCtrl;
using widgets::Property::CIPAddrCtrl;
namespace led = widgets::led;

enum : int { kLed = 10, kBar = 11, kAddress = 12 };

kit::DialogTemplate WidgetsTemplate() {
    kit::DialogTemplate t;
    t.id = 901;
    t.caption = "部件";
    t.width = 200;
    t.height = 80;
    // Custom entries only reserve an id, a class name and a place; OnInitDialog attaches the
    // models to them by id. The default style on OK is what lets Enter in the address entry end
    // the dialog.
    t.controls = {
        kit::MakeControl(kit::kIdOk, kit::ControlKind::Button, "确定", {140, 60, 50, 14},
                         kit::style::kDefault),
        kit::MakeCustom(kLed, CDynamicLED::kClassName, {5, 5, 10, 10}),
        kit::MakeCustom(kBar, CTextProgressCtrl::kClassName, {5, 20, 150, 10}),
        kit::MakeCustom(kAddress, CIPAddrCtrl::kClassName, {5, 35, 80, 12}),
    };
    return t;
}

class WidgetsDialog : public kit::Dialog {
  public:
    explicit WidgetsDialog(kit::Host& host) : Dialog(host, WidgetsTemplate()) {}

    std::shared_ptr<CDynamicLED> lamp = std::make_shared<CDynamicLED>();
    std::shared_ptr<CTextProgressCtrl> bar = std::make_shared<CTextProgressCtrl>();
    // Null until the dialog initialises, because the constructor needs the dialog itself. Tests
    // may use it only after Show, which SetUp calls.
    std::shared_ptr<CIPAddrCtrl> ip;

  protected:
    void OnInitDialog() override {
        ip = std::make_shared<CIPAddrCtrl>(*this);
        AttachCustom(kLed, lamp);
        AttachCustom(kBar, bar);
        AttachCustom(kAddress, ip);
    }
};

class StandardWidgetsTest : public HostTest {
  protected:
    void SetUp() override {
        // Boxes raised by a widget, such as the one for an address field out of range, are then
        // answered at once instead of blocking the test.
        host.SetInteractive(false);
        view = host.Show(dialog);
        ASSERT_NE(view, nullptr);
    }

    QImage Grab(int id) const { return view->Widget(id)->grab().toImage(); }

    // As a member of the derived fixture, the dialog is destroyed before the base's `host`, to
    // which it refers.
    WidgetsDialog dialog{host};
    qtview::DialogView* view = nullptr;
};

// Pixels of `area` nearer to `ink` than to `fill`: text drawn in `ink` over `fill`.
int InkPixels(const QImage& image, const QRect& area, const QColor& ink, const QColor& fill) {
    // Sums the channel differences, from 0 to 765. Anti-aliased pixels thus count for the nearer
    // colour: with black ink on white, a grey of 100 is 300 from the ink and 465 from the fill, so
    // it counts. Ties do not.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (distance(pixel, ink) < distance(pixel, fill)) ++count;
        }
    }
    return count;
}

// Returns the lowest grey level in the area, or 255 if the area is empty. Taking the minimum finds
// a small dot without knowing its exact position.
int DarkestGrey(const QImage& image, const QRect& area) {
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    }
    return darkest;
}

TEST_F(StandardWidgetsTest, AnLedShowsTheColourOfItsCodeAndStateInItsShape) {
    struct Case {
        int shape;
        int colour;
        std::optional<int> state;  // none: attached and never set
        QColor centre;
    };
    // An LED whose state was never set shows the bright colour, and state 0 the dim one. The blue
    // case follows one that set state 0 on the same lamp, so it passes only if Attach starts
    // afresh.
    const Case cases[] = {
        {led::kRound, led::kRed, std::nullopt, {250, 0, 0}},
        {led::kRound, led::kGreen, 0, {0, 125, 0}},
        {led::kSquare, led::kBlue, std::nullopt, {0, 0, 250}},
        {led::kSquare, led::kYellow, 0, {150, 150, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        dialog.lamp->Attach(c.colour, c.shape, led::kDefaultPeriodMs, led::kSteady);
        if (c.state) dialog.lamp->SetState(*c.state);
        const QImage image = Grab(kLed);
        const int middle = image.height() / 2;
        EXPECT_EQ(image.pixelColor(image.width() / 2, middle), c.centre);
        // A square reaches both side edges, where its border is darker on the left than on the
        // right. A round LED leaves the corner free of its colour.
        if (c.shape == led::kSquare) {
            EXPECT_EQ(image.pixelColor(0, middle), QColor(128, 128, 128));
            EXPECT_EQ(image.pixelColor(image.width() - 1, middle), QColor(192, 192, 192));
        } else {
            EXPECT_NE(image.pixelColor(0, 0), c.centre);
        }
    }
}

TEST_F(StandardWidgetsTest, TheTextProgressBarPrintsItsTextOverBothPartsInTheOtherColour) {
    const QWidget& widget = *view->Widget(kBar);
    dialog.bar->SetPos(50);
    const QImage image = Grab(kBar);
    EXPECT_EQ(dialog.bar->ClientWidth(), widget.width());
    const int filled = dialog.bar->FilledWidth();
    // Position 50 fills half the width, rounded down when the width is odd.
    EXPECT_EQ(filled, widget.width() / 2);

    const QColor highlight = widget.palette().color(QPalette::Highlight);
    const QColor window = widget.palette().color(QPalette::Base);
    // These two points lie close to the corners, away from the centred text, so they show the
    // plain colours of the filled and empty parts.
    EXPECT_EQ(image.pixelColor(1, 1), highlight);
    EXPECT_EQ(image.pixelColor(image.width() - 2, 1), window);
    // "50%" is centred on the end of the bar: part of it lies on each side.
    const QRect done(0, 0, filled, image.height());
    const QRect rest(filled, 0, image.width() - filled, image.height());
    // Ink and fill swap roles between the two calls, as the text takes the opposite colour on each
    // side of the bar's end.
    EXPECT_GT(InkPixels(image, done, window, highlight), 0);
    EXPECT_GT(InkPixels(image, rest, highlight, window), 0);
}

TEST_F(StandardWidgetsTest, TheIpEntryPaintsFourFieldsAndPassesTypingToItsModel) {
    auto& widget = dynamic_cast<qtview::IpAddrWidget&>(*view->Widget(kAddress));
    const int dot = widget.fontMetrics().horizontalAdvance(QLatin1Char('.'));
    const QRect client = widget.contentsRect();
    // Three dots separate four equal fields. With a client width of 100 and a dot of 4, each field
    // is (100 - 12) / 4 = 22 wide and they start at 0, 26, 52 and 78.
    const int fieldWidth = (client.width() - 3 * dot) / 4;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(widget.FieldRect(i), QRect(client.x() + i * (fieldWidth + dot), client.y(),
                                             fieldWidth, client.height() - 2));
    }

    dialog.ip->SetAddress({192, 168, 1, 10});
    const QRect last = widget.FieldRect(3);
    // A click near the right edge puts the caret behind "10", so the two backspaces below empty
    // the field.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(last.right() - 1, last.center().y()));
    EXPECT_EQ(dialog.ip->FocusField(), 3);
    QTest::keyClick(&widget, Qt::Key_Backspace);
    QTest::keyClick(&widget, Qt::Key_Backspace);
    // The third digit takes the value past 255 and raises the box. Typing "25" afterwards leaves
    // exactly "25", so nothing of the refused number remains.
    QTest::keyClicks(&widget, "300");
    ASSERT_EQ(host.answers().Boxes().size(), 1U);
    EXPECT_EQ(host.answers().Boxes()[0].text, "300 非法,请键入0-255之间的值.");
    QTest::keyClicks(&widget, "25");
    EXPECT_EQ(dialog.ip->FieldText(3), "25");

    // Dots in the window-text colour (black), grey when read-only: lighter at equal coverage.
    const int dark = DarkestGrey(widget.grab().toImage(), widget.GapRect(1));
    // A level below 200 proves that a dot was painted at all; the margin of 20 below keeps slight
    // rendering differences from passing as grey.
    EXPECT_LT(dark, 200);
    dialog.ip->SetReadOnly(true);
    EXPECT_GT(DarkestGrey(widget.grab().toImage(), widget.GapRect(1)), dark + 20);

    // Enter is the dialog's: it presses the default button.
    QTest::keyClick(&widget, Qt::Key_Return);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(dialog.Result(), kit::kIdOk);
}

TEST_F(HostTest, TheDateDialogsCalendarOpensOnTheModelsDateAndPassesSelectionsBack) {
    widgets::CDlgDateSelect dialog(host);
    // The script runs while DoModal is active, when the calendar widget exists. It compares the
    // opening date first, then selects another and presses OK.
    host.PushModal([&](kit::Dialog& d) {
        auto* calendar = qobject_cast<QCalendarWidget*>(
            host.ViewOf(d)->Widget(widgets::CDlgDateSelect::kCalendarId));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(dialog.Year(), dialog.Month(), dialog.Day()));
        // 29 February exists only in leap years, so a day, month or year lost on the way to the
        // model would show.
        calendar->setSelectedDate(QDate(2024, 2, 29));
        d.UserClick(kit::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), kit::kIdOk);
    EXPECT_EQ(QDate(dialog.Year(), dialog.Month(), dialog.Day()), QDate(2024, 2, 29));
}

}  // namespace
}  // namespace qtview_test
