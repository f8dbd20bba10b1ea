// Scanning must not allocate: the view scans every visible line on each repaint.
// This test program's operator new counts allocations while a scan is watched.
#include "documents/LineList.h"
#include "highlight/PasHighlighter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// Allocations are counted only while this flag is set, so building the line list and the
// highlighter stays out of the total. The test lowers it again before its assertions, which may
// allocate themselves.
bool g_watching = false;
long g_allocations = 0;

void* CountedAllocate(std::size_t size)
{
    if (g_watching) {
        ++g_allocations;
    }
    // operator new must not return null even for size 0, but malloc(0) may, so such a request asks
    // for 1 byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
// Every replaced form of delete ends in free, because the blocks come from malloc.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

TEST(PasAllocation, ScanningLinesAllocatesNothing)
{
    TLineList lines;
    lines.LoadFromBytes(
        "unit U; {$R+} (* a\r\n b *) { c\r\n d } asm mov eax, [ebx+4] // x\r\nend;\r\n"
        "property P: Integer index 2 read FP write FP; exports F name 'F';\r\n"
        "x := 1.5e-3 + $FF + #13#10 + 'it''s' + 12abc; endé | @@ (. .) <> <= >= :=\r\n");
    TPasHighlighter highlighter;
    long tokens = 0;

    g_allocations = 0;
    g_watching = true;
    highlighter.ResetRangeState();
    for (int i = 0; i < lines.Count(); ++i) {
        for (highlighter.StartLine(lines.Line(i), i); !highlighter.AtLineEnd(); highlighter.NextToken()) {
            // Adding up the results puts the accessors under watch along with the scan itself.
            tokens += highlighter.TokenKind() + (highlighter.TokenAttribute() != nullptr ? 1 : 0) + highlighter.TokenStart();
        }
        tokens += highlighter.RangeState();
    }
    g_watching = false;

    EXPECT_GT(tokens, 0);
    EXPECT_EQ(g_allocations, 0);

    // The counter does see allocations, so a zero above means something.
    g_watching = true;
    highlighter.StartLine(lines.Line(0), 0);
    // The 64 added characters are more than the usual in-place storage of std::string holds, so
    // this must reach the heap.
    const std::string text = highlighter.TokenText() + std::string(64, 'x');
    g_watching = false;
    EXPECT_GT(g_allocations, 0);
}

} // namespace
