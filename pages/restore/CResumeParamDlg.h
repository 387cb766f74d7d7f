#pragma once
// The restore-selected-parameters dialog: the operator ticks the parameter groups of the
// module that are to go back to their factory values; the dialog gives them as a mask, one
// bit per group.

#include <array>
#include <cstdint>

#include "kit/Dialog.h"

namespace pages {

// The group check boxes, each with its bit in the mask.
namespace restore_id {
constexpr int kControl = 1169;      // bit 0
constexpr int kRetention = 1170;    // bit 1, SM area kept over power loss
constexpr int kSlaves = 1171;       // bit 2
constexpr int kDescription = 1172;  // bit 3
constexpr int kSystem = 1173;       // bit 4
constexpr int kForwarding = 1174;   // bit 5, hidden: never restored from here
constexpr int kZigbee = 1175;       // bit 6
constexpr int kRedundancy = 1176;   // bit 7
}  // namespace restore_id

class CResumeParamDlg final : public kit::Dialog {
  public:
    static constexpr int kGroupCount = 8;

    explicit CResumeParamDlg(kit::Host& host, kit::Dialog* parent = nullptr);

    // The ticked groups, bit i for check box 1169 + i; valid after the dialog ended with OK.
    std::uint8_t mask() const { return mask_; }

  protected:
    void OnInitDialog() override;
    void DoDataExchange(kit::DataExchange& dx) override;
    void OnOK() override;

  private:
    std::array<int, kGroupCount> checks_{};
    std::uint8_t mask_ = 0;
};

// Template 135.
kit::DialogTemplate ResumeParamTemplate();

}  // namespace pages
