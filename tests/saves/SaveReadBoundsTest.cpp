#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "SaveTestData.h"
#include "blocks/logic/Timer.h"
#include "core/util/StringCompressor.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"

// Every allocation of this test program goes through a counter, so a test can measure the peak memory
// of one read and make allocations fail past a limit.
namespace {

struct AllocationCounter {
    std::atomic<size_t> live{0};
    std::atomic<size_t> peak{0};
    std::atomic<size_t> failAbove{SIZE_MAX};
} counter;

constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
    const size_t now = counter.live.fetch_add(size) + size;
    if (now > counter.failAbove.load()) {
        counter.live.fetch_sub(size);
        return nullptr;
    }
    for (size_t peak = counter.peak.load(); now > peak && !counter.peak.compare_exchange_weak(peak, now);) {
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        counter.live.fetch_sub(size);
        return nullptr;
    }
    *reinterpret_cast<size_t*>(block) = size;
    return block + kHeader;
}

void Release(void* p) noexcept {
    if (p == nullptr) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    counter.live.fetch_sub(*reinterpret_cast<size_t*>(block));
    std::free(block);
}

// Peak bytes allocated while `f` runs, above what was live before it.
template <class F>
size_t PeakDuring(F&& f) {
    const size_t before = counter.live.load();
    counter.peak.store(before);
    f();
    return counter.peak.load() - before;
}

}  // namespace

void* operator new(size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {

// `{"<member>":[<item>,<item>,...]}` with `count` items, inside `prefix`/`suffix`.
std::string Repeat(std::string_view prefix, std::string_view item, size_t count, std::string_view suffix) {
    std::string text(prefix);
    text.reserve(prefix.size() + count * (item.size() + 1) + suffix.size());
    for (size_t i = 0; i < count; ++i) {
        if (i) text.push_back(',');
        text.append(item);
    }
    text.append(suffix);
    return text;
}

}  // namespace

// A slot of a few kilobytes once compressed whose text holds millions of array entries or members: the
// reader keeps only what its records keep, so memory stays far below the document's (16 bytes and more
// per entry: 16 MB for these).
TEST(SaveReadBounds, HostileArraysAndMembersAreDroppedWhileParsing) {
    constexpr size_t kEntries = 1'000'000;
    constexpr size_t kTimerKeeps = static_cast<size_t>(Timer::kMaxBufferSize);
    struct Case {
        std::string text;
        size_t maxPeak;
        const char* why;
    };
    const Case cases[] = {
        {Repeat(R"({"Version":5,"QuickAccess":[)", "7", kEntries, "]}"), 1 << 20, "quick access keeps its 15 slots"},
        {Repeat(R"({"Version":5,"Junk":[)", "[0]", kEntries, "]}"), 1 << 20, "an unknown member keeps nothing"},
        {Repeat(R"({"Version":5,)", R"("k":0)", kEntries, "}"), 1 << 20, "unknown members cost nothing"},
        {Repeat(R"({"Version":5,)", R"("MapName":"BigWorld")", kEntries, "}"), 1 << 20,
         "a repeated member is one value"},
        {Repeat(R"({"Version":5,"GroundRoot":{"Multiblocks":[{"Timer":{"Buffer":[)", "1", kEntries, "]}}]}}"),
         8 << 20, "a timer keeps at most its longest delay line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SaveReadResult<LevelSave> read = SaveReadResult<LevelSave>::Fail("not read");
        const size_t peak = PeakDuring([&] { read = SaveJson::ReadLevelSave(c.text); });
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(read.value->Version, 5);
        EXPECT_LT(peak, c.maxPeak) << "for a text of " << c.text.size() << " bytes";
    }
    EXPECT_EQ(SaveJson::ReadLevelSave(cases[0].text).value->QuickAccess,
              std::vector<int32_t>(LevelSave::kQuickAccessSlots, 7));
    EXPECT_EQ(SaveJson::ReadLevelSave(cases[4].text).value->GroundRoot->Multiblocks.at(0).Timer->Buffer.size(),
              kTimerKeeps);
}

// The slot file that took 0.96 GB to read: 48 KB of gzip, a quick access of 25 million entries.
TEST(SaveReadBounds, TheFortyEightKilobyteSlotReadsInBoundedMemory) {
    const std::string path = std::string(BRICKMOR_TEST_DATA_DIR) + "/quick-access-25m_5_bms.txt";
    SaveReadResult<LevelSave> read = SaveReadResult<LevelSave>::Fail("not read");
    const size_t peak = PeakDuring([&] { read = SaveManager::ReadLevelSave(path); });
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->QuickAccess.size(), LevelSave::kQuickAccessSlots);
    // The inflated text of 50 MB while it grows, and little more (the whole document took 0.96 GB).
    EXPECT_LT(peak, 2 * SaveJson::kMaxTextBytes);
}

TEST(SaveReadBounds, TooLargeTextsAndTooManyItemsAreRefusedWithTheirReason) {
    // Items cost their record even when empty: a small text of many empty items is refused before
    // the records are made.
    // Four Roots of empty items once passed 256 MB of records; one per 64 MB of the read's budget does.
    const std::string root = Repeat(R"({"Multiblocks":[)", "{}", SaveJson::kMaxListItems, "]}");
    const std::string manyItems = Repeat(R"({"Version":5,"DynamicRoots":[)", root, SaveJson::kMaxReadBytes >> 26, "]}");
    SaveReadResult<LevelSave> read = SaveReadResult<LevelSave>::Fail("not read");
    const size_t peak = PeakDuring([&] { read = SaveJson::ReadLevelSave(manyItems); });
    ASSERT_FALSE(read);
    EXPECT_NE(read.error.find("more than " + std::to_string(SaveJson::kMaxReadBytes >> 20) + " MB"), std::string::npos)
        << read.error;
    EXPECT_LT(peak, SaveJson::kMaxReadBytes / 4);

    // 1.6 KB of gzip, 524,288 empty items on four Roots: each list within its bound, the level past its
    // own (the records would take hundreds of megabytes).
    read = SaveManager::ReadLevelSave(std::string(BRICKMOR_SOURCE_DIR) + "/fuzz/regressions/slot/many-empty-items_5_bms.txt");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error, "the save holds more than " + std::to_string(SaveJson::kMaxLevelItems) + " items");

    const std::string huge(SaveJson::kMaxTextBytes + 1, ' ');
    read = SaveJson::ReadLevelSave(huge);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error, "the text is larger than " + std::to_string(SaveJson::kMaxTextBytes >> 20) + " MB");

    // A slot inflates to no more than a level may hold.
    const std::vector<uint8_t> member = StringCompressor::CompressMember(huge);
    const SaveSlotFiles::Text text = SaveSlotFiles::Decompress(member.data(), member.size());
    EXPECT_EQ(text.status, SaveSlotFiles::Status::Failed);
    EXPECT_TRUE(text.text.empty());
}

TEST(SaveReadBounds, RunningOutOfMemoryIsTheReadersOwnError) {
    const std::string text = SaveJson::Write(SmallLevelSave());
    // Each limit, a share of what the read needs, fails a different allocation; the error text itself still
    // fits once the parse let go.
    EXPECT_TRUE(SaveJson::ReadLevelSave(text));  // the reader's first-use tables are no part of a read
    const size_t needed = PeakDuring([&] { EXPECT_TRUE(SaveJson::ReadLevelSave(text)); });
    for (size_t limit : {size_t(256), needed / 8, needed / 2, needed - 1}) {
        SCOPED_TRACE(limit);
        SaveReadResult<LevelSave> read = SaveReadResult<LevelSave>::Fail("not read");
        counter.failAbove.store(counter.live.load() + limit);
        EXPECT_NO_THROW(read = SaveJson::ReadLevelSave(text));
        counter.failAbove.store(SIZE_MAX);
        EXPECT_FALSE(read);
        EXPECT_FALSE(read.error.empty());
    }
    EXPECT_TRUE(SaveJson::ReadLevelSave(text)) << "reading works again once memory is back";
}
