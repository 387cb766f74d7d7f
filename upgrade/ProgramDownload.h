#pragma once
// The download of a user program through the module's boot loader, queued as one run of
// requests: enter the download, the packet count, the switch to 115200 baud, the packets, and
// the switch back to 9600 baud that ends it. The transaction engine sends the run and calls
// back before each request and at its end; the upgrade decision of the production workflow
// uses LoadProgramImage and StartDownload as the button "升级" does.

#include <string>

#include "app/MainContext.h"
#include "upgrade/ProgramImage.h"

namespace upgrade {

// Reads the image file at `path` into `packets`. When the file cannot be used it shows why
// ("文件无法打开", "文件无内容", or that it is too large) and returns false.
bool LoadProgramImage(app::MainContext& context, const std::string& path, ProgramPackets& packets);

// Replaces whatever the request queue holds by the download of `packets` and marks the upgrade
// active. The send timer is started only when the boot-loader version line shows a version;
// otherwise the run waits for other traffic to start it. More than kMostPackets packets cannot
// be counted: the download is then refused with a message and false.
bool StartDownload(app::MainContext& context, const ProgramPackets& packets);

// Before the enter, count or packet request (`requestTag`) goes out: the progress bar moves to
// the progress counter, the counter goes up by one, and the status line says what is sent.
void ShowDownloadStep(app::MainContext& context, int requestTag);

// The back-to-9600 marker has reached the head of the queue and the engine has reopened the
// line: ends the upgrade and goes on as the production workflow says.
void FinishDownload(app::MainContext& context);

}  // namespace upgrade
