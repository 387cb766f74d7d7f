#pragma once
// The base of a property page: it knows one of the module's blocks, fills the grid of the
// dialog showing it, reads the block ("上载"), writes it back ("下载") and takes the module's
// answers forwarded by that dialog.
//
// A page writes only what it read: "下载" goes out only after a block from the module selected
// now has been read since the dialog opened, and it is never built from values the grid was
// merely built with. Every read and write ends in a status the dialog shows: taken, refused by
// an odd answer, or lost (time-out, unreadable answer, port gone).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/EngineHooks.h"
#include "app/MainContext.h"
#include "widgets/PropertyGrid.h"

namespace pages::Dialog {

// How wide a numeric field is in its block, which decides the values it takes.
enum class NumberWidth { Byte, Word, Long };  // 0-255, 0-65535, signed 32 bits

class CObjectInProperty {
  public:
    CObjectInProperty(app::MainContext& context, std::string title)
        : context_(context), title_(std::move(title)) {}
    virtual ~CObjectInProperty() = default;
    CObjectInProperty(const CObjectInProperty&) = delete;
    CObjectInProperty& operator=(const CObjectInProperty&) = delete;

    std::string GetTitle() const { return title_; }
    // The grid of the dialog now showing the page; set before the page is used. Also starts
    // the opening: nothing read in it yet.
    void SetGrid(widgets::Property::CPropertyGrid* grid);
    // Called after every change of Status() or CanWrite(); set by the dialog showing the page.
    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // Adds the page's sections and items to the empty grid; values stay undefined (empty) until
    // a block is read.
    virtual void BuildItems() = 0;
    // Starts the read of the opening.
    void OnItemsBuilt() { Upload(); }
    // A forwarded answer: taken only while the page waits for it.
    void OnReply(std::span<const std::uint8_t> frame);
    // The request the page waits for went unanswered (a time-out or an unreadable answer is
    // the page's when the frame last sent was its request; a port gone or a module dropped
    // loses every request).
    void OnRequestFailed(app::RequestFailure why);
    // Both say "没有设备！" without a module; Download refuses with a box until a block of the
    // module selected now has been read in this opening.
    void Upload();
    void Download();
    virtual void Clear() {}

    // "下载" may go: a block of the module selected now was read in this opening.
    bool CanWrite() const;
    // The last read or write and how it went; empty before the first.
    const std::string& Status() const { return status_; }

  protected:
    widgets::Property::CPropertyGrid& grid() const { return *grid_; }

    // The page's block: function bytes and the length of the read answer and of the write.
    virtual std::uint8_t ReadFunction() const = 0;
    virtual std::uint8_t WriteFunction() const = 0;
    virtual std::size_t FrameLength() const = 0;
    // Shows an accepted read answer (FrameLength() bytes) in the grid.
    virtual void ShowBlock(std::span<const std::uint8_t> frame) = 0;
    // The write's bytes between the function byte and the CRC, from the grid (and what the
    // page kept of the block read).
    virtual std::vector<std::uint8_t> WriteBody() const = 0;
    // The block read belonged to a module that is no longer the selected one.
    virtual void ForgetBlock() {}

    // An integer item that takes exactly what its field holds, and says so in its description.
    int AddNumberItem(int section, const std::string& name, NumberWidth width);
    // Integer and bool values of the grid; an undefined or missing item reads as 0 / false.
    std::int32_t IntegerOf(int item) const;
    bool BoolOf(int item) const;

  private:
    enum class Waiting { Nothing, Read, Write };

    void ForgetIfModuleChanged();
    // A request of this page waits for its answer (one at a time; a request sent before the
    // selection changed waits for nothing).
    bool Busy() const;
    void TakeReadAnswer(std::span<const std::uint8_t> frame);
    void TakeWriteAnswer(std::span<const std::uint8_t> frame);
    bool FromSelectedModule(std::span<const std::uint8_t> frame) const;
    void SetStatus(std::string text);
    void Queue(std::uint8_t function, std::span<const std::uint8_t> body);

    app::MainContext& context_;
    std::string title_;
    widgets::Property::CPropertyGrid* grid_ = nullptr;
    std::function<void()> listener_;
    Waiting waiting_ = Waiting::Nothing;
    unsigned waitingSelection_ = 0;
    bool readInOpening_ = false;
    std::optional<unsigned> readSelection_;           // the selection the block read belongs to
    std::vector<widgets::Property::ItemState> sent_;  // the grid's values the write carries
    std::string status_;
};

// Little-endian fields of a block.
std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t at);
std::int32_t I32At(std::span<const std::uint8_t> bytes, std::size_t at);
void PutU16(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value);
void PutI32(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value);

}  // namespace pages::Dialog
