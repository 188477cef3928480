// Start-up and shutdown through the real entry: the application object, its menu bar and handlers, the
// file type, the main window, and the exit status.

#include "about/AboutBox.h"
#include "app/FileTypes.h"
#include "app/Startup.h"
#include "common/App.h"
#include "common/MenuBar1.h"
#include "framework/core/Exceptions.h"
#include "framework/dispatch/ExceptionReport.h"
#include "framework/qt/WindowNative.h"
#include "framework/runtime/EventLoop.h"
#include "framework/runtime/FileType.h"
#include "framework/startup/Startup.h"
#include "framework/windows/OpenWindows.h"
#include "search/Module1.h"
#include "search/Window1.h"
#include "support/RecordingPresenter.h"
#include "support/Wait.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Ovelund;
using testing_support::RunUntil;
using testing_support::ScopedRecordingPresenter;

namespace {

// Runs the program's entry with `whileRunning` called once the event loop runs.
int RunProgram(std::function<void()> whileRunning) {
    // Singleshot with delay 0 only queues the callback, so it runs after ProgramMain has entered
    // its event loop. It must be queued before that call, which blocks until the run ends.
    QTimer::singleShot(0, [whileRunning] { whileRunning(); });
    return ProgramMain();
}

// Counts registered file types named "text". It is used to see exactly one while the program runs
// and none after shutdown.
std::size_t RegisteredTextTypes() {
    std::size_t count = 0;
    for (const auto& type : RuntimeRegisteredFileTypes())
        count += type.name == "text";
    return count;
}

} // namespace

TEST(Startup, BuildsTheApplicationAndItsMainWindowThenClosingTheWindowEndsWithStatusZero) {
    ScopedRecordingPresenter presenter;
    // The registration count is kept across runs, so the test compares the difference over this
    // run instead of an absolute value.
    const std::size_t registrationsBefore = RuntimeFileTypeRegistrationCount();
    bool checked = false;
    // Checked proves the callback ran at all. Without it, a run that never reached the event loop
    // would pass the checks inside the lambda.
    const int status = RunProgram([&] {
        checked = true;
        Ref<App> app = App::instance();
        ASSERT_TRUE(app);
        EXPECT_EQ(App::instance(), app);
        EXPECT_EQ(app->MenuBar(), MenuBar1::instance());
        EXPECT_TRUE(app->HasMenuHandler("AppleAbout"));
        EXPECT_TRUE(app->HasMenuHandler("CheckforUpdateCheckNow"));

        Ref<Window1> window = Window1::instance();
        ASSERT_TRUE(window);
        EXPECT_EQ(Window1::instance(), window) << "one main window";
        EXPECT_EQ(window->MenuBar(), MenuBar1::instance()) << "the same bar as the application's";
        EXPECT_TRUE(window->IsOpen());

        ASSERT_TRUE(FileTypes::pText);
        EXPECT_TRUE(FileTypes::pText->IsRegistered());
        ASSERT_EQ(RegisteredTextTypes(), 1u);
        for (const auto& type : RuntimeRegisteredFileTypes())
            if (type.name == "text") {
                EXPECT_EQ(type.type, "TEXT");
                EXPECT_EQ(type.creator, "R*ch");
                EXPECT_EQ(type.extensions, "");
            }
        // A difference of 1 means start-up registered the text type once, even though pText is
        // read and checked several times above.
        EXPECT_EQ(RuntimeFileTypeRegistrationCount() - registrationsBefore, 1u) << "registered exactly once";

        window->Close();
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(status, 0);
    // The presenter recorded no message, so nothing was reported during the whole run.
    EXPECT_TRUE(presenter->messages.empty());
    // Shutdown released the globals.
    EXPECT_EQ(FileTypes::pText, nullptr);
    EXPECT_EQ(RegisteredTextTypes(), 0u) << "the last reference withdrew the registration";
    EXPECT_EQ(GetAppObject(), nullptr);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_EQ(Module1::StartAt, "");
}

TEST(Startup, ClassesAreRegisteredFrameworkFirstThenTheProgramsInOrder) {
    // Quit(0) ends the run as soon as the loop starts. Only the registration order left behind by
    // start-up is examined.
    RunProgram([] { Quit(0); });
    const auto& registered = RuntimeRegisteredClasses();
    // Gives the index of a record in the registration list. A class that was never registered gets
    // registered.size(), the position of end().
    auto position = [&](const ClassRecord& record) {
        return std::find(registered.begin(), registered.end(), &record) - registered.begin();
    };
    const ClassRecord* program[] = {
        &Window1::Lookup(), &Window1ModeATimer::Lookup(), &Window1ModeBTimer::Lookup(), &MenuBar1::Lookup(),
        &App::Lookup(),     &AboutBox::Lookup()};
    // The framework's Window class must come before the program's Window1 subclass in the list.
    EXPECT_LT(position(Window::Lookup()), position(Window1::Lookup()));
    for (std::size_t i = 1; i < std::size(program); ++i)
        EXPECT_LT(position(*program[i - 1]), position(*program[i])) << program[i]->FullName();
    // FullName joins the module and the class with a dot.
    EXPECT_EQ(Window1ModeATimer::Lookup().FullName(), "Window1.ModeATimer");
    EXPECT_EQ(Window1::Lookup().FullName(), "Window1.Window1");
}

TEST(Startup, MenuHandlersAreReachedByItemNameAndShowOneWindowPerClass) {
    ScopedRecordingPresenter presenter;
    RunProgram([] {
        Ref<MenuItem> about = MenuBar1::instance()->FindItem("AppleAbout");
        ASSERT_TRUE(about);
        // The first choice opens the about window under the name "AboutBox.AboutBox". The second
        // choice below must reuse it while it is open.
        RuntimeChooseMenuItem(*about);
        Ref<Window> first = GetImplicitWindow("AboutBox.AboutBox");
        ASSERT_TRUE(first);
        RuntimeChooseMenuItem(*about);
        EXPECT_EQ(GetImplicitWindow("AboutBox.AboutBox"), first) << "no second about window";
        EXPECT_FALSE(App::instance()->AppleAbout_Action());
        EXPECT_FALSE(App::instance()->CheckforUpdateCheckNow_Action());
        first->Close();
        // After the first about window is closed, choosing the item again builds a new window
        // instead of returning the closed one.
        RuntimeChooseMenuItem(*about);
        EXPECT_NE(GetImplicitWindow("AboutBox.AboutBox"), first) << "a fresh one after it closed";
        Window1::instance()->Close();
    });
    EXPECT_TRUE(presenter->messages.empty());
}

// The run ends when the main window closes, even though the about window is still open.
TEST(Startup, ClosingTheMainWindowEndsTheRunWhileAnotherWindowIsOpen) {
    const int status = RunProgram([] {
        RuntimeChooseMenuItem(*MenuBar1::instance()->FindItem("AppleAbout"));
        ASSERT_TRUE(GetImplicitWindow("AboutBox.AboutBox"));
        Window1::instance()->Close();
    });
    EXPECT_EQ(status, 0);
}

// The about and self-test windows, chosen from the main window's menu, open centred over it and held in
// front of it; the main window keeps the place the window manager gives it. Closing the main window, which
// quits, leaves nothing of it to the windows that stood in front of it.
TEST(Startup, TheSmallWindowsOpenCentredOverTheMainWindowAndHeldInFrontOfIt) {
    ScopedRecordingPresenter presenter;
    // Active turns false when the main window never becomes active. The loop then stops early and
    // the test is skipped after the run.
    bool active = true;
    const int status = RunProgram([&] {
        QWidget* main = Window1::instance()->Native().frame;
        EXPECT_FALSE(main->testAttribute(Qt::WA_Moved)) << "placed by the window manager";
        EXPECT_EQ(main->windowHandle()->transientParent(), nullptr);
        // Each item is chosen with the main window active, so the window it opens is placed
        // relative to that window.
        for (const char* item : {"AppleAbout", "CheckforUpdateCheckNow"}) {
            SCOPED_TRACE(item);
            main->activateWindow();
            active = RunUntil([&] { return QApplication::activeWindow() == main; });
            if (!active)
                break;
            RuntimeChooseMenuItem(*MenuBar1::instance()->FindItem(item));
            // The window just opened is taken as the last entry of OpenWindows().
            Ref<Window> opened = OpenWindows().back();
            QWidget* frame = opened->Native().frame;
            EXPECT_NE(opened, Window1::instance());
            EXPECT_EQ(frame->windowHandle()->transientParent(), main->windowHandle());
            // A tolerance of 1 pixel covers integer centres. For example, widths of 801 and 400
            // cannot share an exact centre.
            const QPoint offset = frame->geometry().center() - main->geometry().center();
            EXPECT_LE(std::abs(offset.x()), 1);
            EXPECT_LE(std::abs(offset.y()), 1);
            EXPECT_EQ(frame->windowModality(), Qt::NonModal);
        }
        // Three windows are open: the main window and the two small windows opened by the loop.
        EXPECT_EQ(OpenWindows().size(), 3u);
        Window1::instance()->Close();
    });
    if (!active)
        GTEST_SKIP() << "the platform activates no window";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_TRUE(presenter->messages.empty());
}

// Start-up hands the program's icon to the framework with its identity: the window icon of every window.
TEST(Startup, TheProgramsIconIsTheWindowIconOfItsWindows) {
    RunProgram([] {
        const QIcon icon = QApplication::windowIcon();
        EXPECT_FALSE(icon.isNull());
        // Both a small and a larger size are drawn from the icon, and each must come back at
        // exactly that size.
        for (const int size : {16, 48}) {
            SCOPED_TRACE(size);
            const QImage image = icon.pixmap(size).toImage();
            EXPECT_EQ(image.size(), QSize(size, size));
            bool drawn = false;
            // The scan stops at the first fully opaque pixel. An image with no alpha-255 pixel
            // anywhere fails the check.
            for (int y = 0; y < image.height() && !drawn; ++y)
                for (int x = 0; x < image.width() && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) == 255;
            EXPECT_TRUE(drawn) << "an opaque image";
        }
        // Equal cache keys mean the main window's icon is the same icon as the application's, not
        // just one that looks the same.
        EXPECT_EQ(Window1::instance()->Native().frame->windowIcon().cacheKey(), icon.cacheKey());
        Window1::instance()->Close();
    });
}

TEST(Startup, AnExceptionInEarlyStartUpIsReportedThenFinalisationRunsWithNoWindowShown) {
    // Start-up off the user-interface thread fails at the first menu setter: a real fault of early start-up.
    ScopedRecordingPresenter presenter;
    int status = -1;
    // The thread is joined before any check, so status has been written before it is read.
    std::thread elsewhere([&] { status = ProgramMain(); });
    elsewhere.join();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(RuntimeReportedUnhandledException());
    EXPECT_TRUE(OpenWindows().empty()) << "no window was made";
    EXPECT_EQ(FileTypes::pText, nullptr) << "finalisation ran";
    EXPECT_EQ(GetAppObject(), nullptr);
    // RuntimeInit is called again so the following tests start from a re-initialised runtime.
    RuntimeInit();
}

// Whatever reaches the start-up routine, from start-up or from the event loop, gets the same report and
// finalisation, and the process ends with status 1.
TEST(Startup, EveryExceptionThatEscapesTheEventLoopIsReportedByItsClassAndEndsWithStatusOne) {
    // Each Case pairs the class name the report must print with a callable that throws a value of
    // that class.
    struct Case {
        const char* className;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"std::bad_alloc",
         [] {
             throw std::bad_alloc();
         }},
        {"std::runtime_error",
         [] {
             throw std::runtime_error("broken");
         }},
        {"int",
         [] {
             throw 42;
         }},
        {"NilObjectException",
         [] {
             throw NilObjectException("NilObjectException");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        ScopedRecordingPresenter presenter;
        // Thrown from a toolkit callback that no framework boundary wraps, so it leaves the event loop.
        const int status = RunProgram(c.raise);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(RuntimeReportedUnhandledException());
        // Exactly one message is presented, and it has the case's class name filled into the fixed
        // text.
        EXPECT_EQ(presenter->messages,
                  std::vector<String>{String("An exception of class ") + c.className +
                                      " was not handled. The application must shut down."});
        EXPECT_EQ(FileTypes::pText, nullptr) << "finalisation ran";
        EXPECT_TRUE(OpenWindows().empty());
        // The runtime is re-initialised after each case, so every case starts the program afresh.
        RuntimeInit();
    }
}

namespace {
// Notes each Close event of the controls it is bound to.
struct CloseRecorder : Object {
    // Closed stores the name of each control whose Close event reaches it, in the order the events
    // arrive.
    void Closed(Ref<Control> control) { closed.push_back(control->Name()); }
    std::vector<String> closed;
};
} // namespace

// Ctrl+Q acts from a window without a menu bar of its own, and quitting runs every window's closing step:
// the about window's controls get their Close events.
TEST(Startup, CtrlQInTheAboutWindowQuitsAndClosesEveryWindow) {
    ScopedRecordingPresenter presenter;
    // The test keeps its own shared_ptr to the recorder, so the recorder can still be read after
    // the run has ended.
    auto recorder = std::make_shared<CloseRecorder>();
    bool pressed = false;
    const int status = RunProgram([&] {
        // The check-for-update window is opened first, so more than one small window is open when
        // Ctrl+Q is pressed.
        RuntimeChooseMenuItem(*MenuBar1::instance()->FindItem("CheckforUpdateCheckNow"));
        RuntimeChooseMenuItem(*MenuBar1::instance()->FindItem("AppleAbout"));
        Ref<Window> about = GetImplicitWindow("AboutBox.AboutBox");
        // Without an about window the test quits at once, so that ProgramMain returns instead of
        // waiting on an open main window.
        if (!about) {
            ADD_FAILURE() << "no about window";
            Quit(0);
            return;
        }
        RuntimeAddEventHandler(CheckNil(about->ControlByName("Kagi")), Control::EventClose,
                               RuntimeCreateDelegate(&CloseRecorder::Closed, recorder, "( Control )", true));
        QWidget* frame = about->Native().frame;
        frame->activateWindow();
        QApplication::processEvents();
        // If the platform does not activate the about window, the test quits without pressing.
        // Pressed stays false and the test is skipped.
        if (QApplication::activeWindow() != frame) {
            Quit(0);
            return;
        }
        pressed = true;
        // The key goes to the about window's own handle, and that window has no menu bar of its
        // own.
        QTest::keyClick(frame->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    });
    if (!pressed)
        GTEST_SKIP() << "the platform activates no window";
    EXPECT_EQ(status, 0);
    // Exactly one Close event arrived, from the control named "Kagi", when quitting closed the
    // about window.
    EXPECT_EQ(recorder->closed, std::vector<String>{"Kagi"});
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_TRUE(presenter->messages.empty());
}
