#pragma once
// The window of an open kit::Dialog: one Qt widget per control of the dialog, placed by
// dialog units, following every change of the model and passing the person's input to it.
// The window never closes by itself: Esc and the close box ask the dialog (UserCancel), Enter
// asks its default button or OnOK, and only Finish closes it.

#include <QDialog>

#include <map>
#include <string>

#include "kit/Dialog.h"
#include "kit/DialogUnits.h"
#include "qtview/ControlWidgets.h"
#include "qtview/CustomControls.h"

namespace qtview {

class DialogView final : public QDialog, private kit::DialogObserver, private InputSink {
  public:
    // Shows `dialog`, which must be created and must outlive the view unless Detach is called.
    // `customs` gives the widgets of custom controls; it is used only while constructing.
    DialogView(kit::Dialog& dialog, const CustomFactories& customs, QWidget* parent = nullptr);
    ~DialogView() override;
    DialogView(const DialogView&) = delete;
    DialogView& operator=(const DialogView&) = delete;

    // The widget showing control `id`, or null when the dialog has no such control.
    QWidget* Widget(int id) const;
    // The dialog font's base units the layout was made with.
    kit::BaseUnits Units() const { return units_; }
    // The dialog shown, or null after Detach.
    kit::Dialog* dialog() const { return dialog_; }

    // Closes the window with `result`: the dialog has ended. A modal exec() returns it.
    void Finish(int result);
    // Stops talking to the dialog (it is going away); the widgets stay as they are.
    void Detach();

  protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void AddControl(const kit::Control& control, const CustomFactories& customs);
    QRect ControlGeometry(const kit::Control& control, const QWidget& widget) const;
    QWidget* MakeWidget(const kit::Control& control, const CustomFactories& customs);
    void Paint(QWidget& widget, const kit::Control& control);
    void PressEnter();
    void Resync(int id);

    void ControlChanged(const kit::Control& control) override;
    void TitleChanged(const std::string& title) override;
    void HeightChanged(int heightUnits) override;
    void Clicked(int id) override;
    void Edited(int id, std::string text) override;
    void Selected(int id, int index) override;
    void DroppedDown(int id) override;

    kit::Dialog* dialog_;
    kit::BaseUnits units_;
    std::map<int, QWidget*> widgets_;  // controls with an id; the view owns them as children
};

}  // namespace qtview
