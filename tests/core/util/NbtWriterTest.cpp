/*
 * Compares the output of a binary tag writer byte by byte with hand-built sequences, and checks
 * how nested scopes guard each other. A writer opens a named compound, writes tags into a stream
 * and ends the compound when it is disposed or destroyed. A child compound or byte array blocks
 * its parent until it is closed. Misuse while writing throws, whereas trouble found on closing is
 * logged as a warning, which the tests catch with a log callback.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/util/NbtWriter.h"
#include "core/util/ScriptParseException.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::ostringstream& out) {
    const std::string s = out.str();
    return {s.begin(), s.end()};
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<std::uint8_t> Text(std::string_view s) { return {s.begin(), s.end()}; }

// Collects warnings for the test's duration.
class WarningLog {
public:
    // Standard error is muted for the lifetime of the log, while the callback still receives the
    // messages and keeps the warnings.
    WarningLog() {
        Debug::SetStderrEnabled(false);
        token_ = Application::AddLogCallback([this](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Warning) messages.push_back(m);
        });
    }
    ~WarningLog() { Debug::SetStderrEnabled(true); }
    std::vector<std::string> messages;

private:
    // Declared after the message list, so it is destroyed first, before the list that the callback
    // appends to.
    CallbackToken token_;
};

}  // namespace

TEST(NbtWriter, CompoundWithShortStringAndEmptyListHasTheFixedBytes) {
    std::ostringstream out;
    {
        // The writer lives in an inner block because its destructor adds the closing 00, which
        // must be in the stream before the bytes are compared.
        NbtWriter writer("Schematic", out);
        writer.WriteShort("Width", 3);
        writer.WriteString("Materials", "Alpha");
        writer.WriteEmptyList("Entities");
    }
    // Each named tag is a type byte, a 16-bit name length with the high byte first, the name and
    // then the value. "Width" thus starts 02 00 05, and its value 3 is 00 03. The empty list holds
    // an element type and a 32-bit count of zero.
    const auto want = Concat({{0x0A, 0x00, 0x09}, Text("Schematic"),
                              {0x02, 0x00, 0x05}, Text("Width"), {0x00, 0x03},
                              {0x08, 0x00, 0x09}, Text("Materials"), {0x00, 0x05}, Text("Alpha"),
                              {0x09, 0x00, 0x08}, Text("Entities"), {0x01, 0x00, 0x00, 0x00, 0x00},
                              {0x00}});
    EXPECT_EQ(Bytes(out), want);
}

TEST(NbtWriter, EncodesNumbersBigEndianAndNamesAsUtf8Bytes) {
    struct Case {
        std::function<void(NbtWriter&)> write;
        std::vector<std::uint8_t> body;
        const char* why;
    };
    // Each body lists just the bytes between the root's header and its terminator. Examples: -2 is
    // FF FE in two's complement, and 258 is 01 02 because 258 = 1 x 256 + 2. In the nested case
    // the child is local to the lambda, so it closes before the root does.
    const Case cases[] = {
        {[](NbtWriter&) {}, {}, "an empty compound named \"\" is 0A 00 00 00"},
        {[](NbtWriter& w) { w.WriteShort("s", -2); }, {0x02, 0x00, 0x01, 's', 0xFF, 0xFE}, "negative short"},
        {[](NbtWriter& w) { w.WriteByte("b", 0x9C); }, {0x01, 0x00, 0x01, 'b', 0x9C}, "byte tag"},
        {[](NbtWriter& w) { w.WriteShort("\xC3\xA9", 1); }, {0x02, 0x00, 0x02, 0xC3, 0xA9, 0x00, 0x01},
         "\xC3\xA9 counts two bytes"},
        {[](NbtWriter& w) { w.WriteString("n", "\xC3\xA9\xC3\xA9\xC3\xA9"); },
         {0x08, 0x00, 0x01, 'n', 0x00, 0x06, 0xC3, 0xA9, 0xC3, 0xA9, 0xC3, 0xA9},
         "three two-byte characters count six"},
        {[](NbtWriter& w) { w.WriteByteArray("a", std::vector<std::uint8_t>{7, 8}); },
         {0x07, 0x00, 0x01, 'a', 0x00, 0x00, 0x00, 0x02, 7, 8}, "byte array with 32-bit count"},
        {[](NbtWriter& w) { NbtWriter child("c", w); child.WriteShort("x", 258); },
         {0x0A, 0x00, 0x01, 'c', 0x02, 0x00, 0x01, 'x', 0x01, 0x02, 0x00}, "nested compound ends with 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::ostringstream out;
        {
            NbtWriter writer("", out);
            c.write(writer);
        }
        EXPECT_EQ(Bytes(out), Concat({{0x0A, 0x00, 0x00}, c.body, {0x00}}));
    }
}

TEST(NbtWriter, StringLimitIsCountedInUtf8Bytes) {
    std::ostringstream out;
    NbtWriter writer("", out);
    // 65535 is the largest length that fits the 16-bit count, so this is the last accepted size
    // and one more byte must throw.
    writer.WriteString("ok", std::string(65535, 'x'));
    const std::size_t before = out.str().size();
    try {
        writer.WriteString("big", std::string(65536, 'x'));
        FAIL() << "65536 bytes must be refused";
    } catch (const ScriptParseException& e) {
        EXPECT_STREQ(e.what(), "NorvixExport: string is too long (65536 bytes)");
    }
    // The refusal comes after the tag's type byte and name, before the value's count.
    EXPECT_EQ(out.str().size(), before + 1 + 2 + 3);
}

TEST(NbtWriter, OpenChildBlocksTagsAndSecondChildWithoutWritingAByte) {
    std::ostringstream out;
    NbtWriter writer("", out);
    auto array = writer.BeginByteArray("Blocks", 5);
    // Taken after the array's own header has been written, so the later comparison shows that
    // neither refused call added anything.
    const std::string before = out.str();

    try {
        writer.WriteShort("Width", 3);
        FAIL() << "writing while a child is open must throw";
    } catch (const ScriptParseException& e) {
        EXPECT_STREQ(e.what(), "NorvixExport: Writing in an NBT scope that has an active child.");
    }
    try {
        // The constructor itself throws, so no second object exists and the open array stays the
        // parent's active child.
        NbtWriter second("Other", writer);
        FAIL() << "a second child must throw";
    } catch (const ScriptParseException& e) {
        EXPECT_STREQ(e.what(), "NorvixExport: A nested NBTWriter clause didn't get disposed properly.");
    }
    EXPECT_EQ(out.str(), before);

    WarningLog log;
    // Exactly the five declared bytes are written, so closing gives no warning.
    array->Write(std::vector<std::uint8_t>{1, 2, 3, 4, 5});
    array->Dispose();
    EXPECT_TRUE(log.messages.empty());
    writer.WriteShort("Width", 3);  // the parent is writable again
}

TEST(NbtByteArrayTagWriter, RefusesExcessAndWarnsWhenShort) {
    std::ostringstream out;
    NbtWriter writer("", out);
    auto array = writer.BeginByteArray("Data", 5);
    array->Write(std::vector<std::uint8_t>{1, 2});
    // Two bytes are in and four more would make 6, above the declared 5. The whole block is
    // refused and none of it counts: with the single byte that follows, the total is 3, as the
    // warning says.
    EXPECT_THROW(array->Write(std::vector<std::uint8_t>{3, 4, 5, 6}), ScriptParseException);
    array->Write(3);
    const std::size_t size = out.str().size();

    WarningLog log;
    array->Dispose();
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], "NorvixExport: Byte array length mismatch: expected 5 got 3");
    EXPECT_EQ(out.str().size(), size) << "a byte array has no terminator";
    const std::string s = out.str();
    // The count starts at offset 10: 3 bytes of root header, 1 type byte, 2 bytes of name length
    // and 4 of "Data". The expected string is given its length because it contains zero bytes.
    EXPECT_EQ(s.substr(3 + 1 + 2 + 4, 4), std::string("\0\0\0\x05", 4)) << "the declared count stays 5";

    // The short array was closed, so the parent accepts another child in spite of the mismatch.
    auto full = writer.BeginByteArray("One", 1);
    full->Write(9);
    try {
        full->Write(10);
        FAIL();
    } catch (const ScriptParseException& e) {
        EXPECT_STREQ(e.what(), "NorvixExport: Byte array length exceeded: max 1");
    }
}

TEST(NbtWriterScope, ClosingAParentBeforeItsChildWarnsAndStillReleases) {
    std::ostringstream out;
    WarningLog log;
    NbtWriter root("", out);
    auto child = std::make_unique<NbtWriter>("c", root);
    // Wrong order on purpose: the parent closes while the child is still open, which warns and
    // does not throw. The child's later Dispose must still clear the parent's active-child mark.
    root.Dispose();
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], "NorvixExport: An NBT scope is being closed before its child.");
    child->Dispose();
    EXPECT_FALSE(root.hasActiveChild());
}
