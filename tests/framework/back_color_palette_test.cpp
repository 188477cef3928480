// The palette of a window whose design fixes its back colour: under a light scheme the application's own,
// under any other colours derived from the back colour that read on it; the colours a control's design sets
// win over it, and a window without a back colour follows the application's palette.

#include "ControlFixture.h"

#include "framework/controls/Label.h"
#include "framework/controls/TextField.h"
#include "framework/core/DesignBlock.h"
#include "framework/qt/BackgroundPalette.h"
#include "support/DarkScheme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Ovelund;
using namespace testing_support;
namespace d = Ovelund::design;

namespace {

// Each pair is tried in both orders, since the WCAG ratio divides the lighter colour's luminance
// plus 0.05 by the darker one's plus 0.05: black and white give 1.05 / 0.05 = 21, and two equal
// greys give 1.
TEST(ContrastRatio, IsTheWcagRatioEitherWayRound) {
    struct Case {
        QColor first, second;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54}, // the lightest grey that reads on white
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {Qt::red, Qt::white, 4.0},
        {QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35), 1.0},
    };
    // The tolerance of 0.005 is tight enough to tell 4.54 from 4.48, which lie on either side of
    // 4.5.
    for (const Case& c : cases)
        EXPECT_NEAR(ContrastRatio(c.first, c.second), c.ratio, 0.005)
            << c.first.name().toStdString() << " on " << c.second.name().toStdString();
}

// Compares every colour of every group and role except one, so a palette can be checked as kept
// apart from the Window colour it replaces.
bool SameColours(const QPalette& a, const QPalette& b, QPalette::ColorRole except) {
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            if (role != except && a.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)) !=
                                      b.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)))
                return false;
    return true;
}

// Every background is tried under a light and a dark application palette, from near-white through
// mid grey and black to saturated blue and red. The Window colour is always the background. If the
// application's window text already reads on it, nothing else may change. Otherwise the text turns
// black or white, and every text-on-background pair in the active and inactive groups must read.
TEST(PaletteForBackground, KeepsAPaletteThatReadsOnTheBackgroundAndElseDerivesOneThatDoes) {
    const QPalette light = QApplication::palette();
    const QPalette dark = DarkPalette();
    const QColor backgrounds[] = {Qt::white,
                                  QColor(0xef, 0xef, 0xef),
                                  QColor(0xff, 0xff, 0xe0),
                                  QColor(0x80, 0x80, 0x80),
                                  QColor(0x35, 0x35, 0x35),
                                  Qt::black,
                                  QColor(0, 0, 0x80),
                                  Qt::blue,
                                  Qt::red};
    for (const QPalette& application : {light, dark})
        for (const QColor& background : backgrounds) {
            SCOPED_TRACE(::testing::Message()
                         << "on " << background.name().toStdString() << " with window text "
                         << application.color(QPalette::WindowText).name().toStdString());
            const QPalette palette = PaletteForBackground(background, application);
            for (int group = 0; group < QPalette::NColorGroups; ++group)
                EXPECT_EQ(palette.color(QPalette::ColorGroup(group), QPalette::Window), background);
            // The application's own window text decides which expectation applies: if it reaches
            // kReadableContrast on this background, only Window may differ.
            if (ContrastRatio(application.color(QPalette::WindowText), background) >= kReadableContrast) {
                EXPECT_TRUE(SameColours(palette, application, QPalette::Window)) << "kept as it is";
                continue;
            }
            // Black wins ties. For example, mid grey 0x808080 has a luminance of about 0.216, so
            // it gets about 5.3 against black and 4.0 against white, and takes black text.
            const bool lightBackground =
                ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
            EXPECT_EQ(palette.color(QPalette::WindowText),
                      lightBackground ? QColor(Qt::black) : QColor(Qt::white));
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                auto reads = [&](QPalette::ColorRole text, QPalette::ColorRole behind) {
                    return ContrastRatio(palette.color(group, text), palette.color(group, behind));
                };
                EXPECT_GE(reads(QPalette::WindowText, QPalette::Window), kReadableContrast);
                EXPECT_GE(reads(QPalette::Text, QPalette::Base), kReadableContrast);
                EXPECT_GE(reads(QPalette::ButtonText, QPalette::Button), kReadableContrast);
                EXPECT_GE(reads(QPalette::Text, QPalette::Button), kReadableContrast)
                    << "a radio button's mark";
                EXPECT_GE(reads(QPalette::HighlightedText, QPalette::Highlight), kReadableContrast);
                EXPECT_GE(reads(QPalette::Link, QPalette::Window), kReadableContrast);
                EXPECT_GE(reads(QPalette::LinkVisited, QPalette::Window), kReadableContrast);
                EXPECT_EQ(palette.color(group, QPalette::Highlight),
                          application.color(group, QPalette::Highlight))
                    << "the user's accent";
            }
            // Disabled text is greyed out, between the background and the text.
            const double disabled =
                ContrastRatio(palette.color(QPalette::Disabled, QPalette::WindowText), background);
            // Disabled text must stand out from the background at more than 1.5, yet contrast less
            // than the enabled window text does.
            EXPECT_GT(disabled, 1.5);
            EXPECT_LT(disabled, ContrastRatio(palette.color(QPalette::WindowText), background));
        }
}

// Under the dark scheme, the fixture's window gets a white back colour, then a dark one. Each
// control's active palette is read each time: the plain label follows the derived text colour, the
// label with a designed TextColor stays red, the plain field shows black on white, and the field
// with designed colours keeps them. Turning the back colour off stops the fill and restores the
// dark Window colour.
TEST_F(ControlsTest, UnderADarkSchemeAWhiteWindowGetsDarkTextAndTheControlsKeepTheirDesignedColours) {
    const ScopedApplicationPalette dark(DarkPalette());
    auto plainLabel = Make<Label>("Plain", OVELUND_DESIGN_BLOCK(d::String{"Text", "Start At:"}));
    auto redLabel = Make<Label>("Red", OVELUND_DESIGN_BLOCK(d::Int32{"Top", 30}, d::String{"Text", "Warning"},
                                                            d::Color{"TextColor", 0xFF, 0, 0}));
    auto plainField =
        Make<TextField>("Field", OVELUND_DESIGN_BLOCK(d::Int32{"Top", 60}, d::String{"Text", "2"}));
    auto colouredField =
        Make<TextField>("Coloured", OVELUND_DESIGN_BLOCK(d::Int32{"Top", 90}, d::String{"Text", "500"},
                                                         d::Color{"TextColor", 0, 0, 0x80},
                                                         d::Color{"BackColor", 0xFF, 0xFF, 0xE0}));
    auto windowText = [](const RectControl& control) {
        return control.Native().widget->palette().color(QPalette::Active, QPalette::WindowText);
    };
    auto fieldColours = [](const RectControl& control) {
        const QPalette palette = control.Native().widget->palette();
        return std::pair(palette.color(QPalette::Active, QPalette::Text),
                         palette.color(QPalette::Active, QPalette::Base));
    };
    EXPECT_EQ(windowText(*plainLabel), QColor(Qt::white)) << "no back colour: the desktop's scheme";

    // The flag is set before the colour. With the colour set, the content widget must fill its
    // background with the Window colour, or the back colour would not show.
    window->SetHasBackColor(true);
    window->SetBackColor({0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(Content()->autoFillBackground());
    EXPECT_EQ(windowText(*plainLabel), QColor(Qt::black));
    EXPECT_EQ(windowText(*redLabel), QColor(Qt::red));
    // A field with no designed colours also takes its Text and Base from the white background:
    // black on white.
    EXPECT_EQ(fieldColours(*plainField), std::pair(QColor(Qt::black), QColor(Qt::white)));
    EXPECT_EQ(fieldColours(*colouredField), std::pair(QColor(0, 0, 0x80), QColor(0xFF, 0xFF, 0xE0)));
    // The frame keeps the application's dark palette, so it still has white text.
    EXPECT_EQ(Frame()->palette().color(QPalette::WindowText), QColor(Qt::white)) << "the menu bar's side";

    // For 0x202040 the luminance is about 0.017: nearly 16 against white and about 1.3 against
    // black, so the plain label turns white.
    window->SetBackColor({0x20, 0x20, 0x40});
    EXPECT_EQ(windowText(*plainLabel), QColor(Qt::white)) << "a dark back colour: light text";
    EXPECT_EQ(windowText(*redLabel), QColor(Qt::red));

    window->SetHasBackColor(false);
    EXPECT_FALSE(Content()->autoFillBackground());
    // With the back colour off, the content's Window colour is the application's dark one again.
    EXPECT_EQ(Content()->palette().color(QPalette::Window), DarkPalette().color(QPalette::Window));
    EXPECT_EQ(windowText(*plainLabel), QColor(Qt::white));
}

} // namespace
