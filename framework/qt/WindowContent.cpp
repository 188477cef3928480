#include "framework/qt/WindowContent.h"

#include "framework/core/FlagScope.h"
#include "framework/qt/BackgroundPalette.h"

#include <QApplication>
#include <QEvent>

namespace Ovelund {

WindowContent::WindowContent(QWidget* parent) : QWidget(parent) {}

void WindowContent::SetBackColor(std::optional<QColor> color) {
    backColor_ = color;
    setAutoFillBackground(backColor_.has_value());
    ApplyPalette();
}

void WindowContent::ApplyPalette() {
    const FlagScope applying(applying_);
    setPalette(backColor_ ? PaletteForBackground(*backColor_, QApplication::palette()) : QPalette());
}

bool WindowContent::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A change of the desktop's scheme reaches the content area as one of these; the content's own
    // setPalette raises the second again.
    const QEvent::Type type = event->type();
    if (backColor_ && !applying_ &&
        (type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange))
        ApplyPalette();
    return handled;
}

} // namespace Ovelund
