#pragma once
// A window's content area, in which its controls stand. With a back colour it paints that colour and gives
// the controls on it the palette of that background (BackgroundPalette.h), derived again whenever the
// application's palette changes; without one it takes the application's palette as it is.

#include <QColor>
#include <QWidget>

#include <optional>

namespace Ovelund {

class WindowContent final : public QWidget {
public:
    explicit WindowContent(QWidget* parent);
    void SetBackColor(std::optional<QColor> color);

protected:
    bool event(QEvent* event) override;

private:
    void ApplyPalette();

    std::optional<QColor> backColor_;
    bool applying_ = false;
};

} // namespace Ovelund
