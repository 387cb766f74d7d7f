#pragma once
// The base of a property page: it knows one of the module's blocks, fills the grid of the
// dialog showing it, reads the block ("上载"), writes it back ("下载") and takes the module's
// answers forwarded by that dialog.

#include <cstdint>
#include <span>
#include <string>

#include "app/MainContext.h"
#include "widgets/PropertyGrid.h"

namespace pages::Dialog {

class CObjectInProperty {
  public:
    CObjectInProperty(app::MainContext& context, std::string title)
        : context_(context), title_(std::move(title)) {}
    virtual ~CObjectInProperty() = default;
    CObjectInProperty(const CObjectInProperty&) = delete;
    CObjectInProperty& operator=(const CObjectInProperty&) = delete;

    std::string GetTitle() const { return title_; }
    // The grid of the dialog now showing the page; set before the page is used.
    void SetGrid(widgets::Property::CPropertyGrid* grid) { grid_ = grid; }

    // Adds the page's sections and items to the empty grid.
    virtual void BuildItems() = 0;
    virtual void OnItemsBuilt() {}
    // A forwarded answer; the page checks its length before reading it.
    virtual void OnReply(std::span<const std::uint8_t> frame) = 0;
    virtual void Upload() = 0;
    virtual void Download() = 0;
    virtual void Clear() {}

  protected:
    widgets::Property::CPropertyGrid& grid() const { return *grid_; }
    // [address, function, CRC]: the page's read request.
    void QueueRead(std::uint8_t function);
    // [address, function, body, CRC], body being the block between the function and the CRC.
    void QueueWrite(std::uint8_t function, std::span<const std::uint8_t> body);

    // Integer and bool values of the grid; an undefined or missing item reads as 0 / false.
    std::int32_t IntegerOf(int item) const;
    bool BoolOf(int item) const;

  private:
    app::MainContext& context_;
    std::string title_;
    widgets::Property::CPropertyGrid* grid_ = nullptr;
};

// Little-endian fields of a block.
std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t at);
std::int32_t I32At(std::span<const std::uint8_t> bytes, std::size_t at);
void PutU16(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value);
void PutI32(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value);

}  // namespace pages::Dialog
