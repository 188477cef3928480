// The main window's list at the device pixel ratio this process runs at (QT_SCALE_FACTOR, one run per ratio:
// tests/CMakeLists.txt), read from the window's backing store as the screen gets it: all four sides of the
// frame show, each line of the grid is as wide as the others of its kind, and scrolling leaves what a full
// paint shows. The list stands at four places, which at 1.25 and 1.75 round to device pixels in four ways,
// with rows of two heights: a multiple of 4 logical pixels, so that at every ratio here a scroll moves whole
// device pixels and the toolkit moves the pixels it has, and one more, which puts the lines at every fraction
// of a device pixel.

#include "framework/qt/CompactListView.h"
#include "support/PaintRecorder.h"
#include "support/Wait.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using Ovelund::CompactListView;
using testing_support::PaintRecorder;
using testing_support::Settle;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

struct Case {
    QPoint at;
    int rowHeightModFour;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const QPoint at : {QPoint(20, 34), QPoint(21, 35), QPoint(22, 36), QPoint(23, 37)}) {
        for (const int rowHeightModFour : {0, 1}) {
            cases.push_back({at, rowHeightModFour});
        }
    }
    return cases;
}

std::string Describe(const Case& c) {
    return " with the list at " + std::to_string(c.at.x()) + "," + std::to_string(c.at.y()) + ", rows " +
           (c.rowHeightModFour == 0 ? "4n" : "4n+1") + " pixels high";
}

// The ratio the run asks for: the argument that tests/CMakeLists.txt passes beside QT_SCALE_FACTOR, so that a
// ratio that did not take effect fails the run, or else QT_SCALE_FACTOR.
double AskedRatio() {
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(QStringLiteral("--ratio="))) {
            return argument.mid(8).toDouble();
        }
    }
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
}

// A window in the default palette's colour with the main window's list: three columns, grid lines, the
// border, `rows` rows with text in the first two columns.
struct ListWindow {
    ListWindow(const Case& c, int rows) : list(new CompactListView(&window)) {
        window.resize(520, 540);
        list->setGeometry(QRect(c.at, QSize(475, 467)));
        list->setColumnCount(3);
        list->setColumnWidths(QStringLiteral("30%,40%,30%"));
        list->setGridLines(true, true);
        QFont font = list->font();
        for (int size = 10; list->rowHeight() % 4 != c.rowHeightModFour && size < 40; ++size) {
            font.setPixelSize(size);
            list->setFont(font);
        }
        for (int i = 0; i < rows; ++i) {
            Append();
        }
        window.show();
        Settle();
    }
    void Append() {
        const int row = list->addRow(std::to_string(list->rowCount() + 1));
        list->setCell(row, 1, std::to_string(row * 7 + 3));
    }
    QImage Shown() {
        auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        return image ? image->copy() : QImage();
    }
    // The list's viewport in device pixels, give or take a pixel.
    QRectF Viewport(double ratio) const {
        const QRect area(list->viewport()->mapTo(&window, QPoint()), list->viewport()->size());
        return QRectF(area.topLeft() * ratio, area.size() * ratio);
    }

    QWidget window;
    CompactListView* list;
};

struct Run {
    QRgb colour = 0;
    int width = 0;
};

// Walking from `from` by `step`: past the colour at `from`, the run of the next colour.
Run RunAfter(const QImage& image, QPoint from, QPoint step) {
    QPoint at = from;
    while (image.valid(at) && image.pixel(at) == image.pixel(from)) {
        at += step;
    }
    Run run;
    run.colour = image.valid(at) ? image.pixel(at) : 0;
    while (image.valid(at) && image.pixel(at) == run.colour) {
        ++run.width;
        at += step;
    }
    return run;
}

// The frame's four sides, each met walking in from the window's background at the middle of the side.
std::vector<Run> FrameSides(const QImage& image, const QRectF& list) {
    const QPoint centre = list.center().toPoint();
    const int outside = 3;
    return {RunAfter(image, QPoint(centre.x(), int(list.top()) - outside), QPoint(0, 1)),
            RunAfter(image, QPoint(centre.x(), int(list.bottom()) + outside), QPoint(0, -1)),
            RunAfter(image, QPoint(int(list.left()) - outside, centre.y()), QPoint(1, 0)),
            RunAfter(image, QPoint(int(list.right()) + outside, centre.y()), QPoint(-1, 0))};
}

// The widths of the lines across `area`: runs of pixel rows (`horizontal`) or pixel columns each drawn in one
// colour other than white from one end of the area to the other. Text breaks every other.
std::vector<int> LineWidths(const QImage& image, const QRect& area, bool horizontal) {
    const int lines = horizontal ? area.height() : area.width();
    const int length = horizontal ? area.width() : area.height();
    std::vector<int> widths;
    int run = 0;
    for (int i = 0; i <= lines; ++i) {
        bool line = i < lines;
        const auto pixel = [&](int along) {
            return horizontal ? image.pixel(area.left() + along, area.top() + i)
                              : image.pixel(area.left() + i, area.top() + along);
        };
        const QRgb colour = line ? pixel(0) : kWhite;
        line = line && colour != kWhite;
        for (int along = 1; line && along < length; ++along) {
            line = pixel(along) == colour;
        }
        if (line) {
            ++run;
        } else if (run > 0) {
            widths.push_back(run);
            run = 0;
        }
    }
    return widths;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

std::string Describe(const std::vector<int>& widths) {
    std::string text;
    for (int width : widths) {
        text += std::to_string(width) + " ";
    }
    return text;
}

// All four sides of the frame show, in one colour and width, and the lines between columns and rows have
// one width each.
void ExpectWholeLines(ListWindow& shown, const std::string& when) {
    const QImage image = shown.Shown();
    const double ratio = image.devicePixelRatio();
    const QRectF list(QPointF(shown.list->pos()) * ratio, QSizeF(shown.list->size()) * ratio);
    const std::vector<Run> sides = FrameSides(image, list);
    const char* names[] = {"top", "bottom", "left", "right"};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        EXPECT_NE(sides[i].colour, kWhite) << names[i] << " side of the frame missing " << when;
        EXPECT_EQ(sides[i].colour, sides[0].colour) << names[i] << " " << when;
        EXPECT_EQ(sides[i].width, sides[0].width) << names[i] << " " << when;
        EXPECT_GE(sides[i].width, 1) << names[i] << " " << when;
    }

    // The lines between the columns across the full rows, a little off their ends, and the lines between the
    // rows across column 2, which holds no text.
    const QRectF viewport = shown.Viewport(ratio);
    const int fullRows =
        std::min(shown.list->rowCount(), shown.list->viewport()->height() / shown.list->rowHeight());
    const int rowsHeight = fullRows * shown.list->rowHeight();
    const QRect acrossRows(int(viewport.left()) + 2, int(viewport.top()) + 2, int(viewport.width()) - 4,
                           int(rowsHeight * ratio) - 4);
    const std::vector<int> columnLines = LineWidths(image, acrossRows, false);
    ASSERT_EQ(columnLines.size(), 2u) << "column lines " << Describe(columnLines) << when;
    EXPECT_EQ(columnLines[0], columnLines[1]) << when;

    const std::vector<int>& edges = shown.list->columnBoundaries();
    // The device pixels of the full rows: the viewport's logical edges rounded, as the toolkit rounds them.
    const int rowsTop = qRound(viewport.top());
    const int rowsBottom = qRound(viewport.top() + rowsHeight * ratio);
    const QRect lastColumn(int(viewport.left() + (edges[2] + 4) * ratio), rowsTop,
                           int((std::min(edges[3], shown.list->viewport()->width()) - edges[2] - 8) * ratio),
                           rowsBottom - rowsTop);
    const std::vector<int> rowLines = LineWidths(image, lastColumn, true);
    ASSERT_EQ(rowLines.size(), static_cast<std::size_t>(fullRows))
        << "row lines " << Describe(rowLines) << when;
    for (int width : rowLines) {
        EXPECT_EQ(width, rowLines[0]) << "row lines " << Describe(rowLines) << when;
    }
}

TEST(ListAtThisRatio, FillsItsFrameAndLinesInWholeDevicePixels) {
    for (const Case& c : Cases()) {
        for (const int rows : {5, 60}) { // without and with the scroll bar
            ListWindow shown(c, rows);
            ASSERT_DOUBLE_EQ(shown.Shown().devicePixelRatio(), AskedRatio());
            ASSERT_EQ(shown.list->rowHeight() % 4, c.rowHeightModFour);
            ExpectWholeLines(shown, Describe(c) + ", " + std::to_string(rows) + " rows");
        }
    }
}

// Rows appended and scrolled to one at a time as a search does, with a row selected: the pixels that the
// scrolls moved are those a full paint draws. Rows 4n pixels high scroll by whole device pixels, so each step
// paints about one row and keeps the rest.
TEST(ListAtThisRatio, ScrollingLeavesWhatAFullPaintShows) {
    for (const Case& c : Cases()) {
        ListWindow shown(c, 40);
        shown.list->setScrollPosition(shown.list->rowCount());
        QTest::keyClick(shown.list, Qt::Key_Down); // selects the top row
        Settle();
        PaintRecorder recorder;
        shown.list->viewport()->installEventFilter(&recorder);
        for (int step = 0; step < 40; ++step) {
            shown.Append();
            shown.list->refreshNow();
            shown.list->setScrollPosition(shown.list->rowCount());
            shown.list->refreshNow();
            Settle();
        }
        shown.list->viewport()->removeEventFilter(&recorder);
        if (c.rowHeightModFour == 0) {
            for (const QRegion& region : recorder.painted) {
                EXPECT_LE(region.boundingRect().height(), 2 * shown.list->rowHeight()) << Describe(c);
            }
        }
        ExpectWholeLines(shown, Describe(c) + ", after scrolling");
        const QImage scrolled = shown.Shown();
        shown.window.repaint();
        EXPECT_EQ(DifferingPixels(shown.Shown(), scrolled), 0) << Describe(c);
    }
}

} // namespace
