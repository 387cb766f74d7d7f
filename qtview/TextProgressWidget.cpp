/*
 * Paints a progress bar from its model and tells the model the width, from which the filled part
 * is measured.
 */
#include "qtview/TextProgressWidget.h"

#include <QPainter>

#include "widgets/TextProgressCtrl.h"

namespace qtview {

void TextProgressWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (const auto bar = ModelAs<widgets::CTextProgressCtrl>()) bar->SetClientWidth(width());
}

void TextProgressWidget::paintEvent(QPaintEvent*) {
    const auto bar = ModelAs<widgets::CTextProgressCtrl>();
    if (!bar) return;
    // A model attached after the last resize learns the width here.
    bar->SetClientWidth(width());
    // With a width of 200 and 50 filled, done covers x 0 to 49 and rest x 50 to 199.
    const int filled = bar->FilledWidth();
    const QRect done(0, 0, filled, height());
    const QRect rest(filled, 0, width() - filled, height());
    const QColor barColour = palette().color(QPalette::Highlight);
    const QColor background = palette().color(QPalette::Base);
    const QString text = QString::fromStdString(bar->ShownText());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;

    QPainter painter(this);
    painter.fillRect(done, barColour);
    painter.fillRect(rest, background);
    // The text is drawn twice at the same place, each time clipped to one part, so a letter across
    // the boundary changes colour exactly there.
    painter.setClipRect(done);
    painter.setPen(background);
    painter.drawText(rect(), flags, text);
    painter.setClipRect(rest);
    painter.setPen(barColour);
    painter.drawText(rect(), flags, text);
}

}  // namespace qtview
