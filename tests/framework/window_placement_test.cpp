// Where windows open: over the active window of the application and held in front of it, or where the window
// manager puts them.

#include "framework/qt/WindowNative.h"
#include "framework/startup/Startup.h"
#include "framework/windows/OpenWindows.h"
#include "framework/windows/Window.h"
#include "support/Wait.h"

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Ovelund;
using testing_support::RunUntil;

namespace {

// An open window of a fixed content size, built as a design would build it.
Ref<Window> OpenWindow(int width, int height, std::int32_t placement = 0, std::int32_t frame = 0) {
    auto window = std::make_shared<Window>();
    window->SetWidth(width);
    window->SetHeight(height);
    window->SetResizeable(false);
    window->SetPlacement(placement);
    window->SetFrame(frame);
    window->Constructor();
    return window;
}

QWidget* FrameOf(const Window& window) {
    return window.Native().frame;
}

QWindow* TransientParentOf(const Window& window) {
    QWindow* handle = FrameOf(window)->windowHandle();
    return handle ? handle->transientParent() : nullptr;
}

class WindowPlacement : public ::testing::Test {
protected:
    void SetUp() override { RuntimeInit(); }
    void TearDown() override {
        for (auto window : std::vector<Ref<Window>>(OpenWindows()))
            window->Close();
        RuntimeInit();
    }

    // The main window: open, at `at` on the screen, and active.
    Ref<Window> OpenActiveParent(QPoint at = {50, 40}) {
        Ref<Window> parent = OpenWindow(500, 400);
        FrameOf(*parent)->move(at);
        FrameOf(*parent)->activateWindow();
        if (!RunUntil([&] { return QApplication::activeWindow() == FrameOf(*parent); }))
            ADD_FAILURE() << "the platform activates no window";
        return parent;
    }

    static QRect Available(const Window& window) { return FrameOf(window)->screen()->availableGeometry(); }
};

} // namespace

TEST_F(WindowPlacement, AWindowOpenedOverTheActiveOneIsCentredOverItHeldInFrontAndNeitherModalNorBlocking) {
    Ref<Window> parent = OpenActiveParent();
    Ref<Window> child = OpenWindow(214, 102);
    QWidget* frame = FrameOf(*child);

    EXPECT_EQ(TransientParentOf(*child), FrameOf(*parent)->windowHandle());
    const QPoint offset = frame->geometry().center() - FrameOf(*parent)->geometry().center();
    EXPECT_LE(std::abs(offset.x()), 1) << "centred across";
    EXPECT_LE(std::abs(offset.y()), 1) << "centred down";

    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(frame->parentWidget(), nullptr) << "a window of its own";
    EXPECT_EQ(frame->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    FrameOf(*parent)->activateWindow();
    EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == FrameOf(*parent); }))
        << "the window below still takes the user's input";
    EXPECT_TRUE(frame->isVisible()) << "and the one in front stays open";
}

// The window's frame stays within the available area of the screen its parent is on, moved as little as that
// takes; a frame too large for the area keeps its top left corner in it.
TEST_F(WindowPlacement, ItStaysWithinTheAvailableAreaOfItsParentsScreen) {
    enum Parent { PastRightAndBottom, PastLeft };
    struct Case {
        const char* name;
        Parent parent;
        QSize size;
    };
    const Case cases[] = {
        {"parent past the right and bottom edges", PastRightAndBottom, {214, 102}},
        {"parent past the left edge", PastLeft, {214, 102}},
        {"larger than the area", PastRightAndBottom, {4000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Window> parent = OpenActiveParent();
        const QRect area = Available(*parent);
        QWidget* parentFrame = FrameOf(*parent);
        if (c.parent == PastRightAndBottom)
            parentFrame->move(area.right() - 150, area.bottom() - 100);
        else
            parentFrame->move(area.left() - 400, area.center().y() - parentFrame->height() / 2);
        QApplication::processEvents();

        Ref<Window> child = OpenWindow(c.size.width(), c.size.height());
        const QRect outer = FrameOf(*child)->frameGeometry();
        EXPECT_EQ(TransientParentOf(*child), parentFrame->windowHandle());
        if (c.size.width() > area.width()) {
            EXPECT_EQ(outer.topLeft(), area.topLeft());
        } else if (c.parent == PastRightAndBottom) {
            EXPECT_EQ(outer.right(), area.right());
            EXPECT_EQ(outer.bottom(), area.bottom());
        } else {
            EXPECT_EQ(outer.left(), area.left());
            EXPECT_LE(
                std::abs(FrameOf(*child)->geometry().center().y() - parentFrame->geometry().center().y()), 1)
                << "still centred down";
        }
        child->Close();
        parent->Close();
    }
}

// With no window of the application active, as for the first window, and with any other Placement, the
// window manager places the window: the toolkit is given no position and no transient parent.
TEST_F(WindowPlacement, TheWindowManagerPlacesAWindowOpenedWithNoneActiveOrWithAnotherPlacement) {
    Ref<Window> first = OpenWindow(500, 400);
    EXPECT_EQ(TransientParentOf(*first), nullptr);
    EXPECT_FALSE(FrameOf(*first)->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(FrameOf(*first)->windowType(), Qt::Window);

    Ref<Window> parent = OpenActiveParent();
    Ref<Window> other = OpenWindow(214, 102, 1);
    EXPECT_EQ(TransientParentOf(*other), nullptr);
    EXPECT_FALSE(FrameOf(*other)->testAttribute(Qt::WA_Moved));
}

TEST_F(WindowPlacement, AWindowShownAgainIsRestoredAndRaisedWhereItIsNotPlacedAgain) {
    Ref<Window> parent = OpenActiveParent();
    Ref<Window> child = OpenWindow(214, 102);
    QWidget* frame = FrameOf(*child);
    frame->move(frame->pos() + QPoint(60, 30)); // the user moves it
    const QPoint moved = frame->pos();

    FrameOf(*parent)->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == FrameOf(*parent); }));
    child->Show();
    EXPECT_EQ(frame->pos(), moved);

    frame->showMinimized();
    QApplication::processEvents();
    child->Show();
    EXPECT_FALSE(frame->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(frame->pos(), moved);
    EXPECT_EQ(TransientParentOf(*child), FrameOf(*parent)->windowHandle());
}

// A window shown modally over the active window: held in front of it, centred over it, and application-modal
// as before, whether its frame makes it modal from its first show on (as the update window's does) or
// ShowModal shows it first.
TEST_F(WindowPlacement, AModalWindowOpenedOverTheActiveOneKeepsItsModality) {
    struct Case {
        const char* name;
        std::int32_t frame;
        bool shownByDesign;
    };
    const Case cases[] = {
        {"the modal frame, shown by its design", Window::kModalFrame, true},
        {"a plain frame, first shown by ShowModal", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Window> parent = OpenActiveParent();
        auto dialog = std::make_shared<Window>();
        dialog->SetWidth(300);
        dialog->SetHeight(120);
        dialog->SetFrame(c.frame);
        dialog->SetVisible(c.shownByDesign);
        dialog->Constructor();
        QWidget* frame = FrameOf(*dialog);
        bool modalInLoop = false;
        QTimer::singleShot(0, [&] {
            modalInLoop =
                QApplication::activeModalWidget() == frame && frame->windowModality() == Qt::ApplicationModal;
            dialog->Close();
        });
        dialog->ShowModal();
        EXPECT_TRUE(modalInLoop);
        EXPECT_EQ(TransientParentOf(*dialog), FrameOf(*parent)->windowHandle());
        EXPECT_LE(std::abs(frame->geometry().center().x() - FrameOf(*parent)->geometry().center().x()), 1);
        parent->Close();
    }
}

// The design's properties may change on an open window; one held in front stays so.
TEST_F(WindowPlacement, ChangingTheFrameOfAWindowHeldInFrontKeepsItThere) {
    Ref<Window> parent = OpenActiveParent();
    Ref<Window> child = OpenWindow(214, 102);
    child->SetResizeable(true);
    child->SetCloseButton(false);
    EXPECT_EQ(TransientParentOf(*child), FrameOf(*parent)->windowHandle());
    EXPECT_EQ(FrameOf(*child)->windowType(), Qt::Dialog) << "the kind of window the hint is written for";
    EXPECT_TRUE(FrameOf(*child)->isVisible());
}

// The toolkit holds the transient parent by a guarded pointer: a parent closed and destroyed first leaves
// the window in front of it open, usable and held in front of nothing.
TEST_F(WindowPlacement, AParentThatClosesFirstLeavesTheWindowInFrontWhole) {
    Ref<Window> parent = OpenActiveParent();
    Ref<Window> child = OpenWindow(214, 102);
    QPointer<QWindow> parentHandle = FrameOf(*parent)->windowHandle();
    ASSERT_EQ(TransientParentOf(*child), parentHandle.data());

    parent->Close();
    EXPECT_EQ(TransientParentOf(*child), parentHandle.data()) << "closed, the parent is hidden, not gone";
    parent.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(parentHandle.isNull()) << "the parent's frame is gone";
    EXPECT_EQ(TransientParentOf(*child), nullptr);

    child->Hide();
    child->Show();
    EXPECT_TRUE(FrameOf(*child)->isVisible());
    EXPECT_TRUE(child->IsOpen());
    child->Close();
    EXPECT_FALSE(child->IsOpen());
}

// On a desktop of two screens of different sizes (the run framework.window_placement_on_two_screens, see
// tests/CMakeLists.txt), a window opened over one on the second screen stays within that screen's area.
TEST_F(WindowPlacement, OnTwoScreensItStaysWithinItsParentsScreen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "one screen here; framework.window_placement_on_two_screens runs this on two";
    QScreen* second = screens[1];
    const QRect area = second->availableGeometry();
    // Past the second screen's bottom, which lies below the first one's.
    Ref<Window> parent = OpenActiveParent(area.topLeft() + QPoint(10, area.height() - 100));
    ASSERT_EQ(FrameOf(*parent)->screen(), second);

    Ref<Window> child = OpenWindow(214, 102);
    const QRect outer = FrameOf(*child)->frameGeometry();
    EXPECT_EQ(FrameOf(*child)->screen(), second);
    EXPECT_TRUE(area.contains(outer)) << "within the second screen";
    EXPECT_EQ(outer.bottom(), area.bottom());
    EXPECT_LE(std::abs(FrameOf(*child)->geometry().center().x() - FrameOf(*parent)->geometry().center().x()),
              1);
}
