// Where a window opens (Placement, Window.h): over the active window of the application, held in front of it.

#include "framework/qt/WindowNative.h"
#include "framework/windows/OpenWindows.h"
#include "framework/windows/Window.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

namespace Ovelund {

namespace {

// The frame of the open window that is active, unless it is `self`'s or there is none.
WindowFrame* ActiveFrameOfAnother(const Window& self) {
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return nullptr;
    for (const Ref<Window>& window : OpenWindows())
        if (window.get() != &self && window->Native().frame == active)
            return window->Native().frame;
    return nullptr;
}

// The position of a content area of `size` centred over the content area `over`, moved as little as keeps
// its frame, `frameMargins` wide, within `area`; where the frame is larger than the area, its top left
// corner stays inside.
QPoint CentredWithin(const QRect& over, QSize size, const QMargins& frameMargins, const QRect& area) {
    QRect frame =
        QRect(over.topLeft() + QPoint((over.width() - size.width()) / 2, (over.height() - size.height()) / 2),
              size)
            .marginsAdded(frameMargins);
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame.marginsRemoved(frameMargins).topLeft();
}

} // namespace

void Window::PlaceOverActiveWindow() {
    WindowFrame* frame = native_->frame;
    if (placement_ != 0 || !frame)
        return;
    WindowFrame* parent = ActiveFrameOfAnother(*this);
    if (!parent || !parent->windowHandle())
        return;
    heldInFront_ = true;
    // A dialog to the window manager now, with the modality it has, which ShowModal may have given it.
    const Qt::WindowModality modality = frame->windowModality();
    ApplyFrameFlags();
    frame->setWindowModality(modality);
    frame->winId(); // the toolkit's window, which takes the transient parent before it is mapped
    frame->windowHandle()->setTransientParent(parent->windowHandle());
    if (!frame->testAttribute(Qt::WA_Resized))
        frame->adjustSize(); // the size the first show would give it
    // The window's own frame is not known before the window manager has framed it: the parent's stands in.
    const QRect over = parent->geometry();
    const QRect outer = parent->frameGeometry();
    const QMargins frameMargins(over.left() - outer.left(), over.top() - outer.top(),
                                outer.right() - over.right(), outer.bottom() - over.bottom());
    const QRect area = parent->screen()->availableGeometry();
    frame->setGeometry(QRect(CentredWithin(over, frame->size(), frameMargins, area), frame->size()));
}

} // namespace Ovelund
