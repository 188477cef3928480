// Keyboard focus shows on push buttons, the default button among them, and on radio buttons, as the style
// shows it; focus that the keyboard did not move shows on none of them, and without keyboard focus each
// draws as the toolkit's own button of its kind.

#include "ControlFixture.h"

#include "framework/controls/PushButton.h"
#include "framework/controls/RadioButton.h"
#include "framework/core/DesignBlock.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Ovelund;
using namespace testing_support;
namespace d = Ovelund::design;

namespace {

// The tests compare these grabbed images with QImage equality, so a single differing pixel counts
// as a different look.
QImage Rendering(QWidget* widget) {
    return widget->grab().toImage();
}

// The toolkit's own button of the same kind, text, font, size, state and place, as it draws.
QImage StockRendering(QAbstractButton* shown) {
    // The stock button is owned here and destroyed when the function returns, so it lives only
    // long enough to be grabbed.
    std::unique_ptr<QAbstractButton> stock;
    if (auto* push = qobject_cast<QPushButton*>(shown)) {
        auto button = std::make_unique<QPushButton>(shown->parentWidget());
        // With auto-default off, only the copied default flag can give the stock button the
        // default look, as it does on the shown button.
        button->setAutoDefault(false);
        button->setDefault(push->isDefault());
        stock = std::move(button);
    } else {
        // Any button that is not a push button is drawn as a radio button, so only these two kinds
        // are compared.
        stock = std::make_unique<QRadioButton>(shown->parentWidget());
        // Without this, checking the stock radio button could uncheck the shown one, because both
        // share the same parent and auto-exclusive radio buttons uncheck their siblings.
        stock->setAutoExclusive(false);
        stock->setChecked(shown->isChecked());
    }
    stock->setText(shown->text());
    stock->setFont(shown->font());
    stock->setEnabled(shown->isEnabled());
    // The same parent and geometry put the stock button at the same place, so it draws over the
    // same background.
    stock->setGeometry(shown->geometry());
    stock->show();
    return Rendering(stock.get());
}

TEST_F(ControlsTest, KeyboardFocusShowsOnEveryButtonAndWithoutItEachDrawsAsTheToolkitsOwn) {
    window->SetHasBackColor(true);
    // The lambda returns the control so that making and placing it fit in one expression, and
    // every control gets a height of 20.
    auto place = [](const auto& control, int left, int top, int width) {
        control->SetLeft(left);
        control->SetTop(top);
        control->SetWidth(width);
        control->SetHeight(20);
        return control;
    };
    auto defaultButton = place(Make<PushButton>("Start", OVELUND_DESIGN_BLOCK(d::String{"Caption", "Start"},
                                                                              d::Boolean{"Default", true})),
                               20, 20, 69);
    auto plain =
        place(Make<PushButton>("Plain", OVELUND_DESIGN_BLOCK(d::String{"Caption", "Plain"})), 100, 20, 80);
    auto disabled = place(Make<PushButton>("Stop", OVELUND_DESIGN_BLOCK(d::String{"Caption", "Stop"},
                                                                        d::Boolean{"Enabled", false})),
                          200, 20, 80);
    auto radio = place(Make<RadioButton>("Mode", OVELUND_DESIGN_BLOCK(d::String{"Caption", "Mode A"},
                                                                      d::Boolean{"Value", true})),
                       20, 60, 80);
    // Tab keys only move focus inside the active window, so the test skips when the platform will
    // not activate the frame.
    QWidget* frame = Frame();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame))
        GTEST_SKIP() << "the platform activates no window";

    // The map is ordered by the key pointers, not by their text, so the tab loop below does not
    // rely on the order and tabs until each target has focus.
    const std::map<const char*, QAbstractButton*> buttons = {
        {"default button", WidgetOf<QPushButton>(*defaultButton)},
        {"plain button", WidgetOf<QPushButton>(*plain)},
        {"radio button", WidgetOf<QRadioButton>(*radio)}};
    // The disabled button is kept out of the map because it cannot take focus from Tab; it is only
    // checked to keep its unfocused look.
    QAbstractButton* stop = WidgetOf<QPushButton>(*disabled);
    std::map<QAbstractButton*, QImage> unfocused;
    for (const auto& [kind, button] : buttons) {
        // Each unfocused image is both compared with the stock button and kept as the baseline for
        // the focus checks below.
        unfocused[button] = Rendering(button);
        EXPECT_TRUE(unfocused[button] == StockRendering(button)) << kind;
    }
    const QImage stopUnfocused = Rendering(stop);
    EXPECT_TRUE(stopUnfocused == StockRendering(stop));

    // Focus that a click gives shows nothing.
    QAbstractButton* start = buttons.at("default button");
    start->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(start->hasFocus());
    EXPECT_TRUE(Rendering(start) == unfocused[start]);
    // Clearing focus makes the tab loop start with no button focused.
    start->clearFocus();

    for (const auto& [kind, target] : buttons) {
        // At most 8 presses bound the search, so a button that Tab never reaches fails the
        // assertion instead of looping forever.
        for (int press = 0; press < 8 && !target->hasFocus(); ++press)
            QTest::keyClick(frame, Qt::Key_Tab);
        ASSERT_TRUE(target->hasFocus()) << kind;
        EXPECT_TRUE(Rendering(target) != unfocused[target]) << kind << " with keyboard focus";
        for (const auto& [otherKind, other] : buttons) {
            if (other == target)
                continue;
            EXPECT_TRUE(Rendering(other) == unfocused[other])
                << otherKind << " while the " << kind << " has it";
        }
        EXPECT_TRUE(Rendering(stop) == stopUnfocused);
    }
}

} // namespace
