// Answers of known length through the real driver on a pseudo-terminal: handed over once their
// bytes are there and their CRC checks, however the line cuts them into pieces; the idle gap
// still ends anything else, and bytes after such an answer are dropped until the next request.

#include <thread>

#include "PortFixture.h"
#include "link/Crc.h"

namespace transporttest {
namespace {

using std::chrono::milliseconds;

Bytes WithCrc(Bytes frame) {
    frame.resize(frame.size() + 2);
    devlink::ComputeCrc(frame, static_cast<std::uint16_t>(frame.size() - 2));
    return frame;
}

// I/O poll [01 03 27 14 00 0C] and its 29-byte answer (24 data bytes).
const Bytes kIoPoll = WithCrc({0x01, 0x03, 0x27, 0x14, 0x00, 0x0C});

Bytes IoAnswer() {
    Bytes answer{0x01, 0x03, 24};
    for (std::uint8_t i = 0; i < 24; ++i) answer.push_back(static_cast<std::uint8_t>(0x40 + i));
    return WithCrc(answer);
}

// SM retention read [01 A4] and a 516-byte answer.
const Bytes kRetentionRead = WithCrc({0x01, 0xA4});

Bytes RetentionAnswer() {
    Bytes answer{0x01, 0xA4};
    for (int i = 0; i < 512; ++i) answer.push_back(static_cast<std::uint8_t>(i * 7));
    return WithCrc(answer);
}

class ReplyEndTest : public PortFixture {
  protected:
    // Writes `request` expecting `replyLength` bytes back, lets the far end read it and takes
    // the driver's notice that it was sent, so that the reader is free to read the answer.
    void Ask(const Bytes& request, std::size_t replyLength) {
        const std::size_t sent = owner.notices.size();
        port->ExpectReply(replyLength);
        ASSERT_TRUE(port->QueueWrite(request));
        ASSERT_EQ(ReadFromLine(request.size()), request);
        ASSERT_TRUE(Serve([&] { return owner.notices.size() > sent; }));
    }
    // The far end answers in pieces of `piece` bytes; each piece follows the one before after
    // `pause`, or (no pause) once its own bytes have had their time on a 9600-baud line, as a
    // USB adapter hands over each chunk when its last byte has come.
    void AnswerInPieces(const Bytes& answer, std::size_t piece, std::chrono::microseconds pause) {
        constexpr std::chrono::microseconds kByteAt9600{1042};
        for (std::size_t at = 0; at < answer.size(); at += piece) {
            const std::size_t size = std::min(piece, answer.size() - at);
            if (at > 0) {
                std::this_thread::sleep_for(
                    pause.count() > 0 ? pause : kByteAt9600 * static_cast<int>(size));
            }
            ASSERT_TRUE(line->Write(std::span(answer).subspan(at, size)));
        }
    }
};

// A USB adapter hands an answer over in pieces; the pause between two of them is no end. At
// 9600 baud a 64-byte chunk takes 67 ms on the line, longer than the 50 ms idle gap.
TEST_F(ReplyEndTest, AnAnswerInPiecesIsHandedOverWholeOnceItsLastPieceIsThere) {
    const struct {
        const char* name;
        Bytes request;
        Bytes answer;
        std::size_t piece;
        std::chrono::microseconds pause;
    } cases[] = {
        {"I/O answer in two pieces 2 ms apart", kIoPoll, IoAnswer(), 13, milliseconds{2}},
        {"516-byte answer in 64-byte chunks at 9600 baud", kRetentionRead, RetentionAnswer(), 64,
         std::chrono::microseconds{0}},
    };
    ASSERT_TRUE(OpenAndStart());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner.blocks.clear();
        Ask(c.request, c.answer.size());
        AnswerInPieces(c.answer, c.piece, c.pause);
        ASSERT_TRUE(ServeBytes(c.answer.size()));
        EXPECT_EQ(owner.blocks, std::vector<Bytes>{c.answer});
    }
}

// Noise must not pass for an answer: bytes of the expected length whose CRC fails, or more
// bytes than the answer has, are one block that the line's going idle ends, as without a
// length.
TEST_F(ReplyEndTest, BytesThatAreNotTheAwaitedAnswerEndOnTheIdleGap) {
    Bytes wrongCrc = IoAnswer();
    wrongCrc.back() ^= 0xFF;
    const Bytes tail{0x11, 0x22, 0x33};
    Bytes answerAndMore = IoAnswer();
    answerAndMore.insert(answerAndMore.end(), tail.begin(), tail.end());
    const struct {
        const char* name;
        std::vector<Bytes> pieces;
        Bytes block;
    } cases[] = {
        {"expected length, CRC fails, more bytes 2 ms later",
         {wrongCrc, tail},
         [&] {
             Bytes all = wrongCrc;
             all.insert(all.end(), tail.begin(), tail.end());
             return all;
         }()},
        {"more bytes than the answer has, in one piece", {answerAndMore}, answerAndMore},
    };
    ASSERT_TRUE(OpenAndStart());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner.blocks.clear();
        Ask(kIoPoll, IoAnswer().size());
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(milliseconds{2});
            ASSERT_TRUE(line->Write(c.pieces[i]));
        }
        ASSERT_TRUE(ServeBytes(c.block.size()));
        EXPECT_EQ(owner.blocks, std::vector<Bytes>{c.block});
    }
}

// After an answer that ended by its length, bytes answer nothing until the next request: they
// are counted and dropped. The next request's answer arrives as before.
TEST_F(ReplyEndTest, BytesAfterAnAnswerEndedByItsLengthAreCountedAndDropped) {
    ASSERT_TRUE(OpenAndStart());
    Ask(kIoPoll, IoAnswer().size());
    ASSERT_TRUE(line->Write(IoAnswer()));
    ASSERT_TRUE(ServeBytes(IoAnswer().size()));

    const Bytes late{0x01, 0x03, 0x02, 0x00};
    ASSERT_TRUE(line->Write(late));
    EXPECT_TRUE(WaitUntil([&] { return port->DiscardedBytes() == late.size(); }));

    Ask(kIoPoll, 0);
    ASSERT_TRUE(line->Write(IoAnswer()));
    ASSERT_TRUE(ServeBytes(2 * IoAnswer().size()));
    EXPECT_EQ(owner.blocks, (std::vector<Bytes>{IoAnswer(), IoAnswer()}));
    EXPECT_EQ(port->DiscardedBytes(), late.size());
}

}  // namespace
}  // namespace transporttest
