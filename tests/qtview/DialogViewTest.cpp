/*
 * Shows a kit dialog in a Qt view and checks that the two stay in step. Changes made through the
 * dialog's methods must appear in the widgets, and input given to the widgets must reach the
 * dialog, which logs what it is told in events. Comparing that log with an exact list also proves
 * that nothing extra was reported. The fixture shows one dialog before each test; tests of custom
 * widgets and of a dialog that was never shown build a second one on the same host.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstdlib>

#include "QtTestSupport.h"
#include "TestDialog.h"
#include "qtview/DialogView.h"
#include "qtview/Screenshot.h"

namespace qtview_test {
namespace {

class DialogViewTest : public HostTest {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use view without a
    // null check.
    void SetUp() override {
        view = host.Show(dialog);
        ASSERT_NE(view, nullptr);
    }

    template <class W>
    W& Widget(int id) {
        // The cast gives null both for an unknown id and for a widget of another class. Throwing
        // ends the test at once, which a function returning a reference cannot do with ASSERT.
        auto* widget = dynamic_cast<W*>(view->Widget(id));
        if (widget == nullptr) throw std::runtime_error("no such widget " + std::to_string(id));
        return *widget;
    }

    // Opens the drop-down's list and picks item `index` with the keyboard, as a person would.
    static void ChooseInPopup(QComboBox& combo, int index) {
        // Setting the current index in the open list only moves the highlight; Return makes the
        // choice. That is why picking the item already selected can be tested too.
        combo.showPopup();
        combo.view()->setCurrentIndex(combo.model()->index(index, 0));
        QTest::keyClick(combo.view(), Qt::Key_Return);
    }

    TestDialog dialog{host};
    // Not reset when the dialog ends; from then on ask host.ViewOf(dialog), which returns null.
    qtview::DialogView* view = nullptr;
};

TEST_F(DialogViewTest, GivesEveryControlAWidgetOfItsKindOnItsRectangle) {
    struct Case {
        int id;
        const char* widgetClass;
    };
    const Case cases[] = {
        {kLabel, "QLabel"},     {kNumber, "QLineEdit"},      {kNotes, "QPlainTextEdit"},
        {kCheck, "QCheckBox"},  {kRadioA, "QRadioButton"},   {kFrame, "QGroupBox"},
        {kList, "QListWidget"}, {kProgress, "QProgressBar"}, {kLog, "QTextEdit"},
        {kLed, "QFrame"},       {kAction, "QPushButton"},    {kit::kIdOk, "QPushButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widgetClass);
        QWidget* widget = view->Widget(c.id);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(c.widgetClass));
        // Every control is a direct child of the view, even one drawn inside a group box, so its
        // geometry is in the same coordinates as the template rectangle.
        EXPECT_EQ(widget->parentWidget(), view);
        EXPECT_EQ(widget->property("controlId").toInt(), c.id);
        const kit::Rect px = kit::ToPixels(dialog.control(c.id).rect, view->Units());
        const QRect templateRect(px.x, px.y, px.width, px.height);
        const auto kind = dialog.control(c.id).kind;
        if (kind == kit::ControlKind::Static || kind == kit::ControlKind::CheckBox ||
            kind == kit::ControlKind::Radio) {
            // One-line captions may grow to the font's line height about the same centre.
            const QRect g = widget->geometry();
            EXPECT_EQ(g.x(), templateRect.x());
            EXPECT_EQ(g.width(), templateRect.width());
            EXPECT_GE(g.height(), templateRect.height());
            EXPECT_GE(g.height(), QFontMetrics(view->font()).height());
            // QRect::center() rounds to whole pixels, hence the tolerance. A 12-pixel caption at y
            // 10 has its centre at 15; grown to 15 pixels from y 9, it has it at 16.
            EXPECT_LE(std::abs(g.center().y() - templateRect.center().y()), 1);
        } else {
            EXPECT_EQ(widget->geometry(), templateRect);
        }
    }
    // A drop-down's template height includes its open list; the closed box is one line.
    const auto& ports = Widget<QComboBox>(kPorts);
    EXPECT_EQ(ports.y(), kit::ToPixels(dialog.control(kPorts).rect, view->Units()).y);
    EXPECT_LT(ports.height(), kit::VerticalPixels(30, view->Units()));
}

TEST_F(DialogViewTest, MeasuresDialogUnitsWithTheTemplateFontOrAChineseFallback) {
    const QFont font = view->font();
    // QFontInfo names the font really in use after matching, not the one asked for, so it tells
    // which branch applies on this machine.
    const QString family = QFontInfo(font).family();
    const QStringList chinese{"宋体", "Noto Serif CJK SC", "Noto Sans CJK SC"};
    EXPECT_TRUE(chinese.contains(family)) << family.toStdString();
    const kit::BaseUnits units = view->Units();
    if (family == "宋体") {
        // The template's font: units measured from it, as Windows does.
        const QFontMetrics metrics(font);
        EXPECT_EQ(font.pointSize(), 9);
        EXPECT_EQ(units.height, metrics.height());
        const int letters =
            metrics.horizontalAdvance(QString::fromLatin1(kit::kAverageWidthSample));
        // 208 horizontal units are 52 base widths of 4 units each. Rounding the base width to a
        // whole pixel can be off by half a pixel, and 52 halves make 26.
        EXPECT_LE(std::abs(kit::HorizontalPixels(208, units) - letters), 26);
    } else {
        // A fallback: 9 points at 96 dots per inch, with the units of a Song face that size.
        EXPECT_EQ(font.pixelSize(), 12);
        EXPECT_EQ(units.width, 6);
        EXPECT_EQ(units.height, 12);
    }
    // 8 dialog units down is one unit height; 4 across is one unit width.
    const auto& sample = Widget<QLabel>(kSample);
    EXPECT_EQ(sample.x(), units.width);
    // With the fallback units of 6 by 12, the view is 300 * 6 / 4 = 450 pixels wide and 200 * 12 /
    // 8 = 300 high.
    EXPECT_EQ(view->width(), kit::HorizontalPixels(300, units));
    EXPECT_EQ(view->height(), kit::VerticalPixels(200, units));
}

TEST_F(DialogViewTest, DrawsGroupBoxesBehindTheControlsLyingInThem) {
    QWidget& radio = Widget<QRadioButton>(kRadioA);
    EXPECT_EQ(radio.parentWidget(), view);
    // childAt() returns the topmost child at a point. A group box stacked above the radio button
    // would be returned here instead, and would take its clicks.
    EXPECT_EQ(view->childAt(radio.geometry().center()), &radio);
}

TEST_F(DialogViewTest, StartsFromTheTemplatesStyles) {
    EXPECT_EQ(view->windowTitle(), "测试");
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parent.
    EXPECT_TRUE(Widget<QLabel>(kHidden).isHidden());
    EXPECT_FALSE(Widget<QPushButton>(kDisabled).isEnabled());
    EXPECT_TRUE(Widget<QTextEdit>(kLog).isReadOnly());
    EXPECT_EQ(Widget<QComboBox>(kPorts).count(), 3);
    EXPECT_EQ(Widget<QListWidget>(kList).count(), 2);
    EXPECT_TRUE(Widget<QLabel>(kLabel).alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(Widget<QPushButton>(kit::kIdOk).isDefault());
}

TEST_F(DialogViewTest, ShowsModelChangesWithoutReportingThemAsInput) {
    dialog.SetCheck(kCheck, 1);
    dialog.Select(kPorts, 2);
    dialog.AddItem(kList, "C");
    // Index 2 exists only because of the AddItem before it: the template's list starts with two
    // items.
    dialog.Select(kList, 2);
    dialog.SetRange(kProgress, 0, 50);
    dialog.SetPosition(kProgress, 20);
    dialog.Enable(kAction, false);
    dialog.Show(kHidden, true);
    dialog.SetTitle("新标题");
    // Has to come before the SetText below, which does log an entry. The exact list at the end
    // then covers ClearItems as well.
    EXPECT_TRUE(dialog.events.empty());
    EXPECT_TRUE(Widget<QCheckBox>(kCheck).isChecked());
    EXPECT_EQ(Widget<QComboBox>(kPorts).currentText(), "COM3");
    EXPECT_EQ(Widget<QListWidget>(kList).count(), 3);
    EXPECT_EQ(Widget<QListWidget>(kList).currentRow(), 2);
    EXPECT_EQ(Widget<QProgressBar>(kProgress).maximum(), 50);
    EXPECT_EQ(Widget<QProgressBar>(kProgress).value(), 20);
    EXPECT_FALSE(Widget<QPushButton>(kAction).isEnabled());
    EXPECT_FALSE(Widget<QLabel>(kHidden).isHidden());
    EXPECT_EQ(view->windowTitle(), "新标题");

    dialog.ClearItems(kPorts);
    EXPECT_EQ(Widget<QComboBox>(kPorts).count(), 0);
    // The kit reports a change of edit text by code once; the view adds nothing.
    dialog.SetText(kNumber, "12");
    EXPECT_EQ(Widget<QLineEdit>(kNumber).text(), "12");
    EXPECT_EQ(dialog.events, std::vector<std::string>{"editchange 1001"});
}

TEST_F(DialogViewTest, ShowsWindowsLineEndsAsLinesAndKeepsGrowingLogs) {
    dialog.SetText(kNotes, "a\r\nb");
    EXPECT_EQ(Widget<QPlainTextEdit>(kNotes).toPlainText(), "a\nb");
    dialog.SetText(kLog, "第一行\r\n");
    // This text begins with the one already shown, while the next one does not, so both a log that
    // grows and a log that is replaced are covered. Adding the whole text to the old one would
    // show the first line twice.
    dialog.SetText(kLog, "第一行\r\n第二行");
    EXPECT_EQ(Widget<QTextEdit>(kLog).toPlainText(), "第一行\n第二行");
    dialog.SetText(kLog, "新");
    EXPECT_EQ(Widget<QTextEdit>(kLog).toPlainText(), "新");
}

TEST_F(DialogViewTest, PassesTheUsersInputToTheModel) {
    Widget<QPushButton>(kAction).click();
    Widget<QCheckBox>(kCheck).click();
    EXPECT_EQ(dialog.Check(kCheck), 1);
    // The number field drops the letter: only 4 and 2 reach the model, and the log below holds two
    // entries for 1001, not three.
    QTest::keyClicks(&Widget<QLineEdit>(kNumber), "4a2");
    EXPECT_EQ(dialog.Text(kNumber), "42");
    QTest::keyClicks(&Widget<QPlainTextEdit>(kNotes), "x");
    QTest::keyClick(&Widget<QPlainTextEdit>(kNotes), Qt::Key_Return);
    // The widget keeps a bare line feed, but the model's text has Windows line ends, so Return
    // arrives as two characters in a single edit change.
    EXPECT_EQ(dialog.Text(kNotes), "x\r\n");
    ChooseInPopup(Widget<QComboBox>(kPorts), 1);
    EXPECT_EQ(dialog.Selection(kPorts), 1);
    Widget<QListWidget>(kList).setCurrentRow(0);
    EXPECT_EQ(dialog.Selection(kList), 0);
    const std::vector<std::string> expected{"command 1015",    "command 1003",    "editchange 1001",
                                            "editchange 1001", "editchange 1002", "editchange 1002",
                                            "selchange 1008",  "selchange 1009"};
    EXPECT_EQ(dialog.events, expected);
}

// Choosing the port already selected used to do nothing: only a change of index was passed on.
TEST_F(DialogViewTest, ChoosingTheSelectedItemAgainIsAChoiceAndAChangeByCodeIsNone) {
    auto& ports = Widget<QComboBox>(kPorts);
    ChooseInPopup(ports, 2);
    // The index stays at 2 here, and QComboBox::currentIndexChanged is silent when the index does
    // not change, so a view listening to that signal alone would log one entry.
    ChooseInPopup(ports, 2);
    dialog.Select(kPorts, 0);
    EXPECT_EQ(ports.currentIndex(), 0);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"selchange 1008", "selchange 1008"}));
}

TEST_F(DialogViewTest, RadioButtonsShowTheGroupsTheModelKeeps) {
    dialog.SetCheck(kRadioA, 1);
    dialog.SetCheck(kRadioC, 1);  // the next group
    // Qt makes radio buttons with the same parent exclusive by default. All of these are children
    // of the view, so that default would clear C when B is clicked; the groups have to come from
    // the model.
    auto& radioB = Widget<QRadioButton>(kRadioB);
    radioB.click();
    EXPECT_FALSE(Widget<QRadioButton>(kRadioA).isChecked());
    EXPECT_TRUE(radioB.isChecked());
    EXPECT_TRUE(Widget<QRadioButton>(kRadioC).isChecked());
    radioB.click();  // clicking a checked radio button leaves it checked
    EXPECT_TRUE(radioB.isChecked());
    EXPECT_EQ(dialog.Check(kRadioB), 1);
}

TEST_F(DialogViewTest, EscEnterAndTheCloseBoxAskTheDialog) {
    // Makes the dialog turn down a cancel, so neither Escape nor the close box may end it. Neither
    // leaves an entry in events either, as the exact list further down shows.
    dialog.refuseCancel = true;
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->close());
    EXPECT_TRUE(dialog.HasWindow());
    EXPECT_TRUE(view->isVisible());

    // Enter on a push button presses that button, elsewhere the default button.
    QTest::keyClick(&Widget<QPushButton>(kAction), Qt::Key_Return);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"command 1015"});
    EXPECT_TRUE(dialog.HasWindow());
    // Sent to the view itself, so no push button takes the key and the default button, OK, is
    // pressed. The dialog ends although refuseCancel is still set: that flag does not hold back
    // OK.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(dialog.Result(), kit::kIdOk);
    EXPECT_EQ(host.ViewOf(dialog), nullptr);
}

TEST_F(DialogViewTest, TakesCustomControlWidgetsFromRegisteredFactories) {
    int builtFor = 0;
    // Has to be registered before Show, which builds the widgets. The fixture's own dialog was
    // shown without a factory. The new label is given the view as parent, so Qt deletes it along
    // with the view.
    host.RegisterCustom("Led", [&](const qtview::CustomContext& context) {
        builtFor = context.control.id;
        return new QLabel("LED", &context.parent);
    });
    TestDialog other(host);
    qtview::DialogView* otherView = host.Show(other);
    ASSERT_NE(otherView, nullptr);
    QWidget* led = otherView->Widget(kLed);
    EXPECT_EQ(builtFor, kLed);
    ASSERT_TRUE(led->inherits("QLabel"));
    EXPECT_EQ(led->parentWidget(), otherView);
    // The view, not the factory, puts the widget in place. With units of 6 by 12 the corner is at
    // 210 * 6 / 4 = 315 and 110 * 12 / 8 = 165.
    EXPECT_EQ(led->geometry().topLeft(), QPoint(kit::HorizontalPixels(210, otherView->Units()),
                                                kit::VerticalPixels(110, otherView->Units())));
    other.Show(kLed, false);
    EXPECT_TRUE(led->isHidden());
}

TEST_F(DialogViewTest, GrabsTheOpenWindowAsPng) {
    const QTemporaryDir dir;
    const std::string path = dir.filePath("dialog.png").toStdString();
    ASSERT_TRUE(qtview::GrabPng(dialog, path));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every PNG file starts with these eight bytes, so a picture saved in another format fails
    // here.
    EXPECT_EQ(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_GT(file.size(), 100);

    // Never shown, so there is no window to grab and the call has to report failure.
    TestDialog closed(host);
    EXPECT_FALSE(qtview::GrabPng(closed, dir.filePath("closed.png").toStdString()));
}

}  // namespace
}  // namespace qtview_test
