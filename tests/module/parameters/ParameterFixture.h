#pragma once
// The main window with a simulated module, for the parameter block's tests.

#include <memory>
#include <string>
#include <vector>

#include "link/SerialLink.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"

namespace paramtest {

using apptest::Bytes;
using simtest::WithCrc;

class ParameterFixture : public apptest::MainWindowFixture {
  protected:
    // Finds the module and lets the first reads and the hardware-version poll be answered.
    void StartWithModule() {
        StartAndFindModule();
        host.Advance(1500);
    }

    // The factory edition enables the production controls. Its settings file is missing here,
    // which shows one box at start; the log is cleared after it.
    void StartFactoryEdition() {
        settings.userEdition = false;
        StartWithModule();
        host.answers().ClearLog();
    }

    // Frames the module received with function byte `function`, oldest first.
    std::vector<Bytes> FramesOf(std::uint8_t function) const {
        std::vector<Bytes> frames;
        for (const Bytes& frame : Received()) {
            if (frame.size() > 1 && frame[1] == function) frames.push_back(frame);
        }
        return frames;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    // Hands `reply` to the window as the serial reader would.
    void Deliver(const Bytes& reply) {
        auto* block = new devlink::PortBlock{};
        std::copy(reply.begin(), reply.end(), block->begin());
        window->SendMessage(devlink::WM_PORT_DATA, reinterpret_cast<kit::WParam>(block),
                            static_cast<kit::LParam>(reply.size()));
    }

    void Click(int id) { ASSERT_TRUE(window->UserClick(id)) << "control " << id; }
    void Type(int id, const std::string& text) {
        ASSERT_TRUE(window->UserEdit(id, text)) << "control " << id;
    }
    // Selects the item whose text is `item`, as a person would.
    void Choose(int id, const std::string& item) {
        for (int i = 0; i < window->ItemCount(id); ++i) {
            if (window->Item(id, i) == item) {
                ASSERT_TRUE(window->UserSelect(id, i)) << "control " << id;
                return;
            }
        }
        FAIL() << "control " << id << " has no item " << item;
    }
    // The text a control shows: its selected item for a list.
    std::string Shown(int id) const {
        return window->control(id).IsList() ? window->SelectedText(id) : window->Text(id);
    }
};

// `text` as bytes.
inline Bytes Ascii(const std::string& text) {
    return {text.begin(), text.end()};
}

inline Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace paramtest
