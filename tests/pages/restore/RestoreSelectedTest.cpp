// The restore-selected-parameters dialog and the main window's button 1356 that sends the
// long restore request, against the simulated module.

#include <algorithm>
#include <functional>

#include "kit/Types.h"
#include "kit/VirtualHost.h"
#include "pages/restore/CResumeParamDlg.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using apptest::Bytes;
using apptest::MainWindowFixture;
using simtest::WithCrc;

constexpr int kRestoreSelected = 1356;
// The visible group boxes, top to bottom.
constexpr int kVisibleBoxes[] = {1169, 1170, 1171, 1172, 1173, 1175, 1176};

// A click toggles a check box, so only a ticked one is clicked; clicking a clear box would tick
// it.
void Untick(kit::Dialog& d, std::initializer_list<int> boxes) {
    for (int box : boxes) {
        if (d.Check(box) != 0) {
            EXPECT_TRUE(d.UserClick(box));
        }
    }
}

// RestoreWith covers one press of the button: it empties the message box log first, so a BoxTexts
// call after it sees only what that press brought up. The modal log is not emptied and keeps
// growing through a test.
class RestoreSelectedTest : public MainWindowFixture {
  protected:
    // Presses 1356 with `script` run in the dialog; returns the 0x96 frames the module received.
    std::vector<Bytes> RestoreWith(std::function<void(kit::Dialog&)> script) {
        // Frames received before the press are counted so that the copy below can skip them,
        // including 0x96 frames of an earlier call in the same test.
        const std::size_t before = Received().size();
        host.answers().ClearLog();
        // The script must be queued before the click, because the click is what opens the dialog
        // that runs it.
        host.PushModal(std::move(script));
        EXPECT_TRUE(window->UserClick(kRestoreSelected));
        // Simulated time has to pass before the frames are read, so that the request can reach the
        // module and its answer can come back.
        host.Advance(200);
        const auto frames = Received();
        std::vector<Bytes> restores;
        // The size check comes first, so a frame of one byte or none is never indexed at 1.
        std::copy_if(frames.begin() + static_cast<long>(before), frames.end(),
                     std::back_inserter(restores),
                     [](const Bytes& f) { return f.size() > 1 && f[1] == 0x96; });
        return restores;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }
};

// The last byte before the CRC is the mask. An untouched dialog gives 0xDF, all eight bits except
// 0x20, which belongs to the hidden box 1174. Clearing every box still sends a request, with mask
// 0x00; only leaving without OK sends nothing.
TEST_F(RestoreSelectedTest, SendsTheTickedGroupsAsTheMaskOnOkOnly) {
    StartAndFindModule();
    const struct {
        const char* name;
        std::function<void(kit::Dialog&)> script;
        std::vector<Bytes> sent;  // without CRC
    } cases[] = {
        {"OK at once", [](kit::Dialog& d) { d.UserOk(); }, {{0x01, 0x96, 0xA5, 0x5A, 0xDF}}},
        {"every box cleared",
         [](kit::Dialog& d) {
             for (int box : kVisibleBoxes) Untick(d, {box});
             d.UserOk();
         },
         {{0x01, 0x96, 0xA5, 0x5A, 0x00}}},
        {"control and ZigBee cleared",
         [](kit::Dialog& d) {
             // Taking 0x01 and 0x40 from 0xDF leaves 0x9E.
             Untick(d, {1169, 1175});
             d.UserOk();
         },
         {{0x01, 0x96, 0xA5, 0x5A, 0x9E}}},
        {"cancelled", [](kit::Dialog& d) { d.UserCancel(); }, {}},
        {"closed without a choice", [](kit::Dialog&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> expected;
        for (const Bytes& frame : c.sent) expected.push_back(WithCrc(frame));
        EXPECT_EQ(RestoreWith(c.script), expected);
        EXPECT_EQ(BoxTexts(), c.sent.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{"恢复选中参数成功"});
    }
    // The cancelled and closed cases count too, which shows that the dialog did open where no
    // frame was sent.
    EXPECT_EQ(host.ModalLog().size(), std::size(cases));
}

TEST_F(RestoreSelectedTest, TheGuardBytesComeFromTheSettings) {
    // Window and module must hold the same value for the request to be answered. It travels high
    // byte first, so 0x1234 appears as 0x12, 0x34.
    settings.restoreGuard = 0x1234;
    module.maintenance().restoreGuard = 0x1234;
    StartAndFindModule();
    EXPECT_EQ(RestoreWith([](kit::Dialog& d) { d.UserOk(); }),
              std::vector<Bytes>{WithCrc({0x01, 0x96, 0x12, 0x34, 0xDF})});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"恢复选中参数成功"});

    // A module that agreed on another value does not answer.
    module.maintenance().restoreGuard = 0xA55A;
    // The window still sends 0x12, 0x34, as only the module's value has changed.
    RestoreWith([](kit::Dialog& d) { d.UserOk(); });
    // The extra time lets the wait for an answer run out, which the window counts as one error.
    host.Advance(2000);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(window->Text(app::id::kErrorCount), "1");
}

TEST_F(RestoreSelectedTest, WithoutAModuleTheDialogIsNotShown) {
    Start();
    EXPECT_TRUE(window->UserClick(kRestoreSelected));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有设备！"});
    EXPECT_TRUE(host.ModalLog().empty());
    // The refusal must also leave no request waiting to be sent later.
    EXPECT_TRUE(window->linkState().queue.Empty());
}

TEST(ResumeParamDlgTest, TemplateBoxesAndTheirBits) {
    const kit::DialogTemplate t = pages::ResumeParamTemplate();
    EXPECT_EQ(t.id, 135);
    EXPECT_EQ(t.caption, "恢复选中参数");
    EXPECT_EQ(t.width, 151);
    EXPECT_EQ(t.height, 139);
    EXPECT_EQ(t.fontName, "MS Shell Dlg");
    EXPECT_EQ(t.fontPoints, 8);

    // Each bit is 1 shifted left by the id minus 1169: box 1174 gives 1 << 5 = 0x20.
    const struct {
        int id;
        const char* text;
        std::uint8_t bit;
        bool shown;  // visible and ticked on opening
    } boxes[] = {
        {1169, "恢复控制参数", 0x01, true},   {1170, "恢复SM掉电保持区参数", 0x02, true},
        {1171, "恢复从设备参数", 0x04, true}, {1172, "恢复描述参数", 0x08, true},
        {1173, "恢复系统参数", 0x10, true},   {1174, "恢复转发参数", 0x20, false},
        {1175, "恢复ZigBee参数", 0x40, true}, {1176, "恢复冗余参数", 0x80, true},
    };
    kit::VirtualHost host;
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.text);
        // A new dialog for each box starts from the opening ticks, untouched by the previous
        // round.
        pages::CResumeParamDlg dialog(host);
        host.PushModal([&](kit::Dialog& d) {
            EXPECT_EQ(d.control(box.id).kind, kit::ControlKind::CheckBox);
            EXPECT_EQ(d.Text(box.id), box.text);
            EXPECT_EQ(d.IsVisible(box.id), box.shown);
            EXPECT_EQ(d.Check(box.id), box.shown ? 1 : 0);
            EXPECT_EQ(d.Text(kit::kIdOk), "恢复选中参数");
            EXPECT_EQ(d.Text(kit::kIdCancel), "关   闭");
            // Only this box ticked: the hidden one by the program, as nobody can click it.
            for (int other : kVisibleBoxes) {
                // For the hidden box 1174 no id matches, so all seven visible boxes are cleared.
                if (other != box.id) Untick(d, {other});
            }
            d.SetCheck(box.id, 1);
            d.UserOk();
        });
        ASSERT_EQ(dialog.DoModal(), kit::kIdOk);
        EXPECT_EQ(dialog.mask(), box.bit);
    }
}

}  // namespace
