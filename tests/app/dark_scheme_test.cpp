// The program's windows under a dark desktop scheme: every caption, label, field and list row still reads on
// the white its window is designed with, in the rendered window, whether the scheme was there before the
// windows opened or comes while they are open.

#include "about/AboutBox.h"
#include "common/App.h"
#include "framework/qt/BackgroundPalette.h"
#include "framework/qt/ControlNative.h"
#include "framework/qt/WindowNative.h"
#include "framework/runtime/ApplicationIdentity.h"
#include "framework/startup/Startup.h"
#include "search/Window1.h"
#include "support/DarkScheme.h"
#include "support/RecordingPresenter.h"
#include "update/selfTest.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>

using namespace Ovelund;
using namespace testing_support;

namespace {

struct Shown {
    const char* window;
    const char* control;
};

// Every control that shows text in the three windows as they open. "Stop" is disabled then and greyed out on
// purpose, as in a light scheme; "Warning" is hidden.
const Shown kShown[] = {
    {"Window1.Window1", "GroupBox1"},     {"Window1.Window1", "RadioButton1"},
    {"Window1.Window1", "RadioButton2"},  {"Window1.Window1", "Start"},
    {"Window1.Window1", "StaticText1"},   {"Window1.Window1", "StaticText2"},
    {"Window1.Window1", "StaticText5"},   {"Window1.Window1", "StaticText6"},
    {"Window1.Window1", "StaticText7"},   {"Window1.Window1", "StaticText8"},
    {"Window1.Window1", "StaticText9"},   {"Window1.Window1", "StaticText91"},
    {"Window1.Window1", "EditField1"},    {"Window1.Window1", "EditField2"},
    {"Window1.Window1", "ListBox1"},      {"selfTest.selfTest", "StaticText1"},
    {"selfTest.selfTest", "StaticText2"}, {"selfTest.selfTest", "PushButton1"},
    {"AboutBox.AboutBox", "StaticText1"}, {"AboutBox.AboutBox", "StaticText2"},
    {"AboutBox.AboutBox", "StaticText3"}, {"AboutBox.AboutBox", "StaticText4"},
    {"AboutBox.AboutBox", "Label1"},      {"AboutBox.AboutBox", "PushButton1"},
    {"AboutBox.AboutBox", "PushButton2"}, {"AboutBox.AboutBox", "Kagi"},
};

class DarkScheme : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeInit();
        savedVersion_ = RunningVersion();
        SetRunningVersion({3, 0, 0, "3.0.0", "3.0.0"});
        RuntimeRegisterAppObject(std::make_shared<App>());
    }
    void TearDown() override {
        for (const char* name : {"AboutBox.AboutBox", "selfTest.selfTest", "Window1.Window1"})
            if (Ref<Window> window = GetImplicitWindow(name))
                window->Close();
        SetRunningVersion(savedVersion_);
        ReleaseFrameworkGlobals();
        RuntimeInit(); // closing the main window asked to quit
    }

    static void OpenWindows() {
        Window1::instance()->ListBox1()->AddRow("1");
        selfTest::instance();
        AboutBox::instance();
    }

    // Each control's text read from its window's rendered content area, without a text cursor.
    static void ExpectEveryTextReads() {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        for (const Shown& shown : kShown) {
            SCOPED_TRACE(::testing::Message() << shown.window << " " << shown.control);
            Ref<Window> window = GetImplicitWindow(shown.window);
            ASSERT_TRUE(window);
            auto control = std::dynamic_pointer_cast<RectControl>(window->ControlByName(shown.control));
            ASSERT_TRUE(control);
            QWidget* widget = control->Native().widget;
            QWidget* content = window->Native().content;
            const QRect area = TextArea(widget).translated(widget->mapTo(content, QPoint(0, 0)));
            const TextReading reading = ReadText(content->grab().toImage(), area);
            ::testing::Test::RecordProperty(std::string(shown.window) + "." + shown.control,
                                            QString::number(reading.contrast, 'f', 2).toStdString());
            EXPECT_GE(reading.contrast, kReadableContrast)
                << reading.text.name().toStdString() << " on " << reading.background.name().toStdString();
        }
    }

private:
    ApplicationVersion savedVersion_;
    ScopedRecordingPresenter dialogs_;
};

} // namespace

TEST_F(DarkScheme, EveryTextReadsInWindowsOpenedUnderIt) {
    const ScopedApplicationPalette dark(DarkPalette());
    OpenWindows();
    ExpectEveryTextReads();
}

TEST_F(DarkScheme, EveryTextReadsWhenTheSchemeTurnsDarkAndTheLightOneComesBackAsItWas) {
    OpenWindows();
    ExpectEveryTextReads();
    auto main = [] {
        return Window1::instance()->Native().content->grab().toImage();
    };
    const QImage light = main();
    {
        const ScopedApplicationPalette dark(DarkPalette());
        ExpectEveryTextReads();
    }
    EXPECT_EQ(main(), light);
}
