/*
 * Tests RowStore, which keeps rows of UTF-8 text cells in blocks, and CompactListView, a scrolling
 * widget that paints such rows in columns. The RowStore tests round-trip cells and rewrite single
 * cells. They also check out-of-range indices, clearing, capping huge texts and clamping the
 * column count. The view tests show a widget, let events settle, then check scroll limits, column
 * widths, alignment, grid lines, frame, disabled look and font. They read pixels of grabbed images
 * and record paint events, so a refresh must repaint only what changed, and the pixels the window
 * keeps must match a full paint.
 */
#include "framework/qt/CompactListView.h"
#include "framework/qt/RowStore.h"
#include "support/PaintRecorder.h"
#include "support/Wait.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace Ovelund;
using testing_support::PaintRecorder;
using testing_support::Settle;

namespace {

// Sets the frame, column count and size, shows the view and settles before any test reads its
// geometry. Without a frame, the viewport is exactly as wide as the view.
struct ShownView {
    ShownView(int width, int height, int columns, bool framed = true) {
        if (!framed) {
            view.setFrameShape(QFrame::NoFrame);
        }
        view.setColumnCount(columns);
        view.resize(width, height);
        view.show();
        Settle();
    }
    CompactListView view;
};

std::string Text(const char* prefix, int value) {
    return prefix + std::to_string(value);
}

// Pixels darker than `threshold` inside `area`, with their horizontal extent and the darkest grey seen.
struct Ink {
    int count = 0;
    // Left starts above any x and right below any, so the first dark pixel sets both. With no ink
    // they stay as they are and count is 0.
    int left = INT_MAX;
    int right = -1;
    // Starts at white's grey and is lowered by every pixel looked at, dark or not.
    int darkest = 255;
};

Ink InkIn(const QImage& image, const QRect& area, int threshold = 160) {
    Ink ink;
    // The area is clipped to the image first, so callers may pass rectangles that run past its
    // edges, such as everything below the rows.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            ink.darkest = std::min(ink.darkest, grey);
            if (grey < threshold) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

QImage Rendered(CompactListView& view) {
    // grab renders the viewport afresh into a pixmap; this is the full paint that later tests
    // compare the window's kept pixels with.
    return view.viewport()->grab().toImage();
}

// The number of the last row wholly inside the viewport, given the top row.
bool LastRowFullyVisible(const CompactListView& view) {
    // Two conditions must hold. The rows from the top one down must fit in the viewport's height,
    // and the visible range must end at the last row. For example, with 1,000 rows 20 pixels high,
    // a 200-pixel viewport and top 990: 10 × 20 = 200 fits.
    const int top = view.scrollPosition();
    return (view.rowCount() - top) * view.rowHeight() <= view.viewport()->height() &&
           view.visibleRange().first + view.visibleRange().count == view.rowCount();
}

// --- RowStore
// -----------------------------------------------------------------------------------------------

TEST(RowStore, CellsRoundTripAcrossManyBlocks) {
    // Enough rows to cross several cell blocks and text blocks.
    RowStore store(3);
    // With 20,000 rows, column 2 is left unset in every third row, so empty cells are mixed in;
    // they must read back as empty strings.
    constexpr int kRows = 20'000;
    for (int i = 0; i < kRows; ++i) {
        // AddRow returns the new row's index, which must equal the number of rows added before it.
        ASSERT_EQ(store.AddRow(Text("r", i)), i);
        store.SetCell(i, 1, Text("value ", i * 7));
        if (i % 3 != 0) {
            store.SetCell(i, 2, Text("", i % 97));
        }
    }
    ASSERT_EQ(store.RowCount(), kRows);
    for (int i = 0; i < kRows; ++i) {
        ASSERT_EQ(store.Cell(i, 0), Text("r", i));
        ASSERT_EQ(store.Cell(i, 1), Text("value ", i * 7));
        ASSERT_EQ(store.Cell(i, 2), i % 3 != 0 ? Text("", i % 97) : std::string()) << i;
    }
}

TEST(RowStore, RewritesAnyRowLeavingTheOthersAlone) {
    RowStore store(2);
    for (int i = 0; i < 10; ++i) {
        store.AddRow(Text("row ", i));
        store.SetCell(i, 1, "medium");
    }
    // Shorter (in place), longer (appended), empty, and non-ASCII text.
    for (const std::string_view text : {"m", "a much longer text than before", "", "Größe ✓ 😀", "x"}) {
        store.SetCell(5, 1, text);
        EXPECT_EQ(store.Cell(5, 1), text);
        EXPECT_EQ(store.Cell(4, 1), "medium");
        EXPECT_EQ(store.Cell(6, 1), "medium");
        EXPECT_EQ(store.Cell(5, 0), "row 5");
    }
    // A cell set from a view of its own bytes.
    store.SetCell(3, 0, "abcdef");
    // The argument views the very bytes it replaces. The result must still be the text as it was
    // before the write: "abcdef" from offset 2 gives "cdef".
    store.SetCell(3, 0, store.Cell(3, 0).substr(2));
    EXPECT_EQ(store.Cell(3, 0), "cdef");
    // Copied from a view into another cell of the same row.
    store.SetCell(3, 1, store.Cell(3, 0));
    EXPECT_EQ(store.Cell(3, 1), "cdef");
}

TEST(RowStore, OutOfRangeReadsEmptyAndWritesNothing) {
    RowStore store(3);
    store.AddRow("a");
    store.SetCell(0, 1, "b");
    store.SetCell(0, 2, "c");
    const std::vector<std::pair<int, int>> outside = {
        {-1, 0}, {1, 0}, {0, -1}, {0, 3}, {INT_MIN, INT_MAX}, {INT_MAX, 0}, {0, INT_MIN}};
    for (const auto& [row, column] : outside) {
        EXPECT_EQ(store.Cell(row, column), "") << row << "," << column;
        store.SetCell(row, column, "overwritten");
    }
    EXPECT_EQ(store.RowCount(), 1);
    EXPECT_EQ(store.Cell(0, 0), "a");
    EXPECT_EQ(store.Cell(0, 1), "b");
    EXPECT_EQ(store.Cell(0, 2), "c");
}

TEST(RowStore, ClearFreesEverythingAndStartsOver) {
    RowStore store(3);
    for (int i = 0; i < 10'000; ++i) {
        store.AddRow("664,579");
        store.SetCell(i, 1, "1,234,567,890");
    }
    // Each row holds 7 + 13 = 20 bytes of text, so 10,000 rows need more than 200,000 bytes. After
    // Clear, the count must be exactly 0.
    EXPECT_GT(store.BytesAllocated(), 10'000u * 20u);
    store.Clear();
    EXPECT_EQ(store.RowCount(), 0);
    EXPECT_EQ(store.BytesAllocated(), 0u);
    // After Clear, row 0 reads as empty. The next AddRow starts again at index 0, with its other
    // cells empty.
    EXPECT_EQ(store.Cell(0, 0), "");
    EXPECT_EQ(store.AddRow("again"), 0);
    EXPECT_EQ(store.Cell(0, 0), "again");
    EXPECT_EQ(store.Cell(0, 1), "");
}

TEST(RowStore, HugeTextsAreKeptWholeOrCutAtACharacter) {
    RowStore store(2);
    // Bigger than a text block, smaller than the cap: kept exactly, and small texts after it still work.
    const std::string big(200'000, 'b');
    store.AddRow(big);
    store.SetCell(0, 1, "small");
    EXPECT_EQ(store.Cell(0, 0), big);
    EXPECT_EQ(store.Cell(0, 1), "small");
    // A two-byte character straddling the cap is dropped whole.
    const std::string capped = std::string(RowStore::kMaxCellBytes - 1, 'a') + "é" + "tail";
    store.SetCell(0, 1, capped);
    EXPECT_EQ(store.Cell(0, 1), std::string(RowStore::kMaxCellBytes - 1, 'a'));
}

TEST(RowStore, ColumnCountChangesKeepTheRemainingColumns) {
    RowStore store(3);
    for (int i = 0; i < 5'000; ++i) {
        store.AddRow(Text("a", i));
        store.SetCell(i, 1, Text("b", i));
        store.SetCell(i, 2, Text("c", i));
    }
    store.SetColumnCount(2);
    EXPECT_EQ(store.ColumnCount(), 2);
    // Growing back after shrinking does not restore column 2. Columns 2 and 3 read as empty,
    // columns 0 and 1 survive, and every 499th row is sampled.
    store.SetColumnCount(4);
    for (int i = 0; i < 5'000; i += 499) {
        EXPECT_EQ(store.Cell(i, 0), Text("a", i));
        EXPECT_EQ(store.Cell(i, 1), Text("b", i));
        EXPECT_EQ(store.Cell(i, 2), "");
        EXPECT_EQ(store.Cell(i, 3), "");
    }
    store.SetCell(4'999, 3, "d");
    EXPECT_EQ(store.Cell(4'999, 3), "d");

    for (const auto& [asked, expected] : std::vector<std::pair<int, int>>{
             {0, 1}, {-7, 1}, {INT_MIN, 1}, {256, 256}, {100'000, RowStore::kMaxColumns}}) {
        store.SetColumnCount(asked);
        EXPECT_EQ(store.ColumnCount(), expected) << asked;
    }
}

// --- CompactListView
// ----------------------------------------------------------------------------------------

TEST(CompactListView, RowsAndCellsRoundTrip) {
    ShownView shown(475, 200, 3);
    CompactListView& view = shown.view;
    for (int i = 0; i < 50; ++i) {
        // Column 0 holds i + 1 and column 1 holds "p" followed by i × 11, so row 25 reads "26" and
        // row 49 reads "p539".
        ASSERT_EQ(view.addRow(Text("", i + 1)), i);
        view.setCell(i, 1, Text("p", i * 11));
    }
    view.setCell(25, 2, "middle");
    view.setCell(25, 1, "Größe");
    EXPECT_EQ(view.rowCount(), 50);
    EXPECT_EQ(view.cell(25, 0), "26");
    EXPECT_EQ(view.cell(25, 1), "Größe");
    EXPECT_EQ(view.cell(25, 2), "middle");
    EXPECT_EQ(view.cell(24, 2), "");
    EXPECT_EQ(view.cell(49, 1), "p539");

    // Index checks as in RowStore: every read gives empty and the row count stays 50.
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{-1, 0}, {50, 0}, {0, 3}, {0, -1}}) {
        EXPECT_EQ(view.cell(row, column), "");
        view.setCell(row, column, "x");
    }
    EXPECT_EQ(view.rowCount(), 50);

    // The view is scrolled before clearing, so that clear must bring the position, the bar's
    // maximum and the visible range back to 0.
    view.setScrollPosition(30);
    view.clear();
    EXPECT_EQ(view.rowCount(), 0);
    EXPECT_EQ(view.scrollPosition(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.visibleRange().count, 0);
    EXPECT_EQ(view.addRow("fresh"), 0);
    EXPECT_EQ(view.cell(0, 0), "fresh");
}

TEST(CompactListView, ScrollPositionPastTheEndShowsTheLastRow) {
    ShownView shown(475, 200, 3);
    CompactListView& view = shown.view;
    for (int i = 0; i < 1'000; ++i) {
        view.addRow(Text("", i));
    }
    Settle();
    // Whole rows that fit the viewport. The top row can go no further than 1,000 - fullRows, where
    // the last row is still wholly shown.
    const int fullRows = view.viewport()->height() / view.rowHeight();
    const int last = 1'000 - fullRows;
    ASSERT_GT(fullRows, 1);
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());

    struct Case {
        int asked;
        int top;
    };
    // A position inside the range is kept, anything below 0 becomes 0, and anything past last
    // becomes last, up to INT_MAX.
    for (const Case& c : std::vector<Case>{{0, 0},
                                           {10, 10},
                                           {-5, 0},
                                           {INT_MIN, 0},
                                           {last, last},
                                           {999, last},
                                           {1'000, last},
                                           {INT_MAX, last}}) {
        view.setScrollPosition(c.asked);
        EXPECT_EQ(view.verticalScrollBar()->value(), c.top) << c.asked;
        EXPECT_EQ(view.scrollPosition(), c.top) << c.asked;
        EXPECT_EQ(view.visibleRange().first, c.top) << c.asked;
        if (c.top == last) {
            EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
            EXPECT_TRUE(LastRowFullyVisible(view)) << c.asked;
        }
    }
}

TEST(CompactListView, FollowsTheEndWhileRowsAreAppended) {
    // Rows appended one after the other: append, fill in, scroll to the end, with no event loop in between.
    ShownView shown(475, 150, 3);
    CompactListView& view = shown.view;
    for (int i = 0; i < 300; ++i) {
        const int row = view.addRow(Text("", i));
        view.setCell(row, 1, Text("n", i * 3));
        view.setCell(row, 2, "24");
        // Asking for rowCount, which is past the end, must show the last row at once, right after
        // addRow and setScrollPosition, with no settling in between.
        view.setScrollPosition(view.rowCount());
        ASSERT_TRUE(LastRowFullyVisible(view)) << i;
    }
    Settle();
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_TRUE(LastRowFullyVisible(view));
}

TEST(CompactListView, ScrollToRowShowsThatRow) {
    ShownView shown(475, 200, 1);
    CompactListView& view = shown.view;
    for (int i = 0; i < 500; ++i) {
        view.addRow(Text("", i));
    }
    const int fullRows = view.viewport()->height() / view.rowHeight();
    for (const int row : {250, 10, 499, 0, 300}) {
        view.scrollToRow(row);
        const int top = view.scrollPosition();
        EXPECT_LE(top, row);
        // scrollToRow need only bring the row among the fullRows rows shown from the top. The
        // jumps go both ways: down, up, to the end, to the start, then down again.
        EXPECT_LT(row - top, fullRows) << row;
    }
    // Row numbers outside the list are clamped: INT_MAX shows the end and -3 the start.
    view.scrollToRow(INT_MAX);
    EXPECT_TRUE(LastRowFullyVisible(view));
    view.scrollToRow(-3);
    EXPECT_EQ(view.scrollPosition(), 0);
}

TEST(CompactListView, PercentWidthsSplitTheWidgetsWidth) {
    ShownView shown(475, 200, 3);
    CompactListView& view = shown.view;
    view.setColumnWidths("30%,40%,30%");
    const int width = view.viewport()->width();
    const std::vector<int>& edges = view.columnBoundaries();
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[0], 0);
    EXPECT_NEAR(edges[1], 142, 3);
    EXPECT_NEAR(edges[2], 332, 4);
    // Each boundary is the sum of the truncated percentages so far. For a 475-pixel viewport that
    // is 142, then 142 + 190 = 332, and 474 at the end, which is why the last edge is only near
    // the width.
    EXPECT_EQ(edges[1], width * 30 / 100);
    EXPECT_EQ(edges[2], width * 30 / 100 + width * 40 / 100);
    EXPECT_NEAR(edges[3], width, 2);
}

// The scroll bar that appears once the rows outgrow the list covers its right end: the columns stay where
// they were, and the last one's cells are aligned within the part left visible beside the bar.
TEST(CompactListView, ColumnsStayInPlaceWhenTheScrollBarShows) {
    ShownView shown(475, 200, 3);
    CompactListView& view = shown.view;
    view.setColumnWidths("30%,40%,30%");
    view.setGridLines(false, true);
    view.addRow("1");
    view.setCell(0, 2, "77");
    const int listWidth = view.viewport()->width();
    const std::vector<int> edges = view.columnBoundaries();
    ASSERT_EQ(edges.size(), 4u);

    // Where each alignment of the last column puts the ink of its cell; the grid line left of it.
    enum Where { Left, Center, Right };
    struct Case {
        int code;
        Where where;
    };
    // Alignment codes 0 and 2 put the text left and in the centre; 3 and 4 both put it right.
    const std::vector<Case> cases = {{0, Left}, {2, Center}, {3, Right}, {4, Right}};
    // InkIn clips the cell's rectangle to the grabbed viewport. Once the bar narrows the viewport,
    // only the part left beside the bar is searched.
    const auto inkOfLastCell = [&](int code) {
        view.setColumnAlignment(2, code);
        return InkIn(Rendered(view), QRect(edges[2], 0, listWidth - edges[2], view.rowHeight()));
    };
    // The width of the ink for each alignment without the bar. With the bar, each must be the
    // same, which shows the text is still whole.
    std::vector<int> widthsWithoutBar;
    for (const Case& c : cases) {
        const Ink ink = inkOfLastCell(c.code);
        widthsWithoutBar.push_back(ink.right - ink.left);
    }
    const QImage withoutBar = Rendered(view);

    // Empty rows, so only the first row's last cell has ink, and the list outgrows its height.
    while (view.rowCount() < 60) {
        view.addRow("");
    }
    Settle();
    ASSERT_TRUE(view.verticalScrollBar()->isVisible());
    const int visibleRight = view.viewport()->width();
    ASSERT_LT(visibleRight, listWidth - 8) << "the bar narrows the viewport";
    EXPECT_EQ(view.columnBoundaries(), edges);

    const QImage withBar = Rendered(view);
    // A vertical grid line falls one pixel left of each inner boundary. With the bar shown, that
    // pixel must be unchanged and not white.
    for (const int line : {edges[1] - 1, edges[2] - 1}) {
        EXPECT_EQ(withBar.pixel(line, view.rowHeight() / 2), withoutBar.pixel(line, view.rowHeight() / 2))
            << "the grid line at " << line;
        EXPECT_NE(withBar.pixel(line, view.rowHeight() / 2), qRgb(255, 255, 255)) << line;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Ink ink = inkOfLastCell(c.code);
        ASSERT_GT(ink.count, 0) << c.code;
        EXPECT_EQ(ink.right - ink.left, widthsWithoutBar[i]) << c.code << ": the text shows whole";
        switch (c.where) {
        case Left:
            EXPECT_LT(ink.left, edges[2] + 8) << c.code;
            break;
        case Center:
            // Centred text lies in the middle of the part left visible, between the column's left
            // edge and the viewport's new right edge.
            EXPECT_NEAR((ink.left + ink.right) / 2, (edges[2] + visibleRight) / 2, 4) << c.code;
            break;
        case Right:
            // Right-aligned text must end within 8 pixels of the visible edge and before it, so no
            // ink lies under the bar.
            EXPECT_GT(ink.right, visibleRight - 8) << c.code;
            EXPECT_LT(ink.right, visibleRight) << c.code;
            break;
        }
    }
}

TEST(CompactListView, WidthTextsGiveADefinedLayout) {
    ShownView shown(475, 200, 3, /*framed=*/false);
    CompactListView& view = shown.view;
    // Without a frame the viewport has all 475 pixels, so every expected edge can be exact.
    ASSERT_EQ(view.viewport()->width(), 475);
    struct Case {
        const char* widths;
        std::vector<int> edges;
    };
    // In equal thirds, 475 = 3 × 158 + 1 and the spare pixel goes to the first column: 159, 317,
    // 475.
    const std::vector<int> equal = {0, 159, 317, 475};
    // The cases, as the table shows: percentages truncate (50% of 475 is 237, 25% is 118), and
    // spaces around entries are ignored. * shares what the fixed widths leave, missing columns
    // take the rest, and extra entries are dropped. Absolute widths may run past the viewport, and
    // 200% reaches only its edge. One unreadable, negative or non-finite entry sends the whole
    // text back to equal widths. A number too long to fit is capped at kMaxColumnPixels.
    const std::vector<Case> cases = {
        {"30%,40%,30%", {0, 142, 332, 474}},
        {"", equal},
        {"*,*,*", equal},
        {"100,*,50", {0, 100, 425, 475}},
        {"100,200", {0, 100, 300, 475}},
        {" 50 % , 25%,25% ", {0, 237, 355, 473}},
        {"10,20,30,40", {0, 10, 30, 60}},
        {"0,0,*", {0, 0, 0, 475}},
        {"abc,-5,nan%", equal},
        {"1e999,inf,-*", equal},
        {",,,", equal},
        {"12.5.5,.5,5.", equal},
        {"200%,*,*", {0, 475, 475, 475}},
        {"99999999999999999999999999999999999999999,*,*",
         {0, CompactListView::kMaxColumnPixels, CompactListView::kMaxColumnPixels,
          CompactListView::kMaxColumnPixels}},
        {"400,400,400", {0, 400, 800, 1200}},
        {"%,%%,*%", equal},
    };
    for (const Case& c : cases) {
        view.setColumnWidths(QString::fromUtf8(c.widths));
        EXPECT_EQ(view.columnBoundaries(), c.edges) << c.widths;
        // Whatever the layout, painting it must be safe.
        view.refreshNow();
    }
}

TEST(CompactListView, HostileColumnSettingsAreClampedOrIgnored) {
    ShownView shown(300, 120, 2);
    CompactListView& view = shown.view;
    view.addRow("one");
    // Alignments are set for column -1, for column 2 of a two-column view, and with an INT_MIN
    // code.
    view.setColumnAlignment(-1, 3);
    view.setColumnAlignment(2, 3);
    view.setColumnAlignment(0, INT_MIN);
    // Column counts clamp as in RowStore. There is always one boundary more than there are
    // columns, and each layout is painted at once.
    for (const auto& [asked, expected] :
         std::vector<std::pair<int, int>>{{0, 1}, {-4, 1}, {100'000, RowStore::kMaxColumns}, {2, 2}}) {
        view.setColumnCount(asked);
        EXPECT_EQ(view.columnCount(), expected);
        EXPECT_EQ(view.columnBoundaries().size(), static_cast<std::size_t>(expected) + 1);
        view.refreshNow();
    }
    EXPECT_EQ(view.cell(0, 0), "one");
}

TEST(CompactListView, RendersTextOnWhite) {
    ShownView shown(475, 200, 3);
    CompactListView& view = shown.view;
    view.setColumnWidths("30%,40%,30%");
    for (const char* row : {"664,579", "664,580", "664,581"}) {
        const int r = view.addRow(row);
        view.setCell(r, 1, "1,234,567,890");
        view.setCell(r, 2, "24");
    }
    const QImage image = Rendered(view);
    // The three rows together must hold more than 30 dark pixels, and some darker than grey 80, so
    // the text is drawn dark on white.
    const Ink rows = InkIn(image, QRect(0, 0, image.width(), 3 * view.rowHeight()));
    EXPECT_GT(rows.count, 30);
    EXPECT_LT(rows.darkest, 80);
    // Below the rows: only background.
    const Ink below = InkIn(image, QRect(0, 3 * view.rowHeight(), image.width(), image.height()), 250);
    EXPECT_EQ(below.count, 0);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 255, 255));
}

TEST(CompactListView, LongTextIsClippedToItsColumn) {
    ShownView shown(475, 100, 3, /*framed=*/false);
    CompactListView& view = shown.view;
    // 5,000 W's run far past the first column. Its right boundary must clip them in every row
    // below too.
    view.addRow(std::string(5'000, 'W'));
    const QImage image = Rendered(view);
    const int columnEnd = view.columnBoundaries()[1];
    EXPECT_GT(InkIn(image, QRect(0, 0, columnEnd, view.rowHeight())).count, 30);
    EXPECT_EQ(InkIn(image, QRect(columnEnd, 0, image.width() - columnEnd, image.height())).count, 0);
}

TEST(CompactListView, AlignsTextWithinItsColumn) {
    ShownView shown(475, 100, 3, /*framed=*/false);
    CompactListView& view = shown.view;
    view.addRow("");
    view.setCell(0, 1, "77");
    const int left = view.columnBoundaries()[1];
    const int right = view.columnBoundaries()[2];
    const int middle = (left + right) / 2;
    enum Where { Left, Center, Right };
    struct Case {
        int code;
        Where where;
    };
    for (const Case& c : std::vector<Case>{
             {0, Left}, {1, Left}, {2, Center}, {3, Right}, {4, Right}, {99, Left}, {-1, Left}}) {
        view.setColumnAlignment(1, c.code);
        const Ink ink = InkIn(Rendered(view), QRect(left, 0, right - left, view.rowHeight()));
        ASSERT_GT(ink.count, 0) << c.code;
        switch (c.where) {
        case Left:
            EXPECT_LT(ink.left, left + 8) << c.code;
            break;
        case Center:
            EXPECT_NEAR((ink.left + ink.right) / 2, middle, 4) << c.code;
            break;
        case Right:
            EXPECT_GT(ink.right, right - 8) << c.code;
            break;
        }
    }
}

TEST(CompactListView, DrawsTheGridLinesAskedFor) {
    ShownView shown(475, 150, 3, /*framed=*/false);
    CompactListView& view = shown.view;
    for (int i = 0; i < 3; ++i) {
        view.addRow(""); // empty cells: only grid lines can colour the rows
    }
    // A vertical line shows one pixel left of the first inner boundary, and a horizontal one on
    // row 0's last pixel row. The pixel mid-row at x 50 must stay white in every case.
    const int between = view.columnBoundaries()[1] - 1;
    const int rowLine = view.rowHeight() - 1;
    const QRgb white = qRgb(255, 255, 255);
    struct Case {
        bool horizontal;
        bool vertical;
    };
    for (const Case& c : std::vector<Case>{{false, false}, {true, false}, {false, true}, {true, true}}) {
        view.setGridLines(c.horizontal, c.vertical);
        const QImage image = Rendered(view);
        EXPECT_EQ(image.pixel(50, rowLine) != white, c.horizontal) << c.horizontal << c.vertical;
        EXPECT_EQ(image.pixel(between, view.rowHeight() / 2) != white, c.vertical)
            << c.horizontal << c.vertical;
        EXPECT_EQ(image.pixel(50, view.rowHeight() / 2), white);
    }
}

// At a device pixel ratio of 1 the list's own frame is the one the style draws around a panel, in the
// colours of the window's palette.
TEST(CompactListView, FramesItselfAsTheStyleFramesAPanel) {
    // Light grey, white and dark window colours. The frames must match in each, because both take
    // their colours from the same palette.
    for (const QColor& windowColour :
         {QColor(0xEF, 0xEF, 0xEF), QColor(Qt::white), QColor(0x35, 0x35, 0x35)}) {
        QWidget window;
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, windowColour);
        window.setPalette(palette);
        auto* list = new CompactListView(&window);
        list->setGeometry(10, 10, 200, 100);
        auto* panel = new QFrame(&window);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setGeometry(220, 10, 200, 100);
        window.resize(430, 120);
        window.show();
        Settle();
        const QImage listImage = list->grab().toImage();
        const QImage panelImage = panel->grab().toImage();
        // The midpoints of the four outermost pixel rows and columns of each 200×100 widget, where
        // a frame is drawn.
        for (const QPoint& at : {QPoint(100, 0), QPoint(100, 99), QPoint(0, 50), QPoint(199, 50)}) {
            EXPECT_EQ(listImage.pixel(at), panelImage.pixel(at))
                << windowColour.name().toStdString() << " at " << at.x() << "," << at.y();
        }
    }
}

TEST(CompactListView, DisabledLooksDisabled) {
    ShownView shown(300, 100, 1);
    CompactListView& view = shown.view;
    view.addRow("Disabled text 123");
    const QRect firstRow(0, 0, view.viewport()->width(), view.rowHeight());
    const Ink enabled = InkIn(Rendered(view), firstRow);
    view.setEnabled(false);
    const QImage image = Rendered(view);
    // A threshold of 200 also counts greyed pixels that the default of 160 would miss. The darkest
    // of them must stay above 100, lighter than the enabled text's below-80.
    const Ink disabled = InkIn(image, firstRow, 200);
    EXPECT_LT(enabled.darkest, 80);
    EXPECT_GT(disabled.count, 0);
    EXPECT_GT(disabled.darkest, 100);
    // The background changes too: the bottom-right corner is no longer pure white.
    EXPECT_NE(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 255, 255));
}

TEST(CompactListView, FontChangesTheRowHeight) {
    ShownView shown(475, 300, 1);
    CompactListView& view = shown.view;
    for (int i = 0; i < 200; ++i) {
        view.addRow(Text("", i));
    }
    const int smallHeight = view.rowHeight();
    const int smallRows = view.visibleRange().count;
    QFont big = view.font();
    big.setPixelSize(40);
    view.setFont(big);
    // Rows must be at least as tall as the font's line height. Taller rows mean fewer visible
    // rows, and scrolling to the end must still show the last row whole.
    EXPECT_GE(view.rowHeight(), QFontMetrics(big).height());
    EXPECT_GT(view.rowHeight(), smallHeight);
    EXPECT_LT(view.visibleRange().count, smallRows);
    view.setScrollPosition(view.rowCount());
    EXPECT_TRUE(LastRowFullyVisible(view));
}

// Counts the viewport's paint events.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // Every event is passed on to the base filter, which does not stop it, so counting never
        // keeps the viewport from painting.
        return QObject::eventFilter(watched, event);
    }
};

TEST(CompactListView, RepaintsOnlyForVisibleChanges) {
    ShownView shown(475, 150, 2);
    CompactListView& view = shown.view;
    for (int i = 0; i < 100; ++i) {
        view.addRow(Text("", i));
    }
    Settle();
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);

    // Row 90 and the new row 100 lie far below a 150-pixel viewport, and row 5,000 does not exist.
    // None of these may paint.
    view.setCell(90, 1, "hidden");
    view.addRow("also hidden");
    view.setCell(5'000, 0, "nowhere");
    Settle();
    EXPECT_EQ(counter.paints, 0);

    view.setCell(0, 1, "shown");
    Settle();
    EXPECT_GE(counter.paints, 1);
    counter.paints = 0;
    // Scrolling to the end moves what is shown, so it must paint.
    view.setScrollPosition(view.rowCount());
    Settle();
    EXPECT_GE(counter.paints, 1);
    view.viewport()->removeEventFilter(&counter);
}

// What the window shows of a widget: its pixels in the window's backing store (an image on the offscreen
// platform).
QImage Shown(QWidget& widget) {
    QBackingStore* store = widget.window()->backingStore();
    // Only a backing store that paints into a QImage is read. Otherwise the result is a null
    // image, which the tests check before relying on it.
    auto* image = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (!image) {
        return {};
    }
    const qreal ratio = image->devicePixelRatio();
    const QPoint origin = widget.mapTo(widget.window(), QPoint(0, 0));
    // The image is in device pixels, so the widget's window position and size are scaled. For
    // example, at ratio 2 a 100×50 widget at (10, 20) is the area at (20, 40), 200×100.
    const QRect area(origin * ratio, widget.size() * ratio);
    return image->copy(area);
}

// What the window shows of the viewport.
QImage Shown(CompactListView& view) {
    return Shown(*view.viewport());
}

// Appends rows one at a time (a row, two more cells, an immediate refresh, then the scroll to the end) and
// checks that each immediate refresh and the scroll that follows paint about one row, never the list, while
// the window shows exactly what a full paint would.
TEST(CompactListView, AnImmediateRefreshPaintsOnlyWhatChanged) {
    ShownView shown(475, 150, 3);
    CompactListView& view = shown.view;
    for (int i = 0; i < 100; ++i) {
        view.addRow(Text("", i + 1));
        view.setCell(i, 1, Text("value ", i));
    }
    view.setScrollPosition(view.rowCount());
    Settle();
    ASSERT_FALSE(Shown(view).isNull()) << "the offscreen backing store is an image";
    PaintRecorder recorder;
    view.viewport()->installEventFilter(&recorder);
    // No region one refresh paints may be this tall, so a refresh never repaints the whole
    // viewport.
    const int fullHeight = view.viewport()->height();
    for (int i = 100; i < 110; ++i) {
        const int row = view.addRow(Text("", i + 1));
        view.setCell(row, 1, Text("value ", i));
        view.setCell(row, 2, Text("", i % 7));
        // Cleared before each refresh, so only this step's paints are checked.
        recorder.painted.clear();
        view.refreshNow();
        for (const QRegion& region : recorder.painted) {
            EXPECT_LT(region.boundingRect().height(), fullHeight) << "row " << row;
        }
        view.setScrollPosition(view.rowCount());
        view.refreshNow(); // as the finishing step does: the strip scrolled into view, now
        ASSERT_FALSE(recorder.painted.empty()) << "row " << row << " painted at once";
        for (const QRegion& region : recorder.painted) {
            // After scrolling by one row, at most two rows' height may be repainted; the rest of
            // what is shown must be kept.
            EXPECT_LE(region.boundingRect().height(), 2 * view.rowHeight()) << "row " << row;
        }
        EXPECT_TRUE(LastRowFullyVisible(view));
    }
    Settle();
    view.viewport()->removeEventFilter(&recorder);
    EXPECT_EQ(Shown(view), Rendered(view)) << "the pixels kept by scrolling match a full paint";
}

// A row appended to a list that is not full yet is in view: the immediate refresh paints it before it
// returns.
TEST(CompactListView, AnImmediateRefreshPaintsAVisibleNewRowBeforeItReturns) {
    ShownView shown(475, 150, 3);
    CompactListView& view = shown.view;
    view.addRow("1");
    Settle();
    PaintRecorder recorder;
    view.viewport()->installEventFilter(&recorder);
    const int row = view.addRow("2");
    view.setCell(row, 1, "3");
    view.refreshNow();
    ASSERT_FALSE(recorder.painted.empty());
    // The new row's strip at y = row × rowHeight must lie inside the first painted region. That
    // region's bounds must not reach row 0's first pixel.
    const QRect rowArea(0, row * view.rowHeight(), view.viewport()->width(), view.rowHeight());
    EXPECT_TRUE(recorder.painted.front().contains(rowArea));
    EXPECT_FALSE(recorder.painted.front().boundingRect().contains(QRect(0, 0, 1, view.rowHeight())))
        << "the first row did not change";
    recorder.painted.clear();
    // The first refresh has painted everything that was pending, so a second one paints nothing.
    view.refreshNow();
    EXPECT_TRUE(recorder.painted.empty()) << "nothing left to paint";
    view.viewport()->removeEventFilter(&recorder);
    EXPECT_EQ(Shown(view), Rendered(view));
}

} // namespace

// Rows appended and scrolled to, one at a time: the scroll bar learns the new range and
// position together and repaints once per step, only around its handle, and shows what a full paint would.
TEST(CompactListView, TheScrollBarRepaintsOncePerStepAndOnlyAroundItsHandle) {
    ShownView shown(475, 150, 3);
    CompactListView& view = shown.view;
    // Few rows, so that the handle shrinks and moves at every step.
    for (int i = 0; i < 12; ++i) {
        view.addRow(Text("", i + 1));
    }
    view.setScrollPosition(view.rowCount());
    Settle();
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_FALSE(Shown(*bar).isNull()) << "the offscreen backing store is an image";
    PaintRecorder recorder;
    bar->installEventFilter(&recorder);
    for (int i = 12; i < 40; ++i) {
        recorder.painted.clear();
        const int row = view.addRow(Text("", i + 1));
        view.setCell(row, 1, Text("value ", i));
        view.refreshNow();
        view.setScrollPosition(view.rowCount());
        Settle();
        if (i == 12)
            continue; // the first step after the list was filled may still carry the bar's first paint
        // Exactly one paint event per step, however many of the bar's values changed in it.
        ASSERT_EQ(recorder.painted.size(), 1u) << "row " << row;
        // Never the whole bar; once the handle is small, a small part of it.
        const int paintedHeight = recorder.painted.front().boundingRect().height();
        // Below row 30 the painted band must be shorter than the whole bar; from row 30 on,
        // shorter than half of it.
        EXPECT_LT(paintedHeight, row < 30 ? bar->height() : bar->height() / 2) << "row " << row;
        // The maximum is the row count minus the visible rows, plus one when the last row is only
        // partly shown, so scrolling to the maximum shows it whole.
        EXPECT_EQ(bar->maximum(),
                  view.rowCount() - view.visibleRange().count + (LastRowFullyVisible(view) ? 0 : 1))
            << "row " << row;
    }
    bar->removeEventFilter(&recorder);
    // Both images are converted to one format, so the check compares pixels and not how each image
    // stores them.
    EXPECT_EQ(Shown(*bar).convertToFormat(QImage::Format_RGB32),
              bar->grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "the parts kept match a full paint";
    EXPECT_EQ(bar->value(), bar->maximum());
}

// Another part of the bar painted between a step's change and its repaint (a window exposed, a hover): the
// handle's old place is still repainted, since the screen still shows it there.
TEST(CompactListView, TheScrollBarLeavesNoStaleHandleWhenAnotherPartIsPaintedInBetween) {
    ShownView shown(475, 150, 3);
    CompactListView& view = shown.view;
    for (int i = 0; i < 12; ++i) {
        view.addRow(Text("", i + 1));
    }
    view.setScrollPosition(view.rowCount());
    Settle();
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    for (int i = 12; i < 40; ++i) {
        view.addRow(Text("", i + 1));
        view.setScrollPosition(view.rowCount());
        // A two-pixel strip across the bar's middle is painted at once, before the step's own
        // repaint. The final pixels must still match a full paint.
        bar->repaint(QRect(0, bar->height() / 2, bar->width(), 2)); // paints before the step's own repaint
        Settle();
    }
    EXPECT_EQ(Shown(*bar).convertToFormat(QImage::Format_RGB32),
              bar->grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "the parts kept match a full paint";
}
