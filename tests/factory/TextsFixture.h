#pragma once
// The main window without a module, for applying parameter texts to it.

#include <string>
#include <vector>

#include "tests/support/MainWindowFixture.h"

namespace textstest {

class TextsFixture : public apptest::MainWindowFixture {
  protected:
    void SetUp() override { Start(); }

    app::MainContext& Context() { return window->context(); }

    // What control `id` shows once the fields are shown: a list's selected item (empty without
    // one), another control's text.
    std::string Shown(int id) {
        window->UpdateData(false);
        return window->control(id).IsList() ? window->SelectedText(id) : window->Text(id);
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    // Every control's text and selection, to tell that nothing changed.
    std::vector<std::string> Snapshot() {
        window->UpdateData(false);
        std::vector<std::string> all;
        for (const kit::Control& c : window->Controls()) {
            all.push_back(c.text + "#" + std::to_string(c.selection));
        }
        const app::ModuleState& s = window->linkState().moduleState;
        for (const app::AqCalibrationSet* set :
             {&s.voltageCalibrationSet, &s.currentCalibrationSet}) {
            all.insert(all.end(), {set->aq0Zero, set->aq0Full, set->aq1Zero, set->aq1Full});
        }
        return all;
    }
};

}  // namespace textstest
