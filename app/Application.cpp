/*
 * Takes the edition and diagnostic flags into the settings, then starts the sockets, fills the
 * order record and runs the main window modally.
 */
#include "app/Application.h"

#include "platform/Log.h"
#include "platform/UdpSocket.h"

namespace app {

CRAZ6100SETApp::CRAZ6100SETApp(kit::Host& host, bool userEdition, bool diagnosticMode)
    : host_(host) {
    settings_.userEdition = userEdition;
    settings_.diagnosticMode = diagnosticMode;
}

// Ends with kIdCancel when the sockets fail, before any window exists; otherwise returns what
// DoModal gives.
int CRAZ6100SETApp::Run(const std::string& commandLine, MainWindowServices services) {
    // The measuring instrument is reached over the network: without sockets the program ends.
    std::string socketError;
    if (!platform::StartSockets(socketError)) {
        platform::Log("app", "sockets: " + socketError);
        host_.ShowMessageBox(nullptr, kSocketStartFailed, {}, kit::box::kOk | kit::box::kIconError);
        return kit::kIdCancel;
    }
    // Diagnostic mode ignores the command line altogether. An empty text leaves the order record
    // as it was.
    const std::string text = settings_.diagnosticMode ? kDiagnosticOrderText : commandLine;
    if (!text.empty()) order_.orderText = text;
    ZERO6100VOZUza window(host_, settings_, order_, std::move(services));
    return window.DoModal();
}

}  // namespace app
