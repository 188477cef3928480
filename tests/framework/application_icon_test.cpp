// The application's icon: the program hands it to the framework as SVG text with its identity, and start-up
// makes it the window icon of every window.

#include "framework/qt/WindowNative.h"
#include "framework/runtime/ApplicationIdentity.h"
#include "framework/startup/Startup.h"
#include "framework/windows/Window.h"

#include <QApplication>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

using namespace Ovelund;

// Checks, for an image, an empty text and a broken one, that start-up makes the identity's SVG
// both the application-wide icon and a new window's frame icon, or leaves both null. Each case
// installs a copy of the saved identity with only the SVG changed, runs RuntimeInit, then builds
// the window. An icon is drawn at 16 and 48 pixels and must be square and red at its centre, which
// the SVG's one full-size rect fills. The saved identity is installed and initialised again at the
// end.
TEST(ApplicationIcon, StartUpMakesTheIdentitysSvgTheWindowIconOfEveryWindow) {
    struct Case {
        const char* name;
        String svg;
        bool icon;
    };
    const Case cases[] = {
        {"an image",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">)"
         R"(<rect width="4" height="4" fill="#ff0000"/></svg>)",
         true},
        {"none", "", false},
        {"text that is no image", "<svg", false},
    };
    const ApplicationIdentity saved = RuntimeApplicationIdentity();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationIdentity identity = saved;
        identity.iconSvg = c.svg;
        RuntimeSetApplicationIdentity(identity);
        // Runs after the identity is set and before the window is made, so the window is built
        // under the icon of this case.
        RuntimeInit();
        auto window = std::make_shared<Window>();
        window->Constructor();
        const QIcon icon = window->Native().frame->windowIcon();
        // Also fails if an icon from the previous case were left on the application after
        // RuntimeInit runs again.
        EXPECT_EQ(QApplication::windowIcon().isNull(), !c.icon);
        EXPECT_EQ(icon.isNull(), !c.icon);
        if (c.icon) {
            for (const int size : {16, 48}) {
                const QImage image = icon.pixmap(size).toImage();
                EXPECT_EQ(image.size(), QSize(size, size));
                // The centre pixel lies inside the rect at both sizes, however the 4-by-4 viewBox
                // is scaled.
                EXPECT_EQ(image.pixelColor(size / 2, size / 2), QColor(Qt::red)) << size;
            }
        }
        window->Close();
    }
    RuntimeSetApplicationIdentity(saved);
    RuntimeInit();
}
