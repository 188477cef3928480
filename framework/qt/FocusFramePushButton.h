#pragma once
// A push button that draws the style's focus frame over itself while it has keyboard focus, so that the
// focus shows on a default button too, whose look hides it in some styles (Fusion among them), and looks the
// same on every button.

#include <QPushButton>

namespace Ovelund {

class FocusFramePushButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Ovelund
