// The player's turn keys dialog: which keyboard key and which pad button turn each way.
#pragma once

#include <QDialog>
#include <QString>

#include "platform/windows/turn_keys.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace platform::qt {

// A button's name for the player ("left shoulder (LB)", "A"), and a key's ("J", "4").
QString pad_button_text(PadButton button);
QString turn_key_text(int virtual_key);

// Two rows, counter-clockwise and clockwise, each with a keyboard key and a pad button to
// choose, and Defaults, OK and Cancel. OK is refused, with the reason, while one key or one
// button would turn both ways. The dialog only chooses: the window takes chosen() on accepted.
class TurnKeysDialog final : public QDialog {
public:
    TurnKeysDialog(const TurnKeys& current, QWidget* parent);

    TurnKeys chosen() const;
    // Shows TURN_KEYS in the choices.
    void show_choice(const TurnKeys& turn_keys);

    // For the tests: the four choices (keyboard then pad, counter-clockwise then clockwise).
    QComboBox* key_choice(TurnWay turn) const {
        return turn == TurnWay::counter_clockwise ? m_key_ccw : m_key_cw;
    }
    QComboBox* pad_choice(TurnWay turn) const {
        return turn == TurnWay::counter_clockwise ? m_pad_ccw : m_pad_cw;
    }
    QPushButton* ok_button() const { return m_ok; }

private:
    void check();

    QComboBox* m_key_ccw;
    QComboBox* m_key_cw;
    QComboBox* m_pad_ccw;
    QComboBox* m_pad_cw;
    QLabel* m_problem;
    QPushButton* m_ok = nullptr;
};

}  // namespace platform::qt
