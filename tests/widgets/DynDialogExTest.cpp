/*
 * Checks a dialog assembled in code: the font its template ends up with, and a modal run with the
 * controls added to it. The font test only builds templates and runs no dialog. The modal test
 * depends on its order: controls and init handler are set and the handler playing the person is
 * queued before DoModal, and the edited text is read afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/VirtualHost.h"
#include "widgets/DynDialogEx.h"
#include "widgets/DynamicLed.h"

namespace {

using widgets::Property::CDynDialogEx;

constexpr int kText = 1000;
constexpr int kLamp = 1001;

kit::DialogTemplate Named(std::string fontName, int points) {
    kit::DialogTemplate t;
    t.fontName = std::move(fontName);
    t.fontPoints = points;
    return t;
}

TEST(DynDialogExTest, TakesItsOwnFontElseTheNearestWindowAbovesElseTheFallback) {
    kit::VirtualHost host;
    kit::Dialog main(host, Named("宋体", 9));
    kit::Dialog unnamed(host, Named("", 0), &main);
    kit::Dialog owner(host, Named("黑体", 12), &main);
    struct Case {
        const char* name;
        kit::Dialog* owner;
        bool ownFont;
        const char* fontName;
        int points;
    };
    // For "main window's" the owner has an empty font name, so the search goes one window further
    // up and finds 宋体 at 9 points. With no owner there is nothing to search, which leaves the
    // fallback.
    const Case cases[] = {
        {"own", &owner, true, "楷体", 11},
        {"owner's", &owner, false, "黑体", 12},
        {"main window's", &unnamed, false, "宋体", 9},
        {"fallback", nullptr, false, "MS Sans Serif", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDynDialogEx dialog(host, c.owner);
        if (c.ownFont) dialog.SetFont("楷体", 11);
        const kit::DialogTemplate t = dialog.BuildTemplate();
        EXPECT_EQ(t.fontName, c.fontName);
        EXPECT_EQ(t.fontPoints, c.points);
    }
}

TEST(DynDialogExTest, RunsADialogOfTheControlsAddedAndKeepsItsStateAfterwards) {
    kit::VirtualHost host;
    CDynDialogEx dialog(host);
    dialog.SetWindowTitle("备注");
    dialog.SetSize(167, 121);
    dialog.AddDlgControl(kit::ControlKind::Edit, "旧值", kit::style::kMultiLine, {7, 7, 193, 93},
                         kText);
    dialog.AddDlgControl(
        kit::MakeCustom(kLamp, widgets::CDynamicLED::kClassName, {7, 104, 10, 10}));
    dialog.AddDlgControl(kit::ControlKind::Button, "确定", kit::style::kDefault, {56, 106, 50, 14},
                         kit::kIdOk);
    // The template gives the lamp only a class name and a place. The object behind it is attached
    // here, in time for the modal handler to find it with CustomAs.
    dialog.SetInitHandler(
        [](kit::Dialog& d) { d.AttachCustom(kLamp, std::make_shared<widgets::CDynamicLED>()); });
    host.PushModal([](kit::Dialog& d) {
        EXPECT_EQ(d.Title(), "备注");
        EXPECT_EQ(d.Template().width, 167);
        ASSERT_EQ(d.Controls().size(), 3U);
        EXPECT_NE(d.CustomAs<widgets::CDynamicLED>(kLamp), nullptr);
        EXPECT_EQ(d.Text(kText), "旧值");
        d.UserEdit(kText, "第一行\r\n第二行");
        d.UserClick(kit::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), kit::kIdOk);
    EXPECT_EQ(host.ModalLog().back(), "备注");
    // The window outlives DoModal, so what was typed can still be read after OK.
    ASSERT_NE(dialog.Window(), nullptr);
    EXPECT_EQ(dialog.Window()->Text(kText), "第一行\r\n第二行");
}

}  // namespace
