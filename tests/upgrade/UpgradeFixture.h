#pragma once
// The factory edition's main window with a simulated module on the virtual host, image files
// in a directory of the test's own, and the download frames the module received.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempPath.h"
#include "widgets/TextProgressCtrl.h"

namespace upgradetest {

using apptest::Bytes;
using simtest::WithCrc;

// `size` bytes that differ from their neighbours, starting with `text`.
inline Bytes ImageBytes(std::size_t size, const std::string& text = {}) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::copy_n(text.begin(), std::min(text.size(), size), image.begin());
    return image;
}

// [0x00, 0x86, 512 bytes of `image` from `offset` filled up with 0xFF, CRC].
inline Bytes PacketFrame(const Bytes& image, std::size_t offset) {
    Bytes frame{0x00, 0x86};
    const std::size_t end = std::min(image.size(), offset + 512);
    frame.insert(frame.end(), image.begin() + static_cast<long>(offset),
                 image.begin() + static_cast<long>(end));
    frame.resize(2 + 512, 0xFF);
    return WithCrc(frame);
}

class UpgradeFixture : public apptest::MainWindowFixture {
  protected:
    void SetUp() override {
        settings.userEdition = false;  // the upgrade buttons are for the factory edition
        directory = testsupport::TempPath("upgrade");
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // The module found, its start-up reads answered (1166 shows its boot-loader version).
    void StartAndSettle() {
        StartAndFindModule();
        host.Advance(1000);
    }

    std::string WriteImage(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path path = directory / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Puts `path` in the path box and presses "升级" (the question is answered Yes).
    void PressUpgrade(const std::string& path) {
        host.answers().ClearLog();
        window->SetText(app::id::kProgramPath, path);
        ASSERT_TRUE(window->UserClick(app::id::kUpgrade));
    }

    // Runs until the download has ended, at most `limitMs`.
    void RunDownload(std::int64_t limitMs = 10000) {
        for (std::int64_t t = 0; t < limitMs && window->linkState().upgradeActive; ++t) {
            host.Advance(1);
        }
    }

    // The frames of the boot loader's download the module received, in order.
    std::vector<Bytes> DownloadFrames() const {
        std::vector<Bytes> frames;
        for (const Bytes& f : Received()) {
            if (f.size() >= 2 && f[0] == 0x00 && f[1] >= 0x84 && f[1] <= 0x86) frames.push_back(f);
        }
        return frames;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    widgets::CTextProgressCtrl& Bar() const {
        return *window->CustomAs<widgets::CTextProgressCtrl>(app::id::kUpgradeProgress);
    }

    // True when a request of the download still waits in the queue.
    bool DownloadQueued() const {
        const auto& entries = window->linkState().queue.Entries();
        return std::any_of(entries.begin(), entries.end(), [](const devlink::CRealData& e) {
            return e.tag >= 10016 && e.tag <= 10023;
        });
    }

    std::filesystem::path directory;
};

}  // namespace upgradetest
