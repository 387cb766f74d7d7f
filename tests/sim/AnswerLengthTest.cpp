// The simulated module answers with the lengths the tool's reader waits for: when the two
// drifted apart, the tool would fall back to the line's idle gap and every benchmark against
// the simulator would measure that gap instead of the tool.

#include <gtest/gtest.h>

#include "ReferenceCrc.h"
#include "link/ReplyLength.h"
#include "sim/Module.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;

TEST(AnswerLengthTest, TheModuleAnswersWithTheLengthsTheToolExpects) {
    const struct {
        const char* name;
        Bytes request;
    } cases[] = {
        {"I/O image", WithCrc({0x01, 0x03, 0x27, 0x14, 0x00, 0x0C})},
        {"device version", WithCrc({0x01, 0x03, 0x04, 0x8C, 0x00, 0x01})},
        {"output write",
         WithCrc({0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0, 1, 0, 2, 0, 3, 0, 4})},
        {"AQ point", WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x01})},
        {"AQ calibration value", WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x01, 0x00})},
        {"clock read", WithCrc({0x01, 0x7B})},
        {"parameter block read", WithCrc({0x01, 0x7F})},
        {"slave read", WithCrc({0x01, 0x7D, 0x00, 0x02, 0x01})},
        {"ZigBee configuration read", WithCrc({0x01, 0x98})},
        {"boot-loader version", WithCrc({0x00, 0x87})},
        {"SM retention read", WithCrc({0x01, 0xA4})},
    };
    sim::Module module(sim::Model::RAZ6100, 0x01);
    for (const auto& c : cases) {
        const Bytes answer = module.Handle(c.request);
        EXPECT_EQ(answer.size(), devlink::ExpectedReplyLength(c.request)) << c.name;
    }
}

}  // namespace
