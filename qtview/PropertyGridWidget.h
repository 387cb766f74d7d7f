#pragma once
// The widget of a property grid: paints the model's rows (section titles, the shaded strip,
// names, values, the focus and the focused item's button), passes mouse, wheel and keys to the
// model, keeps a scroll bar in step with it, and opens the editors the model asks for.

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <memory>

#include "qtview/CustomControls.h"
#include "widgets/PropertyGrid.h"

namespace kit {
class Dialog;
}

namespace qtview {

class PropertyGridWidget final : public QWidget, public CustomView {
  public:
    PropertyGridWidget(QWidget& parent, kit::Dialog& dialog);
    ~PropertyGridWidget() override;

    void ShowControl(const kit::Control& control) override;
    // The editor open now, or null.
    QWidget* Editor() const { return editor_; }

    // The tooltip for a point of the widget: the description of the item under it, or empty.
    QString ToolTipAt(QPoint point) const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }  // arrows and Tab stay here

  private:
    std::shared_ptr<widgets::Property::CPropertyGrid> Grid() const {
        return ModelAs<widgets::Property::CPropertyGrid>();
    }
    void Adopt(const std::shared_ptr<widgets::Property::CPropertyGrid>& grid);
    void Release();
    void SendMetrics();
    void SyncScrollBar(const widgets::Property::CPropertyGrid& grid);
    void PaintSection(QPainter& p, const widgets::Property::CPropertyGrid& grid, int row);
    void PaintItem(QPainter& p, const widgets::Property::CPropertyGrid& grid, int row);
    void PaintButton(QPainter& p, const widgets::Property::CPropertyGrid& grid, int row);
    void OpenEditor(const widgets::Property::EditorRequest& request);
    void CloseEditor();

    kit::Dialog& dialog_;
    QScrollBar scrollBar_;
    std::weak_ptr<widgets::Property::CPropertyGrid> adopted_;
    QPointer<QWidget> editor_;
    bool syncing_ = false;
};

}  // namespace qtview
