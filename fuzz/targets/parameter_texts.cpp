// The parameter texts: the first byte chooses the reader, the rest is its input. A project or
// description file goes through the file check and then the reader its content calls for; an
// order text goes to the item-list reader as the command line hands it over (UTF-8 or code
// page 936 bytes); the final tuning's text from the factory database goes to the line reader
// as it was stored. Each input gets a fresh main window, whose fields the readers fill.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/MainWindow.h"
#include "factory/texts/ParameterFile.h"
#include "factory/texts/ParameterReaders.h"
#include "fuzz/AcceptingPort.h"
#include "kit/VirtualHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 64 * 1024) return 0;
    kit::VirtualHost host;
    fuzz::AcceptingPort port;
    app::AppSettings settings;
    settings.userEdition = false;
    app::OrderContext order;
    app::MainWindowServices services;
    services.port = &port;
    services.listPorts = [] { return std::vector<int>{1}; };
    services.settingsPath = "/nonexistent/VOD6100.spi";
    auto window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
    window->Create();
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    app::MainContext& context = window->context();
    if ((data[0] & 1U) != 0) {
        factory::ParseItemList(context, input);
        return 0;
    }
    // The final tuning's text as the factory database hands it over: no file check before.
    if ((data[0] & 4U) != 0) {
        factory::ParseLineList(context, input);
        return 0;
    }
    const factory::DecodedFile file = factory::DecodeParameterFile(input);
    if (!file.text) return 0;
    if ((data[0] & 2U) != 0) {
        factory::ParseLineList(context, *file.text);
    } else {
        factory::ParseDescriptionFile(context, *file.text);
    }
    return 0;
}
