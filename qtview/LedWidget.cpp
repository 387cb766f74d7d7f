#include "qtview/LedWidget.h"

#include <QPainter>

#include <algorithm>

#include "widgets/DynamicLed.h"

namespace qtview {
namespace {

const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);

QColor ToQColor(widgets::Rgb rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

// Filled, with a shadow edge at the top and left and a lit edge at the bottom and right.
void PaintSquare(QPainter& painter, const QRect& area, const QColor& colour) {
    painter.fillRect(area, colour);
    painter.setPen(kGrey);
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(kSilver);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
}

// A white arc and dot up and to the left of the centre, as light falling on a dome.
void PaintHighlight(QPainter& painter, const QRectF& disc) {
    const double radius = disc.width() / 2;
    const QPointF centre = disc.center();
    const double arcRadius = radius * 0.6;
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(
        QRectF(centre.x() - arcRadius, centre.y() - arcRadius, 2 * arcRadius, 2 * arcRadius),
        100 * 16, 60 * 16);
    const double dot = std::max(radius * 0.12, 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(centre.x() - radius * 0.35, centre.y() - radius * 0.35), dot, dot);
}

// A filled disc inside a grey 2-pixel ring and a silver 1-pixel ring, with a highlight.
void PaintRound(QPainter& painter, const QRect& area, const QColor& colour) {
    const int side = std::min(area.width(), area.height());
    const QRectF disc(area.x() + (area.width() - side) / 2.0,
                      area.y() + (area.height() - side) / 2.0, side, side);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(disc);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kGrey, 2));
    painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(kSilver, 1));
    painter.drawEllipse(disc.adjusted(2.5, 2.5, -2.5, -2.5));
    PaintHighlight(painter, disc);
}

}  // namespace

void LedWidget::paintEvent(QPaintEvent*) {
    const auto led = ModelAs<widgets::CDynamicLED>();
    if (!led || !led->Attached()) return;
    QPainter painter(this);
    const QColor colour = ToQColor(led->ShownColour());
    if (led->Shape() == widgets::led::kSquare) {
        PaintSquare(painter, rect(), colour);
    } else {
        PaintRound(painter, rect(), colour);
    }
}

}  // namespace qtview
