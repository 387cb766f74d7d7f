#pragma once
// The module link's side of the traffic record: what the transaction engine sends, receives
// and gives up on, described and handed to the record. Does nothing while no record is set.

#include <cstdint>
#include <span>
#include <string>

#include "link/TrafficRecord.h"

namespace app {

class LinkTraffic {
  public:
    void SetRecord(devlink::TrafficRecord* record) { record_ = record; }
    // The line the next items travel on: "COM9 9600".
    void SetLine(int port, int baud);

    void Sent(std::span<const std::uint8_t> frame, int tag);
    // A block from the module, with the CRC verdict of the reply handling's rule.
    void Received(std::span<const std::uint8_t> block, int tag);
    void Event(std::string text, int tag);

  private:
    devlink::TrafficRecord* record_ = nullptr;
    std::string port_ = "COM?";
    std::string baud_;
};

}  // namespace app
